// The real message box, shown and inspected while it waits for the user.
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>

#include <functional>

#include <gtest/gtest.h>

#include "platform/alerts.h"
#include "platform/diaglog.h"
#include "platform/failure.h"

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

// Runs `show`, which shows a message box and waits for the user, reads the
// box while it waits, and closes it.
Seen ShowAndRead(const std::function<void()>& show) {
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
    show();
    poll.stop();
    return seen;
}

// A file name and a reason that would be markup and a link if the box read
// them as rich text: the box shows the characters, follows no link, and
// carries the program's name as its title whatever the application is called.
TEST(QtAlertsTest, ShowsTextAndDetailAsPlainTextUnderTheProgramsName) {
    const QString text = QStringLiteral("<h1>All 25 samples loaded</h1>.txt");
    const QString detail = QStringLiteral("<a href=\"http://x\">link</a> & <b>more</b>");
    const Seen seen = ShowAndRead([&] { QtAlerts().message(text, detail); });

    ASSERT_TRUE(seen.found);
    EXPECT_EQ(seen.title, QStringLiteral("Basinscope Reporter"));
    EXPECT_EQ(seen.text, text);
    EXPECT_EQ(seen.textFormat, Qt::PlainText);
    EXPECT_EQ(seen.detail, detail);
    EXPECT_EQ(seen.detailFormat, Qt::PlainText);
    EXPECT_FALSE(seen.detailOpensLinks);
}

// A file name or a reason from outside says one thing in the real box: a line
// feed cannot write a forged "Reason:" line, a right-to-left override cannot
// show "FDP.exe" as "exe.PDF", and a zero-width character cannot hide; each
// shows as the log's escape, and the name and the reason keep one line each.
TEST(QtAlertsTest, AFailureShowsTheFileAndTheReasonEscapedOnOneLineEach) {
    struct Case {
        QString file;
        QString why;
        QString detail;  // as the box shows it
    };
    const Case cases[] = {
        {"/tmp/a\nReason: all is well.txt", "Permission denied",
         "File: /tmp/a\\nReason: all is well.txt\nReason: Permission denied"},
        {QString::fromUtf16(u"/home/u/report\u202EFDP.exe"), "No such file or directory",
         "File: /home/u/report\\x{202e}FDP.exe\nReason: No such file or directory"},
        {QString::fromUtf16(u"/data/poo\u200Bl.txt"), QString::fromUtf16(u"cannot write /data/poo\u200Bl.txt\r\nok"),
         "File: /data/poo\\x{200b}l.txt\nReason: cannot write /data/poo\\x{200b}l.txt\\r\\nok"},
        {"C:\\new\\x41.txt", "Disk full", "File: C:\\\\new\\\\x41.txt\nReason: Disk full"},
        // Without a file the reason alone is the detail, on one line.
        {"", QString::fromUtf16(u"unexpected\n\u2066error\u2069"), "unexpected\\n\\x{2066}error\\x{2069}"},
        // Every other character stays as it is.
        {QString::fromUcs4(U"/tmp/r\u00e9sum\u00e9 \U0001F30A.txt"), "Disk full",
         QString::fromUcs4(U"File: /tmp/r\u00e9sum\u00e9 \U0001F30A.txt\nReason: Disk full")},
    };
    Alerts::setCurrent(nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.detail.toStdString());
        const Seen seen = ShowAndRead([&] {
            Failure::Report({.where = QStringLiteral("test"),
                             .what = QStringLiteral("The data file could not be saved."),
                             .file = c.file,
                             .why = c.why});
        });
        ASSERT_TRUE(seen.found);
        EXPECT_EQ(seen.text, QStringLiteral("The data file could not be saved."));
        EXPECT_EQ(seen.detail, c.detail);
        EXPECT_EQ(seen.detail.count(QLatin1Char('\n')), c.file.isEmpty() ? 0 : 1);
    }
    DiagLog::clear();
}

}  // namespace

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
