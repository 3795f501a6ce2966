// The rate table: the 24 values computed from the U.S. inputs, the six fillers
// that turn them into table texts for one unit system and rate period, and the
// HTML shown in the main window's viewer.
#include <QTextBrowser>
#include <QTextDocument>
#include <QUrl>

#include "app/window1.h"
#include "data/least_squares_regression.h"
#include "data/units.h"
#include "panels/proto_container_3_estimatedevaprate.h"
#include "panels/proto_container_4_poolarea.h"
#include "platform/diaglog.h"
#include "platform/need.h"
#include "platform/numbers.h"
#include "platform/run_files.h"
#include "report/table_html.h"
#include "report/table_strings.h"

#include <cmath>
#include <memory>
#include <utility>

namespace {

constexpr double kHoursPerDay = 24;

// Masks of the table's cells. num::FormatMask drops the lone zero before the
// point (".50", "-.60"), shows a value that rounds to zero without a sign
// (".00", never "-.00"), rounds exact binary halves away from zero, and shows
// NaN and infinities as "n/a" (a file without samples, or a test time of zero,
// gives such a daily loss).
constexpr QStringView kMaskDepthPerDay = u"#.00";
constexpr QStringView kMaskDepthPerHour = u"#.000";
constexpr QStringView kMaskVolume = u"#.0";
constexpr QStringView kMaskRSquared = u"#.000";

// One value column of a table: its three values, mask and unit caption.
struct Column {
    double twl;
    double eer;
    double leak;
    QStringView mask;
    const char* label;
};

QString Cell(double v, QStringView mask) { return num::FormatMask(v, mask); }

QString RSquaredText(const std::shared_ptr<LeastSquaresRegression>& fit, const char* name) {
    const double r = platform::Need(fit, name).p_pub_data_R;
    return Cell(r * r, kMaskRSquared);
}

void Fill(TableStrings_2_Col& t, const Column& c1, const Column& c2) {
    t.c1_r1 = Cell(c1.twl, c1.mask);
    t.c2_r1 = Cell(c2.twl, c2.mask);
    t.c1_r2 = Cell(c1.eer, c1.mask);
    t.c2_r2 = Cell(c2.eer, c2.mask);
    t.c1_r3 = Cell(c1.leak, c1.mask);
    t.c2_r3 = Cell(c2.leak, c2.mask);
    t.col_1_Label = QString::fromLatin1(c1.label);
    t.col_2_Label = QString::fromLatin1(c2.label);
}

void Fill(TableStrings_4_Col& t, const Column& c1, const Column& c2, const Column& c3, const Column& c4) {
    t.c1_r1 = Cell(c1.twl, c1.mask);
    t.c2_r1 = Cell(c2.twl, c2.mask);
    t.c3_r1 = Cell(c3.twl, c3.mask);
    t.c4_r1 = Cell(c4.twl, c4.mask);
    t.c1_r2 = Cell(c1.eer, c1.mask);
    t.c2_r2 = Cell(c2.eer, c2.mask);
    t.c3_r2 = Cell(c3.eer, c3.mask);
    t.c4_r2 = Cell(c4.eer, c4.mask);
    t.c1_r3 = Cell(c1.leak, c1.mask);
    t.c2_r3 = Cell(c2.leak, c2.mask);
    t.c3_r3 = Cell(c3.leak, c3.mask);
    t.c4_r3 = Cell(c4.leak, c4.mask);
    t.col_1_Label = QString::fromLatin1(c1.label);
    t.col_2_Label = QString::fromLatin1(c2.label);
    t.col_3_Label = QString::fromLatin1(c3.label);
    t.col_4_Label = QString::fromLatin1(c4.label);
}

// Gives a filled record the R² of the shown unit system's fit, shows it, and
// only then copies it into the current record that the PDF report reads: if
// showing it fails, the current record keeps its previous texts.
void Publish(Window1& w, TableStrings_2_Col& table, const std::shared_ptr<LeastSquaresRegression>& fit,
             const char* fitName) {
    table.r_Squared_Label = RSquaredText(fit, fitName);
    w.m_table_Update_2_Col_Table(table);
    Window1::m_table_data_Copy2ColumnTable(table, NEED(w.p_table_data_Current_2_Column_Table_Contents));
}

void Publish(Window1& w, TableStrings_4_Col& table, const std::shared_ptr<LeastSquaresRegression>& fit,
             const char* fitName) {
    table.r_Squared_Label = RSquaredText(fit, fitName);
    w.m_table_Update_4_Col_Table(table);
    Window1::m_table_data_Copy4ColumnTable(table, NEED(w.p_table_data_Current_4_Column_Table_Contents));
}

}  // namespace

