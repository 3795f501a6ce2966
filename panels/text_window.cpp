#include "panels/text_window.h"

#include <QFile>
#include <QPalette>
#include <QTextEdit>
#include <QVBoxLayout>

#include "platform/folders.h"
#include "platform/fonts.h"

BuiltInTextWindow::BuiltInTextWindow(const QString& name, const QString& title, int width, int height,
                                     const QString& text)
    : QWidget(nullptr, Qt::Window) {
    setObjectName(name);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(title);
    setMinimumSize(64, 64);
    setMaximumSize(32000, 32000);
    resize(width, height);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(0);

    auto* area = new QTextEdit(this);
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
