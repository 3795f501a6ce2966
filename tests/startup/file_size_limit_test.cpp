// A user's file-size limit makes a save fail with a message, not kill the
// program: the kernel sends SIGXFSZ to a write beyond the limit, and its
// default action ends the process before the save can report anything.
#include <QApplication>
#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/app.h"
#include "app/window1.h"
#include "platform/alerts.h"
#include "platform/file_dialogs.h"
#include "shell/shell_fixture.h"
#include "support/files.h"
#include "support/fresh_run.h"
#include "support/program_start.h"

namespace {

// Set in the process that plays the program: the folder it saves into.
constexpr const char* kChildFolder = "BASINSCOPE_FILE_SIZE_CHILD";

// The program's part, in a process that began with SIGXFSZ at its default
// action: the real start-up, a load, and a save beyond the limit.
void SaveBeyondTheLimit(const QString& folder) {
    struct sigaction action {};
    ASSERT_EQ(::sigaction(SIGXFSZ, nullptr, &action), 0);
    ASSERT_EQ(action.sa_handler, SIG_DFL) << "the test must not ignore the signal itself";
    ScriptedFileDialogs dialogs;
    RecordingAlerts alerts;
    std::unique_ptr<QApplication> app;
    Window1* w = testsupport::StartTheProgram(app, dialogs, alerts);
    QApplication::setQuitOnLastWindowClosed(false);
    ASSERT_NE(w, nullptr);
    dialogs.answers.push_back(QStringLiteral(BASINSCOPE_TEST_DATA "/datafile_device_lf.txt"));
    w->button_LoadDataFile_Action();
    ASSERT_TRUE(alerts.shown.isEmpty()) << alerts.shown.join(u'\n').toStdString();

    const QString out = folder + QStringLiteral("/old.txt");
    const QByteArray old = "the old file\n";
    {
        QFile f(out);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(old), old.size());
    }
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    small.rlim_cur = 100;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    dialogs.answers.push_back(out);
    w->button_SaveDataFile_Action();
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &saved), 0);

    EXPECT_EQ(testsupport::ReadAll(out), old);
    ASSERT_EQ(alerts.shown.size(), 1);
    EXPECT_TRUE(alerts.shown.at(0).contains(QString::fromLocal8Bit(std::strerror(EFBIG))))
        << alerts.shown.at(0).toStdString();

    shelltest::CloseAndDestroy(w);
    app.reset();
    FileDialogs::setCurrent(nullptr);
    Alerts::setCurrent(nullptr);
}

TEST(StartupFileSizeLimit, ASaveBeyondTheLimitIsReportedAndTheProgramLives) {
    if (const char* folder = std::getenv(kChildFolder)) {
        SaveBeyondTheLimit(QFile::decodeName(folder));
        return;
    }
    // This same test, in a fresh process whose SIGXFSZ is at its default
    // whatever this one's is.
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const testsupport::FreshRun run = testsupport::RunThisTestAfresh(
        "StartupFileSizeLimit.ASaveBeyondTheLimitIsReportedAndTheProgramLives",
        {std::string(kChildFolder) + "=" + QFile::encodeName(tmp.path()).toStdString(), "QT_QPA_PLATFORM=offscreen"},
        {SIGXFSZ});
    ASSERT_EQ(run.spawnError, 0) << std::strerror(run.spawnError);
    ASSERT_FALSE(WIFSIGNALED(run.status)) << "the save was killed by signal " << WTERMSIG(run.status);
    EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << "the save's checks failed (see above)";
}

}  // namespace