// ---------------------------------------------------------------------------
// The 24 values and their inputs

void Window1::m_table_RecalculateAllTableValues(const QString& reason) {
    DiagLog::write(QStringLiteral("m_table_RecalculateAllTableValues:  reason = ") + reason);
    // A rising level or a negative rate counts by its size; the area does not.
    const double T = std::fabs(p_table_data_input_US_TWL);
    const double E = std::fabs(p_table_data_input_US_EER);
    const double A = p_table_data_input_US_Area;

    p_table_data_US_1_IPD_TWL = T;
    p_table_data_US_1_IPD_EER = E;
    p_table_data_US_1_IPD_EstimatedLeak = p_table_data_US_1_IPD_TWL - p_table_data_US_1_IPD_EER;

    p_table_data_US_2_IPH_TWL = T / kHoursPerDay;
    p_table_data_US_2_IPH_EER = E / kHoursPerDay;
    p_table_data_US_2_IPH_EstimatedLeak = p_table_data_US_2_IPH_TWL - p_table_data_US_2_IPH_EER;

    // 0.62 gallons per inch of depth over a square foot, applied to the depth first.
    p_table_data_US_3_GPD_TWL = (units::kGallonsPerInchSquareFoot * T) * A;
    p_table_data_US_3_GPD_EER = (units::kGallonsPerInchSquareFoot * E) * A;
    p_table_data_US_3_GPD_EstimatedLeak = p_table_data_US_3_GPD_TWL - p_table_data_US_3_GPD_EER;

    p_table_data_US_4_GPH_TWL = p_table_data_US_3_GPD_TWL / kHoursPerDay;
    p_table_data_US_4_GPH_EER = p_table_data_US_3_GPD_EER / kHoursPerDay;
    p_table_data_US_4_GPH_EstimatedLeak = p_table_data_US_4_GPH_TWL - p_table_data_US_4_GPH_EER;

    // Metric values are the U.S. ones converted; no metric input takes part.
    p_table_data_Metric_1_CPD_TWL = m_util_InchesToCentimeters(T);
    p_table_data_Metric_1_CPD_EER = m_util_InchesToCentimeters(E);
    p_table_data_Metric_1_CPD_EstimatedLeak = p_table_data_Metric_1_CPD_TWL - p_table_data_Metric_1_CPD_EER;

    p_table_data_Metric_2_CPH_TWL = p_table_data_Metric_1_CPD_TWL / kHoursPerDay;
    p_table_data_Metric_2_CPH_EER = p_table_data_Metric_1_CPD_EER / kHoursPerDay;
    p_table_data_Metric_2_CPH_EstimatedLeak = p_table_data_Metric_2_CPH_TWL - p_table_data_Metric_2_CPH_EER;

    p_table_data_Metric_3_LPD_TWL = units::kLitersPerGallon * p_table_data_US_3_GPD_TWL;
    p_table_data_Metric_3_LPD_EER = units::kLitersPerGallon * p_table_data_US_3_GPD_EER;
    p_table_data_Metric_3_LPD_EstimatedLeak = p_table_data_Metric_3_LPD_TWL - p_table_data_Metric_3_LPD_EER;

    p_table_data_Metric_4_LPH_TWL = p_table_data_Metric_3_LPD_TWL / kHoursPerDay;
    p_table_data_Metric_4_LPH_EER = p_table_data_Metric_3_LPD_EER / kHoursPerDay;
    p_table_data_Metric_4_LPH_EstimatedLeak = p_table_data_Metric_4_LPH_TWL - p_table_data_Metric_4_LPH_EER;
}

