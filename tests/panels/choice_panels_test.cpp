// The report-period, unit-system and graph-options panels: the main window's
// property is set before the notice, and only user clicks report.
#include "panel_fixture.h"

using namespace paneltest;
using BasinscopeEnums::RatePeriods;
using BasinscopeEnums::ReportingUnits;

namespace {
// Presses and releases the left button at (5, 10) in the button's own coordinates, so the change
// arrives through the panel's click handling as a user's would, not through a setter.
void Click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(5, 10)); }
}  // namespace

TEST_F(PanelTest, ReportPeriodIsRecordedBeforeEveryClickIsReported) {
    // With forwarding off, each notice is logged as a single line and goes no further, so every
    // click below must leave exactly that one entry.
    window->forwardNotices = false;
    struct Case {
        int index;
        RatePeriods recorded;
        const char* text;
    };
    // A click on the button already selected reports the period again.
    for (const Case& c : {Case{1, RatePeriods::Hours, "Hours"}, Case{2, RatePeriods::Both, "Both"},
                          Case{0, RatePeriods::Days, "Days"}, Case{0, RatePeriods::Days, "Days"}}) {
        SCOPED_TRACE(c.text);
        // Records a period that no case expects, so the later check passes only if the click
        // itself wrote the period, even on the repeated Days case.
        window->cp_ui_radiobutton_ReportRates(static_cast<RatePeriods>(7));
        QStringList seen;
        window->onPlot = nullptr;
        Click(periods()->RadioButton1(c.index));
        EXPECT_TRUE(periods()->RadioButton1(c.index)->isChecked());
        EXPECT_EQ(window->cp_ui_radiobutton_ReportRates(), c.recorded);
        // The notice carries kind 4, the clicked button's text, and the fixture's rate 0.1875 and
        // area 300 as they stand when it is sent.
        EXPECT_EQ(Take(), QStringList({QStringLiteral("notice 4 '%1' rate=0.1875 area=300").arg(c.text)}));
    }
    EXPECT_EQ(periods()->RadioButton1(1)->text(), "Hours");
}

TEST_F(PanelTest, ReportPeriodNoticeFindsThePeriodInPlace) {
    // The hub's first step sees the period already recorded.
    RatePeriods seenAtNotice = RatePeriods::Days;
    // Runs at the hub's plot step; starting from Days, seeing Both there proves the period was
    // stored before the notice went out.
    window->onPlot = [&] { seenAtNotice = window->cp_ui_radiobutton_ReportRates(); };
    Click(periods()->RadioButton1(2));
    EXPECT_EQ(seenAtNotice, RatePeriods::Both);
    EXPECT_EQ(Take(), QStringList({"notice 4 'Both' rate=0.1875 area=300", "inputs rate=0.1875 area=300 units=0",
                                   "graph", "table rates reporting period changed"}));
}

TEST_F(PanelTest, UnitSystemReportsOnlyAChangeOfTheRecordedSystem) {
    window->forwardNotices = false;
    struct Case {
        int index;
        const char* notice;  // nullptr: nothing reported
    };
    // Clicking the button of the system already recorded reports nothing, so the first and third
    // clicks log nothing, and only a real switch, to Metric and back, gives a notice.
    const std::vector<Case> cases = {
        {0, nullptr},  // already U.S.
        {1, "notice 5 'Metric' rate=0.1875 area=300"},
        {1, nullptr},
        {0, "notice 5 'US_Standard' rate=0.1875 area=300"},
    };
    for (const Case& c : cases) {
        Click(units()->RadioButton1(c.index));
        // The button index doubles as the ReportingUnits value: 0 for U.S. Standard, 1 for Metric.
        EXPECT_EQ(window->cp_ui_radiobutton_UnitSystem(), static_cast<ReportingUnits>(c.index));
        EXPECT_EQ(Take(), c.notice ? QStringList({QString::fromLatin1(c.notice)}) : QStringList());
    }
    EXPECT_EQ(units()->RadioButton1(0)->text(), "U.S. Standard");
}

TEST_F(PanelTest, SetButtonSelectsWithoutReportingAndRejectsUnknownIndexes) {
    // SetButton checks a button from code: it raises no notice, and the window's recorded period
    // stays Days.
    periods()->SetButton(2);
    units()->SetButton(1);
    EXPECT_TRUE(periods()->RadioButton1(2)->isChecked());
    EXPECT_FALSE(periods()->RadioButton1(0)->isChecked());
    EXPECT_TRUE(units()->RadioButton1(1)->isChecked());
    EXPECT_TRUE(Take().isEmpty());
    EXPECT_EQ(window->cp_ui_radiobutton_ReportRates(), RatePeriods::Days);
    // The periods panel has buttons 0 to 2 and the units panel 0 and 1; any other index throws
    // out_of_range.
    EXPECT_THROW(periods()->SetButton(3), std::out_of_range);
    EXPECT_THROW(units()->RadioButton1(-1), std::out_of_range);
    EXPECT_THROW(units()->RadioButton1(2), std::out_of_range);
    // The two panels' sets are independent groups.
    Click(units()->RadioButton1(0));
    EXPECT_TRUE(periods()->RadioButton1(2)->isChecked());
}

TEST_F(PanelTest, GraphOptionIsRecordedThenReportedWithTheBoxName) {
    struct Case {
        QCheckBox* (Proto_Container_7_AllData::*box)() const;
        const char* name;
        bool (Window1::*recorded)() const;
    };
    const std::vector<Case> cases = {
        {&Proto_Container_7_AllData::cb_BestFit, "cb_BestFit", &Window1::cp_ui_checkbox_BestFit},
        {&Proto_Container_7_AllData::cb_TranslateIntercept, "cb_TranslateIntercept",
         &Window1::cp_ui_checkbox_TranslateIntercept},
        {&Proto_Container_7_AllData::cb_Points, "cb_Points", &Window1::cp_ui_checkbox_Points},
    };
    // All three options start on, so each click turns its box off and the recorded value must
    // become false.
    window->cp_ui_checkbox_BestFit(true);
    window->cp_ui_checkbox_TranslateIntercept(true);
    window->cp_ui_checkbox_Points(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool recordedAtNotice = true;
        // Reads the recorded option through the member pointer at the plot step, proving the
        // window was updated before the notice.
        window->onPlot = [&] { recordedAtNotice = (window.get()->*c.recorded)(); };
        Click((options()->*c.box)());
        EXPECT_FALSE(((options()->*c.box)())->isChecked());
        EXPECT_FALSE((window.get()->*c.recorded)());
        EXPECT_FALSE(recordedAtNotice);
        // The table is not rebuilt for a graph option.
        EXPECT_EQ(Take(), QStringList({QStringLiteral("notice 6 '%1' rate=0.1875 area=300").arg(c.name),
                                       "inputs rate=0.1875 area=300 units=0", "graph"}));
        // The hook captures this iteration's case and flag by reference; clearing it keeps them
        // from being used after the iteration ends.
        window->onPlot = nullptr;
    }
}

TEST_F(PanelTest, BoxesSetFromCodeReportNothing) {
    // Neither the box's own setChecked nor the window's setter reports anything; the window's
    // setter also moves the box to match.
    options()->cb_BestFit()->setChecked(false);
    window->cp_ui_checkbox_Points(false);
    EXPECT_FALSE(options()->cb_Points()->isChecked());
    window->cp_ui_checkbox_Points(true);
    EXPECT_TRUE(options()->cb_Points()->isChecked());
    EXPECT_TRUE(Take().isEmpty());
}
