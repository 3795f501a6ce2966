// The main window's report state: the user's report period, unit system and
// graph options behind their computed properties.
#include <QCheckBox>

#include "app/window1.h"
#include "panels/proto_container_7_alldata.h"
#include "platform/diaglog.h"
#include "platform/need.h"

#include <algorithm>

// The period and unit setters only store the value; the table and graph rebuilds read these fields
// the next time they run.
BasinscopeEnums::RatePeriods Window1::cp_ui_radiobutton_ReportRates() const { return p_plot_control_RatePeriods; }
void Window1::cp_ui_radiobutton_ReportRates(BasinscopeEnums::RatePeriods value) { p_plot_control_RatePeriods = value; }

BasinscopeEnums::ReportingUnits Window1::cp_ui_radiobutton_UnitSystem() const { return p_plot_control_ReportingUnits; }
void Window1::cp_ui_radiobutton_UnitSystem(BasinscopeEnums::ReportingUnits value) { p_plot_control_ReportingUnits = value; }

bool Window1::cp_ui_checkbox_Points() const { return p_plot_control_AllData_Points; }
// The field is set before the box, so a handler that reads it back sees the new value.
void Window1::cp_ui_checkbox_Points(bool value) {
    p_plot_control_AllData_Points = value;
    // setChecked with the value the box already holds emits nothing, so the
    // box's own handler calling back here does not loop.
    auto& panel = NEED(Container_7_AllData());
    NEED(panel.cb_Points()).setChecked(value);
}

bool Window1::cp_ui_checkbox_BestFit() const { return p_plot_control_AllData_BestFit; }
// Unlike Points, these setters leave the boxes alone; the plot reads the boxes' checked state
// directly, not these fields.
void Window1::cp_ui_checkbox_BestFit(bool value) { p_plot_control_AllData_BestFit = value; }

bool Window1::cp_ui_checkbox_TranslateIntercept() const { return p_plot_control_AllData_TranslateIntercept; }
void Window1::cp_ui_checkbox_TranslateIntercept(bool value) { p_plot_control_AllData_TranslateIntercept = value; }

QString Window1::cp_ui_textfield_EvaporationRate() const { return p_plot_textfield_EvaporationRate; }
void Window1::cp_ui_textfield_EvaporationRate(const QString& value) { p_plot_textfield_EvaporationRate = value; }

// This is the last index valid in both the time and leak series. Lengths 10 and 10 give 9, and 10
// and 8 give 7 with a warning. Empty series give −1, so a loop up to it runs no times.
std::int64_t Window1::cp_data_LastIndex() const {
    const auto nX = static_cast<std::int64_t>(p_pub_plotData_X_Minutes.size());
    const auto nY = static_cast<std::int64_t>(p_pub_plotData_Y_LeakValues_InTargetUnits.size());
    if (nX == nY)
        return nY - 1;
    DiagLog::write(QStringLiteral("Warning:  Mismatched array lengths"));
    return std::min(nX, nY) - 1;
}
void Window1::cp_data_LastIndex(std::int64_t value) { mp_data_LastIndex = value; }