void Window1::m_table_UpdateInputValues() {
    // The panels hold the rate and the area in the units they show.
    switch (cp_ui_radiobutton_UnitSystem()) {
    case BasinscopeEnums::ReportingUnits::US_Standard:
        p_table_data_input_US_EER = NEED(Container_3_EstimatedEvapRate()).GetEvaporationRateValue();
        p_table_data_input_US_Area = NEED(Container_4_PoolArea()).GetPoolAreaValue();
        break;
    case BasinscopeEnums::ReportingUnits::Metric:
        // The table is computed from the U.S. inputs alone: convert, so that an
        // edit made in metric units reaches the table at once.
        p_table_data_input_Metric_EER = NEED(Container_3_EstimatedEvapRate()).GetEvaporationRateValue();
        p_table_data_input_Metric_Area = NEED(Container_4_PoolArea()).GetPoolAreaValue();
        p_table_data_input_US_EER = m_util_CentimetersToInches(p_table_data_input_Metric_EER);
        p_table_data_input_US_Area = m_util_SquareMetersToSquareFeet(p_table_data_input_Metric_Area);
        break;
    default:
        break;
    }
}

// Nothing to do here: the recalculation and the fillers do the work.
void Window1::m_table_PrepareData() {}
void Window1::m_table_PrepareUnits() {}
void Window1::m_table_UpdateTable() {}

// ---------------------------------------------------------------------------
// Rebuild and fillers

void Window1::m_table_Invalidate(const QString& reason) {
    DiagLog::write(QStringLiteral("m_table_Invalidate:  reason = ") + reason);
    if (p_data_FileLoaded)
        m_table_RecalculateAllTableValues(QStringLiteral("m_table_Invalidate"));

    using P = BasinscopeEnums::RatePeriods;
    using U = BasinscopeEnums::ReportingUnits;
    const U unitSystem = p_plot_control_ReportingUnits;
    const P period = p_plot_control_RatePeriods;
    if (unitSystem == U::US_Standard) {
        if (period == P::Days)
            m_table_UpdateDaysUS();
        else if (period == P::Hours)
            m_table_UpdateHoursUS();
        else if (period == P::Both)
            m_table_UpdateBothUS();
    } else if (unitSystem == U::Metric) {
        if (period == P::Days)
            m_table_UpdateDaysMetric();
        else if (period == P::Hours)
            m_table_UpdateHoursMetric();
        else if (period == P::Both)
            m_table_UpdateBothMetric();
    }
}

// Each filler makes a new record for its unit system and period and publishes it.
void Window1::m_table_UpdateDaysUS() {
    TableStrings_2_Col table;
    Fill(table,
         {p_table_data_US_1_IPD_TWL, p_table_data_US_1_IPD_EER, p_table_data_US_1_IPD_EstimatedLeak,
          kMaskDepthPerDay, "in/day"},
         {p_table_data_US_3_GPD_TWL, p_table_data_US_3_GPD_EER, p_table_data_US_3_GPD_EstimatedLeak,
          kMaskVolume, "gal/day"});
    Publish(*this, table, p_bestFit_US, "p_bestFit_US");
}

void Window1::m_table_UpdateHoursUS() {
    TableStrings_2_Col table;
    Fill(table,
         {p_table_data_US_2_IPH_TWL, p_table_data_US_2_IPH_EER, p_table_data_US_2_IPH_EstimatedLeak,
          kMaskDepthPerHour, "in/hr"},
         {p_table_data_US_4_GPH_TWL, p_table_data_US_4_GPH_EER, p_table_data_US_4_GPH_EstimatedLeak,
          kMaskVolume, "gal/hr"});
    Publish(*this, table, p_bestFit_US, "p_bestFit_US");
}

