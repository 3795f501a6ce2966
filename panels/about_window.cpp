#include "panels/about_window.h"

#include <QPointer>
#include <QStringList>

#include "platform/program_name.h"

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

namespace {
// The licence file keeps the customary hard wrapping of a licence; the window
// wraps it to its own width instead, so each paragraph becomes one line.
QString JoinParagraphLines(const QString& text) {
    QStringList paragraphs;
    for (const QString& paragraph : text.split(QStringLiteral("\n\n"))) {
        QStringList lines = paragraph.split(QLatin1Char('\n'));
        for (QString& line : lines)
            line = line.trimmed();
        paragraphs << lines.join(QLatin1Char(' '));
    }
    return paragraphs.join(QStringLiteral("\n\n"));
}
}  // namespace

QString AboutWindow::LicenceText() {
    const QString licence = JoinParagraphLines(ResourceText(QStringLiteral("LICENSE.txt")).trimmed());
    const QString notices = ResourceText(QStringLiteral("third_party_notices.txt")).trimmed();
    return QString(kProgramDisplayName) + QStringLiteral(" 1.0.0\n\n") + licence + QStringLiteral("\n\n\n") + notices +
           QLatin1Char('\n');
}
