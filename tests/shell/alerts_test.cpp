// The real message box, shown and inspected while it waits for the user.
#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <functional>

#include <gtest/gtest.h>

#include "platform/alerts.h"
#include "platform/diaglog.h"
#include "platform/failure.h"
#include "platform/file_dialogs.h"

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

// Every modal dialog of ours gives the keyboard back to the window it was
// opened over once it closes, and there to the control that had it: without
// a window manager nothing else does, and the keys typed next went nowhere.
// The question whether to replace a file gives it back to the save dialog.
TEST(ModalDialogsTest, TheKeyboardGoesBackToTheWindowTheDialogWasOpenedOver) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString existing = QDir(folder.path()).filePath(QStringLiteral("old.txt"));
    {
        QFile file(existing);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const auto answered = [](QWidget* dialog) {
        if (auto* box = qobject_cast<QMessageBox*>(dialog))
            box->done(QMessageBox::Ok);
        else if (auto* any = qobject_cast<QDialog*>(dialog))
            any->reject();
    };
    struct Case {
        const char* name;
        std::function<void()> open;
        bool askFirst = false;  // choose the existing file, and say No to replacing it
    };
    const Case cases[] = {
        {"a message box", [] { QtAlerts().message(QStringLiteral("Nothing to save."), QString()); }},
        {"the open dialog", [] { QtFileDialogs().openFile({QStringLiteral("text/plain")}); }},
        {"the save dialog", [] { QtFileDialogs().saveFile(QStringLiteral("new.txt"), QString()); }},
        {"the question over the save dialog",
         [] { QtFileDialogs().saveFile(QStringLiteral("new.txt"), QString()); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* other = new QLineEdit(&window);
        auto* field = new QLineEdit(QStringLiteral("39."), &window);
        layout->addWidget(other);
        layout->addWidget(field);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        field->setFocus();

        bool asked = false;  // the question came, and was answered No
        bool dialogActiveAgain = false;
        QTimer poll;
        poll.setInterval(10);
        QDeadlineTimer deadline(5000);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal)
                return;
            auto* files = qobject_cast<QFileDialog*>(modal);
            if (c.askFirst && files && !asked) {
                // As a user would: the folder, then the name typed over the
                // one offered (the dialog keeps the name field's text while
                // that field has the keyboard).
                files->setDirectory(folder.path());
                if (auto* name = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                    name->setText(QStringLiteral("old.txt"));
                if (files->selectedFiles().value(0) == existing)
                    QMetaObject::invokeMethod(files, "accept", Qt::QueuedConnection);
                return;
            }
            if (c.askFirst && !asked) {
                if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                    asked = true;
                    box->done(QMessageBox::No);
                }
                return;
            }
            if (c.askFirst && files) {
                if (QApplication::activeWindow() != files && !deadline.hasExpired())
                    return;  // the question has closed; its dialog becomes active
                dialogActiveAgain = QApplication::activeWindow() == files;
            }
            poll.stop();
            answered(modal);
        });
        poll.start();
        c.open();
        poll.stop();

        EXPECT_TRUE(QTest::qWaitForWindowActive(&window, 2000));
        EXPECT_EQ(QApplication::focusWidget(), field);
        if (c.askFirst) {
            EXPECT_TRUE(asked);
            EXPECT_TRUE(dialogActiveAgain);
        }
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &window, Qt::Key_5);
        EXPECT_EQ(field->text(), QStringLiteral("39.5"));
    }
}

}  // namespace

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
