// Placeholders until the report view is built.
#include "app/window1.h"

void Window1::m_graphPlot_PrepareAll() {}
void Window1::m_graphplot_PlotData() {}
void Window1::m_plot_Invalidate() {}
void Window1::m_table_UpdateInputValues() {}
void Window1::m_table_Invalidate(const QString&) {}
BasinscopeEnums::RatePeriods Window1::cp_ui_radiobutton_ReportRates() const { return p_plot_control_RatePeriods; }
void Window1::cp_ui_radiobutton_ReportRates(BasinscopeEnums::RatePeriods value) { p_plot_control_RatePeriods = value; }
BasinscopeEnums::ReportingUnits Window1::cp_ui_radiobutton_UnitSystem() const { return p_plot_control_ReportingUnits; }
void Window1::cp_ui_radiobutton_UnitSystem(BasinscopeEnums::ReportingUnits value) { p_plot_control_ReportingUnits = value; }
bool Window1::cp_ui_checkbox_Points() const { return p_plot_control_AllData_Points; }
void Window1::cp_ui_checkbox_Points(bool value) { p_plot_control_AllData_Points = value; }
bool Window1::cp_ui_checkbox_BestFit() const { return p_plot_control_AllData_BestFit; }
void Window1::cp_ui_checkbox_BestFit(bool value) { p_plot_control_AllData_BestFit = value; }
bool Window1::cp_ui_checkbox_TranslateIntercept() const { return p_plot_control_AllData_TranslateIntercept; }
void Window1::cp_ui_checkbox_TranslateIntercept(bool value) { p_plot_control_AllData_TranslateIntercept = value; }
