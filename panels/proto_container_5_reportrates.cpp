#include "panels/proto_container_5_reportrates.h"

Proto_Container_5_ReportRates::Proto_Container_5_ReportRates(QWidget* parent) : QWidget(parent) { setObjectName("Proto_Container_5_ReportRates"); }
void Proto_Container_5_ReportRates::EnableControls(bool) {}
void Proto_Container_5_ReportRates::SetFontSize(std::int64_t) {}
void Proto_Container_5_ReportRates::SetButton(std::int64_t) {}
