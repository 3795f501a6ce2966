// The files a run keeps in the private folder: made there closed to others,
// locked before they have their name and while they live, removed with their
// run; a start clears only those that ended runs left, and neither waits for
// another process.
#include "platform/run_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/file_io.h"
#include "platform/folders.h"
#include "support/folder_lock_holder.h"

namespace {

QByteArray Native(const QString& path) { return QFile::encodeName(path); }

QStringList Sorted(QStringList names) {
    names.sort();
    return names;
}

// The folder's entries, sorted, as one text for the messages.
std::string Entries(const QString& folder) {
    return Sorted(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        .join(", ")
        .toStdString();
}

// The program's temporary folder in a folder of the test's own while it lives.
class RunFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(tmp.isValid());
        Folders::setTemporary(tmp.path());
    }
    void TearDown() override {
        FileIo::Calls() = FileIo::RealCalls();
        Folders::setTemporary(QString());
    }
    // The private folder, made where it is missing.
    static QString privateFolder() {
        QString why;
        const Folders::PrivateFolder folder = Folders::openPrivateTemporary(why);
        EXPECT_TRUE(folder.isOpen()) << why.toStdString();
        return folder.path();
    }
    // Files of these names, as runs that ended left them (unlocked).
    static void leave(const QString& folder, const QStringList& names) {
        for (const QString& name : names) {
            QFile f(QDir(folder).filePath(name));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << name.toStdString();
        }
    }
    // Whether another process (or another open) could take the file's lock.
    static bool unlocked(const QString& file) {
        const int fd = ::open(Native(file).constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return false;
        const bool taken = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
        ::close(fd);
        return taken;
    }

    QTemporaryDir tmp;
};

// A run's file is made in the private folder, closed to others, and removed
// when it goes. A start clears the files of that naming that ended runs left
// (nothing holds their lock), but not one a running copy holds (here: this
// process, through its own descriptor), nor any other name.
TEST_F(RunFilesTest, RunFilesGoWithTheirRunAndAStartClearsOnlyTheFilesOfEndedRuns) {
    QString why;
    std::unique_ptr<RunFiles::RunFile> running = RunFiles::RunFile::create("run-", ".txt", why);
    ASSERT_NE(running, nullptr) << why.toStdString();
    const QString folder = Folders::privateTemporary();
    EXPECT_EQ(QFileInfo(running->path()).path(), folder);
    EXPECT_TRUE(QFileInfo(running->path()).fileName().contains(QRegularExpression("^run-[A-Za-z0-9]{6}\\.txt$")));
    struct stat st {};
    ASSERT_EQ(::lstat(Native(running->path()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);

    const QString runningName = QFileInfo(running->path()).fileName();
    const QStringList others{"run-abc.txt", "run-abcdefg.txt", "run-abc.de.txt", "other.txt", "TempImage.png"};
    leave(folder, QStringList{"run-Ended1.txt", "run-ended2.txt"} + others);
    ASSERT_TRUE(QDir(folder).mkdir("run-folder.txt"));
    RunFiles::clearLeft("run-", ".txt");
    QStringList expected = Sorted(others + QStringList{runningName, "run-folder.txt"});
    EXPECT_EQ(Entries(folder), expected.join(", ").toStdString());

    running.reset();
    expected.removeOne(runningName);
    EXPECT_EQ(Entries(folder), expected.join(", ").toStdString());
}

// A start may clear the folder at any moment while another copy makes its
// file: here a clearing runs right after each step that makes or names the
// file. The file is locked before it takes its name, so the clearing never
// finds it unlocked and takes it for one left behind (it does clear a file
// that an ended run left); it is whole, locked and alone in the folder
// after, where the file system offers unnamed files, where it does not, and
// where /proc cannot name one.
struct Interleaving {
    bool refuseUnnamed = false;
    bool refuseProcLink = false;
    int clearings = 0;
};
Interleaving& TheInterleaving() {
    static Interleaving i;
    return i;
}

TEST_F(RunFilesTest, AStartClearingMeanwhileNeverTakesARunFileBeingMade) {
    struct Case {
        const char* name;
        bool refuseUnnamed;
        bool refuseProcLink;
    };
    const Case cases[] = {
        {"unnamed files", false, false},
        {"no unnamed files here", true, false},
        {"no /proc to name an unnamed file by", false, true},
    };
    const QString folder = privateFolder();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        leave(folder, {"run-Ended1.txt"});
        TheInterleaving() = Interleaving{c.refuseUnnamed, c.refuseProcLink, 0};
        FileIo::SystemCalls calls = FileIo::RealCalls();
        calls.openat = [](int dirFd, const char* at, int flags, mode_t mode) {
            if ((flags & O_TMPFILE) == O_TMPFILE && TheInterleaving().refuseUnnamed) {
                errno = EOPNOTSUPP;
                return -1;
            }
            const int fd = FileIo::RealCalls().openat(dirFd, at, flags, mode);
            if (fd >= 0 && ((flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE)) {
                ++TheInterleaving().clearings;
                RunFiles::clearLeft("run-", ".txt");
            }
            return fd;
        };
        calls.linkat = [](int fromDir, const char* from, int toDir, const char* to, int flags) {
            if (TheInterleaving().refuseProcLink && std::strncmp(from, "/proc/", 6) == 0) {
                errno = ENOENT;
                return -1;
            }
            const int linked = FileIo::RealCalls().linkat(fromDir, from, toDir, to, flags);
            if (linked == 0) {
                ++TheInterleaving().clearings;
                RunFiles::clearLeft("run-", ".txt");
            }
            return linked;
        };
        FileIo::Calls() = calls;
        QString why;
        std::unique_ptr<RunFiles::RunFile> made = RunFiles::RunFile::create("run-", ".txt", why);
        FileIo::Calls() = FileIo::RealCalls();
        ASSERT_NE(made, nullptr) << why.toStdString();
        EXPECT_GE(TheInterleaving().clearings, 2);
        const QString name = QFileInfo(made->path()).fileName();
        EXPECT_EQ(Entries(folder), name.toStdString());
        EXPECT_FALSE(unlocked(made->path()));
        made.reset();
        EXPECT_EQ(Entries(folder), "");
    }
}

// Another process holds the private folder's own lock (any process that kept
// a descriptor of the folder may): a start's clearing and a run making its
// file both finish while it holds it, and do their work. The holder ends
// after a minute at the latest, so a start that waited for it ends too, and
// is caught by the holder having gone.
TEST_F(RunFilesTest, NeitherAStartNorARunFileWaitsForAProcessThatHoldsTheFoldersLock) {
    const QString folder = privateFolder();
    for (const bool clearing : {true, false}) {
        SCOPED_TRACE(clearing ? "a start clears" : "a run makes its file");
        leave(folder, {"run-Ended1.txt"});
        testsupport::FolderLockHolder holder(Native(folder));
        ASSERT_TRUE(holder.locked());

        std::unique_ptr<RunFiles::RunFile> made;
        QString why;
        if (clearing)
            RunFiles::clearLeft("run-", ".txt");
        else
            made = RunFiles::RunFile::create("run-", ".txt", why);
        EXPECT_TRUE(holder.holding()) << "finished only once the holder had gone";
        holder.release();

        if (clearing) {
            EXPECT_EQ(Entries(folder), "");
        } else {
            ASSERT_NE(made, nullptr) << why.toStdString();
            EXPECT_EQ(Entries(folder),
                      Sorted({"run-Ended1.txt", QFileInfo(made->path()).fileName()}).join(", ").toStdString());
            made.reset();
            ASSERT_TRUE(QFile::remove(QDir(folder).filePath("run-Ended1.txt")));
        }
    }
}

}  // namespace
