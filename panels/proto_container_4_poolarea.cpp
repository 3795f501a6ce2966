#include "panels/proto_container_4_poolarea.h"

Proto_Container_4_PoolArea::Proto_Container_4_PoolArea(QWidget* parent) : QWidget(parent) { setObjectName("Proto_Container_4_PoolArea"); }
void Proto_Container_4_PoolArea::EnableControls(bool) {}
void Proto_Container_4_PoolArea::SetFontSize(std::int64_t) {}
void Proto_Container_4_PoolArea::SetPoolAreaValue(double) {}
double Proto_Container_4_PoolArea::GetPoolAreaValue() const { return 0; }
QString Proto_Container_4_PoolArea::GetPoolAreaString() const { return {}; }
void Proto_Container_4_PoolArea::SetUnitsLabel(const QString&) {}
