#include "panels/about_window.h"

#include <QPointer>

namespace {
QPointer<AboutWindow>& theWindow() {
    static QPointer<AboutWindow> w;
    return w;
}
}  // namespace

AboutWindow::AboutWindow()
    : BuiltInTextWindow(QStringLiteral("AboutWindow"), QStringLiteral("About Basinscope"), 350, 266,
                        LicenceText()) {}

AboutWindow* AboutWindow::Get() {
    if (!theWindow()) {
        theWindow() = new AboutWindow;
        theWindow()->show();
    }
    return theWindow();
}

AboutWindow* AboutWindow::instance() { return theWindow(); }

QString AboutWindow::LicenceText() {
    const QString licence = ResourceText(QStringLiteral("LICENSE.txt")).trimmed();
    const QString notices = ResourceText(QStringLiteral("third_party_notices.txt")).trimmed();
    return QStringLiteral("Basinscope Reporter 1.0.0\n\n") + licence + QStringLiteral("\n\n\n") + notices +
           QLatin1Char('\n');
}
