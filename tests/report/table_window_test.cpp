// The rate-table rebuild in a real window: the six fillers, the gating by the
// loaded flag, the R² of the shown unit system, the current records the PDF
// report reads, and the HTML viewer's base file.
#include "report_window_fixture.h"

#include <QFileInfo>
#include <QTextBrowser>
#include <QTextDocument>

#include <limits>
#include <stdexcept>

#include "data/least_squares_regression.h"
#include "report/table_strings.h"

namespace {

using P = BasinscopeEnums::RatePeriods;
using U = BasinscopeEnums::ReportingUnits;

// The worked example: a daily loss of 1 inch, evaporation 0.5 in/day, 100 sq ft.
void SetExample(Window1* w, double twl = 1, double eer = 0.5, double area = 100) {
    // These are the three U.S. inputs the table is computed from. The loaded flag is set because
    // the rebuild recalculates only while it is true.
    w->p_table_data_input_US_TWL = twl;
    w->p_table_data_input_US_EER = eer;
    w->p_table_data_input_US_Area = area;
    w->p_data_FileLoaded = true;
}

// Writes the choices straight into the window's fields, bypassing the radio-button setters.
void Choose(Window1* w, U units, P period) {
    w->p_plot_control_ReportingUnits = units;
    w->p_plot_control_RatePeriods = period;
}

// Cells column by column (c1_r1, c1_r2, c1_r3, c2_r1, ...), then the labels.
QStringList Texts(const TableStrings_2_Col& t) {
    // The order matches the expected lists: column 1 rows 1-3, then column 2, and so on, then the
    // labels.
    return {t.c1_r1, t.c1_r2, t.c1_r3, t.c2_r1, t.c2_r2, t.c2_r3, t.col_1_Label, t.col_2_Label};
}
QStringList Texts(const TableStrings_4_Col& t) {
    return {t.c1_r1, t.c1_r2, t.c1_r3, t.c2_r1, t.c2_r2, t.c2_r3, t.c3_r1, t.c3_r2, t.c3_r3,
            t.c4_r1, t.c4_r2, t.c4_r3, t.col_1_Label, t.col_2_Label, t.col_3_Label, t.col_4_Label};
}

// Days and Hours fill the 2-column record, and Both fills the 4-column record with the hourly
// columns first. From the example, a loss of 1 in/day is 1 / 24 ≈ .042 in/hr and 62 gal/day over
// 100 sq ft. In metric it is 2.54 cm/day and 62 * 3.785411784 ≈ 234.7 lit/day.
TEST_F(ReportWindowTest, FillersForAllSixUnitAndPeriodChoices) {
    struct Case {
        U units;
        P period;
        QStringList texts;
    };
    const Case cases[] = {
        {U::US_Standard, P::Days, {"1.00", ".50", ".50", "62.0", "31.0", "31.0", "in/day", "gal/day"}},
        {U::US_Standard, P::Hours, {".042", ".021", ".021", "2.6", "1.3", "1.3", "in/hr", "gal/hr"}},
        {U::US_Standard, P::Both, {".042", ".021", ".021", "1.00", ".50", ".50", "2.6", "1.3", "1.3",
                                   "62.0", "31.0", "31.0", "in/hr", "in/day", "gal/hr", "gal/day"}},
        {U::Metric, P::Days, {"2.54", "1.27", "1.27", "234.7", "117.3", "117.3", "cm/day", "lit/day"}},
        {U::Metric, P::Hours, {".106", ".053", ".053", "9.8", "4.9", "4.9", "cm/hr", "lit/hr"}},
        {U::Metric, P::Both, {".106", ".053", ".053", "2.54", "1.27", "1.27", "9.8", "4.9", "4.9",
                              "234.7", "117.3", "117.3", "cm/hr", "cm/day", "lit/hr", "lit/day"}},
    };
    SetExample(w);
    // R² comes from the fit of the shown unit system. The U.S. R of -0.99 squares to .9801, shown
    // as ".980", and the metric R of 1 shows as "1.000".
    w->p_bestFit_US->p_pub_data_R = -0.99;
    w->p_bestFit_Metric->p_pub_data_R = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << static_cast<int>(c.units) << "/" << static_cast<int>(c.period));
        Choose(w, c.units, c.period);
        w->m_table_Invalidate(QStringLiteral("test"));
        const QString r2 = c.units == U::US_Standard ? QStringLiteral(".980") : QStringLiteral("1.000");
        if (c.period == P::Both) {
            EXPECT_EQ(Texts(*w->p_table_data_Current_4_Column_Table_Contents), c.texts);
            EXPECT_EQ(w->p_table_data_Current_4_Column_Table_Contents->r_Squared_Label, r2);
            // The 4-column label reads "r2 = " while the 2-column label reads "r2=", so each form
            // is searched with its own text.
            EXPECT_TRUE(w->HTMLViewer1()->toPlainText().contains(QStringLiteral("Estimated Rates (r2 = ") + r2));
        } else {
            EXPECT_EQ(Texts(*w->p_table_data_Current_2_Column_Table_Contents), c.texts);
            EXPECT_EQ(w->p_table_data_Current_2_Column_Table_Contents->r_Squared_Label, r2);
            EXPECT_TRUE(w->HTMLViewer1()->toPlainText().contains(QStringLiteral("Estimated Rates (r2=") + r2));
        }
        // The last text is the last unit label. Finding it shows that the viewer holds the new
        // table.
        EXPECT_TRUE(w->HTMLViewer1()->toPlainText().contains(c.texts.last()));
    }
}

