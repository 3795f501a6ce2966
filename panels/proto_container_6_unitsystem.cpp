#include "panels/proto_container_6_unitsystem.h"

Proto_Container_6_UnitSystem::Proto_Container_6_UnitSystem(QWidget* parent) : QWidget(parent) { setObjectName("Proto_Container_6_UnitSystem"); }
void Proto_Container_6_UnitSystem::EnableControls(bool) {}
void Proto_Container_6_UnitSystem::SetFontSize(std::int64_t) {}
void Proto_Container_6_UnitSystem::SetButton(std::int64_t) {}
