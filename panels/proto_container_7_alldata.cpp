#include "panels/proto_container_7_alldata.h"

Proto_Container_7_AllData::Proto_Container_7_AllData(QWidget* parent) : QWidget(parent) { setObjectName("Proto_Container_7_AllData"); }
void Proto_Container_7_AllData::EnableControls(bool) {}
void Proto_Container_7_AllData::SetFontSize(std::int64_t) {}
QCheckBox* Proto_Container_7_AllData::cb_Points() const { return nullptr; }
QCheckBox* Proto_Container_7_AllData::cb_BestFit() const { return nullptr; }
QCheckBox* Proto_Container_7_AllData::cb_TranslateIntercept() const { return nullptr; }
