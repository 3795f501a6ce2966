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
#include <csignal>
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
#include "support/file_calls.h"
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
// file: here a clearing runs right after each step that makes an unnamed
// file or names one. The file is locked before it takes its name, so the
// clearing never finds it unlocked and takes it for one left behind (it does
// clear a file that an ended run left); it is whole, locked and alone in the
// folder after, where the file system offers unnamed files, where it does
// not, and where /proc cannot name one. Without unnamed files the file is
// first made under a hidden name, which a start clears where it can take its
// lock: here a start clears it, or holds its lock, inside the moment between
// its making and its lock, or another run's file has taken the hidden name by
// the time it is linked. The making then starts again with a new file, and
// nothing of the first is left.
enum class AtFirstHiddenFile {
    Nothing,
    Cleared,   // a start clears it before it is locked
    Locked,    // a start holds its lock when it is locked, and lets go later
    Replaced,  // by the link, its hidden name is another live run's file
};
struct Interleaving {
    bool refuseUnnamed = false;
    bool refuseProcLink = false;
    AtFirstHiddenFile first = AtFirstHiddenFile::Nothing;
    int clearings = 0;
    int hiddenMade = 0;
    int heldLock = -1;  // the other start's descriptor, while it holds the lock
    int otherRun = -1;  // the other run's file under the hidden name
    QByteArray otherRunName;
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
        AtFirstHiddenFile first;
    };
    const Case cases[] = {
        {"unnamed files", false, false, AtFirstHiddenFile::Nothing},
        {"no unnamed files here", true, false, AtFirstHiddenFile::Nothing},
        {"no /proc to name an unnamed file by", false, true, AtFirstHiddenFile::Nothing},
        {"the hidden file cleared before its lock", true, false, AtFirstHiddenFile::Cleared},
        {"the hidden file's lock held by a start", true, false, AtFirstHiddenFile::Locked},
        {"the hidden name another run's by the link", false, true, AtFirstHiddenFile::Replaced},
    };
    const QString folder = privateFolder();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        leave(folder, {"run-Ended1.txt"});
        TheInterleaving() = Interleaving{c.refuseUnnamed, c.refuseProcLink, c.first};
        FileIo::SystemCalls calls = FileIo::RealCalls();
        calls.openat = [](int dirFd, const char* at, int flags, mode_t mode) {
            Interleaving& now = TheInterleaving();
            if ((flags & O_TMPFILE) == O_TMPFILE && now.refuseUnnamed) {
                errno = EOPNOTSUPP;
                return -1;
            }
            if (now.heldLock >= 0) {  // the other start lets go
                ::close(now.heldLock);
                now.heldLock = -1;
            }
            const int fd = FileIo::RealCalls().openat(dirFd, at, flags, mode);
            if (fd < 0)
                return fd;
            if ((flags & O_TMPFILE) == O_TMPFILE) {
                ++now.clearings;
                RunFiles::clearLeft("run-", ".txt");
            } else if ((flags & O_CREAT) && now.hiddenMade++ == 0) {
                if (now.first == AtFirstHiddenFile::Cleared) {
                    ++now.clearings;
                    RunFiles::clearLeft("run-", ".txt");
                } else if (now.first == AtFirstHiddenFile::Locked) {
                    now.heldLock = ::openat(dirFd, at, O_RDONLY | O_CLOEXEC);
                    EXPECT_EQ(::flock(now.heldLock, LOCK_EX | LOCK_NB), 0);
                }
            }
            return fd;
        };
        calls.linkat = [](int fromDir, const char* from, int toDir, const char* to, int flags) {
            Interleaving& now = TheInterleaving();
            if (now.refuseProcLink && std::strncmp(from, "/proc/", 6) == 0) {
                errno = ENOENT;
                return -1;
            }
            if (now.first == AtFirstHiddenFile::Replaced && now.otherRun < 0 && from[0] == '.') {
                // The hidden file cleared, and its name taken by another run,
                // which holds its lock.
                EXPECT_EQ(::unlinkat(fromDir, from, 0), 0);
                now.otherRunName = from;
                now.otherRun = ::openat(fromDir, from, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
                EXPECT_EQ(::flock(now.otherRun, LOCK_EX | LOCK_NB), 0);
            }
            const int linked = FileIo::RealCalls().linkat(fromDir, from, toDir, to, flags);
            if (linked == 0) {
                ++now.clearings;
                RunFiles::clearLeft("run-", ".txt");
            }
            return linked;
        };
        FileIo::Calls() = calls;
        QString why;
        std::unique_ptr<RunFiles::RunFile> made = RunFiles::RunFile::create("run-", ".txt", why);
        FileIo::Calls() = FileIo::RealCalls();
        Interleaving& now = TheInterleaving();
        if (now.heldLock >= 0)
            ::close(now.heldLock);
        ASSERT_NE(made, nullptr) << why.toStdString();
        EXPECT_GE(now.clearings, 1);
        if (c.first != AtFirstHiddenFile::Nothing) {
            EXPECT_EQ(now.hiddenMade, 2);
        }
        const QString name = QFileInfo(made->path()).fileName();
        QStringList expected{name};
        if (now.otherRun >= 0) {
            // The other run's file keeps its name, and is not this run's.
            expected << QFile::decodeName(now.otherRunName);
            struct stat mine {};
            struct stat other {};
            ASSERT_EQ(::stat(Native(made->path()).constData(), &mine), 0);
            ASSERT_EQ(::fstat(now.otherRun, &other), 0);
            EXPECT_NE(mine.st_ino, other.st_ino);
        }
        EXPECT_EQ(Entries(folder), Sorted(expected).join(", ").toStdString());
        EXPECT_FALSE(unlocked(made->path()));
        made.reset();
        if (now.otherRun >= 0) {
            ::close(now.otherRun);
            EXPECT_EQ(
                ::unlinkat(AT_FDCWD, Native(QDir(folder).filePath(QFile::decodeName(now.otherRunName))).constData(), 0),
                0);
        }
        EXPECT_EQ(Entries(folder), "");
    }
}

