// The keyboard after a message box that follows a file dialog, and at start:
// the real dialogs and boxes, answered from the keyboard as a user answers
// them. Without a window manager nothing but the program makes a window
// active: after a box that followed a dialog no window was, and the keys
// typed next were lost.
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTimer>

#include <cerrno>
#include <memory>

#include "app/app.h"
#include "panels/proto_container_4_poolarea.h"
#include "platform/file_dialogs.h"
#include "platform/file_io.h"
#include "shell_fixture.h"
#include "support/keyboard.h"

using namespace shelltest;
using testsupport::PressKey;
using testsupport::TypeKeys;

namespace {

// Answers each modal dialog of the program once it is active, as a user at
// the keyboard does: a file dialog with `name` typed into its name field and
// Return, a message box with `boxKey`. What each box said is kept.
class Answers {
public:
    Answers(const QString& folder, const QString& name, Qt::Key boxKey) {
        mPoll.setInterval(10);
        QObject::connect(&mPoll, &QTimer::timeout, [=, this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || modal == mAnswered || QApplication::activeWindow() != modal ||
                !QApplication::focusWidget())
                return;
            mAnswered = modal;
            if (auto* files = qobject_cast<QFileDialog*>(modal)) {
                files->setDirectory(folder);
                ++dialogs;
                PressKey(Qt::Key_A, Qt::ControlModifier);
                TypeKeys(name);
                PressKey(Qt::Key_Return);
            } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                boxes << box->text();
                if (QWidget* under = box->parentWidget())
                    keyboardUnder = under->focusWidget();
                PressKey(boxKey);
            }
        });
        mPoll.start();
    }

    int dialogs = 0;
    QStringList boxes;
    // The control of the window under the box that had the keyboard last.
    QPointer<QWidget> keyboardUnder;

private:
    QTimer mPoll;
    QPointer<QWidget> mAnswered;
};

class DialogThenBoxTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        ASSERT_TRUE(folder.isValid());
        // The panels take the keyboard once a file is loaded.
        FileDialogs::setCurrent(&scripted);
        scripted.answers.push_back(QStringLiteral(BASINSCOPE_TEST_DATA "/datafile_device_lf.txt"));
        w->button_LoadDataFile_Action();
        ASSERT_TRUE(w->p_data_FileLoaded);
        // The real dialogs and boxes from here on.
        FileDialogs::setCurrent(nullptr);
        Alerts::setCurrent(nullptr);
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    }
    void TearDown() override {
        FileIo::Calls() = FileIo::RealCalls();
        Alerts::setCurrent(&alerts);
        ShellTest::TearDown();
        FileDialogs::setCurrent(nullptr);
    }

    QTemporaryDir folder;
    ScriptedFileDialogs scripted;
};

// "39." typed in Pool Area; Load or Save clicked with the mouse (the click
// leaves the keyboard in the field); a load through the open dialog whose
// notes a box tells, or a save refused after the save dialog; the box closed
// with Return or Escape; then "5" and Tab: the window is active again, the
// field has the keyboard again (a load gives it back once the panels it
// disabled are enabled again), and the "5" lands there.
TEST_F(DialogThenBoxTest, TheKeysTypedAfterTheBoxReachTheControlThatHadTheKeyboard) {
    {
        // A note line among the readings: the load tells of it in a box.
        QFile in(QStringLiteral(BASINSCOPE_TEST_DATA "/datafile_device_lf.txt"));
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        QByteArray bytes = in.readAll();
        bytes.replace("4\t90:00", "pump off\n4\t90:00");
        QFile out(QDir(folder.path()).filePath(QStringLiteral("notes.txt")));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        ASSERT_EQ(out.write(bytes), bytes.size());
    }
    QLineEdit* field = w->Container_4_PoolArea()->TextField1();
    struct Case {
        const char* label;
        QPushButton* button;
        const char* name;  // typed into the dialog
        Qt::Key boxKey;
        const char* box;  // the box's first words
    };
    const Case cases[] = {
        {"a load, the box closed with Return", w->button_LoadDataFile(), "notes.txt", Qt::Key_Return,
         "The data file was loaded, but not all of it could be used"},
        {"a load, the box closed with Escape", w->button_LoadDataFile(), "notes.txt", Qt::Key_Escape,
         "The data file was loaded, but not all of it could be used"},
        {"a refused save, the box closed with Return", w->button_SaveDataFile(), "saved.txt", Qt::Key_Return,
         "The data file could not be saved."},
        {"a refused save, the box closed with Escape", w->button_SaveDataFile(), "saved.txt", Qt::Key_Escape,
         "The data file could not be saved."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        FileIo::Calls() = FileIo::RealCalls();
        if (c.button == w->button_SaveDataFile())
            FileIo::Calls().fsync = [](int) {
                errno = EIO;
                return -1;
            };
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        field->setFocus();
        ASSERT_TRUE(WaitFor([&] { return QApplication::focusWidget() == field; }));
        PressKey(Qt::Key_A, Qt::ControlModifier);
        TypeKeys(QStringLiteral("39."));
        ASSERT_EQ(field->text(), "39.");

        Answers answers(folder.path(), QString::fromLatin1(c.name), c.boxKey);
        QTest::mouseClick(c.button, Qt::LeftButton);
        EXPECT_EQ(answers.dialogs, 1);
        ASSERT_EQ(answers.boxes.size(), 1);
        EXPECT_TRUE(answers.boxes.front().startsWith(QLatin1String(c.box))) << answers.boxes.front().toStdString();
        EXPECT_EQ(answers.keyboardUnder, field);

        EXPECT_TRUE(WaitFor([&] { return QApplication::activeWindow() == w.data(); }));
        EXPECT_EQ(QApplication::focusWidget(), field);
        PressKey(Qt::Key_5, Qt::NoModifier, QStringLiteral("5"));
        PressKey(Qt::Key_Tab);
        EXPECT_EQ(QApplication::activeWindow(), w.data());
        EXPECT_NE(QApplication::focusWidget(), field);
        EXPECT_EQ(field->text(), "39.5");
        EXPECT_EQ(w->Container_4_PoolArea()->GetPoolAreaValue(), 39.5);
    }
    EXPECT_FALSE(QFile::exists(QDir(folder.path()).filePath(QStringLiteral("saved.txt"))));
}

// At start, with or without a window manager, the main window is active and
// the first control of its Tab order (the rate table) has the keyboard; a
// Tab moves on from there.
TEST(KeyboardAtStartTest, TheMainWindowIsActiveWithTheFirstControlOfTheTabOrder) {
    QApplication::setQuitOnLastWindowClosed(false);
    ASSERT_EQ(Window1::instance(), nullptr);
    int argc = 1;
    char arg0[] = "basinscope-reporter";
    char* argv[] = {arg0, nullptr};
    std::unique_ptr<QApplication> app;
    Startup::Start(argc, argv, app, [](int&, char**) -> std::unique_ptr<QApplication> { return nullptr; });
    const QPointer<Window1> w = Window1::instance();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(WaitFor([&] { return QApplication::activeWindow() == w.data(); }));
    EXPECT_EQ(QApplication::focusWidget(), w->HTMLViewer1());
    PressKey(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), w->button_LoadDataFile());
    CloseAndDestroy(w);
}

}  // namespace