TEST_F(ReportWindowTest, CellTextsForSignsZeroAndNotANumber) {
    // The table's masks: no leading zero, a minus sign for a real negative, no
    // sign for a value that rounds to zero, "n/a" where there is no number.
    struct Case {
        double twl, eer;
        QString loss, leak;
    };
    // 0.5 - 0.501 = -0.001 rounds to ".00" and gets no minus sign. An infinite loss shows "n/a" in
    // the leak too, since infinity minus 0.5 is still infinite. 1234.5 keeps all its digits as
    // "1234.50".
    const Case cases[] = {
        {0.4, 1.0, ".40", "-.60"},
        {0.5, 0.501, ".50", ".00"},
        {std::numeric_limits<double>::quiet_NaN(), 0.5, "n/a", "n/a"},
        {std::numeric_limits<double>::infinity(), 0.5, "n/a", "n/a"},
        {1234.5, 0, "1234.50", "1234.50"},
    };
    Choose(w, U::US_Standard, P::Days);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.twl);
        SetExample(w, c.twl, c.eer, 100);
        w->m_table_Invalidate(QStringLiteral("test"));
        EXPECT_EQ(w->p_table_data_Current_2_Column_Table_Contents->c1_r1, c.loss);
        EXPECT_EQ(w->p_table_data_Current_2_Column_Table_Contents->c1_r3, c.leak);
    }
    // An R of 0 gives ".000" in the r2 label, and a NaN R gives "n/a".
    for (const auto& [r, text] : {std::pair{0.0, ".000"}, std::pair{std::numeric_limits<double>::quiet_NaN(), "n/a"}}) {
        w->p_bestFit_US->p_pub_data_R = r;
        w->m_table_Invalidate(QStringLiteral("test"));
        EXPECT_EQ(w->p_table_data_Current_2_Column_Table_Contents->r_Squared_Label, QString::fromLatin1(text));
    }
}

