/*
 * Maps a click on the U.S. Standard (0) or Metric (1) button to a unit system and the name posted
 * with the notice. The main window is consulted first, so without one nothing is recorded or
 * posted.
 */
#include "panels/proto_container_6_unitsystem.h"

#include "app/window1.h"

Proto_Container_6_UnitSystem::Proto_Container_6_UnitSystem(QWidget* parent)
    : RadioSetPanel(QStringLiteral("Unit System:"),
                    {{QStringLiteral("U.S. Standard"), QRect(20, 35, 107, 20)},
                     {QStringLiteral("Metric"), QRect(132, 35, 66, 20)}},
                    parent) {
    setObjectName(QStringLiteral("Proto_Container_6_UnitSystem"));
}

void Proto_Container_6_UnitSystem::RadioButton1_Action(std::int64_t index) {
    using BasinscopeEnums::ReportingUnits;
    ReportingUnits units;
    QString text;
    switch (index) {
    case 0:
        units = ReportingUnits::US_Standard;
        text = QStringLiteral("US_Standard");
        break;
    case 1:
        units = ReportingUnits::Metric;
        text = QStringLiteral("Metric");
        break;
    // Any other index does nothing.
    default:
        return;
    }
    // Without a main window there is no recorded system to compare with, so the choice is neither
    // recorded nor reported.
    Window1* window = Window1::instance();
    if (!window)
        return;
    // Only a change of the recorded system is reported: one conversion per
    // real change. The system is recorded before the notice.
    if (window->cp_ui_radiobutton_UnitSystem() == units)
        return;
    window->cp_ui_radiobutton_UnitSystem(units);
    PostNotice(BasinscopeEnums::Notification::UnitSystemChanged, text);
}
