// The hidden Test button and the main window's diagnostic methods.
#include <gtest/gtest.h>

#include "app/window1.h"
#include "pdf_tools.h"
#include "platform/alerts.h"
#include "platform/diaglog.h"

namespace {

// Fixture: each test gets a window from Window1::Get with alerts recorded, and TearDown deletes
// Window1::instance() and unhooks the alerts, so no state is carried over to the next test.
class DiagnosticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Alerts are hooked before the window is made, so an alert raised while Window1::Get
        // builds it is recorded too.
        Alerts::setCurrent(&alerts);
        w = Window1::Get();
        ASSERT_NE(w, nullptr);
        // The log is cleared after the window exists, so lines written while building it don't
        // upset the exact line counts below.
        DiagLog::clear();
    }
    void TearDown() override {
        delete Window1::instance();
        Alerts::setCurrent(nullptr);
    }
    RecordingAlerts alerts;
    Window1* w = nullptr;
};

TEST_F(DiagnosticsTest, TestButtonLogsBothRegressions) {
    w->button_Test_Action();
    const QStringList lines = DiagLog::lines();
    // 33 lines: "done", then a heading and a 15-line block for each of the two fits; on failure
    // all lines are printed.
    ASSERT_EQ(lines.size(), 1 + 1 + 15 + 1 + 15) << lines.join('\n').toStdString();
    EXPECT_EQ(lines.at(0), "done");
    EXPECT_EQ(lines.at(1), "p_bestFit_US:");
    EXPECT_EQ(lines.at(17), "p_bestFit_Metric:");
    // Each block starts right after its heading (1 → 2, 17 → 18): a dashed rule, the coefficient
    // at +1, the intercept at +13 and a closing rule at +14.
    for (int start : {2, 18}) {
        EXPECT_EQ(lines.at(start), "--------------------------------------- ");
        EXPECT_TRUE(lines.at(start + 1).startsWith("m_lsqr_Coeff:         "));
        EXPECT_TRUE(lines.at(start + 13).startsWith("m_lsqr_Y_Intercept:   "));
        EXPECT_EQ(lines.at(start + 14), "--------------------------------------- ");
    }
    EXPECT_TRUE(alerts.shown.isEmpty());
}

TEST_F(DiagnosticsTest, AlignDecimalsPutsThePointAtTheColumn) {
    struct Case {
        QString text;
        int column;
        QString expected;
    };
    // "12.5" has its point at index 2, so two blanks put it at column 4; a column at or before the
    // point leaves the text as it is.
    const Case cases[] = {
        {"12.5", 4, "  12.5"},
        {"12.5", 1, "12.5"},
        {"12.5", 2, "12.5"},
        {"125", 2, "   125"},
        {"", 0, " "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Window1::m_misc_AlignDecimals(c.text, c.column), c.expected) << c.text.toStdString() << c.column;
}

TEST_F(DiagnosticsTest, TableInputDumpLinesUpItsValues) {
    // Values are shown with three decimals and no leading zero (0.1875 → .188); Metric TWL is left
    // as the fresh window holds it and shows .000.
    w->p_table_data_input_US_TWL = 0.5;
    w->p_table_data_input_US_EER = 0.1875;
    w->p_table_data_input_US_Area = 300;
    w->p_table_data_input_Metric_EER = 0.47625;
    w->p_table_data_input_Metric_Area = 27.87;
    w->m__DEBUG_dumpTableInputValues();
    const QStringList expected = {
        QString(51, '-'),
        "US",
        "  TWL  (p_table_data_input_US_TWL):        .500",
        "  EER  (p_table_data_input_US_EER):        .188",
        "  Area (p_table_data_input_US_Area):       300.000",
        "Metric:",
        "  TWL  (p_table_data_input_Metric_TWL):    .000",
        "  EER  (p_table_data_input_Metric__EER):   .476",
        "  Area (p_table_data_input_Metric__Area):  27.870",
        "--",
    };
    EXPECT_EQ(DiagLog::lines(), expected);
}

// Arrays of different lengths give empty cells instead of reading past an end.
TEST_F(DiagnosticsTest, DataDumpIsATabSeparatedTable) {
    // Rows follow the longest array (3 entries); every row ends in a tab, and the empty best-fit
    // array gets no column in the header.
    w->p_data_TimeStamps_Strings = {"0:00", "30:00"};
    w->p_data_PointNumbers_LUnits = {1, 2};
    w->p_data_Seconds = {0, 1800};
    w->p_data_Values = {1000, 994};
    w->p_pub_plotData_X_Minutes = {0, 30, 60};
    w->p_pub_plotData_Y_LeakValues_InTargetUnits = {0, -0.25, -0.5};
    w->p_plotData_BestFit.clear();
    w->p_plotData_TranslatedBestFit = {0, -0.2, -0.4};
    w->m__DEBUG_dumpData();
    const QStringList expected = {
        "i\tp_data_TimeStamps_Strings\tp_data_PointNumbers_LUnits\tp_data_Seconds\tp_data_Values\t"
        "p_pub_plotData_X_Minutes\tp_pub_plotData_Y_LeakValues_InTargetUnits\tp_plotData_TranslatedBestFit",
        "0\t0:00\t1\t0\t1000\t0\t0\t0\t",
        "1\t30:00\t2\t1800\t994\t30\t-0.25\t-0.2\t",
        "2\t\t\t\t\t60\t-0.5\t-0.4\t",
    };
    EXPECT_EQ(DiagLog::lines(), expected);
}

TEST_F(DiagnosticsTest, SpareMethods) {
    // The debug hook shows exactly one alert, and the unused table method returns 0.
    w->m__DEBUG_misc_Test();
    EXPECT_EQ(alerts.shown, QStringList{"Test hook"});
    EXPECT_EQ(w->m__NOT_USED_table_WaterLoss(), 0.0);
}

}  // namespace
