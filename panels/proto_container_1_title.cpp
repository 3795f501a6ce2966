/*
 * A panel that does nothing yet: its enable, font-size and title calls are ignored, and its field
 * value is always empty.
 */
#include "panels/proto_container_1_title.h"

Proto_Container_1_Title::Proto_Container_1_Title(QWidget* parent) : QWidget(parent) { setObjectName("Proto_Container_1_Title"); }
void Proto_Container_1_Title::EnableControls(bool) {}
void Proto_Container_1_Title::SetFontSize(std::int64_t) {}
void Proto_Container_1_Title::SetTitle(const QString&) {}
QString Proto_Container_1_Title::GetTextFieldValue() const { return {}; }