void Window1::m_table_UpdateBothUS() {
    TableStrings_4_Col table;
    Fill(table,
         {p_table_data_US_2_IPH_TWL, p_table_data_US_2_IPH_EER, p_table_data_US_2_IPH_EstimatedLeak,
          kMaskDepthPerHour, "in/hr"},
         {p_table_data_US_1_IPD_TWL, p_table_data_US_1_IPD_EER, p_table_data_US_1_IPD_EstimatedLeak,
          kMaskDepthPerDay, "in/day"},
         {p_table_data_US_4_GPH_TWL, p_table_data_US_4_GPH_EER, p_table_data_US_4_GPH_EstimatedLeak,
          kMaskVolume, "gal/hr"},
         {p_table_data_US_3_GPD_TWL, p_table_data_US_3_GPD_EER, p_table_data_US_3_GPD_EstimatedLeak,
          kMaskVolume, "gal/day"});
    Publish(*this, table, p_bestFit_US, "p_bestFit_US");
}

void Window1::m_table_UpdateDaysMetric() {
    TableStrings_2_Col table;
    Fill(table,
         {p_table_data_Metric_1_CPD_TWL, p_table_data_Metric_1_CPD_EER, p_table_data_Metric_1_CPD_EstimatedLeak,
          kMaskDepthPerDay, "cm/day"},
         {p_table_data_Metric_3_LPD_TWL, p_table_data_Metric_3_LPD_EER, p_table_data_Metric_3_LPD_EstimatedLeak,
          kMaskVolume, "lit/day"});
    Publish(*this, table, p_bestFit_Metric, "p_bestFit_Metric");
}

void Window1::m_table_UpdateHoursMetric() {
    TableStrings_2_Col table;
    Fill(table,
         {p_table_data_Metric_2_CPH_TWL, p_table_data_Metric_2_CPH_EER, p_table_data_Metric_2_CPH_EstimatedLeak,
          kMaskDepthPerHour, "cm/hr"},
         {p_table_data_Metric_4_LPH_TWL, p_table_data_Metric_4_LPH_EER, p_table_data_Metric_4_LPH_EstimatedLeak,
          kMaskVolume, "lit/hr"});
    Publish(*this, table, p_bestFit_Metric, "p_bestFit_Metric");
}

void Window1::m_table_UpdateBothMetric() {
    TableStrings_4_Col table;
    Fill(table,
         {p_table_data_Metric_2_CPH_TWL, p_table_data_Metric_2_CPH_EER, p_table_data_Metric_2_CPH_EstimatedLeak,
          kMaskDepthPerHour, "cm/hr"},
         {p_table_data_Metric_1_CPD_TWL, p_table_data_Metric_1_CPD_EER, p_table_data_Metric_1_CPD_EstimatedLeak,
          kMaskDepthPerDay, "cm/day"},
         {p_table_data_Metric_4_LPH_TWL, p_table_data_Metric_4_LPH_EER, p_table_data_Metric_4_LPH_EstimatedLeak,
          kMaskVolume, "lit/hr"},
         {p_table_data_Metric_3_LPD_TWL, p_table_data_Metric_3_LPD_EER, p_table_data_Metric_3_LPD_EstimatedLeak,
          kMaskVolume, "lit/day"});
    Publish(*this, table, p_bestFit_Metric, "p_bestFit_Metric");
}

// The copies leave the destination's header fields (title, subtitle, date) as
// the main window wrote them.
void Window1::m_table_data_Copy2ColumnTable(const TableStrings_2_Col& source, TableStrings_2_Col& destination) {
    destination.c1_r1 = source.c1_r1;
    destination.c1_r2 = source.c1_r2;
    destination.c1_r3 = source.c1_r3;
    destination.c2_r1 = source.c2_r1;
    destination.c2_r2 = source.c2_r2;
    destination.c2_r3 = source.c2_r3;
    destination.col_1_Label = source.col_1_Label;
    destination.col_2_Label = source.col_2_Label;
    destination.r_Squared_Label = source.r_Squared_Label;
}

