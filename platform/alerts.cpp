#include "platform/alerts.h"

#include <QApplication>
#include <QMessageBox>

namespace {
Alerts* gOverride = nullptr;
}

Alerts& Alerts::current() {
    static QtAlerts real;
    return gOverride ? *gOverride : real;
}

void Alerts::setCurrent(Alerts* alerts) { gOverride = alerts; }

void QtAlerts::message(const QString& text, const QString& detail) {
    QMessageBox box(QApplication::activeWindow());
    box.setIcon(QMessageBox::Warning);
    box.setText(text);
    if (!detail.isEmpty())
        box.setInformativeText(detail);
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
}
