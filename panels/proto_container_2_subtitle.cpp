#include "panels/proto_container_2_subtitle.h"

Proto_Container_2_SubTitle::Proto_Container_2_SubTitle(QWidget* parent) : QWidget(parent) { setObjectName("Proto_Container_2_SubTitle"); }
void Proto_Container_2_SubTitle::EnableControls(bool) {}
void Proto_Container_2_SubTitle::SetFontSize(std::int64_t) {}
void Proto_Container_2_SubTitle::SetSubtitle(const QString&) {}
QString Proto_Container_2_SubTitle::GetTextFieldValue() const { return {}; }
