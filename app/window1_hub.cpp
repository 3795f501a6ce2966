// Placeholders until the notification hub and the unit switch are built.
#include "app/window1.h"

void Window1::m_pub_misc_NotificationCenter(BasinscopeEnums::Notification, const QString&) {}
void Window1::m_misc_HandleUnitsChange(BasinscopeEnums::ReportingUnits) {}
