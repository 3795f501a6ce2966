// The export button's dispatch by report period, the hidden Test button and
// the main window's diagnostic methods.
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "app/window1.h"
#include "data/least_squares_regression.h"
#include "platform/alerts.h"
#include "platform/diaglog.h"
#include "platform/last_resort.h"
#include "platform/need.h"
#include "platform/numbers.h"

// Chooses the PDF layout from the report period. Days alone or hours alone give the two-column
// table, both periods give the four-column one, and any other period value writes nothing.
void Window1::button_ExportPDF_Action() {
    LastResort::run([&] {
        // No loaded-file test: the button stays disabled until a load succeeds.
        switch (p_plot_control_RatePeriods) {
        case BasinscopeEnums::RatePeriods::Days:
        case BasinscopeEnums::RatePeriods::Hours:
            m_table_Create_2_column_PDF();
            break;
        case BasinscopeEnums::RatePeriods::Both:
            m_table_Create_4_column_PDF();
            break;
        default:
            break;
        }
    });
}

// Writes a marker line, then each fit's statistics under its name, U.S. first and metric second.
// The button that calls this is created hidden, so only code reaches it.
void Window1::button_Test_Action() {
    LastResort::run([&] {
        DiagLog::write(QStringLiteral("done"));
        DiagLog::write(QStringLiteral("p_bestFit_US:"));
        NEED(p_bestFit_US).m_pub_Stats();
        DiagLog::write(QStringLiteral("p_bestFit_Metric:"));
        NEED(p_bestFit_Metric).m_pub_Stats();
    });
}

// Looks for the name first in the folder three levels up from the executable's own folder. If no
// file of that name exists there, the name is resolved against the current working directory
// instead, whether or not a file exists at that place.
QString Window1::GetFileAtRoot(const QString& name) const {
    // The folder four steps above the executable (on a desktop bundle, the
    // folder that holds the bundle).
    QDir root = QFileInfo(QCoreApplication::applicationFilePath()).dir();
    for (int i = 0; i < 3; ++i)
        root.cdUp();
    const QString candidate = root.filePath(name);
    if (QFileInfo::exists(candidate))
        return candidate;
    return QFileInfo(name).absoluteFilePath();
}

// Pads with leading blanks so the decimal point lands at index `column`. For example, "12.5" with
// column 4 has its point at 2, so it gets two blanks and becomes "  12.5". Text without a point
// counts as having it at -1, so it gets column + 1 blanks. Text whose point already sits at or
// past the column comes back unchanged.
QString Window1::m_misc_AlignDecimals(const QString& text, std::int64_t column) {
    const std::int64_t point = text.indexOf(QLatin1Char('.'));
    const std::int64_t blanks = column - point;
    if (blanks <= 0)
        return text;
    return QString(static_cast<qsizetype>(blanks), QLatin1Char(' ')) + text;
}

// Writes a tab-separated table to the log, with one row for each entry of the minutes array, so
// that array's length sets the row count. The two fit columns appear in the header and the rows
// only when their arrays hold values.
void Window1::m__DEBUG_dumpData() {
    const bool withBestFit = !p_plotData_BestFit.empty();
    const bool withTranslated = !p_plotData_TranslatedBestFit.empty();
    QStringList header{QStringLiteral("i"),
                       QStringLiteral("p_data_TimeStamps_Strings"),
                       QStringLiteral("p_data_PointNumbers_LUnits"),
                       QStringLiteral("p_data_Seconds"),
                       QStringLiteral("p_data_Values"),
                       QStringLiteral("p_pub_plotData_X_Minutes"),
                       QStringLiteral("p_pub_plotData_Y_LeakValues_InTargetUnits")};
    if (withBestFit)
        header << QStringLiteral("p_plotData_BestFit");
    if (withTranslated)
        header << QStringLiteral("p_plotData_TranslatedBestFit");
    DiagLog::write(header.join(QLatin1Char('\t')));

    // The arrays may differ in length: a missing value gives an empty cell.
    const auto number = [](const std::vector<double>& a, std::size_t i) {
        return i < a.size() ? num::PlainText(a[i]) : QString();
    };
    for (std::size_t i = 0; i < p_pub_plotData_X_Minutes.size(); ++i) {
        QString line;
        // Each cell appends a tab after its value, so every row except the header ends with a tab.
        const auto cell = [&line](const QString& v) { line += v + QLatin1Char('\t'); };
        cell(QString::number(i));
        cell(i < p_data_TimeStamps_Strings.size() ? p_data_TimeStamps_Strings[i] : QString());
        cell(i < p_data_PointNumbers_LUnits.size() ? QString::number(p_data_PointNumbers_LUnits[i]) : QString());
        cell(number(p_data_Seconds, i));
        cell(number(p_data_Values, i));
        cell(number(p_pub_plotData_X_Minutes, i));
        cell(number(p_pub_plotData_Y_LeakValues_InTargetUnits, i));
        if (withBestFit)
            cell(number(p_plotData_BestFit, i));
        if (withTranslated)
            cell(number(p_plotData_TranslatedBestFit, i));
        DiagLog::write(line);
    }
}

// Logs the six table inputs with three decimals each, U.S. first and then metric, between a rule
// of 51 dashes and a closing "--".
void Window1::m__DEBUG_dumpTableInputValues() {
    const auto v = [](double x) { return num::FormatMask(x, u"#.000"); };
    DiagLog::write(QString(51, QLatin1Char('-')));
    DiagLog::write(QStringLiteral("US"));
    DiagLog::write(QStringLiteral("  TWL  (p_table_data_input_US_TWL):        ") + v(p_table_data_input_US_TWL));
    DiagLog::write(QStringLiteral("  EER  (p_table_data_input_US_EER):        ") + v(p_table_data_input_US_EER));
    DiagLog::write(QStringLiteral("  Area (p_table_data_input_US_Area):       ") + v(p_table_data_input_US_Area));
    DiagLog::write(QStringLiteral("Metric:"));
    DiagLog::write(QStringLiteral("  TWL  (p_table_data_input_Metric_TWL):    ") + v(p_table_data_input_Metric_TWL));
    DiagLog::write(QStringLiteral("  EER  (p_table_data_input_Metric__EER):   ") + v(p_table_data_input_Metric_EER));
    DiagLog::write(QStringLiteral("  Area (p_table_data_input_Metric__Area):  ") + v(p_table_data_input_Metric_Area));
    DiagLog::write(QStringLiteral("--"));
}

void Window1::m__DEBUG_misc_Test() { Alerts::current().message(QStringLiteral("Test hook")); }

// Always returns 0, whatever the state.
double Window1::m__NOT_USED_table_WaterLoss() { return 0; }
