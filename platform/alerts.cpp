#include "platform/alerts.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>

#include "platform/program_name.h"
#include "platform/window_back.h"

namespace {
Alerts* gOverride = nullptr;
}

Alerts& Alerts::current() {
    static QtAlerts real;
    return gOverride ? *gOverride : real;
}

void Alerts::setCurrent(Alerts* alerts) { gOverride = alerts; }

void QtAlerts::message(const QString& text, const QString& detail) {
    const WindowBack back;
    QMessageBox box(back.window());
    box.setWindowTitle(QString(kProgramDisplayName));
    box.setIcon(QMessageBox::Warning);
    // File names and the system's reasons reach these boxes: they are shown
    // as the characters they are, never as markup or a link to follow.
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    if (!detail.isEmpty())
        box.setInformativeText(detail);
    // The box makes the detail's label with rich text and external links on,
    // and has no setting of its own for it: every label of the box is set.
    for (QLabel* label : box.findChildren<QLabel*>()) {
        label->setTextFormat(Qt::PlainText);
        label->setOpenExternalLinks(false);
    }
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
}
