// A program ended by a signal that asks it to end (SIGTERM, SIGHUP, SIGINT)
// cleans up as after its own Quit and then ends as by that signal, so that a
// script that sent `kill`, or ran it under `timeout`, does not read success;
// a signal ignored when it started (nohup) stays ignored.
#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "app/app.h"
#include "app/window1.h"
#include "platform/alerts.h"
#include "platform/file_dialogs.h"
#include "support/files.h"
#include "support/fresh_run.h"
#include "support/program_start.h"

namespace {

// Set in the process that plays the program: its folder, and the signals it
// is sent, in order ("1,15"; "i1" for one it ignores from the start).
constexpr const char* kChildFolder = "BASINSCOPE_END_SIGNALS_CHILD";
constexpr const char* kChildSignals = "BASINSCOPE_END_SIGNALS_SENT";
const char* const kTest = "StartupEndSignals.TheProgramEndsAsByTheSignalWithItsTableFileGone";

// The program's part: the real start-up with its temporary folder in
// `folder`, a load (which makes the table's file, whose name goes to
// `folder`/table), then the program's own event loop, during which the
// signals come from outside the loop. Returns only where no signal ended it.
void RunAndBeSignalled(const QString& folder, const std::string& sent) {
    ::setenv("TMPDIR", QFile::encodeName(folder).constData(), 1);
    std::vector<int> sentSignals;
    for (const QString& part : QString::fromStdString(sent).split(QLatin1Char(','))) {
        const bool ignored = part.startsWith(QLatin1Char('i'));
        sentSignals.push_back(part.mid(ignored ? 1 : 0).toInt());
        if (ignored)
            std::signal(sentSignals.back(), SIG_IGN);
    }
    ScriptedFileDialogs dialogs;
    RecordingAlerts alerts;
    std::unique_ptr<QApplication> app;
    Window1* w = testsupport::StartTheProgram(app, dialogs, alerts);
    ASSERT_NE(w, nullptr);
    dialogs.answers.push_back(QStringLiteral(BASINSCOPE_TEST_DATA "/datafile_device_lf.txt"));
    w->button_LoadDataFile_Action();
    ASSERT_TRUE(alerts.shown.isEmpty()) << alerts.shown.join(u'\n').toStdString();
    const QString table = w->m_table_HtmlBaseLocation();
    ASSERT_TRUE(QFileInfo::exists(table)) << table.toStdString();
    {
        QFile named(folder + QStringLiteral("/table"));
        ASSERT_TRUE(named.open(QIODevice::WriteOnly));
        named.write(QFile::encodeName(table));
    }
    // One at a time, each after the loop has had time for the one before.
    int delay = 0;
    for (const int signum : sentSignals) {
        QTimer::singleShot(delay, [signum] { ::kill(::getpid(), signum); });
        delay += 200;
    }
    QTimer::singleShot(delay + 10000, [] { QCoreApplication::exit(3); });
    const int status = Startup::Run(app);
    ADD_FAILURE() << "the program returned " << status << " after the signals";
}

TEST(StartupEndSignals, TheProgramEndsAsByTheSignalWithItsTableFileGone) {
    if (const char* folder = std::getenv(kChildFolder)) {
        RunAndBeSignalled(QFile::decodeName(folder), std::getenv(kChildSignals));
        return;
    }
    struct Case {
        const char* what;
        std::string sent;
        int endedBy;
    };
    const std::vector<Case> cases = {
        {"kill", std::to_string(SIGTERM), SIGTERM},
        {"a logout", std::to_string(SIGHUP), SIGHUP},
        {"an interrupt", std::to_string(SIGINT), SIGINT},
        // Started by nohup: the logout passes, a later `kill` ends it.
        {"a logout ignored, then kill", "i" + std::to_string(SIGHUP) + "," + std::to_string(SIGTERM), SIGTERM},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir tmp;
        ASSERT_TRUE(tmp.isValid());
        // This same test, in a fresh process whose signals are at their
        // defaults whatever this one's are.
        const testsupport::FreshRun run = testsupport::RunThisTestAfresh(
            kTest,
            {std::string(kChildFolder) + "=" + QFile::encodeName(tmp.path()).toStdString(),
             std::string(kChildSignals) + "=" + c.sent, "QT_QPA_PLATFORM=offscreen"},
            {SIGTERM, SIGHUP, SIGINT});
        ASSERT_EQ(run.spawnError, 0) << std::strerror(run.spawnError);
        EXPECT_TRUE(WIFSIGNALED(run.status) && WTERMSIG(run.status) == c.endedBy)
            << "expected the end by " << ::strsignal(c.endedBy) << "; "
            << (WIFSIGNALED(run.status) ? std::string("ended by ") + ::strsignal(WTERMSIG(run.status))
                                        : "exited with status " + std::to_string(WEXITSTATUS(run.status)));
        const QString table = QFile::decodeName(testsupport::ReadAll(tmp.filePath(QStringLiteral("table"))));
        ASSERT_TRUE(table.startsWith(tmp.path() + QLatin1Char('/'))) << table.toStdString();
        EXPECT_FALSE(QFileInfo::exists(table)) << table.toStdString();
    }
}

}  // namespace
