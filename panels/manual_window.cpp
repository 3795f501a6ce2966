/*
 * Keeps at most one Manual window alive: Get builds and shows one when none exists, while instance
 * only looks. The QPointer empties itself when the window is destroyed, so the next Get builds a
 * new window.
 */
#include "panels/manual_window.h"

#include <QPointer>

namespace {
QPointer<ManualWindow>& theWindow() {
    static QPointer<ManualWindow> w;
    return w;
}
}  // namespace

ManualWindow::ManualWindow()
    : BuiltInTextWindow(QStringLiteral("ManualWindow"), QStringLiteral("Basinscope Manual"), 554, 598,
                        ManualText()) {}

// Show is called only for a new window; an existing one is returned without being shown or raised
// again.
ManualWindow* ManualWindow::Get() {
    if (!theWindow()) {
        theWindow() = new ManualWindow;
        theWindow()->show();
    }
    return theWindow();
}

ManualWindow* ManualWindow::instance() { return theWindow(); }

QString ManualWindow::ManualText() { return ResourceText(QStringLiteral("manual.txt")); }