// With no file loaded, the rebuild logs only its own reason and skips the recalculation. Once a
// file is loaded, it logs a recalculation whose reason is "m_table_Invalidate", and the value is
// recomputed to 1.
TEST_F(ReportWindowTest, RebuildRecalculatesOnlyWhileAFileIsLoaded) {
    Choose(w, U::US_Standard, P::Days);
    SetExample(w);
    w->p_data_FileLoaded = false;
    w->p_table_data_US_1_IPD_TWL = 7;
    w->m_table_Invalidate(QStringLiteral("Title changed"));
    EXPECT_EQ(DiagLog::lines(), QStringList{QStringLiteral("m_table_Invalidate:  reason = Title changed")});
    EXPECT_EQ(w->p_table_data_US_1_IPD_TWL, 7);
    // The filler still runs, from the values as they stand.
    EXPECT_EQ(w->p_table_data_Current_2_Column_Table_Contents->c1_r1, QStringLiteral("7.00"));

    DiagLog::clear();
    w->p_data_FileLoaded = true;
    w->m_table_Invalidate(QStringLiteral("data file loading"));
    EXPECT_EQ(DiagLog::lines(), (QStringList{QStringLiteral("m_table_Invalidate:  reason = data file loading"),
                                             QStringLiteral("m_table_RecalculateAllTableValues:  reason = "
                                                            "m_table_Invalidate")}));
    EXPECT_EQ(w->p_table_data_US_1_IPD_TWL, 1);
    EXPECT_EQ(w->p_table_data_Current_2_Column_Table_Contents->c1_r1, QStringLiteral("1.00"));
}

// A unit value of 2, a period of 3, and -1 for both match no filler. The rebuild still logs and
// recalculates, but neither record changes.
TEST_F(ReportWindowTest, UnknownUnitSystemOrPeriodFillsNothing) {
    SetExample(w);
    for (const auto& [units, period] : {std::pair{static_cast<U>(2), P::Days}, std::pair{U::US_Standard, static_cast<P>(3)},
                                        std::pair{static_cast<U>(-1), static_cast<P>(-1)}}) {
        Choose(w, units, period);
        w->p_table_data_Current_2_Column_Table_Contents->c1_r1 = QStringLiteral("old");
        w->p_table_data_Current_4_Column_Table_Contents->c1_r1 = QStringLiteral("old");
        DiagLog::clear();
        w->m_table_Invalidate(QStringLiteral("test"));
        EXPECT_EQ(DiagLog::lines().size(), 2);  // the rebuild and the recalculation, nothing more
        EXPECT_EQ(w->p_table_data_Current_2_Column_Table_Contents->c1_r1, QStringLiteral("old"));
        EXPECT_EQ(w->p_table_data_Current_4_Column_Table_Contents->c1_r1, QStringLiteral("old"));
    }
}

// A rebuild replaces only the record for the chosen kind of period and keeps the other. The header
// fields of both records stay as set here, and the 4-column headers never reach the viewer.
TEST_F(ReportWindowTest, RebuildsKeepTheCurrentRecordsHeadersAndTheOtherPeriodsRecord) {
    SetExample(w);
    auto& two = *w->p_table_data_Current_2_Column_Table_Contents;
    auto& four = *w->p_table_data_Current_4_Column_Table_Contents;
    two.header_Title = "T2"; two.header_SubTItle = "S2"; two.header_Date = "D2";
    four.header_Title = "T4"; four.header_SubTItle = "S4"; four.header_Date = "D4";

    Choose(w, U::US_Standard, P::Days);
    w->m_table_Invalidate(QStringLiteral("test"));
    Choose(w, U::US_Standard, P::Hours);
    w->m_table_Invalidate(QStringLiteral("test"));
    EXPECT_EQ(two.col_1_Label, QStringLiteral("in/hr"));
    const QStringList hours = Texts(two);
    Choose(w, U::Metric, P::Both);
    w->m_table_Invalidate(QStringLiteral("test"));
    EXPECT_EQ(Texts(two), hours);  // the 2-column record keeps what Hours made
    EXPECT_EQ(four.col_1_Label, QStringLiteral("cm/hr"));

    EXPECT_EQ((QStringList{two.header_Title, two.header_SubTItle, two.header_Date}), (QStringList{"T2", "S2", "D2"}));
    EXPECT_EQ((QStringList{four.header_Title, four.header_SubTItle, four.header_Date}),
              (QStringList{"T4", "S4", "D4"}));
    EXPECT_FALSE(w->HTMLViewer1()->toPlainText().contains(QStringLiteral("T4")));
}

