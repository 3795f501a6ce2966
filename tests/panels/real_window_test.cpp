// The panels, the hub and the unit switch in the real, opened main window
// with a data file loaded: what the system log shows, and which inputs the
// rate table ends up with.
#include <QPointer>

#include "panel_fixture.h"
#include "platform/file_dialogs.h"

using namespace paneltest;

namespace {

// The table rebuilds and the unit switch's own line, in log order.
QStringList TableTrace() {
    QStringList out;
    for (const QString& line : DiagLog::lines())
        if (line.startsWith(QLatin1String("m_table_Invalidate:")) ||
            line.startsWith(QLatin1String("m_table_RecalculateAllTableValues:")) ||
            line.startsWith(QLatin1String("Area (US)")))
            out << line;
    DiagLog::clear();
    return out;
}

class RealWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        Alerts::setCurrent(&alerts);
        FileDialogs::setCurrent(&dialogs);
        window = Window1::Get();
        dialogs.answers.push_back(QStringLiteral(BASINSCOPE_TEST_DATA "/datafile_device_lf.txt"));
        window->button_LoadDataFile_Action();
        ASSERT_TRUE(window->p_data_FileLoaded);
        DiagLog::clear();
    }
    void TearDown() override {
        EXPECT_TRUE(alerts.shown.isEmpty()) << alerts.shown.join(QLatin1Char('\n')).toStdString();
        delete window.data();
        FileDialogs::setCurrent(nullptr);
        Alerts::setCurrent(nullptr);
    }
    void Click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(5, 10)); }

    RecordingAlerts alerts;
    ScriptedFileDialogs dialogs;
    QPointer<Window1> window;
};

}  // namespace

TEST_F(RealWindowTest, SwitchingUnitsRebuildsTheTableTwiceInTheOrderOfTheNestedNotices) {
    auto* units = window->Container_6_UnitSystem();
    Click(units->RadioButton1(1));
    EXPECT_EQ(TableTrace(), QStringList({
                                "m_table_Invalidate:  reason = reporting units changed",
                                "m_table_RecalculateAllTableValues:  reason = m_table_Invalidate",
                                "m_table_Invalidate:  reason = unit system changed",
                                "m_table_RecalculateAllTableValues:  reason = m_table_Invalidate",
                            }));
    // The table that stays was built from the converted values.
    EXPECT_NEAR(window->p_table_data_input_US_EER, 0.1875, 1e-12);
    EXPECT_NEAR(window->p_table_data_input_US_Area, 300, 1e-9);
    EXPECT_DOUBLE_EQ(window->p_table_data_input_Metric_EER, 0.1875 * 2.54);

    // Choosing the system in force does nothing at all.
    Click(units->RadioButton1(1));
    EXPECT_TRUE(TableTrace().isEmpty());

    Click(units->RadioButton1(0));
    EXPECT_EQ(TableTrace(), QStringList({
                                "m_table_Invalidate:  reason = reporting units changed",
                                "m_table_RecalculateAllTableValues:  reason = m_table_Invalidate",
                                "Area (US)      = 300.00",
                                "m_table_Invalidate:  reason = unit system changed",
                                "m_table_RecalculateAllTableValues:  reason = m_table_Invalidate",
                            }));
    EXPECT_EQ(window->Container_3_EstimatedEvapRate()->TextField_EER()->text(), ".1875");
    EXPECT_EQ(window->Container_4_PoolArea()->TextField1()->text(), "300.0");
}

TEST_F(RealWindowTest, TheTableFollowsTheStoredValuesInEitherUnitSystem) {
    auto* area = window->Container_4_PoolArea();
    Click(area->UpDownArrows1()->upButton());
    EXPECT_EQ(TableTrace(), QStringList({"m_table_Invalidate:  reason = pool area changed",
                                         "m_table_RecalculateAllTableValues:  reason = m_table_Invalidate"}));
    EXPECT_EQ(window->p_table_data_input_US_Area, 301);

    Click(window->Container_6_UnitSystem()->RadioButton1(1));
    area->TextField1()->setText(QStringLiteral("30"));
    QTest::keyClick(area->TextField1(), Qt::Key_End);
    EXPECT_NEAR(window->p_table_data_input_US_Area, 30 * 10.764, 1e-9);
    EXPECT_EQ(window->p_table_data_input_Metric_Area, 30);
}

TEST_F(RealWindowTest, AGraphOptionReplotsWithoutRebuildingTheTable) {
    auto* options = window->Container_7_AllData();
    Click(options->cb_Points());
    EXPECT_FALSE(window->p_ShowAllPoints);
    Click(options->cb_BestFit());
    EXPECT_FALSE(window->p_ShowAllPoints);
    EXPECT_TRUE(TableTrace().isEmpty());
}
