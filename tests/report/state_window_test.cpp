// The report state behind the computed properties.
#include "report_window_fixture.h"

namespace {

// The last index is the smaller of the two sizes minus one. Sizes 12 and 10 give 9, and two empty
// arrays give -1. Unequal sizes also log exactly one warning.
TEST_F(ReportWindowTest, LastIndexOfThePlotArrays) {
    struct Case {
        size_t nX, nY;
        std::int64_t expected;
        bool warns;
    };
    const Case cases[] = {{12, 12, 11, false}, {0, 0, -1, false}, {12, 10, 9, true}, {3, 7, 2, true}};
    for (const Case& c : cases) {
        DiagLog::clear();
        w->p_pub_plotData_X_Minutes.assign(c.nX, 1.0);
        w->p_pub_plotData_Y_LeakValues_InTargetUnits.assign(c.nY, 1.0);
        w->cp_data_LastIndex(1000);  // stored, never read back
        EXPECT_EQ(w->cp_data_LastIndex(), c.expected);
        EXPECT_EQ(DiagLog::lines(), c.warns ? QStringList{QStringLiteral("Warning:  Mismatched array lengths")}
                                            : QStringList{});
    }
}

// Setting true twice in a row must leave both the stored value and the box ticked.
TEST_F(ReportWindowTest, PointsSetterStoresAndTicksTheBox) {
    QCheckBox* box = w->Container_7_AllData()->cb_Points();
    for (const bool value : {false, true, true}) {
        w->cp_ui_checkbox_Points(value);
        EXPECT_EQ(w->cp_ui_checkbox_Points(), value);
        EXPECT_EQ(box->isChecked(), value);
    }
}

TEST_F(ReportWindowTest, AClickOnThePointsBoxTogglesItOnce) {
    // The box's handler calls the setter with the box's own value; setting a
    // box to the value it holds must not toggle it again.
    w->Container_7_AllData()->EnableControls(true);
    QCheckBox* box = w->Container_7_AllData()->cb_Points();
    int toggles = 0;
    // Every toggled signal is counted. A second toggle from the handler calling the setter back
    // would show as 2.
    QObject::connect(box, &QCheckBox::toggled, [&] { ++toggles; });
    const bool before = box->isChecked();
    box->click();
    EXPECT_EQ(toggles, 1);
    EXPECT_EQ(box->isChecked(), !before);
    EXPECT_EQ(w->cp_ui_checkbox_Points(), !before);
}

// Each setter stores its value as given, including a unit system (2) outside the named ones.
TEST_F(ReportWindowTest, SettersStoreAnyValue) {
    w->cp_ui_radiobutton_ReportRates(BasinscopeEnums::RatePeriods::Hours);
    EXPECT_EQ(w->p_plot_control_RatePeriods, BasinscopeEnums::RatePeriods::Hours);
    w->cp_ui_radiobutton_UnitSystem(static_cast<BasinscopeEnums::ReportingUnits>(2));
    EXPECT_EQ(static_cast<std::int64_t>(w->cp_ui_radiobutton_UnitSystem()), 2);
    w->cp_ui_checkbox_BestFit(true);
    EXPECT_TRUE(w->p_plot_control_AllData_BestFit);
    w->cp_ui_checkbox_TranslateIntercept(false);
    EXPECT_FALSE(w->p_plot_control_AllData_TranslateIntercept);
    w->cp_ui_textfield_EvaporationRate(QStringLiteral(".1875"));
    EXPECT_EQ(w->cp_ui_textfield_EvaporationRate(), QStringLiteral(".1875"));
}

}  // namespace
