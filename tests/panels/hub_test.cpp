// The notification hub and the unit switch: the gate, the steps and reasons
// of every kind, and the re-entrant evaporation-rate notice of a unit switch.
#include "panel_fixture.h"

using namespace paneltest;
using BasinscopeEnums::Notification;
using BasinscopeEnums::ReportingUnits;

TEST_F(PanelTest, NothingHappensBeforeAFileIsLoaded) {
    // With no file loaded, the hub drops every notice: no step runs, and even the Metric text
    // switches nothing.
    window->p_data_FileLoaded = false;
    // Forwarding is on, so any step that did run would reach the log.
    window->forwardNotices = true;
    for (std::int64_t kind = -1; kind <= 8; ++kind)
        window->Window1::m_pub_misc_NotificationCenter(static_cast<Notification>(kind), QStringLiteral("Metric"));
    EXPECT_TRUE(Take().isEmpty());
    EXPECT_EQ(rate()->lbl_Units()->text(), "in/day");
    EXPECT_EQ(window->cp_ui_radiobutton_UnitSystem(), ReportingUnits::US_Standard);
}

TEST_F(PanelTest, EachKindRunsItsStepsInOrderWithItsReason) {
    struct Case {
        std::int64_t kind;
        QStringList steps;
    };
    // The refresh line shows the fixture defaults: rate 0.1875, area 300, unit system 0.
    const QString inputs = QStringLiteral("inputs rate=0.1875 area=300 units=0");
    // Kinds 0 and 1 skip the input refresh, kind 6 skips the table, and kind 5 logs its
    // unrecognised text before the same steps as the others.
    const std::vector<Case> cases = {
        {0, {"graph", "table Title changed"}},
        {1, {"graph", "table Subtitle changed"}},
        {2, {inputs, "graph", "table reporting units changed"}},
        {3, {inputs, "graph", "table pool area changed"}},
        {4, {inputs, "graph", "table rates reporting period changed"}},
        {5, {"Unrecognized units request:  Up: 5", inputs, "graph", "table unit system changed"}},
        {6, {inputs, "graph"}},
        {7, {inputs, "graph", "table Request_TableUpdate"}},
        {8, {}},
        {-1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // The text is not read, except to choose a unit system.
        window->Window1::m_pub_misc_NotificationCenter(static_cast<Notification>(c.kind), QStringLiteral("Up: 5"));
        EXPECT_EQ(Take(), c.steps);
    }
}

TEST_F(PanelTest, UnrecognisedUnitRequestsConvertNothing) {
    // Matching of the system name is exact: an empty text, lower-case metric and US Standard with
    // a space are all refused, and the shown values stay as they were.
    for (const QString& text : {QString(), QStringLiteral("metric"), QStringLiteral("US Standard")}) {
        window->Window1::m_pub_misc_NotificationCenter(Notification::UnitSystemChanged, text);
        EXPECT_EQ(Take(), QStringList({"Unrecognized units request:  " + text, "inputs rate=0.1875 area=300 units=0",
                                       "graph", "table unit system changed"}));
    }
    EXPECT_EQ(rate()->TextField_EER()->text(), ".1875");
    EXPECT_EQ(area()->lbl_Units()->text(), "sq ft");
}

TEST_F(PanelTest, GraphOptionShowsThePointsAsThePointsBoxSays) {
    for (bool points : {false, true}) {
        options()->cb_Points()->setChecked(points);
        // Starts from the opposite of the box, so the check proves the hub copied the box's state.
        window->p_ShowAllPoints = !points;
        // Whichever box the notice names.
        window->Window1::m_pub_misc_NotificationCenter(Notification::GraphOptionChanged, QStringLiteral("cb_BestFit"));
        EXPECT_EQ(window->p_ShowAllPoints, points);
    }
}

TEST_F(PanelTest, ChoosingMetricHandlesTheRateNoticeInsideTheSwitch) {
    QTest::mouseClick(units()->RadioButton1(1), Qt::LeftButton, Qt::NoModifier, QPoint(5, 10));
    // 0.1875 in/day times 2.54 is 0.47625 cm/day, shown as .4763; 300 sq ft divided by 10.764 is
    // about 27.87 sq m, shown as 27.9.
    const double metricRate = 0.1875 * 2.54;
    const double metricArea = 300 / 10.764;
    // Converting the rate changes its text, so the rate panel raises its own notice while the area
    // is still 300; the hub's steps after the switch then see both values converted.
    EXPECT_EQ(Take(), QStringList({
                          "notice 5 'Metric' rate=0.1875 area=300",
                          // inside the switch: the new system and rate, the old area
                          "notice 2 '.4763' rate=" + Plain(metricRate) + " area=300",
                          "inputs rate=" + Plain(metricRate) + " area=300 units=1",
                          "graph",
                          "table reporting units changed",
                          // the hub's own steps repair the table
                          "inputs rate=" + Plain(metricRate) + " area=" + Plain(metricArea) + " units=1",
                          "graph",
                          "table unit system changed",
                      }));
    EXPECT_EQ(rate()->lbl_Units()->text(), "cm/day");
    EXPECT_EQ(area()->lbl_Units()->text(), "sq m");
    EXPECT_EQ(rate()->TextField_EER()->text(), ".4763");
    EXPECT_EQ(area()->TextField1()->text(), "27.9");

    QTest::mouseClick(units()->RadioButton1(0), Qt::LeftButton, Qt::NoModifier, QPoint(5, 10));
    // Going back, the rate is converted first and raises the inner notice; the area line is logged
    // before the hub's own steps, 27.87 times 10.764 giving 300.
    EXPECT_EQ(Take(), QStringList({
                          "notice 5 'US_Standard' rate=" + Plain(metricRate) + " area=" + Plain(metricArea),
                          "notice 2 '.1875' rate=0.1875 area=" + Plain(metricArea),
                          "inputs rate=0.1875 area=" + Plain(metricArea) + " units=0",
                          "graph",
                          "table reporting units changed",
                          "Area (US)      = 300.00",
                          "inputs rate=0.1875 area=300 units=0",
                          "graph",
                          "table unit system changed",
                      }));
    EXPECT_EQ(rate()->lbl_Units()->text(), "in/day");
    EXPECT_EQ(area()->lbl_Units()->text(), "sq ft");
    EXPECT_EQ(rate()->TextField_EER()->text(), ".1875");
    EXPECT_EQ(area()->TextField1()->text(), "300.0");
    // The round trip divides and multiplies by the same factors, so only floating-point rounding
    // separates the results from 0.1875 and 300.
    EXPECT_NEAR(rate()->GetEvaporationRateValue(), 0.1875, 1e-15);
    EXPECT_NEAR(area()->GetPoolAreaValue(), 300, 1e-12);
}

TEST_F(PanelTest, AZeroRateSwitchesWithoutAnInnerNotice) {
    // A zero rate reads .0000 in either system, so the conversion leaves the text unchanged and no
    // inner notice is raised; Take discards the setter's own notice.
    rate()->SetEvaporationRateValue(0);
    Take();
    window->Window1::m_pub_misc_NotificationCenter(Notification::UnitSystemChanged, QStringLiteral("Metric"));
    EXPECT_EQ(Take(), QStringList({"inputs rate=0 area=" + Plain(300 / 10.764) + " units=1", "graph",
                                   "table unit system changed"}));
    EXPECT_EQ(rate()->TextField_EER()->text(), ".0000");
}

TEST_F(PanelTest, UnitSwitchConvertsTheStoredValuesEveryTimeItIsAsked) {
    window->p_data_FileLoaded = false;  // keep the rate panel's notices out of the way
    // Each call converts the stored values whatever system is recorded: two Metric switches give
    // 0.1875 × 2.54 × 2.54 and 300 / 10.764 / 10.764.
    window->m_misc_HandleUnitsChange(ReportingUnits::Metric);
    window->m_misc_HandleUnitsChange(ReportingUnits::Metric);
    EXPECT_EQ(rate()->GetEvaporationRateValue(), 0.1875 * 2.54 * 2.54);
    EXPECT_EQ(area()->GetPoolAreaValue(), 300 / 10.764 / 10.764);
    EXPECT_EQ(window->cp_ui_radiobutton_UnitSystem(), ReportingUnits::Metric);
    Take();

    // A value outside the two systems only logs a message; the labels, the stored rate and the
    // recorded system keep their Metric state.
    window->m_misc_HandleUnitsChange(static_cast<ReportingUnits>(2));
    EXPECT_EQ(Take(), QStringList({"Unknown newUnits value"}));
    EXPECT_EQ(rate()->lbl_Units()->text(), "cm/day");
    EXPECT_EQ(rate()->GetEvaporationRateValue(), 0.1875 * 2.54 * 2.54);
    EXPECT_EQ(window->cp_ui_radiobutton_UnitSystem(), ReportingUnits::Metric);
}

TEST_F(PanelTest, AFailureEndsTheNoticeAtThatStep) {
    // A throw from the plot step leaves the hub at once, so the table step never runs.
    window->onPlot = [] { throw std::runtime_error("plot failed"); };
    EXPECT_THROW(window->Window1::m_pub_misc_NotificationCenter(Notification::PoolAreaChanged, QString()),
                 std::runtime_error);
    EXPECT_EQ(Take(), QStringList({"inputs rate=0.1875 area=300 units=0", "graph"}));

    // Inside a unit switch, the inner rate notice fails: the switch stops
    // there, with the labels, the system and the rate done, the area not.
    EXPECT_THROW(window->Window1::m_pub_misc_NotificationCenter(Notification::UnitSystemChanged,
                                                                QStringLiteral("Metric")),
                 std::runtime_error);
    // Only the inner rate notice and its steps up to the failing graph are logged; the hub's own
    // steps never start.
    EXPECT_EQ(Take(), QStringList({"notice 2 '.4763' rate=" + Plain(0.1875 * 2.54) + " area=300",
                                   "inputs rate=" + Plain(0.1875 * 2.54) + " area=300 units=1", "graph"}));
    EXPECT_EQ(area()->lbl_Units()->text(), "sq m");
    EXPECT_EQ(area()->GetPoolAreaValue(), 300);
}
