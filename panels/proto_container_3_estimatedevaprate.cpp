#include "panels/proto_container_3_estimatedevaprate.h"

Proto_Container_3_EstimatedEvapRate::Proto_Container_3_EstimatedEvapRate(QWidget* parent) : QWidget(parent) { setObjectName("Proto_Container_3_EstimatedEvapRate"); }
void Proto_Container_3_EstimatedEvapRate::EnableControls(bool) {}
void Proto_Container_3_EstimatedEvapRate::SetFontSize(std::int64_t) {}
void Proto_Container_3_EstimatedEvapRate::SetEvaporationRateValue(double) {}
double Proto_Container_3_EstimatedEvapRate::GetEvaporationRateValue() const { return 0; }
QString Proto_Container_3_EstimatedEvapRate::GetTextFieldValue() const { return {}; }
void Proto_Container_3_EstimatedEvapRate::SetUnitsLabel(const QString&) {}