// Where the file system offers no unnamed files, a start that is killed while
// it makes its file leaves it under its hidden name: just after making it, or
// once it is locked but not yet named. The next start clears it as it clears
// a file under its own name; it leaves a live run's file, made that way, and
// a hidden file whose lock a start still holds, and every other hidden name.
TEST_F(RunFilesTest, AStartClearsTheHiddenFileOfAStartKilledWhileMakingItButNoLiveRunsFile) {
    const QString folder = privateFolder();
    struct Kill {
        const char* when;
        bool atMaking;  // else at the link
    };
    for (const Kill& kill : {Kill{"after its making", true}, Kill{"after its lock", false}}) {
        SCOPED_TRACE(kill.when);
        std::fflush(nullptr);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0) << std::strerror(errno);
        if (child == 0) {
            static bool atMaking;
            atMaking = kill.atMaking;
            FileIo::SystemCalls calls = FileIo::RealCalls();
            calls.openat = [](int dirFd, const char* at, int flags, mode_t mode) {
                if ((flags & O_TMPFILE) == O_TMPFILE) {
                    errno = EOPNOTSUPP;
                    return -1;
                }
                const int fd = FileIo::RealCalls().openat(dirFd, at, flags, mode);
                if (atMaking && (flags & O_CREAT))
                    ::raise(SIGKILL);
                return fd;
            };
            calls.linkat = [](int, const char*, int, const char*, int) -> int {
                ::raise(SIGKILL);
                return -1;
            };
            FileIo::Calls() = calls;
            QString why;
            (void)RunFiles::RunFile::create("run-", ".txt", why);
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    }
    const QStringList killed =
        QDir(folder).entryList(QDir::Files | QDir::Hidden).filter(QRegularExpression("^\\.run-[A-Za-z0-9]{6}\\.txt$"));
    ASSERT_EQ(killed.size(), 2) << Entries(folder);

    std::unique_ptr<RunFiles::RunFile> live;
    {
        testsupport::WithoutUnnamedFiles hiddenWay;
        QString why;
        live = RunFiles::RunFile::create("run-", ".txt", why);
        ASSERT_NE(live, nullptr) << why.toStdString();
    }
    const QStringList others{".run-abc.txt", ".run-Ended1.txt.old", "..run-Ended1.txt", ".other.txt"};
    leave(folder, others + QStringList{".run-Locked.txt"});
    const int held = ::open(Native(QDir(folder).filePath(".run-Locked.txt")).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);

    RunFiles::clearLeft("run-", ".txt");
    QStringList expected = others + QStringList{".run-Locked.txt", QFileInfo(live->path()).fileName()};
    EXPECT_EQ(Entries(folder), Sorted(expected).join(", ").toStdString());

    ::close(held);
    live.reset();
    RunFiles::clearLeft("run-", ".txt");
    EXPECT_EQ(Entries(folder), Sorted(others).join(", ").toStdString());
    for (const QString& name : others)
        EXPECT_TRUE(QFile::remove(QDir(folder).filePath(name)));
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
