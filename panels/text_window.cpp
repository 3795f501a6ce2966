#include "panels/text_window.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFontMetricsF>
#include <QMimeData>
#include <QPalette>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>

#include "platform/folders.h"
#include "platform/fonts.h"
#include "platform/last_resort.h"
#include "platform/window_back.h"

namespace {

// The window's text area. A paste or a drop of data in no format at all (an
// empty clipboard another program left, a drag that offers nothing) does
// nothing: Qt's own area reads the data's first format without asking
// whether there is one, and the program ended, losing everything typed since
// the last save. Any other data goes in as Qt takes it.
class TextArea : public QTextEdit {
public:
    using QTextEdit::QTextEdit;

protected:
    bool canInsertFromMimeData(const QMimeData* source) const override {
        return HasAFormat(source) && QTextEdit::canInsertFromMimeData(source);
    }
    void insertFromMimeData(const QMimeData* source) override {
        if (HasAFormat(source))
            QTextEdit::insertFromMimeData(source);
    }

private:
    static bool HasAFormat(const QMimeData* source) { return source && !source->formats().isEmpty(); }
};

}  // namespace

BuiltInTextWindow::BuiltInTextWindow(const QString& name, const QString& title, int width, int height,
                                     const QString& text)
    : QWidget(nullptr, Qt::Window), mOpenedFrom(WindowBack::MostRecentlyActive()) {
    setObjectName(name);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(title);
    setMinimumSize(64, 64);
    setMaximumSize(32000, 32000);
    resize(width, height);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(0);

    auto* area = new TextArea(this);
    area->setObjectName(QStringLiteral("TextArea1"));
    area->setFrameShape(QFrame::StyledPanel);
    area->setReadOnly(false);
    area->setAcceptRichText(true);
    area->setTabChangesFocus(true);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setLineWrapMode(QTextEdit::WidgetWidth);
    // The text area can shrink with the window down to nothing.
    area->setMinimumSize(0, 0);
    QPalette palette = area->palette();
    palette.setColor(QPalette::Base, QColor(255, 255, 255));
    palette.setColor(QPalette::Text, QColor(0, 0, 1));
    area->setPalette(palette);
    area->setPlainText(text);
    layout->addWidget(area);

    TextArea1_Open(area);
    HangNumberedSteps(area);

    // Without a window manager there is no other way to close the window
    // from the keyboard. Shortcuts of this window alone: Ctrl+W in the main
    // window does nothing.
    auto* close = new QAction(this);
    close->setShortcuts({QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)});
    close->setShortcutContext(Qt::WindowShortcut);
    addAction(close);
    connect(close, &QAction::triggered, this, [this] { LastResort::run([this] { CloseFromTheKeyboard(); }); });
}

// The window it was opened from (the main window), or the one most
// recently active before it that is still shown, is made active again, so
// the control that had the keyboard there has it again.
void BuiltInTextWindow::CloseFromTheKeyboard() {
    const QPointer<QWidget> back = WindowBack::FirstShown(mOpenedFrom, this);
    close();
    if (back && back->isVisible())
        WindowBack::GiveKeyboardTo(back);
}

// A paragraph per line: the area wraps each to its width. A numbered step
// ("1.", a tab, the step; in the manual also a tab before the number) wraps
// under its own text, not back under its number: the block's margin is where
// its text starts, the first line reaches back by the width of the number,
// and the tab after the number leads to the margin.
void BuiltInTextWindow::HangNumberedSteps(QTextEdit* area) {
    static const QRegularExpression step(QStringLiteral("^(\\t?)\\d+\\.\\t"));
    const QFontMetricsF metrics(area->font());
    const qreal number = metrics.horizontalAdvance(QStringLiteral("00.")) + metrics.averageCharWidth() * 2;
    QTextCursor cursor(area->document());
    for (QTextBlock block = area->document()->begin(); block.isValid(); block = block.next()) {
        const QRegularExpressionMatch m = step.match(block.text());
        if (!m.hasMatch())
            continue;
        const qreal lead = m.capturedLength(1) > 0 ? number : 0;  // the tab before the number
        QTextBlockFormat format = block.blockFormat();
        format.setLeftMargin(lead + number);
        format.setTextIndent(-(lead + number));
        QList<QTextOption::Tab> tabs;
        if (lead > 0)
            tabs.append(QTextOption::Tab(lead, QTextOption::LeftTab));
        tabs.append(QTextOption::Tab(lead + number, QTextOption::LeftTab));
        format.setTabPositions(tabs);
        cursor.setPosition(block.position());
        cursor.setBlockFormat(format);
    }
    area->document()->setModified(false);
    area->document()->clearUndoRedoStacks();
}

QTextEdit* BuiltInTextWindow::TextArea1() const {
    return findChild<QTextEdit*>(QStringLiteral("TextArea1"));
}

void BuiltInTextWindow::TextArea1_Open(QTextEdit* area) { SetFontPixelSize(area, 11); }

QString BuiltInTextWindow::ResourceText(const QString& fileName) {
    QFile file(Folders::resources() + QLatin1Char('/') + fileName);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}