// Deleting the viewer makes the next rebuild throw std::logic_error. The 2-column record must keep
// the texts of the last good rebuild, not those computed from the new loss of 2.
TEST_F(ReportWindowTest, AFailedRenderLeavesTheCurrentRecordAsItWas) {
    SetExample(w);
    Choose(w, U::US_Standard, P::Days);
    w->m_table_Invalidate(QStringLiteral("test"));
    const QStringList before = Texts(*w->p_table_data_Current_2_Column_Table_Contents);
    delete w->HTMLViewer1();
    SetExample(w, 2, 0.5, 100);
    EXPECT_THROW(w->m_table_Invalidate(QStringLiteral("test")), std::logic_error);
    EXPECT_EQ(Texts(*w->p_table_data_Current_2_Column_Table_Contents), before);
}

// The base URL is one real file in Folders::privateTemporary(), and it stays the same path across
// rebuilds. Link following is off in both forms, and deleting the window removes the file.
TEST_F(ReportWindowTest, ViewerUsesOneBaseFilePerWindowAndFollowsNoLinks) {
    SetExample(w);
    Choose(w, U::US_Standard, P::Days);
    w->m_table_Invalidate(QStringLiteral("test"));
    const QUrl base = w->HTMLViewer1()->document()->baseUrl();
    ASSERT_TRUE(base.isLocalFile());
    const QString path = base.toLocalFile();
    EXPECT_TRUE(QFileInfo(path).isFile());
    // In the user's private folder, not loose in the shared temporary folder.
    EXPECT_EQ(QFileInfo(path).path(), Folders::privateTemporary());
    EXPECT_FALSE(w->HTMLViewer1()->openLinks());
    EXPECT_FALSE(w->HTMLViewer1()->openExternalLinks());

    Choose(w, U::Metric, P::Both);
    w->m_table_Invalidate(QStringLiteral("test"));
    EXPECT_EQ(w->HTMLViewer1()->document()->baseUrl().toLocalFile(), path);

    // TearDown deletes w as well, so it is nulled here. Deleting a null pointer does nothing.
    delete w;
    w = nullptr;
    EXPECT_FALSE(QFileInfo::exists(path));
}

TEST_F(ReportWindowTest, TableInputsFromThePanelsInEitherUnitSystem) {
    // In U.S. units, the panel values are copied into the U.S. inputs as they stand.
    SetPanels(0.25, 400);
    w->m_table_UpdateInputValues();
    EXPECT_EQ(w->p_table_data_input_US_EER, 0.25);
    EXPECT_EQ(w->p_table_data_input_US_Area, 400);

    // In metric units the panels show cm/day and square metres; the table is
    // computed from U.S. inputs, so the edit reaches it converted.
    w->cp_ui_radiobutton_UnitSystem(U::Metric);
    SetPanels(0.635, 20);
    w->m_table_UpdateInputValues();
    EXPECT_EQ(w->p_table_data_input_Metric_EER, 0.635);
    EXPECT_EQ(w->p_table_data_input_Metric_Area, 20);
    // The U.S. inputs are the converted metric values: 0.635 cm/day / 2.54 = 0.25 in/day, and 20
    // m² * 10.764 = 215.28 sq ft.
    EXPECT_EQ(w->p_table_data_input_US_EER, 0.635 / 2.54);
    EXPECT_EQ(w->p_table_data_input_US_Area, 20 * 10.764);

    // An unknown unit system leaves every input as it was and ignores the panel values of 9.
    w->p_plot_control_ReportingUnits = static_cast<U>(2);
    SetPanels(9, 9);
    w->m_table_UpdateInputValues();
    EXPECT_EQ(w->p_table_data_input_US_EER, 0.635 / 2.54);
    EXPECT_EQ(w->p_table_data_input_Metric_EER, 0.635);
}

}  // namespace
