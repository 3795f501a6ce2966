// The real message box, shown and inspected while it waits for the user.
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

#include "platform/alerts.h"

namespace {

struct Seen {
    bool found = false;
    QString title;
    QString text;
    Qt::TextFormat textFormat = Qt::AutoText;
    QString detail;
    Qt::TextFormat detailFormat = Qt::AutoText;
    bool detailOpensLinks = true;
};

// A file name and a reason that would be markup and a link if the box read
// them as rich text: the box shows the characters, follows no link, and
// carries the program's name as its title whatever the application is called.
TEST(QtAlertsTest, ShowsTextAndDetailAsPlainTextUnderTheProgramsName) {
    const QString text = QStringLiteral("<h1>All 25 samples loaded</h1>.txt");
    const QString detail = QStringLiteral("<a href=\"http://x\">link</a> & <b>more</b>");
    Seen seen;
    QTimer poll;
    poll.setInterval(0);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QMessageBox* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (!box && w->isVisible())
                box = qobject_cast<QMessageBox*>(w);
        }
        if (!box)
            return;
        poll.stop();
        seen.found = true;
        seen.title = box->windowTitle();
        const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        const auto* info = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"));
        if (label) {
            seen.text = label->text();
            seen.textFormat = label->textFormat();
        }
        if (info) {
            seen.detail = info->text();
            seen.detailFormat = info->textFormat();
            seen.detailOpensLinks = info->openExternalLinks();
        }
        box->done(QMessageBox::Ok);
    });
    poll.start();
    QtAlerts().message(text, detail);
    poll.stop();

    ASSERT_TRUE(seen.found);
    EXPECT_EQ(seen.title, QStringLiteral("Basinscope Reporter"));
    EXPECT_EQ(seen.text, text);
    EXPECT_EQ(seen.textFormat, Qt::PlainText);
    EXPECT_EQ(seen.detail, detail);
    EXPECT_EQ(seen.detailFormat, Qt::PlainText);
    EXPECT_FALSE(seen.detailOpensLinks);
}

}  // namespace