void Window1::m_table_data_Copy4ColumnTable(const TableStrings_4_Col& source, TableStrings_4_Col& destination) {
    destination.c1_r1 = source.c1_r1;
    destination.c1_r2 = source.c1_r2;
    destination.c1_r3 = source.c1_r3;
    destination.c2_r1 = source.c2_r1;
    destination.c2_r2 = source.c2_r2;
    destination.c2_r3 = source.c2_r3;
    destination.c3_r1 = source.c3_r1;
    destination.c3_r2 = source.c3_r2;
    destination.c3_r3 = source.c3_r3;
    destination.c4_r1 = source.c4_r1;
    destination.c4_r2 = source.c4_r2;
    destination.c4_r3 = source.c4_r3;
    destination.col_1_Label = source.col_1_Label;
    destination.col_2_Label = source.col_2_Label;
    destination.col_3_Label = source.col_3_Label;
    destination.col_4_Label = source.col_4_Label;
    destination.r_Squared_Label = source.r_Squared_Label;
}

// ---------------------------------------------------------------------------
// HTML

namespace {

// The viewer follows no links: the window sets that once, when it creates the
// viewer, and nothing changes it.
void ShowHtml(QTextBrowser& viewer, const QString& html, const QString& base) {
    viewer.document()->setBaseUrl(QUrl::fromLocalFile(base));
    viewer.setHtml(html);
}

const QString kHtmlBaseFileName = QStringLiteral("HTMLViewer1_BaseFile");
const QString kTableFilePrefix = QStringLiteral("table-");
const QString kTableFileSuffix = QStringLiteral(".html");

// The viewer's base file as a child of the window: it goes, and the file with
// it, when the window goes.
class TableBaseFile : public QObject {
public:
    TableBaseFile(std::unique_ptr<RunFiles::RunFile> file, QObject* parent) : QObject(parent), mFile(std::move(file)) {
        setObjectName(kHtmlBaseFileName);
    }
    const QString& path() const { return mFile->path(); }

private:
    std::unique_ptr<RunFiles::RunFile> mFile;
};

}  // namespace

void report::ClearLeftTableFiles() { RunFiles::clearLeft(kTableFilePrefix, kTableFileSuffix); }

QString Window1::m_table_HtmlBaseLocation() {
    // One file per window, reused by every rebuild. It lies in the user's
    // private folder, never loose in the shared temporary folder, and is held
    // locked for as long as the window has it, so that another copy's start
    // does not take it for one left behind.
    if (const auto* file =
            dynamic_cast<const TableBaseFile*>(findChild<QObject*>(kHtmlBaseFileName, Qt::FindDirectChildrenOnly)))
        return file->path();
    QString why;
    std::unique_ptr<RunFiles::RunFile> made = RunFiles::RunFile::create(kTableFilePrefix, kTableFileSuffix, why);
    if (!made) {
        // The table shows all the same: nothing in it refers to its base.
        DiagLog::write(QStringLiteral("m_table_HtmlBaseLocation:  no base file for the table: ") + why);
        return QString();
    }
    return (new TableBaseFile(std::move(made), this))->path();
}

void Window1::m_table_Update_2_Col_Table(const TableStrings_2_Col& table) {
    QTextBrowser& viewer = NEED(HTMLViewer1());
    ShowHtml(viewer, report::RateTableHtml(table), m_table_HtmlBaseLocation());
}

void Window1::m_table_Update_4_Col_Table(const TableStrings_4_Col& table) {
    QTextBrowser& viewer = NEED(HTMLViewer1());
    ShowHtml(viewer, report::RateTableHtml(table), m_table_HtmlBaseLocation());
}
