// Writing a file whole or not at all: a failed write keeps the old file and
// says why in the system's words; links, pipes and devices are handled before
// anything is opened.
#include "platform/atomic_write.h"
#include "platform/file_io.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <functional>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <linux/fs.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/diaglog.h"
#include "support/access_list.h"
#include "support/file_attributes.h"
#include "support/file_calls.h"
#include "support/files.h"
#include "support/ordinary_user.h"

namespace {

using testsupport::ReadAll;

class AtomicWriteTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(tmp.isValid());
        DiagLog::clear();
    }

    QString path(const char* name) const { return tmp.filePath(QString::fromLatin1(name)); }
    QByteArray native(const char* name) const { return QFile::encodeName(path(name)); }
    QStringList entries() const {
        return QDir(tmp.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }
    static void put(const QString& file, const QByteArray& bytes) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }
    static mode_t modeOf(const QByteArray& file) {
        struct stat st {};
        return ::lstat(file.constData(), &st) == 0 ? st.st_mode : 0;
    }
    // Makes `file` hold "old", with the owner, group, mode and access list
    // given (none where `list` is empty), as another user's file to save over.
    static void OldFile(const QByteArray& file, uid_t owner, gid_t group, mode_t mode, const QByteArray& list) {
        put(QFile::decodeName(file), "old");
        ASSERT_TRUE(::removexattr(file.constData(), testsupport::kAccessListAttribute) == 0 || errno == ENODATA);
        // The owner first: a change of owner clears the set-ID bits.
        ASSERT_EQ(::chown(file.constData(), owner, group), 0);
        ASSERT_EQ(::chmod(file.constData(), mode), 0);
        if (!list.isEmpty()) {
            ASSERT_EQ(testsupport::SetList(file, testsupport::kAccessListAttribute, list), "");
        }
    }
    // Why the test folder's file system takes no access list naming a user;
    // empty where it takes one.
    std::string ListsRefused() const {
        put(path("probe"), "");
        const std::string refused =
            testsupport::SetList(native("probe"), testsupport::kAccessListAttribute, testsupport::ListAdmittingAUser(4242));
        EXPECT_TRUE(QFile::remove(path("probe")));
        return refused;
    }

    QTemporaryDir tmp;
};

TEST_F(AtomicWriteTest, ReplacesTheWholeFileAndKeepsItsPermissions) {
    put(path("old.txt"), "old");
    ASSERT_EQ(::chmod(native("old.txt").constData(), 0640), 0);
    QString why;
    ASSERT_TRUE(AtomicWrite::WriteFile(path("old.txt"), "new content\n", why)) << why.toStdString();
    EXPECT_EQ(ReadAll(path("old.txt")), "new content\n");
    EXPECT_EQ(modeOf(native("old.txt")) & 07777, 0640u);

    // A new file gets what any program's new file gets.
    const mode_t mask = ::umask(022);
    const bool created = AtomicWrite::WriteFile(path("new.txt"), "x", why);
    ::umask(mask);
    ASSERT_TRUE(created) << why.toStdString();
    EXPECT_EQ(modeOf(native("new.txt")) & 07777, 0644u);
    EXPECT_EQ(entries(), (QStringList{"new.txt", "old.txt"}));
}

// A file smaller than any write buffer and a large one: the write fails at
// its first block or in the middle, and either way nothing changes.
TEST_F(AtomicWriteTest, AFailedWriteKeepsTheOldFileAndNamesTheCause) {
    const QByteArray old = "the old file\n";
    for (const qsizetype size : {1000, 100'000}) {
        SCOPED_TRACE(size);
        put(path("old.txt"), old);
        QString why;
        bool written = true;
        {
            const testsupport::FileSizeLimit full(512);
            written = AtomicWrite::WriteFile(path("old.txt"), QByteArray(size, 'n'), why);
        }
        EXPECT_FALSE(written);
        EXPECT_EQ(why, QString::fromLocal8Bit(std::strerror(EFBIG)));
        EXPECT_EQ(ReadAll(path("old.txt")), old);
        EXPECT_EQ(entries(), QStringList{"old.txt"});
    }
}

// Each is refused before it is opened: opening a pipe with no reader would
// block forever, and a device would take the bytes.
TEST_F(AtomicWriteTest, DestinationsThatAreNotRegularFilesAreRefusedUntouched) {
    ASSERT_EQ(::mkfifo(native("pipe").constData(), 0600), 0);
    ASSERT_TRUE(QDir(tmp.path()).mkdir("folder"));
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(sock, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray socketPath = native("socket");
    ASSERT_LT(static_cast<size_t>(socketPath.size()), sizeof address.sun_path);
    std::memcpy(address.sun_path, socketPath.constData(), static_cast<size_t>(socketPath.size()));
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);

    // A device node of its own where root can make one: a faulty write must
    // never get the chance to replace the machine's /dev/null.
    QString device = QStringLiteral("/dev/null");
    if (::geteuid() == 0) {
        ASSERT_EQ(::mknod(native("device").constData(), S_IFCHR | 0666, makedev(1, 3)), 0);
        device = path("device");
    }

    struct Case {
        QString destination;
        const char* reason;
        mode_t type;
    };
    const Case cases[] = {
        {path("pipe"), "it is a named pipe, not a regular file", S_IFIFO},
        {path("socket"), "it is a socket, not a regular file", S_IFSOCK},
        {path("folder"), "it is a folder, not a file", S_IFDIR},
        {device, "it is a device, not a regular file", S_IFCHR},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.destination.toStdString());
        QString why;
        EXPECT_FALSE(AtomicWrite::WriteFile(c.destination, "bytes", why));
        EXPECT_EQ(why, QLatin1String(c.reason));
        EXPECT_EQ(modeOf(QFile::encodeName(c.destination)) & S_IFMT, c.type);
    }
    ::close(sock);
    QStringList expected{"folder", "pipe", "socket"};
    if (device != QLatin1String("/dev/null"))
        expected.prepend("device");
    EXPECT_EQ(entries(), expected);
    EXPECT_TRUE(QDir(path("folder")).isEmpty());
}

// The user's own link, even through a second link, leads to the file that
// gets the bytes; the links stay links. A link to nothing creates nothing.
TEST_F(AtomicWriteTest, OwnLinksAreFollowedAndDanglingOnesRefused) {
    ASSERT_TRUE(QDir(tmp.path()).mkdir("data"));
    put(path("data/real.txt"), "old");
    ASSERT_EQ(::symlink("data/real.txt", native("link").constData()), 0);
    ASSERT_EQ(::symlink(native("link").constData(), native("link2").constData()), 0);
    QString why;
    ASSERT_TRUE(AtomicWrite::WriteFile(path("link2"), "new", why)) << why.toStdString();
    EXPECT_EQ(ReadAll(path("data/real.txt")), "new");
    EXPECT_TRUE(S_ISLNK(modeOf(native("link"))));
    EXPECT_TRUE(S_ISLNK(modeOf(native("link2"))));
    EXPECT_EQ(QDir(path("data")).entryList(QDir::Files | QDir::Hidden), QStringList{"real.txt"});

    ASSERT_EQ(::symlink("data/missing.txt", native("dangling").constData()), 0);
    EXPECT_FALSE(AtomicWrite::WriteFile(path("dangling"), "new", why));
    EXPECT_TRUE(why.contains("does not exist")) << why.toStdString();
    EXPECT_FALSE(QFileInfo::exists(path("data/missing.txt")));
    EXPECT_TRUE(S_ISLNK(modeOf(native("dangling"))));
}

// In a world-writable sticky folder such as /tmp, a link is followed only when
// it belongs to the user or to the folder's owner: anyone may place a link
// there, aimed at a file of the user's.
TEST_F(AtomicWriteTest, ALinkAnotherUserPlacedInASharedFolderIsRefused) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can give a link another owner";
    constexpr uid_t kStranger = 4242;
    put(path("victim.txt"), "precious");
    constexpr uid_t kFolderOwner = 4343;
    struct Case {
        mode_t folderMode;
        uid_t folderOwner;
        uid_t linkOwner;
        bool followed;
    };
    const Case cases[] = {
        {01777, 0, kStranger, false},               // shared sticky folder, someone else's link
        {01777, 0, 0, true},                        // the user's (and the folder owner's) own link
        {01777, kFolderOwner, kFolderOwner, true},  // placed by the folder's owner
        {01777, kFolderOwner, kStranger, false},    // by a third user
        {0777, 0, kStranger, true},                 // not sticky: the kernel's rule does not apply
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folderMode);
        SCOPED_TRACE(c.folderOwner);
        SCOPED_TRACE(c.linkOwner);
        QDir(path("shared")).removeRecursively();
        ASSERT_TRUE(QDir(tmp.path()).mkdir("shared"));
        ASSERT_EQ(::chown(native("shared").constData(), c.folderOwner, c.folderOwner), 0);
        ASSERT_EQ(::chmod(native("shared").constData(), c.folderMode), 0);
        const QByteArray link = native("shared/report.txt");
        ASSERT_EQ(::symlink(native("victim.txt").constData(), link.constData()), 0);
        ASSERT_EQ(::lchown(link.constData(), c.linkOwner, c.linkOwner), 0);
        put(path("victim.txt"), "precious");
        QString why;
        EXPECT_EQ(AtomicWrite::WriteFile(path("shared/report.txt"), "overwritten", why), c.followed);
        EXPECT_EQ(ReadAll(path("victim.txt")), c.followed ? "overwritten" : "precious");
        if (!c.followed) {
            EXPECT_EQ(why, "it is a link that another user placed in a shared folder");
        }
    }
}

// A file's identity: its device and inode.
using FileId = std::pair<dev_t, ino_t>;
FileId IdOf(const struct stat& st) { return {st.st_dev, st.st_ino}; }

// The write's own system calls, recorded in order; one kind of step can be
// made to fail with a given error, the first time or every time.
struct CallLog {
    std::vector<std::string> steps;
    // Each folder whose sync succeeded.
    std::vector<FileId> syncedFolders;
    std::set<int> written;  // descriptors the content was written to
    std::string failing;    // the step that fails; empty: none
    int error = 0;
    bool every = false;
    bool refuseUnnamed = false;  // the file system offers no unnamed files
    bool failed = false;

    bool shouldFail(const std::string& step) {
        steps.push_back(step);
        if (step != failing || (failed && !every))
            return false;
        failed = true;
        errno = error;
        return true;
    }
    // Where a step first and last appears; -1 when it does not.
    long first(const std::string& step) const {
        const auto it = std::find(steps.begin(), steps.end(), step);
        return it == steps.end() ? -1 : long(it - steps.begin());
    }
    long last(const std::string& step) const {
        const auto it = std::find(steps.rbegin(), steps.rend(), step);
        return it == steps.rend() ? -1 : long(steps.rend() - it) - 1;
    }
};
CallLog& Log() {
    static CallLog log;
    return log;
}

bool IsFolder(int fd) {
    struct stat st {};
    return ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode);
}

const FileIo::SystemCalls kRecordingCalls{
    [](int dirFd, const char* path, int flags, mode_t mode) {
        const bool unnamed = (flags & O_TMPFILE) == O_TMPFILE;
        if (unnamed && Log().refuseUnnamed) {
            Log().steps.push_back("unnamed refused");
            errno = EOPNOTSUPP;
            return -1;
        }
        const char* step = unnamed             ? "open unnamed"
                           : (flags & O_CREAT) ? "open named"
                           : (flags & O_PATH)  ? "open folder"
                                               : "open folder to sync";
        return Log().shouldFail(step) ? -1 : FileIo::RealCalls().openat(dirFd, path, flags, mode);
    },
    [](int fd, void* to, size_t size) { return FileIo::RealCalls().read(fd, to, size); },
    [](int fd, const void* from, size_t size) -> ssize_t {
        Log().written.insert(fd);
        return Log().shouldFail("write") ? -1 : FileIo::RealCalls().write(fd, from, size);
    },
    [](int fd, uid_t owner, gid_t group) {
        return Log().shouldFail("fchown") ? -1 : FileIo::RealCalls().fchown(fd, owner, group);
    },
    [](int fd, mode_t mode) { return Log().shouldFail("fchmod") ? -1 : FileIo::RealCalls().fchmod(fd, mode); },
    [](int fd) {
        const bool folder = IsFolder(fd);
        if (Log().shouldFail(folder ? "fsync folder" : "fsync file"))
            return -1;
        const int result = FileIo::RealCalls().fsync(fd);
        struct stat st {};
        if (folder && result == 0 && ::fstat(fd, &st) == 0)
            Log().syncedFolders.push_back(IdOf(st));
        return result;
    },
    [](int fd) {
        // Like the kernel's, a failing close still closes.
        if (!Log().written.count(fd))
            return FileIo::RealCalls().close(fd);
        Log().written.erase(fd);
        const int result = FileIo::RealCalls().close(fd);
        return Log().shouldFail("close file") ? -1 : result;
    },
    [](int fromDir, const char* from, int toDir, const char* to, int flags) {
        return Log().shouldFail("link") ? -1 : FileIo::RealCalls().linkat(fromDir, from, toDir, to, flags);
    },
    [](int fromDir, const char* from, int toDir, const char* to) {
        return Log().shouldFail("rename") ? -1 : FileIo::RealCalls().renameat(fromDir, from, toDir, to);
    },
    [](int dirFd, const char* path, int flags) {
        return Log().shouldFail("unlink") ? -1 : FileIo::RealCalls().unlinkat(dirFd, path, flags);
    },
    [](int fd, const char* name, const void* value, size_t size, int flags) {
        return Log().shouldFail("set list") ? -1 : FileIo::RealCalls().fsetxattr(fd, name, value, size, flags);
    },
    [](int fd, const char* name) {
        return Log().shouldFail("remove list") ? -1 : FileIo::RealCalls().fremovexattr(fd, name);
    },
    [](int dirFd, const char* path, int flags, unsigned int mask, struct statx* info) {
        return FileIo::RealCalls().statx(dirFd, path, flags, mask, info);
    },
};

// Puts the recording calls in while it lives.
struct RecordedCalls {
    explicit RecordedCalls(CallLog log) {
        Log() = std::move(log);
        FileIo::Calls() = kRecordingCalls;
    }
    ~RecordedCalls() { FileIo::Calls() = FileIo::RealCalls(); }
};

size_t OpenDescriptors() {
    return QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size();
}

// Every step of the write in its place, both where the file system offers an
// unnamed file and where it refuses one (the named file serves then); then
// each step failing in turn: the old file stays byte for byte, the system's
// reason is given, and nothing is left in the folder or open. The folder's
// sync after the rename comes last: the file is replaced by then, so a sync
// that fails, or a folder that cannot be opened for it, only goes to the log.
TEST_F(AtomicWriteTest, StepsRunInOrderAndAnyFailingStepKeepsTheOldFile) {
    struct Case {
        const char* failing;  // nullptr: nothing fails
        int error;
        bool every;
        bool written;  // the write succeeds all the same
    };
    const Case cases[] = {
        {nullptr, 0, false, true},
        {"write", ENOSPC, false, false},
        {"fchmod", EPERM, false, false},
        {"fsync file", EIO, false, false},
        {"close file", EDQUOT, false, false},
        {"rename", EXDEV, false, false},
        {"link", EIO, false, false},
        {"open named", EACCES, false, false},
        // Without /proc, and without the privilege to link a descriptor.
        {"link", ENOENT, true, true},
        {"fsync folder", EIO, false, true},
        {"open folder to sync", EACCES, false, true},
    };
    struct stat folderInfo {};
    ASSERT_EQ(::stat(QFile::encodeName(tmp.path()).constData(), &folderInfo), 0);
    const QByteArray old(100'000, 'o');
    const QByteArray fresh = QByteArray(200'000, 'n');
    for (const bool unnamedRefused : {false, true}) {
        for (const Case& c : cases) {
            const bool unnamedOnly = c.failing && std::string(c.failing) == "link";
            const bool namedOnly = c.failing && std::string(c.failing) == "open named";
            if ((unnamedRefused && unnamedOnly) || (!unnamedRefused && namedOnly))
                continue;
            SCOPED_TRACE(std::string(c.failing ? c.failing : "nothing") + " fails" +
                         (unnamedRefused ? ", no unnamed files here" : ""));
            put(path("old.txt"), old);
            ASSERT_EQ(::chmod(native("old.txt").constData(), 0640), 0);
            const size_t descriptors = OpenDescriptors();
            DiagLog::clear();
            CallLog script;
            script.failing = c.failing ? c.failing : "";
            script.error = c.error;
            script.every = c.every;
            script.refuseUnnamed = unnamedRefused;
            QString why;
            bool written = false;
            {
                const RecordedCalls recorded(script);
                written = AtomicWrite::WriteFile(path("old.txt"), fresh, why);
            }
            EXPECT_EQ(OpenDescriptors(), descriptors);
            EXPECT_EQ(entries(), QStringList{"old.txt"});
            const CallLog& log = Log();
            if (!c.written) {
                EXPECT_FALSE(written);
                EXPECT_EQ(why, QString::fromLocal8Bit(std::strerror(c.error)));
                EXPECT_TRUE(ReadAll(path("old.txt")) == old) << "the old file changed";
                continue;
            }
            ASSERT_TRUE(written) << why.toStdString();
            EXPECT_TRUE(ReadAll(path("old.txt")) == fresh);
            EXPECT_EQ(modeOf(native("old.txt")) & 07777, 0640u);
            // The content is whole and on the disk before it takes the name;
            // then the rename itself is made to last. (Where the unnamed file
            // cannot be linked, the named one is written after it: the last
            // of each step is the file that took the name.)
            const bool named = unnamedRefused || c.every;
            EXPECT_GE(log.first(named ? "open named" : "open unnamed"), 0);
            EXPECT_LT(log.last("write"), log.last("fsync file"));
            EXPECT_LT(log.last("fchmod"), log.last("fsync file"));
            EXPECT_LT(log.last("fsync file"), log.last("close file"));
            EXPECT_LT(log.last("close file"), log.first("rename"));
            if (!named) {
                EXPECT_LT(log.last("fsync file"), log.first("link"));
                EXPECT_LT(log.last("link"), log.first("rename"));
            }
            const std::string failing = c.failing ? c.failing : "";
            const QStringList unsynced = DiagLog::lines().filter(QStringLiteral("was not synced"));
            if (failing == "fsync folder" || failing == "open folder to sync") {
                EXPECT_TRUE(log.syncedFolders.empty());
                ASSERT_EQ(unsynced.size(), 1) << DiagLog::lines().join(u'\n').toStdString();
                EXPECT_TRUE(unsynced.at(0).contains(QLatin1String("\"old.txt\"")));
                EXPECT_TRUE(
                    unsynced.at(0).endsWith(QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(c.error))))
                    << unsynced.at(0).toStdString();
                continue;
            }
            // Synced once, after the rename, and on that very folder.
            EXPECT_TRUE(unsynced.isEmpty()) << unsynced.join(u'\n').toStdString();
            EXPECT_EQ(log.syncedFolders, std::vector<FileId>{IdOf(folderInfo)});
            EXPECT_LT(log.first("rename"), log.last("fsync folder"));
        }
    }
}

// A save cut short by a crash while the content goes to the disk: where the
// file system offers unnamed files, nothing of it is left beside the old one.
TEST_F(AtomicWriteTest, ACrashBeforeTheNewFileIsCompleteLeavesNothingBehind) {
    const int probe = ::open(QFile::encodeName(tmp.path()).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (probe < 0)
        GTEST_SKIP() << "this file system offers no unnamed files: " << std::strerror(errno);
    ::close(probe);
    put(path("old.txt"), "old");
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        FileIo::Calls().fsync = [](int fd) {
            if (!IsFolder(fd))
                ::raise(SIGKILL);
            return ::fsync(fd);
        };
        QString why;
        (void)AtomicWrite::WriteFile(path("old.txt"), QByteArray(1 << 20, 'n'), why);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the write did not reach its fsync";
    EXPECT_EQ(entries(), QStringList{"old.txt"});
    EXPECT_EQ(ReadAll(path("old.txt")), "old");
}

// As an ordinary user (CI runs as root, whom no permission stops): a folder
// one may write but not list takes a save; a file the user made read-only and
// a folder closed to writing are refused with the system's reason and left
// as they were; a set-user-ID file of root's that the user may write becomes
// the user's file without its set-ID bits.
TEST_F(AtomicWriteTest, AnOrdinaryUserWritesWhereThePermissionsAllowAndNowhereElse) {
    const bool root = ::geteuid() == 0;
    const auto own = [root](const QByteArray& file) {
        return !root || ::lchown(file.constData(), testsupport::kOrdinaryUid, testsupport::kOrdinaryGid) == 0;
    };
    ASSERT_EQ(::chmod(QFile::encodeName(tmp.path()).constData(), 0711), 0);
    for (const char* folder : {"drop", "mine", "locked"})
        ASSERT_TRUE(QDir(tmp.path()).mkdir(folder));
    // Opened again however the test ends, so that the folders can be removed.
    const struct Reopen {
        QByteArray drop, locked;
        ~Reopen() {
            ::chmod(drop.constData(), 0755);
            ::chmod(locked.constData(), 0755);
        }
    } reopen{native("drop"), native("locked")};
    put(path("mine/readonly.txt"), "kept");
    put(path("locked/file.txt"), "kept");
    ASSERT_TRUE(own(native("mine")) && own(native("mine/readonly.txt")) && own(native("locked/file.txt")));
    ASSERT_EQ(::chmod(native("mine/readonly.txt").constData(), 0444), 0);
    ASSERT_EQ(::chmod(native("locked/file.txt").constData(), 0666), 0);
    if (root) {
        put(path("mine/setid.txt"), "root's");
        ASSERT_EQ(::chmod(native("mine/setid.txt").constData(), 06777), 0);
    }
    // Write and search, no read: for the user as owner, or as anyone else.
    ASSERT_EQ(::chmod(native("drop").constData(), root ? 0733 : 0333), 0);
    ASSERT_EQ(::chmod(native("locked").constData(), 0555), 0);

    const QString reason = QString::fromLocal8Bit(std::strerror(EACCES));
    const testsupport::ChildOutcome child = testsupport::RunAsOrdinaryUser([&](std::string& message) {
        // Each write, then whether it went as it should, with the reason given;
        // and whether the log tells that the folder could not be opened to
        // sync the new name (a drop box), which does not fail the write.
        const auto expect = [&message, &reason](const char* what, const QString& file, const QByteArray& bytes,
                                                bool shouldWrite, const QString& refusal, bool folderUnsynced) {
            DiagLog::clear();
            QString why;
            const bool written = AtomicWrite::WriteFile(file, bytes, why);
            if (written != shouldWrite || (!written && why != refusal))
                message += std::string(what) + ": " + (written ? "written" : why.toStdString()) + "; ";
            const QStringList unsynced = DiagLog::lines().filter(QStringLiteral("was not synced after the rename: "));
            if (unsynced != (folderUnsynced ? QStringList{unsynced.value(0)} : QStringList()) ||
                (folderUnsynced && !unsynced.at(0).endsWith(QStringLiteral(": ") + reason)))
                message += std::string(what) + ", the log: \"" + DiagLog::lines().join(u'|').toStdString() + "\"; ";
        };
        expect("new file in the drop box", path("drop/report.txt"), "first", true, {}, true);
        expect("replaced in the drop box", path("drop/report.txt"), "second", true, {}, true);
        expect("read-only file", path("mine/readonly.txt"), "x", false, reason, false);
        expect("closed folder", path("locked/file.txt"), "x", false, reason, false);
        if (root)
            expect("set-ID file", path("mine/setid.txt"), "the user's", true, {}, false);
        return message.empty();
    });
    EXPECT_TRUE(child.succeeded) << child.message;

    ASSERT_EQ(::chmod(native("drop").constData(), 0755), 0);  // for the test to list it
    EXPECT_EQ(QDir(path("drop")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"report.txt"});
    EXPECT_EQ(ReadAll(path("drop/report.txt")), "second");
    EXPECT_EQ(ReadAll(path("mine/readonly.txt")), "kept");
    EXPECT_EQ(ReadAll(path("locked/file.txt")), "kept");
    EXPECT_EQ(QDir(path("locked")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"file.txt"});
    if (root) {
        struct stat st {};
        ASSERT_EQ(::stat(native("mine/setid.txt").constData(), &st), 0);
        EXPECT_EQ(ReadAll(path("mine/setid.txt")), "the user's");
        EXPECT_EQ(st.st_uid, testsupport::kOrdinaryUid);
        EXPECT_EQ(st.st_mode & 07777, 0777u);
    }
}

// What only root can do: a file replaced for another user stays theirs, with
// its group and every mode bit.
TEST_F(AtomicWriteTest, AReplacedFileKeepsItsOwnerGroupAndSetIdBits) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can give a file another owner";
    put(path("theirs.txt"), "old");
    ASSERT_EQ(::chown(native("theirs.txt").constData(), 4242, 4343), 0);
    ASSERT_EQ(::chmod(native("theirs.txt").constData(), 06755), 0);
    QString why;
    ASSERT_TRUE(AtomicWrite::WriteFile(path("theirs.txt"), "new", why)) << why.toStdString();
    struct stat st {};
    ASSERT_EQ(::stat(native("theirs.txt").constData(), &st), 0);
    EXPECT_EQ(st.st_uid, 4242u);
    EXPECT_EQ(st.st_gid, 4343u);
    EXPECT_EQ(st.st_mode & 07777, 06755u);
    EXPECT_EQ(ReadAll(path("theirs.txt")), "new");
}

// An ordinary user keeps what the system lets that user keep: another user's
// file of a group the user belongs to stays in that group (only the owner
// changes); the user's own file of a group the user is not in stays the
// user's, and of its set-ID bits only set-user-ID stays: set-group-ID would
// lend the rights of a group the file no longer has.
TEST_F(AtomicWriteTest, AnOrdinaryUserKeepsTheOwnershipItMayAndDropsSetGroupIdWithTheGroup) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can make another user's file and give a user a group";
    constexpr uid_t kOtherUser = 4242;
    constexpr gid_t kSharedGroup = 4343;   // the user and the other user belong to it
    constexpr gid_t kForeignGroup = 4444;  // the user does not
    const uid_t me = testsupport::kOrdinaryUid;
    struct Case {
        const char* name;
        uid_t owner;
        gid_t group;
        mode_t mode;
        uid_t ownerAfter;
        gid_t groupAfter;
        mode_t modeAfter;
    };
    const Case cases[] = {
        {"other.txt", kOtherUser, kSharedGroup, 0664, me, kSharedGroup, 0664},
        {"other-setid.txt", kOtherUser, kSharedGroup, 06775, me, kSharedGroup, 0775},
        {"own-foreign-group.txt", me, kForeignGroup, 06755, me, testsupport::kOrdinaryGid, 04755},
    };
    ASSERT_EQ(::chmod(QFile::encodeName(tmp.path()).constData(), 0711), 0);
    ASSERT_TRUE(QDir(tmp.path()).mkdir("shared"));
    ASSERT_EQ(::chmod(native("shared").constData(), 0777), 0);  // both may write, no set-group-ID folder
    for (const Case& c : cases) {
        const QByteArray file = native("shared/") + c.name;
        put(QFile::decodeName(file), "theirs");
        // The owner first: a change of owner clears the set-ID bits.
        ASSERT_EQ(::chown(file.constData(), c.owner, c.group), 0);
        ASSERT_EQ(::chmod(file.constData(), c.mode), 0);
    }

    const testsupport::ChildOutcome child = testsupport::RunAs(
        {testsupport::kOrdinaryUid, testsupport::kOrdinaryGid, {kSharedGroup}}, [&](std::string& message) {
            for (const Case& c : cases) {
                QString why;
                if (!AtomicWrite::WriteFile(path("shared/") + QLatin1String(c.name), "mine", why))
                    message += std::string(c.name) + ": " + why.toStdString() + "; ";
            }
            return message.empty();
        });
    ASSERT_TRUE(child.succeeded) << child.message;

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        struct stat st {};
        ASSERT_EQ(::stat((native("shared/") + c.name).constData(), &st), 0);
        EXPECT_EQ(ReadAll(path("shared/") + QLatin1String(c.name)), "mine");
        EXPECT_EQ(st.st_uid, c.ownerAfter);
        EXPECT_EQ(st.st_gid, c.groupAfter);
        EXPECT_EQ(st.st_mode & 07777, c.modeAfter);
    }
}

// Saving over a file with an access-control list (a named user admitted, the
// owning group denied; the owner may write but not read) keeps the list byte
// for byte, and a file without one gets none, though the folder has a default
// list a new file would inherit; a file that did not exist inherits it: as
// whoever runs the tests and as an ordinary user, where the file system offers
// unnamed files and where it does not.
TEST_F(AtomicWriteTest, AnAccessListIsCarriedOverAndNoneIsInherited) {
    using namespace testsupport;
    const bool root = ::geteuid() == 0;
    const uid_t saverUid = root ? kOrdinaryUid : ::geteuid();
    const gid_t saverGid = root ? kOrdinaryGid : ::getegid();
    ASSERT_EQ(::chmod(QFile::encodeName(tmp.path()).constData(), 0711), 0);
    ASSERT_TRUE(QDir(tmp.path()).mkdir("lists"));
    ASSERT_EQ(::chown(native("lists").constData(), saverUid, saverGid), 0);
    const QByteArray inherited =
        AccessList({{kAclUserObj, 7}, {kAclUser, 7, 4242}, {kAclGroupObj, 7}, {kAclMask, 7}, {kAclOther, 7}});
    if (const std::string refused = SetList(native("lists"), kDefaultListAttribute, inherited); !refused.empty())
        GTEST_SKIP() << "this file system refuses access-control lists: " << refused;
    const QByteArray list = ListAdmittingAUser(4242, 2);
    const QByteArray listed = native("lists/listed.txt");
    const QByteArray plain = native("lists/plain.txt");
    // A file that did not exist inherits the folder's default list as any new
    // file does: the mode asked for (0666, which the umask does not narrow
    // where a default list applies) narrows the owner, the mask and others.
    const QByteArray fresh = native("lists/fresh.txt");
    const QByteArray freshList =
        AccessList({{kAclUserObj, 6}, {kAclUser, 7, 4242}, {kAclGroupObj, 7}, {kAclMask, 6}, {kAclOther, 6}});

    for (const bool asOrdinaryUser : {false, true}) {
        if (asOrdinaryUser && !root)
            continue;  // the run above was one already
        for (const bool unnamedRefused : {false, true}) {
            SCOPED_TRACE(std::string(asOrdinaryUser ? "as an ordinary user" : "as the test's user") +
                         (unnamedRefused ? ", no unnamed files here" : ""));
            for (const QByteArray& file : {listed, plain}) {
                put(QFile::decodeName(file), "old");
                ASSERT_EQ(::chown(file.constData(), saverUid, saverGid), 0);
            }
            // Written as the new file would be: the default list made them.
            ASSERT_EQ(::removexattr(plain.constData(), kAccessListAttribute) == 0 || errno == ENODATA, true);
            ASSERT_EQ(::chmod(plain.constData(), 0640), 0);
            ASSERT_EQ(SetList(listed, kAccessListAttribute, list), "");
            ASSERT_EQ(ListOf(listed), list);
            ASSERT_EQ(ListOf(plain), std::nullopt);
            const mode_t listedMode = modeOf(listed) & 07777;
            ASSERT_EQ(listedMode, 0260u);

            const auto saveBoth = [&](std::string& message) {
                CallLog script;
                script.refuseUnnamed = unnamedRefused;
                const RecordedCalls recorded(script);
                for (const QByteArray& file : {listed, plain, fresh}) {
                    QString why;
                    if (!AtomicWrite::WriteFile(QFile::decodeName(file), "new", why))
                        message += file.toStdString() + ": " + why.toStdString() + "; ";
                }
                return message.empty();
            };
            if (asOrdinaryUser) {
                const ChildOutcome child = RunAsOrdinaryUser(saveBoth);
                ASSERT_TRUE(child.succeeded) << child.message;
            } else {
                std::string message;
                ASSERT_TRUE(saveBoth(message)) << message;
            }
            EXPECT_EQ(ListOf(listed), list);
            EXPECT_EQ(modeOf(listed) & 07777, listedMode);
            EXPECT_EQ(ListOf(plain), std::nullopt);
            EXPECT_EQ(modeOf(plain) & 07777, 0640u);
            EXPECT_EQ(ListOf(fresh), freshList);
            EXPECT_EQ(modeOf(fresh) & 07777, 0666u);
            EXPECT_EQ(ReadAll(QFile::decodeName(listed)), "new");
            EXPECT_EQ(ReadAll(QFile::decodeName(plain)), "new");
            EXPECT_EQ(ReadAll(QFile::decodeName(fresh)), "new");
            EXPECT_EQ(QDir(path("lists")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                      (QStringList{"fresh.txt", "listed.txt", "plain.txt"}));
            ASSERT_EQ(::unlink(fresh.constData()), 0);
        }
    }
}

// The list is on the new file before it takes the name; where it cannot be
// put on (or an inherited one cannot be taken off), the write fails with the
// system's reason, the old file keeps its bytes and its list, and nothing is
// left beside it.
TEST_F(AtomicWriteTest, AListThatCannotBeCarriedFailsTheWrite) {
    using namespace testsupport;
    const QByteArray list = ListAdmittingAUser(4242);
    if (const std::string refused = ListsRefused(); !refused.empty())
        GTEST_SKIP() << "this file system refuses access-control lists: " << refused;
    struct Case {
        bool withList;
        const char* failing;  // nullptr: nothing fails
        int error;
    };
    const Case cases[] = {
        {true, nullptr, 0},
        {true, "set list", ENOSPC},
        {false, "remove list", EIO},
    };
    for (const bool unnamedRefused : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.failing ? c.failing : "nothing") + " fails" +
                         (c.withList ? ", with a list" : ", without") +
                         (unnamedRefused ? ", no unnamed files here" : ""));
            ASSERT_TRUE(QFile::remove(path("old.txt")) || !QFileInfo::exists(path("old.txt")));
            put(path("old.txt"), "old");
            ASSERT_EQ(::chmod(native("old.txt").constData(), 0660), 0);
            if (c.withList) {
                ASSERT_EQ(SetList(native("old.txt"), kAccessListAttribute, list), "");
            }
            CallLog script;
            script.failing = c.failing ? c.failing : "";
            script.error = c.error;
            script.refuseUnnamed = unnamedRefused;
            QString why;
            bool written = false;
            {
                const RecordedCalls recorded(script);
                written = AtomicWrite::WriteFile(path("old.txt"), "new", why);
            }
            EXPECT_EQ(entries(), QStringList{"old.txt"});
            EXPECT_EQ(ListOf(native("old.txt")), c.withList ? std::optional(list) : std::nullopt);
            if (c.failing) {
                EXPECT_FALSE(written);
                EXPECT_EQ(why, QString::fromLocal8Bit(std::strerror(c.error)));
                EXPECT_EQ(ReadAll(path("old.txt")), "old");
                continue;
            }
            ASSERT_TRUE(written) << why.toStdString();
            const CallLog& log = Log();
            EXPECT_GE(log.first("set list"), 0);
            EXPECT_LT(log.last("set list"), log.last("fsync file"));
            if (!unnamedRefused) {
                EXPECT_LT(log.last("set list"), log.first("link"));
            }
            EXPECT_LT(log.last("set list"), log.first("rename"));
        }
    }
}

// The people of a save by someone other than the file's owner: the owner A,
// and the group "share" with a member of its own; D, who is not in share,
// with a mate in D's own group and someone in both; B, in share through a
// group beyond B's own, as members of a team's group usually are; H, in share
// and named in lists; S, in the group "team" beside S's own, with a mate in
// S's group and someone in both S's group and share; W, in share and in team;
// a member of team alone, and a stranger to all. Ids only: no account is
// needed.
constexpr uid_t kOwnerA = 4242;
constexpr gid_t kShare = 4343;
constexpr uid_t kSaverD = 4545;
constexpr gid_t kGroupOfD = 4646;
constexpr uid_t kShareMember = 4747;
constexpr uid_t kMateOfD = 4848;
constexpr uid_t kStranger = 4949;
constexpr uid_t kSaverB = 5050;
constexpr gid_t kGroupOfB = 5151;
constexpr uid_t kNamedH = 5252;
constexpr gid_t kTeam = 5656;
constexpr uid_t kSaverS = 5757;
constexpr gid_t kGroupOfS = 5858;
constexpr uid_t kSaverW = 5959;
const testsupport::Identity kA{kOwnerA, kShare, {kShare}};
const testsupport::Identity kD{kSaverD, kGroupOfD, {kGroupOfD}};
const testsupport::Identity kB{kSaverB, kGroupOfB, {kGroupOfB, kShare}};
const testsupport::Identity kH{kNamedH, kNamedH, {kShare}};
const testsupport::Identity kS{kSaverS, kGroupOfS, {kGroupOfS, kTeam}};
const testsupport::Identity kW{kSaverW, kSaverW, {kShare, kTeam}};
const testsupport::Identity kMember{kShareMember, kShareMember, {kShare}};
const testsupport::Identity kMate{kMateOfD, kMateOfD, {kGroupOfD}};
const testsupport::Identity kBothOfD{5454, 5454, {kGroupOfD, kShare}};
const testsupport::Identity kMateOfS{5353, 5353, {kGroupOfS}};
const testsupport::Identity kBothOfS{5555, 5555, {kGroupOfS, kShare}};
const testsupport::Identity kTeamMember{6060, 6060, {kTeam}};
const testsupport::Identity kNobody{kStranger, kStranger, {}};

// Saves "new" over `file` as this process: on a file system without unnamed
// files where `unnamedRefused`, and one that sets no access list where
// `!lists`. Gives "saved", or the reason the save was refused.
std::string SaveNewOver(const QByteArray& file, bool unnamedRefused, bool lists) {
    std::optional<testsupport::WithoutUnnamedFiles> named;
    if (unnamedRefused)
        named.emplace();
    if (!lists) {
        FileIo::Calls().fsetxattr = [](int, const char*, const void*, size_t, int) {
            errno = EOPNOTSUPP;
            return -1;
        };
    }
    QString why;
    const bool written = AtomicWrite::WriteFile(QFile::decodeName(file), "new", why);
    FileIo::Calls() = FileIo::RealCalls();
    return written ? "saved" : why.toStdString();
}

// How each person may open `file`, asked by opening it as each of them: for
// reading, for writing, for both at once ("A:rw- D:r-- ...", "b" for both).
std::string OpensOfEach(const QByteArray& file) {
    const std::pair<const char*, const testsupport::Identity*> people[] = {
        {"A", &kA},
        {"D", &kD},
        {"B", &kB},
        {"H", &kH},
        {"S", &kS},
        {"W", &kW},
        {"member", &kMember},
        {"D's mate", &kMate},
        {"D+share", &kBothOfD},
        {"S's mate", &kMateOfS},
        {"S+share", &kBothOfS},
        {"team", &kTeamMember},
        {"stranger", &kNobody},
    };
    std::string opens;
    for (const auto& [name, who] : people) {
        const testsupport::ChildOutcome asked = testsupport::RunAs(*who, [&](std::string& message) {
            for (const auto& [flags, letter] : {std::pair{O_RDONLY, 'r'}, {O_WRONLY, 'w'}, {O_RDWR, 'b'}}) {
                const int fd = ::open(file.constData(), flags | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
                message += fd >= 0 ? letter : '-';
                if (fd >= 0)
                    ::close(fd);
            }
            return true;
        });
        opens += std::string(opens.empty() ? "" : " ") + name + ':' + (asked.succeeded ? asked.message : "?");
    }
    return opens;
}

// A file of A's (or of D's), with a list or only a mode, that the folder's
// setting leaves to D, to a member of share, or to root, to save. After the
// save its list, mode, owner and group are as given, and each person may do
// exactly what they could before: D, who may not keep the group, gets a copy
// in D's group whose list says so (none where the mode alone does); a member
// keeps the group, and in the list only the owner changes; root keeps owner,
// group and list as they were. On both ways of writing, as each of them.
TEST_F(AtomicWriteTest, ASaveBySomeoneWhoMayNotKeepTheGroupChangesNobodysAccess) {
    using namespace testsupport;
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can make the files of other users and groups";
    if (const std::string refused = ListsRefused(); !refused.empty())
        GTEST_SKIP() << "this file system refuses access-control lists: " << refused;
    ASSERT_EQ(::chmod(QFile::encodeName(tmp.path()).constData(), 0711), 0);
    ASSERT_TRUE(QDir(tmp.path()).mkdir("shared"));
    ASSERT_EQ(::chmod(native("shared").constData(), 0777), 0);  // anyone may replace a file, no set-group-ID
    // A and share may write, D by name.
    const QByteArray example =
        AccessList({{kAclUserObj, 6}, {kAclUser, 6, kSaverD}, {kAclGroupObj, 6}, {kAclMask, 6}, {kAclOther, 0}});
    struct Case {
        const char* name;
        uid_t owner;
        QByteArray list;        // empty: none, the mode alone
        mode_t mode;            // without a list
        const Identity* saver;  // nullptr: root
        QByteArray listAfter;   // empty: none
        mode_t modeAfter;
        uid_t ownerAfter;
        gid_t groupAfter;
    };
    const Case cases[] = {
        {"A's file with a list, saved by D", kOwnerA, example, 0, &kD,
         AccessList({{kAclUserObj, 6},
                     {kAclUser, 6, kOwnerA},
                     {kAclGroupObj, 0},
                     {kAclGroup, 6, kShare},
                     {kAclMask, 6},
                     {kAclOther, 0}}),
         0660, kSaverD, kGroupOfD},
        {"D's group named", kOwnerA,
         AccessList({{kAclUserObj, 6},
                     {kAclUser, 6, kSaverD},
                     {kAclGroupObj, 4},
                     {kAclGroup, 4, kGroupOfD},
                     {kAclMask, 6},
                     {kAclOther, 0}}),
         0, &kD,
         AccessList({{kAclUserObj, 6},
                     {kAclUser, 6, kOwnerA},
                     {kAclGroupObj, 4},
                     {kAclGroup, 4, kShare},
                     {kAclMask, 6},
                     {kAclOther, 0}}),
         0660, kSaverD, kGroupOfD},
        {"D writes through D's group, A only reads", kOwnerA,
         AccessList({{kAclUserObj, 4}, {kAclGroupObj, 4}, {kAclGroup, 6, kGroupOfD}, {kAclMask, 6}, {kAclOther, 0}}), 0,
         &kD,
         AccessList({{kAclUserObj, 6},
                     {kAclUser, 4, kOwnerA},
                     {kAclGroupObj, 6},
                     {kAclGroup, 4, kShare},
                     {kAclMask, 6},
                     {kAclOther, 0}}),
         0660, kSaverD, kGroupOfD},
        {"D's own file, no list",
         kSaverD,
         {},
         0640,
         &kD,
         AccessList({{kAclUserObj, 6}, {kAclGroupObj, 0}, {kAclGroup, 4, kShare}, {kAclMask, 4}, {kAclOther, 0}}),
         0640,
         kSaverD,
         kGroupOfD},
        {"D's own file, a user named beyond the mask", kSaverD,
         AccessList({{kAclUserObj, 6}, {kAclUser, 6, kStranger}, {kAclGroupObj, 4}, {kAclMask, 4}, {kAclOther, 0}}), 0,
         &kD,
         AccessList({{kAclUserObj, 6},
                     {kAclUser, 4, kStranger},
                     {kAclGroupObj, 0},
                     {kAclGroup, 4, kShare},
                     {kAclMask, 4},
                     {kAclOther, 0}}),
         0640, kSaverD, kGroupOfD},
        {"D's own file that the mode alone says", kSaverD, {}, 0644, &kD, {}, 0644, kSaverD, kGroupOfD},
        {"a member of share keeps the group, only the owner changes", kOwnerA, example, 0, &kMember,
         AccessList({{kAclUserObj, 6},
                     {kAclUser, 6, kOwnerA},
                     {kAclUser, 6, kSaverD},
                     {kAclGroupObj, 6},
                     {kAclMask, 6},
                     {kAclOther, 0}}),
         0660, kShareMember, kShare},
        {"root keeps owner and group", kOwnerA, example, 0, nullptr, example, 0660, kOwnerA, kShare},
    };
    const QByteArray file = native("shared/file.txt");
    for (const bool unnamedRefused : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (unnamedRefused ? ", no unnamed files here" : ""));
            ASSERT_NO_FATAL_FAILURE(OldFile(file, c.owner, kShare, c.mode, c.list));
            const std::string before = OpensOfEach(file);
            ASSERT_EQ(before.find('?'), std::string::npos) << before;
            const auto save = [&](std::string& message) {
                message = SaveNewOver(file, unnamedRefused, true);
                return message == "saved";
            };
            if (c.saver) {
                const ChildOutcome saved = RunAs(*c.saver, save);
                ASSERT_TRUE(saved.succeeded) << saved.message;
            } else {
                std::string message;
                ASSERT_TRUE(save(message)) << message;
            }
            struct stat st {};
            ASSERT_EQ(::stat(file.constData(), &st), 0);
            EXPECT_EQ(ReadAll(QFile::decodeName(file)), "new");
            EXPECT_EQ(ListText(ListOf(file)),
                      ListText(c.listAfter.isEmpty() ? std::nullopt : std::optional(c.listAfter)));
            EXPECT_EQ(st.st_mode & 07777, c.modeAfter);
            EXPECT_EQ(st.st_uid, c.ownerAfter);
            EXPECT_EQ(st.st_gid, c.groupAfter);
            EXPECT_EQ(OpensOfEach(file), before);
            EXPECT_EQ(QDir(path("shared")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                      QStringList{"file.txt"});
            ASSERT_EQ(::unlink(file.constData()), 0);
        }
    }
}

// Where the copy would take a list and the file system keeps none (here: the
// list call refuses as such a file system does), the save is refused with the
// file's owner named (the saver, where it is theirs, as "you"), and the old
// file stays as it was; where the mode alone
// says who may do what, no list is needed and the save goes on. (A file with
// a list of its own only where the file system takes one.)
TEST_F(AtomicWriteTest, ASaveThatNeedsAListWhereNoneCanBeKeptIsRefused) {
    using namespace testsupport;
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can make the files of other users and groups";
    const bool listsHere = ListsRefused().empty();
    ASSERT_EQ(::chmod(QFile::encodeName(tmp.path()).constData(), 0711), 0);
    ASSERT_TRUE(QDir(tmp.path()).mkdir("shared"));
    ASSERT_EQ(::chmod(native("shared").constData(), 0777), 0);
    struct Case {
        uid_t owner;
        QByteArray list;  // empty: none
        mode_t mode;
        const char* refusal;  // nullptr: saved
    };
    const Case cases[] = {
        {kOwnerA, ListAdmittingAUser(kSaverD), 0,
         "it belongs to user 4242 and group 4343, which you are not in: saved by you it would change who may open "
         "it, and this file system has no access lists to prevent that"},
        {kSaverD,
         {},
         0640,
         "it belongs to you and group 4343, which you are not in: saved by you it would be in your group 4646, and "
         "members of group 4343 could no longer read it; this file system has no access lists to prevent that; save "
         "it under another name"},
        {kSaverD, {}, 0644, nullptr},
    };
    const QByteArray file = native("shared/file.txt");
    for (const bool unnamedRefused : {false, true}) {
        for (const Case& c : cases) {
            if (!c.list.isEmpty() && !listsHere)
                continue;
            SCOPED_TRACE(std::string(c.list.isEmpty() ? "no list" : "a list") + ", owner " + std::to_string(c.owner) +
                         (unnamedRefused ? ", no unnamed files here" : ""));
            ASSERT_NO_FATAL_FAILURE(OldFile(file, c.owner, kShare, c.mode, c.list));
            struct stat was {};
            ASSERT_EQ(::stat(file.constData(), &was), 0);
            const ChildOutcome saved = RunAs(kD, [&](std::string& message) {
                message = SaveNewOver(file, unnamedRefused, false);
                return true;
            });
            ASSERT_TRUE(saved.succeeded) << saved.message;
            struct stat now {};
            ASSERT_EQ(::stat(file.constData(), &now), 0);
            EXPECT_EQ(QDir(path("shared")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                      QStringList{"file.txt"});
            const std::optional<QByteArray> listAfter = c.refusal ? c.list : QByteArray();
            if (listsHere) {
                EXPECT_EQ(ListText(ListOf(file)),
                          ListText(listAfter->isEmpty() ? std::nullopt : std::optional(*listAfter)));
            }
            if (c.refusal) {
                EXPECT_EQ(saved.message, c.refusal);
                EXPECT_EQ(ReadAll(QFile::decodeName(file)), "old");
                EXPECT_EQ(now.st_ino, was.st_ino);
                EXPECT_EQ(now.st_mode, was.st_mode);
            } else {
                EXPECT_EQ(saved.message, "saved");
                EXPECT_EQ(ReadAll(QFile::decodeName(file)), "new");
                EXPECT_EQ(now.st_mode & 07777, c.mode);
                EXPECT_EQ(now.st_gid, kGroupOfD);
            }
            ASSERT_EQ(::unlink(file.constData()), 0);
        }
    }
}

// The system's accounts as a save sees them: the saving child, still root,
// takes a mount namespace of its own in which the files `passwd` and `group`
// stand for /etc/passwd and /etc/group. The machine's own files are never
// touched, and the namespace ends with the child.
std::function<std::string()> WithAccounts(const QByteArray& passwd, const QByteArray& group) {
    return [passwd, group]() -> std::string {
        if (::unshare(CLONE_NEWNS) != 0)
            return std::string("a mount namespace: ") + std::strerror(errno);
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            return std::string("private mounts: ") + std::strerror(errno);
        for (const auto& [from, to] : {std::pair{passwd, "/etc/passwd"}, std::pair{group, "/etc/group"}}) {
            if (::mount(from.constData(), to, nullptr, MS_BIND, nullptr) != 0)
                return std::string(to) + ": " + std::strerror(errno);
        }
        return {};
    };
}

// Someone other than the owner saves a file: a member of its group, a user
// the list names, someone outside the group in a set-group-ID folder of the
// group (also over a list whose mask grants nothing, which the system does
// not look at), someone who may not keep the group, a member of the group
// over a file of root's; and the owner, who is not in the file's group.
// Where the file system keeps lists and where it keeps none (the list call
// refuses as there), on both ways of writing: afterwards each person opens
// the file for reading, for writing and for both exactly as before; or the
// save is refused with its reason, and the old file is byte for byte what it
// was. The accounts say that A is in share through a group beyond A's own; D
// is known and not in share.
TEST_F(AtomicWriteTest, ASaveByAnotherUserChangesNobodysOpensOrIsRefused) {
    using namespace testsupport;
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can make the files of other users and groups";
    const bool listsHere = ListsRefused().empty();
    ASSERT_EQ(::chmod(QFile::encodeName(tmp.path()).constData(), 0711), 0);
    ASSERT_TRUE(QDir(tmp.path()).mkdir("accounts"));
    put(path("accounts/passwd"),
        "root:x:0:0:root:/root:/bin/sh\n"
        "ann:x:4242:4242::/nonexistent:/bin/false\n"
        "dan:x:4545:4646::/nonexistent:/bin/false\n"
        "bea:x:5050:5151::/nonexistent:/bin/false\n"
        "hal:x:5252:5252::/nonexistent:/bin/false\n");
    put(path("accounts/group"),
        "root:x:0:\nann:x:4242:\nshare:x:4343:ann,bea,hal\ncrew:x:4646:\nbea:x:5151:\n"
        "team:x:5656:\n");
    const auto accounts = WithAccounts(native("accounts/passwd"), native("accounts/group"));
    if (const ChildOutcome probe = RunAs(
            kNobody, [](std::string&) { return true; }, accounts);
        !probe.succeeded)
        GTEST_SKIP() << "the accounts cannot be stood in for: " << probe.message;
    ASSERT_TRUE(QDir(tmp.path()).mkdir("shared"));
    ASSERT_EQ(::chmod(native("shared").constData(), 0777), 0);
    ASSERT_TRUE(QDir(tmp.path()).mkdir("sgid"));
    ASSERT_EQ(::chown(native("sgid").constData(), 0, kShare), 0);
    ASSERT_EQ(::chmod(native("sgid").constData(), 02777), 0);

    const std::string noLists =
        ": saved by you it would become yours and change what %s may do with it, and this file system has no "
        "access lists to prevent that";
    const auto changes = [&noLists](const std::string& who) {
        std::string words = "it belongs to " + who + noLists;
        return words.replace(words.find("%s"), 2, who);
    };
    const std::string ann = changes("ann"), dan = changes("dan"), unknownA = changes("user 4242");
    const char* const severalEntries =
        "saved by you it would be yours with what several entries of its list gave you one at a time, which is "
        "more than any one of them gave; save it under another name";
    struct Case {
        const char* name;
        uid_t owner;
        mode_t mode;      // without a list
        QByteArray list;  // empty: none
        bool setGroupIdFolder;
        const Identity* saver;
        bool accounts;  // the save sees the accounts above; else only the machine's
        // Where the save goes on with lists: the copy's list (empty: none),
        // mode and group; the saver owns it.
        QByteArray listAfter;
        mode_t modeAfter;
        gid_t groupAfter;
        const char* refusal;       // refused wherever; nullptr: saved
        std::string withoutLists;  // refused without lists; empty: saved as with them
    };
    const Case cases[] = {
        {"B, in share, saves D's file; D is not in share", kSaverD, 0660, QByteArray(), false, &kB, true,
         AccessList({{kAclUserObj, 6}, {kAclUser, 6, kSaverD}, {kAclGroupObj, 6}, {kAclMask, 6}, {kAclOther, 0}}), 0660,
         kShare, nullptr, dan},
        {"H, named and in share, saves A's file", kOwnerA, 0,
         AccessList({{kAclUserObj, 6}, {kAclUser, 6, kNamedH}, {kAclGroupObj, 4}, {kAclMask, 6}, {kAclOther, 0}}),
         false, &kH, true,
         AccessList({{kAclUserObj, 6}, {kAclUser, 6, kOwnerA}, {kAclGroupObj, 4}, {kAclMask, 6}, {kAclOther, 0}}), 0660,
         kShare, nullptr, ""},
        {"share may write but not read, B saves", kOwnerA, 0624, QByteArray(), false, &kB, true,
         AccessList({{kAclUserObj, 2}, {kAclUser, 6, kOwnerA}, {kAclGroupObj, 2}, {kAclMask, 6}, {kAclOther, 4}}), 0264,
         kShare, nullptr, ann},
        {"D saves into a set-group-ID folder of share", kOwnerA, 0646, QByteArray(), true, &kD, true,
         AccessList({{kAclUserObj, 6}, {kAclUser, 6, kOwnerA}, {kAclGroupObj, 4}, {kAclMask, 6}, {kAclOther, 6}}), 0666,
         kShare, nullptr, ann},
        {"the team file, B saves", kOwnerA, 0664, {}, false, &kB, true, {}, 0664, kShare, nullptr, {}},
        {"the team file, its owner unknown to the accounts", kOwnerA, 0664, QByteArray(), false, &kB, false,
         AccessList({{kAclUserObj, 6}, {kAclUser, 6, kOwnerA}, {kAclGroupObj, 6}, {kAclMask, 6}, {kAclOther, 4}}), 0664,
         kShare, nullptr, unknownA},
        {"S's right comes through team, which the list names", kOwnerA, 0,
         AccessList({{kAclUserObj, 6}, {kAclGroupObj, 0}, {kAclGroup, 6, kTeam}, {kAclMask, 6}, {kAclOther, 0}}), false,
         &kS, true,
         AccessList({{kAclUserObj, 6},
                     {kAclUser, 6, kOwnerA},
                     {kAclGroupObj, 0},
                     {kAclGroup, 0, kShare},
                     {kAclGroup, 6, kTeam},
                     {kAclMask, 6},
                     {kAclOther, 0}}),
         0660, kGroupOfS, nullptr, ""},
        // A list whose mask grants nothing is not looked at: D may do what
        // everyone may, its own entry notwithstanding, and keeps it.
        {"the mask grants nothing, D saves into a set-group-ID folder of share", kOwnerA, 0,
         AccessList({{kAclUserObj, 6}, {kAclUser, 4, kSaverD}, {kAclGroupObj, 4}, {kAclMask, 0}, {kAclOther, 6}}), true,
         &kD, true,
         AccessList({{kAclUserObj, 6}, {kAclUser, 6, kOwnerA}, {kAclGroupObj, 0}, {kAclMask, 6}, {kAclOther, 6}}), 0666,
         kShare, nullptr, ""},
        // D, named with nothing, must not fall to what everyone may: the
        // copy's mask cannot be empty.
        {"only everyone may write, S saves D's file into a set-group-ID folder of share", kSaverD, 0002, QByteArray(),
         true, &kS, true,
         AccessList({{kAclUserObj, 2}, {kAclUser, 0, kSaverD}, {kAclGroupObj, 0}, {kAclMask, 2}, {kAclOther, 2}}), 0222,
         kShare, nullptr, dan},
        {"everyone may write, share only read, D saves", kOwnerA, 0646, QByteArray(), false, &kD, true, QByteArray(), 0,
         0,
         "saved by you, members of both the group crew and the group share could write it, which they cannot "
         "now; save it under another name",
         ""},
        {"share denied what everyone may, D saves", kOwnerA, 0,
         AccessList({{kAclUserObj, 6}, {kAclUser, 6, kSaverD}, {kAclGroupObj, 0}, {kAclMask, 6}, {kAclOther, 4}}),
         false, &kD, true, QByteArray(), 0, 0,
         "saved by you, members of both the group crew and the group share could read it, which they cannot now; "
         "save it under another name",
         ""},
        {"share reads by its own entry and writes by name, D saves", kOwnerA, 0,
         AccessList({{kAclUserObj, 6},
                     {kAclUser, 6, kSaverD},
                     {kAclGroupObj, 4},
                     {kAclGroup, 2, kShare},
                     {kAclMask, 6},
                     {kAclOther, 0}}),
         false, &kD, true, QByteArray(), 0, 0,
         "saved by you, members of the group share could read and write it at once, which two entries of its list "
         "let them do only one at a time; save it under another name",
         ""},
        {"W reads through share and writes through team", kOwnerA, 0,
         AccessList({{kAclUserObj, 6}, {kAclGroupObj, 4}, {kAclGroup, 2, kTeam}, {kAclMask, 6}, {kAclOther, 0}}), false,
         &kW, true, QByteArray(), 0, 0, severalEntries, ""},
        // Root, whom no mode or list binds, is named in no entry of the copy
        // of a file of root's: the team file keeps its mode alone wherever,
        // also where the group is kept through a set-group-ID folder; other
        // entries stay, a group named root among them, and need a list.
        {"root's team file, B saves", 0, 0664, QByteArray(), false, &kB, true, QByteArray(), 0664, kShare, nullptr, ""},
        {"root's file, D saves into a set-group-ID folder of share", 0, 0646, QByteArray(), true, &kD, true,
         QByteArray(), 0646, kShare, nullptr, ""},
        {"root's file names root, H and the group root, B saves", 0, 0,
         AccessList({{kAclUserObj, 6},
                     {kAclUser, 6, 0},
                     {kAclUser, 6, kNamedH},
                     {kAclGroupObj, 6},
                     {kAclGroup, 4, 0},
                     {kAclMask, 6},
                     {kAclOther, 4}}),
         false, &kB, true,
         AccessList({{kAclUserObj, 6},
                     {kAclUser, 6, kNamedH},
                     {kAclGroupObj, 6},
                     {kAclGroup, 4, 0},
                     {kAclMask, 6},
                     {kAclOther, 4}}),
         0664, kShare, nullptr,
         "saved by you it would become yours and change who may open it, and this file system has no access lists "
         "to prevent that"},
        // D's own file (dan is no group's name): the refusal speaks to D.
        {"D's own file of share, which D is not in", kSaverD, 0660, QByteArray(), false, &kD, true,
         AccessList({{kAclUserObj, 6}, {kAclGroupObj, 0}, {kAclGroup, 6, kShare}, {kAclMask, 6}, {kAclOther, 0}}), 0660,
         kGroupOfD, nullptr,
         "it belongs to you and the group share, which you are not in: saved by you it would be in your group crew, "
         "and members of share could no longer read and write it; this file system has no access lists to prevent "
         "that; save it under another name"},
        // The old group's own entry grants less than its entry by name.
        {"share reads by its own entry and reads and writes by name, D saves", kOwnerA, 0,
         AccessList({{kAclUserObj, 6},
                     {kAclUser, 6, kSaverD},
                     {kAclGroupObj, 4},
                     {kAclGroup, 6, kShare},
                     {kAclMask, 6},
                     {kAclOther, 0}}),
         false, &kD, true,
         AccessList({{kAclUserObj, 6},
                     {kAclUser, 6, kOwnerA},
                     {kAclGroupObj, 0},
                     {kAclGroup, 6, kShare},
                     {kAclMask, 6},
                     {kAclOther, 0}}),
         0660, kGroupOfD, nullptr,
         "it belongs to ann and the group share, which you are not in: saved by you it would change who may open "
         "it, and this file system has no access lists to prevent that"},
    };
    for (const bool lists : {true, false}) {
        if (lists && !listsHere)
            continue;
        for (const bool unnamedRefused : {false, true}) {
            for (const Case& c : cases) {
                // A file system without lists holds no file with one; the
                // list call refusing stands for one only where a row says
                // what that refusal is.
                if (!c.list.isEmpty() && !lists && c.withoutLists.empty())
                    continue;
                SCOPED_TRACE(std::string(c.name) + (lists ? "" : ", no lists here") +
                             (unnamedRefused ? ", no unnamed files here" : ""));
                const QByteArray file = native(c.setGroupIdFolder ? "sgid/file.txt" : "shared/file.txt");
                ASSERT_NO_FATAL_FAILURE(OldFile(file, c.owner, kShare, c.mode, c.list));
                struct stat was {};
                ASSERT_EQ(::stat(file.constData(), &was), 0);
                const std::optional<QByteArray> listBefore = ListOf(file);
                const std::string before = OpensOfEach(file);
                ASSERT_EQ(before.find('?'), std::string::npos) << before;

                const ChildOutcome saved = RunAs(
                    *c.saver,
                    [&](std::string& message) {
                        message = SaveNewOver(file, unnamedRefused, lists);
                        return true;
                    },
                    c.accounts ? accounts : std::function<std::string()>());
                ASSERT_TRUE(saved.succeeded) << saved.message;
                const std::string refusal = c.refusal ? c.refusal : lists ? "" : c.withoutLists;
                struct stat now {};
                ASSERT_EQ(::stat(file.constData(), &now), 0);
                EXPECT_EQ(QFileInfo(QFile::decodeName(file))
                              .dir()
                              .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                          QStringList{"file.txt"});
                if (!refusal.empty()) {
                    EXPECT_EQ(saved.message, refusal);
                    EXPECT_EQ(ReadAll(QFile::decodeName(file)), "old");
                    EXPECT_EQ(now.st_ino, was.st_ino);
                    EXPECT_EQ(now.st_mode, was.st_mode);
                    EXPECT_EQ(now.st_uid, was.st_uid);
                    EXPECT_EQ(now.st_gid, was.st_gid);
                    EXPECT_EQ(ListText(ListOf(file)), ListText(listBefore));
                } else {
                    EXPECT_EQ(saved.message, "saved");
                    EXPECT_EQ(ReadAll(QFile::decodeName(file)), "new");
                    EXPECT_EQ(now.st_uid, c.saver->uid);
                    EXPECT_EQ(now.st_gid, c.groupAfter);
                    EXPECT_EQ(now.st_mode & 07777, c.modeAfter);
                    EXPECT_EQ(ListText(ListOf(file)),
                              ListText(c.listAfter.isEmpty() ? std::nullopt : std::optional(c.listAfter)));
                    EXPECT_EQ(OpensOfEach(file), before);
                }
                ASSERT_EQ(::unlink(file.constData()), 0);
            }
        }
    }
}

// Runs `save` as root in this process, or as S in a child.
testsupport::ChildOutcome SavedBy(bool root, const std::function<bool(std::string& message)>& save) {
    if (!root)
        return testsupport::RunAs(kS, save);
    testsupport::ChildOutcome outcome;
    outcome.succeeded = save(outcome.message);
    return outcome;
}

// The old `file` after a refused save: what it held, the very file it was
// (`was`), and alone in its folder.
void ExpectAsItWas(const QByteArray& file, const struct stat& was) {
    struct stat now {};
    ASSERT_EQ(::stat(file.constData(), &now), 0);
    EXPECT_EQ(ReadAll(QFile::decodeName(file)), "old");
    EXPECT_EQ(now.st_ino, was.st_ino);
    EXPECT_EQ(now.st_mode, was.st_mode);
    EXPECT_EQ(now.st_uid, was.st_uid);
    EXPECT_EQ(
        QFileInfo(QFile::decodeName(file)).dir().entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList{"file.txt"});
}

// In a folder with the sticky bit (a shared one, a team's, a team's drop box)
// only a file's owner or the folder's may replace it: another user's file
// that S may write is refused at the rename, with why in words, and the old
// file stays; nothing is left beside it. Where the rename is
// refused for another reason (here the system's refusal made to happen): in
// a folder without the sticky bit, in one of S's own, over a file of S's,
// with another error than the rule's (a failing disk, a permission), or for
// root, whom the rule does not bind, the system's words stand. On both ways
// of writing.
TEST_F(AtomicWriteTest, ASaveInAStickyFolderOverAnotherUsersFileSaysWhyItIsRefused) {
    using namespace testsupport;
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can make the files and folders of other users";
    ASSERT_EQ(::chmod(QFile::encodeName(tmp.path()).constData(), 0711), 0);
    const std::string stickyWords =
        "in this folder only a file's owner or the folder's owner may replace it; save it under another name";
    const std::string notPermitted = std::strerror(EPERM);
    const std::string failingDisk = std::strerror(EIO);
    const std::string denied = std::strerror(EACCES);
    enum class Saver { S, Root };
    struct Case {
        const char* folder;
        mode_t mode;
        uid_t folderOwner;
        gid_t folderGroup;
        uid_t fileOwner;
        Saver saver;
        int renameError;  // the rename fails with it, as the system would; 0: the system decides
        const std::string& words;
    };
    const Case cases[] = {
        {"public", 01777, 0, 0, kOwnerA, Saver::S, 0, stickyWords},
        {"team", 01770, 0, kTeam, kOwnerA, Saver::S, 0, stickyWords},
        {"team-sgid", 03770, 0, kTeam, kOwnerA, Saver::S, 0, stickyWords},
        {"team-drop-box", 01730, kOwnerA, kTeam, kOwnerA, Saver::S, 0, stickyWords},
        {"plain", 0777, 0, 0, kOwnerA, Saver::S, EPERM, notPermitted},
        {"S's own", 01777, kSaverS, 0, kOwnerA, Saver::S, EPERM, notPermitted},
        {"public, S's file", 01777, 0, 0, kSaverS, Saver::S, EPERM, notPermitted},
        {"public, a failing disk", 01777, 0, 0, kOwnerA, Saver::S, EIO, failingDisk},
        {"team, a permission", 01770, 0, kTeam, kOwnerA, Saver::S, EACCES, denied},
        {"public, by root", 01777, kStranger, 0, kOwnerA, Saver::Root, EPERM, notPermitted},
    };
    for (const bool unnamedRefused : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.folder) + (unnamedRefused ? ", no unnamed files here" : ""));
            const QByteArray folder = native(c.folder);
            ASSERT_TRUE(QDir().mkpath(QFile::decodeName(folder)));
            ASSERT_EQ(::chown(folder.constData(), c.folderOwner, c.folderGroup), 0);
            ASSERT_EQ(::chmod(folder.constData(), c.mode), 0);
            const QByteArray file = folder + "/file.txt";
            ASSERT_NO_FATAL_FAILURE(OldFile(file, c.fileOwner, kShare, 0666, QByteArray()));
            struct stat was {};
            ASSERT_EQ(::stat(file.constData(), &was), 0);
            static int renameError;
            renameError = c.renameError;
            const auto save = [&](std::string& message) {
                if (renameError != 0) {
                    FileIo::Calls().renameat = [](int, const char*, int, const char*) {
                        errno = renameError;
                        return -1;
                    };
                }
                std::optional<WithoutUnnamedFiles> named;
                if (unnamedRefused)
                    named.emplace();
                QString why;
                message = AtomicWrite::WriteFile(QFile::decodeName(file), "new", why) ? "saved" : why.toStdString();
                FileIo::Calls() = FileIo::RealCalls();
                return true;
            };
            const ChildOutcome saved = SavedBy(c.saver == Saver::Root, save);
            ASSERT_TRUE(saved.succeeded) << saved.message;
            EXPECT_EQ(saved.message, c.words);
            ExpectAsItWas(file, was);
            ASSERT_EQ(::unlink(file.constData()), 0);
        }
    }
}

// The reason for a write refused with `err` whose fresh copy `left` the
// system would not remove (with `stays`).
std::string LeftBehind(int err, const QString& left, int stays) {
    return std::string(std::strerror(err)) + "; its hidden temporary file " + left.toStdString() +
           " is left beside it and could not be removed: " + std::strerror(stays);
}

// A fresh copy that the system will not remove after a failed step (a disk
// gone read-only, a folder whose attribute the file system does not report)
// is named in the reason, with the folder as given, so the user can find it;
// an unnamed file that never got a name leaves nothing to name.
TEST_F(AtomicWriteTest, AFreshCopyTheSystemWillNotRemoveIsNamed) {
    struct Case {
        const char* failing;  // "rename" or "write"
        bool unnamedRefused;
        bool left;  // a named copy is left
    };
    const Case cases[] = {
        {"rename", false, true},
        {"rename", true, true},
        {"write", true, true},
        {"write", false, false},
    };
    static std::string failing;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.failing) + " fails" + (c.unnamedRefused ? ", no unnamed files here" : ""));
        put(path("old.txt"), "old");
        failing = c.failing;
        QString why;
        bool written = true;
        {
            std::optional<testsupport::WithoutUnnamedFiles> named;
            if (c.unnamedRefused)
                named.emplace();
            FileIo::Calls().renameat = [](int fromDir, const char* from, int toDir, const char* to) {
                if (failing != "rename")
                    return FileIo::RealCalls().renameat(fromDir, from, toDir, to);
                errno = EIO;
                return -1;
            };
            FileIo::Calls().write = [](int fd, const void* from, size_t size) -> ssize_t {
                if (failing != "write")
                    return FileIo::RealCalls().write(fd, from, size);
                errno = EIO;
                return -1;
            };
            FileIo::Calls().unlinkat = [](int, const char*, int) {
                errno = EROFS;
                return -1;
            };
            written = AtomicWrite::WriteFile(path("old.txt"), "new", why);
            FileIo::Calls() = FileIo::RealCalls();
        }
        EXPECT_FALSE(written);
        EXPECT_EQ(ReadAll(path("old.txt")), "old");
        QStringList left = entries();
        left.removeOne("old.txt");
        if (!c.left) {
            EXPECT_EQ(why.toStdString(), std::strerror(EIO));
            EXPECT_EQ(left, QStringList());
            continue;
        }
        ASSERT_EQ(left.size(), 1) << left.join(' ').toStdString();
        EXPECT_TRUE(left.at(0).startsWith(".old.txt.")) << left.at(0).toStdString();
        EXPECT_EQ(why.toStdString(), LeftBehind(EIO, path(left.at(0).toUtf8().constData()), EROFS));
        ASSERT_TRUE(QFile::remove(path(left.at(0).toUtf8().constData())));
    }
}

// An append-only or immutable file, or folder, may be replaced by no one,
// root included: the save is refused before anything is opened for writing,
// in words that say which attribute of which, and the old file and the folder
// stay exactly as they were. In an append-only folder even a new name is
// refused: a fresh copy could be made there but never renamed nor removed.
// As root over another user's file in a shared sticky folder, which the
// sticky rule does not refuse to root, and as the ordinary user S over a file
// of S's own. Where the file system does not report the attribute, the
// system's refusal comes at the rename, and the copy it will not let go of
// is named. On both ways of writing.
TEST_F(AtomicWriteTest, AFileOrFolderNoOneMayReplaceIsRefusedBeforeAnythingIsWritten) {
    using namespace testsupport;
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root may set the append-only and immutable attributes";
    put(path("probe"), "");
    {
        const WithAttributes probe(native("probe"), FS_APPEND_FL);
        if (!probe.why().empty())
            GTEST_SKIP() << "the test folder's file system keeps no append-only attribute: " << probe.why();
        if (!Reported(native("probe").constData(), STATX_ATTR_APPEND))
            GTEST_SKIP() << "the test folder's file system does not report its append-only attribute";
    }
    ASSERT_TRUE(QFile::remove(path("probe")));
    ASSERT_EQ(::chmod(QFile::encodeName(tmp.path()).constData(), 0711), 0);
    const std::string fileAppendOnly =
        "it is append-only: no one may replace it, root included, until the attribute is removed; save it under "
        "another name";
    const std::string fileImmutable =
        "it is immutable: no one may change or replace it, root included, until the attribute is removed; save it "
        "under another name";
    const std::string folderAppendOnly =
        "its folder is append-only: no one may replace, rename or remove a file in it, root included, until the "
        "attribute is removed; save it in another folder";
    const std::string folderImmutable =
        "its folder is immutable: no one may add, replace or remove a file in it, root included, until the "
        "attribute is removed; save it in another folder";
    struct Case {
        const char* what;
        bool onFolder;  // else on the file
        int attribute;
        bool newName;  // the save makes a new file; else it replaces "file.txt"
        bool asRoot;   // else as S
        const std::string& words;
    };
    const Case cases[] = {
        {"root over another's append-only file", false, FS_APPEND_FL, false, true, fileAppendOnly},
        {"root over another's immutable file", false, FS_IMMUTABLE_FL, false, true, fileImmutable},
        {"S over an append-only file of S's", false, FS_APPEND_FL, false, false, fileAppendOnly},
        {"root over a file in an append-only folder", true, FS_APPEND_FL, false, true, folderAppendOnly},
        {"root under a new name in an append-only folder", true, FS_APPEND_FL, true, true, folderAppendOnly},
        {"S under a new name in an append-only folder", true, FS_APPEND_FL, true, false, folderAppendOnly},
        {"root under a new name in an immutable folder", true, FS_IMMUTABLE_FL, true, true, folderImmutable},
    };
    static int openedToWrite;
    static bool refuseUnnamed;
    for (const bool unnamedRefused : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (unnamedRefused ? ", no unnamed files here" : ""));
            // A shared sticky folder of root's.
            const QByteArray folder = native("shared");
            ASSERT_TRUE(QDir().mkpath(QFile::decodeName(folder)));
            ASSERT_EQ(::chmod(folder.constData(), 01777), 0);
            const QByteArray file = folder + "/file.txt";
            ASSERT_NO_FATAL_FAILURE(OldFile(file, c.asRoot ? kOwnerA : kSaverS, kShare, 0644, QByteArray()));
            struct stat was {};
            ASSERT_EQ(::stat(file.constData(), &was), 0);
            const QByteArray destination = c.newName ? folder + "/new.txt" : file;
            {
                const WithAttributes kept(c.onFolder ? folder : file, c.attribute);
                ASSERT_EQ(kept.why(), "");
                const auto save = [&](std::string& message) {
                    openedToWrite = 0;
                    refuseUnnamed = unnamedRefused;
                    FileIo::Calls().openat = [](int dirFd, const char* at, int flags, mode_t mode) {
                        const bool unnamed = (flags & O_TMPFILE) == O_TMPFILE;
                        if ((flags & O_CREAT) != 0 || unnamed)
                            ++openedToWrite;
                        if (unnamed && refuseUnnamed) {
                            errno = EOPNOTSUPP;
                            return -1;
                        }
                        return FileIo::RealCalls().openat(dirFd, at, flags, mode);
                    };
                    QString why;
                    const bool written = AtomicWrite::WriteFile(QFile::decodeName(destination), "new", why);
                    FileIo::Calls() = FileIo::RealCalls();
                    message = written ? "saved" : why.toStdString();
                    if (openedToWrite != 0)
                        message += " (and a file was opened to write)";
                    return true;
                };
                const ChildOutcome saved = SavedBy(c.asRoot, save);
                ASSERT_TRUE(saved.succeeded) << saved.message;
                EXPECT_EQ(saved.message, c.words);
            }
            ExpectAsItWas(file, was);
            ASSERT_TRUE(QDir(QFile::decodeName(folder)).removeRecursively());
        }
    }

    // A file system that keeps the attribute but does not report it: the
    // copy is made and refused the name, and the folder will not let it go.
    const QByteArray folder = native("unreported");
    ASSERT_TRUE(QDir().mkpath(QFile::decodeName(folder)));
    for (const bool unnamedRefused : {false, true}) {
        SCOPED_TRACE(unnamedRefused ? "no unnamed files here" : "unnamed files");
        QString why;
        bool written = true;
        {
            const WithAttributes kept(folder, FS_APPEND_FL);
            ASSERT_EQ(kept.why(), "");
            FileIo::Calls().statx = [](int dirFd, const char* at, int flags, unsigned int mask, struct statx* info) {
                const int result = FileIo::RealCalls().statx(dirFd, at, flags, mask, info);
                info->stx_attributes_mask = 0;
                return result;
            };
            std::optional<WithoutUnnamedFiles> named;
            if (unnamedRefused)
                named.emplace();
            written = AtomicWrite::WriteFile(QFile::decodeName(folder + "/new.txt"), "new", why);
            FileIo::Calls() = FileIo::RealCalls();
        }
        EXPECT_FALSE(written);
        const QStringList left =
            QDir(QFile::decodeName(folder)).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        ASSERT_EQ(left.size(), 1) << left.join(' ').toStdString();
        EXPECT_TRUE(left.at(0).startsWith(".new.txt.")) << left.at(0).toStdString();
        EXPECT_EQ(why.toStdString(), LeftBehind(EPERM, QFile::decodeName(folder) + '/' + left.at(0), EPERM));
        EXPECT_EQ(ReadAll(QFile::decodeName(folder) + '/' + left.at(0)), "new");
        ASSERT_TRUE(QFile::remove(QFile::decodeName(folder) + '/' + left.at(0)));
    }
}

// Many set-ups at once, drawn by a seeded generator: an owner in the file's
// group or not, or root; a mode, odd ones among them, or a list naming users and
// groups under a mask narrower or wider than its entries; a plain folder, a
// set-group-ID one, one with a default list, a drop box; a saver who is the owner, a
// member of the group (through a group beyond the saver's own), a named
// user, a member of a named group, a member of several, a stranger whom
// "other" lets write, or root; both ways of writing, and a file system
// without lists. Each person of a fixed population opens a twin of the old
// file (same owner, group, mode and list) and the saved one for reading, for
// writing and for both: the opens are the same, or the save was refused and
// the old file is exactly as it was, with nothing left beside it.
constexpr gid_t kCrew = 4646;
struct Person {
    const char* name;
    testsupport::Identity who;
};
const Person kPopulation[] = {
    {"ann", {4242, 4242, {4242, kShare}}},
    {"dan", {4545, kCrew, {kCrew}}},
    {"bea", {5050, 5151, {5151, kShare}}},
    {"hal", {5252, 5252, {5252, kShare}}},
    {"sam", {5757, 5858, {5858, kTeam}}},
    {"wes", {5959, 5959, {5959, kShare, kTeam}}},
    {"mo", {4747, 4747, {4747, kShare}}},
    {"cy", {4848, kCrew, {kCrew}}},
    {"bo", {5454, 5454, {5454, kCrew, kShare}}},
    {"tim", {6060, 6060, {6060, kTeam}}},
    {"zed", {4949, 4949, {4949}}},
    // Members of a saver's own group and of a group a list may name.
    {"bea+team", {6161, 6161, {5151, kTeam}}},
    {"sam+share", {6262, 6262, {5858, kShare}}},
    {"zed+crew+share", {6363, 6363, {4949, kCrew, kShare}}},
    {"crew+team", {6464, 6464, {kCrew, kTeam}}},
    {"hal+crew", {6565, 6565, {5252, kCrew}}},
};
constexpr const char kPopulationPasswd[] =
    "root:x:0:0:root:/root:/bin/sh\n"
    "ann:x:4242:4242::/nonexistent:/bin/false\ndan:x:4545:4646::/nonexistent:/bin/false\n"
    "bea:x:5050:5151::/nonexistent:/bin/false\nhal:x:5252:5252::/nonexistent:/bin/false\n"
    "sam:x:5757:5858::/nonexistent:/bin/false\nwes:x:5959:5959::/nonexistent:/bin/false\n"
    "mo:x:4747:4747::/nonexistent:/bin/false\ncy:x:4848:4646::/nonexistent:/bin/false\n"
    "bo:x:5454:5454::/nonexistent:/bin/false\ntim:x:6060:6060::/nonexistent:/bin/false\n"
    "zed:x:4949:4949::/nonexistent:/bin/false\n";
constexpr const char kPopulationGroups[] =
    "root:x:0:\nann:x:4242:\nshare:x:4343:ann,bea,hal,wes,mo,bo\ncrew:x:4646:bo\nbea:x:5151:\nhal:x:5252:\n"
    "team:x:5656:sam,wes,tim\nsam:x:5858:\nwes:x:5959:\nmo:x:4747:\nbo:x:5454:\ntim:x:6060:\nzed:x:4949:\n";

QByteArray ListBytes(const std::vector<testsupport::AclEntry>& entries) {
    QByteArray out;
    const auto put = [&out](std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out.append(static_cast<char>((value >> (8 * i)) & 0xFF));
    };
    put(2, 4);
    for (const testsupport::AclEntry& e : entries) {
        put(e.tag, 2);
        put(e.permissions, 2);
        put(e.id, 4);
    }
    return out;
}

struct SaveSetUp {
    uid_t owner = 0;
    gid_t group = 0;
    mode_t mode = 0;
    QByteArray list;  // empty: none
    int folder = 0;   // an index into the folders below
    int saver = -1;   // an index into kPopulation; -1: root
    bool unnamedRefused = false;
    bool lists = true;  // false: the list call refuses as on a file system without lists

    std::string text() const {
        char mode[8];
        std::snprintf(mode, sizeof mode, "%04o", unsigned(this->mode));
        return std::string("owner ") + std::to_string(owner) + " group " + std::to_string(group) + " mode " + mode +
               " list " + testsupport::ListText(list.isEmpty() ? std::nullopt : std::optional(list)) + " folder " +
               std::to_string(folder) + " saver " + (saver < 0 ? "root" : kPopulation[saver].name) +
               (unnamedRefused ? ", no unnamed files" : "") + (lists ? "" : ", no lists");
    }
};

struct Folder {
    const char* name;
    gid_t group;  // 0: root's
    bool setGroupId;
    bool defaultList;
    bool listable = true;  // false: a drop box, which its users may write in but not list
};
const Folder kFolders[] = {
    {"plain", 0, false, false},  {"sgid-share", kShare, true, false},        {"sgid-crew", kCrew, true, false},
    {"default", 0, false, true}, {"sgid-share-default", kShare, true, true},
};

std::vector<SaveSetUp> SaveSetUps(std::uint32_t seed, int count) {
    std::mt19937 rng(seed);
    const auto below = [&rng](size_t n) { return static_cast<size_t>(rng() % n); };
    const auto rights = [&]() { return static_cast<std::uint16_t>(2 * below(4)); };  // ---, -w-, r--, rw-
    const mode_t modes[] = {0660, 0640, 0664, 0646, 0624, 0264, 0466, 0606, 0666, 0600, 0644, 0462, 0620, 0602};
    const uid_t owners[] = {4242, 4242, 4242, 4545, 5252, 0};
    const gid_t groups[] = {kShare, kShare, kShare, kCrew, kTeam};
    const int savers[] = {-1, 0, 1, 2, 2, 3, 4, 5, 6, 8, 10};
    std::vector<SaveSetUp> out;
    for (int i = 0; i < count; ++i) {
        SaveSetUp s;
        s.owner = owners[below(std::size(owners))];
        s.group = groups[below(std::size(groups))];
        s.mode = below(3) == 0 ? mode_t(rights() << 6 | rights() << 3 | rights()) : modes[below(std::size(modes))];
        if (below(2) == 0) {
            using namespace testsupport;
            std::vector<AclEntry> entries{{kAclUserObj, rights()}};
            std::uint16_t named = 0;
            for (const uid_t user : {uid_t(5252), uid_t(5050), uid_t(4545), uid_t(5757), uid_t(4242)}) {
                if (below(4) == 0) {
                    entries.push_back({kAclUser, rights(), user});
                    named |= entries.back().permissions;
                }
            }
            entries.push_back({kAclGroupObj, rights()});
            named |= entries.back().permissions;
            for (const gid_t group : {kShare, kCrew, kTeam}) {
                if (below(4) == 0) {
                    entries.push_back({kAclGroup, rights(), group});
                    named |= entries.back().permissions;
                }
            }
            if (entries.size() == 2)
                entries.push_back({kAclGroup, rights(), kTeam});
            named |= entries.back().permissions;
            entries.push_back({kAclMask, below(2) == 0 ? named : rights()});
            entries.push_back({kAclOther, rights()});
            s.list = ListBytes(entries);
        }
        s.folder = static_cast<int>(below(std::size(kFolders)));
        s.saver = savers[below(std::size(savers))];
        s.unnamedRefused = below(2) == 0;
        s.lists = !s.list.isEmpty() || kFolders[s.folder].defaultList || below(3) != 0;
        out.push_back(s);
    }
    return out;
}

TEST_F(AtomicWriteTest, ManySavesByManyUsersChangeNobodysOpensOrAreRefused) {
    using namespace testsupport;
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can make the files of other users and groups";
    if (const std::string refused = ListsRefused(); !refused.empty())
        GTEST_SKIP() << "this file system refuses access-control lists: " << refused;
    ASSERT_EQ(::chmod(QFile::encodeName(tmp.path()).constData(), 0711), 0);
    ASSERT_TRUE(QDir(tmp.path()).mkdir("accounts"));
    put(path("accounts/passwd"), kPopulationPasswd);
    put(path("accounts/group"), kPopulationGroups);
    const auto accounts = WithAccounts(native("accounts/passwd"), native("accounts/group"));
    if (const ChildOutcome probe = RunAs(
            kNobody, [](std::string&) { return true; }, accounts);
        !probe.succeeded)
        GTEST_SKIP() << "the accounts cannot be stood in for: " << probe.message;
    ASSERT_TRUE(QDir(tmp.path()).mkdir("twins"));
    ASSERT_EQ(::chmod(native("twins").constData(), 0755), 0);
    const QByteArray folderDefault =
        AccessList({{kAclUserObj, 7}, {kAclUser, 7, 5252}, {kAclGroupObj, 5}, {kAclMask, 7}, {kAclOther, 0}});
    for (const Folder& f : kFolders) {
        ASSERT_TRUE(QDir(tmp.path()).mkdir(f.name));
        const QByteArray at = native(f.name);
        ASSERT_EQ(::chown(at.constData(), 0, f.group), 0);
        ASSERT_EQ(::chmod(at.constData(), (f.setGroupId ? 02777 : 0777) & (f.listable ? 07777 : 07733)), 0);
        if (f.defaultList) {
            ASSERT_EQ(SetList(at, kDefaultListAttribute, folderDefault), "");
        }
    }

    constexpr std::uint32_t kSeed = 20261213;
    constexpr int kSetUps = 80;
    const std::vector<SaveSetUp> setUps = SaveSetUps(kSeed, kSetUps);
    const auto fileOf = [&](size_t i) {
        return native(kFolders[setUps[i].folder].name) + "/f" + QByteArray::number(qulonglong(i));
    };
    const auto twinOf = [&](size_t i) { return native("twins") + "/f" + QByteArray::number(qulonglong(i)); };
    const auto make = [&](const QByteArray& file, const SaveSetUp& s) {
        SCOPED_TRACE(s.text());
        OldFile(file, s.owner, s.group, s.mode, s.list);
    };
    struct Was {
        struct stat info {};
        std::string list;
    };
    std::vector<Was> was(setUps.size());
    std::vector<std::string> outcome(setUps.size());
    for (size_t i = 0; i < setUps.size(); ++i) {
        const SaveSetUp& s = setUps[i];
        ASSERT_NO_FATAL_FAILURE(make(fileOf(i), s));
        ASSERT_NO_FATAL_FAILURE(make(twinOf(i), s));
        ASSERT_EQ(::stat(fileOf(i).constData(), &was[i].info), 0);
        was[i].list = ListText(ListOf(fileOf(i)));
        const QByteArray file = fileOf(i);
        const auto save = [&](std::string& message) {
            message = SaveNewOver(file, s.unnamedRefused, s.lists);
            return true;
        };
        if (s.saver < 0) {
            ASSERT_TRUE(save(outcome[i]));
        } else {
            const ChildOutcome saved = RunAs(kPopulation[s.saver].who, save, accounts);
            ASSERT_TRUE(saved.succeeded) << saved.message;
            outcome[i] = saved.message;
        }
    }

    // Every person's opens of every twin and every saved file, in one child each.
    std::vector<std::string> opens[2];
    for (const Person& p : kPopulation) {
        const ChildOutcome asked = RunAs(p.who, [&](std::string& message) {
            for (size_t i = 0; i < setUps.size(); ++i) {
                for (const QByteArray& file : {twinOf(i), fileOf(i)}) {
                    for (const int flags : {O_RDONLY, O_WRONLY, O_RDWR}) {
                        const int fd = ::open(file.constData(), flags | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
                        message += fd >= 0 ? "rwb"[flags] : '-';
                        if (fd >= 0)
                            ::close(fd);
                    }
                }
            }
            return true;
        });
        ASSERT_TRUE(asked.succeeded) << asked.message;
        ASSERT_EQ(asked.message.size(), setUps.size() * 6);
        for (size_t i = 0; i < setUps.size(); ++i) {
            opens[0].resize(setUps.size());
            opens[1].resize(setUps.size());
            opens[0][i] += std::string(" ") + p.name + ':' + asked.message.substr(i * 6, 3);
            opens[1][i] += std::string(" ") + p.name + ':' + asked.message.substr(i * 6 + 3, 3);
        }
    }

    for (size_t i = 0; i < setUps.size(); ++i) {
        const SaveSetUp& s = setUps[i];
        SCOPED_TRACE("seed " + std::to_string(kSeed) + ", set-up " + std::to_string(i) + ": " + s.text() + " -> " +
                     outcome[i]);
        struct stat now {};
        ASSERT_EQ(::stat(fileOf(i).constData(), &now), 0);
        if (outcome[i] == "saved") {
            EXPECT_EQ(ReadAll(QFile::decodeName(fileOf(i))), "new");
            EXPECT_EQ(now.st_uid, s.saver < 0 ? s.owner : kPopulation[s.saver].who.uid);
            EXPECT_EQ(opens[1][i], opens[0][i]) << "list now " << ListText(ListOf(fileOf(i)));
        } else {
            EXPECT_EQ(ReadAll(QFile::decodeName(fileOf(i))), "old");
            EXPECT_EQ(now.st_ino, was[i].info.st_ino);
            EXPECT_EQ(now.st_mode, was[i].info.st_mode);
            EXPECT_EQ(now.st_uid, was[i].info.st_uid);
            EXPECT_EQ(now.st_gid, was[i].info.st_gid);
            EXPECT_EQ(ListText(ListOf(fileOf(i))), was[i].list);
        }
    }
    for (const Folder& f : kFolders) {
        for (const QString& entry :
             QDir(path(f.name)).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
            EXPECT_TRUE(entry.startsWith('f')) << f.name << '/' << entry.toStdString();
    }
}

// Where the folder of a path is exchanged for another while the file is being
// saved (a folder inside a shared one that is not sticky: anyone may rename
// its entries), the file that is replaced keeps its own mode and owner, never
// those of the file the other folder holds: a private 0600 file must not come
// out 0666. The exchange happens when the folder is opened, just after it
// was opened (as the file in it is looked at), and again after everything
// about the file was taken, as the new file is made.
struct Exchange {
    QByteArray first, second;  // the two folders
    int atFlags = 0;           // the open whose flags include these does it
    bool done = false;
};
Exchange& TheExchange() {
    static Exchange e;
    return e;
}
// The open of the file itself in the folder just opened: only a place, not
// followed, and not a folder.
constexpr int kAtTheEntrysOpen = O_PATH | O_NOFOLLOW;

// Puts in the open that exchanges the folders, once, at the open with those
// flags.
void ExchangeAtTheOpen(const QByteArray& first, const QByteArray& second, int atFlags) {
    TheExchange() = Exchange{first, second, atFlags, false};
    FileIo::SystemCalls calls = FileIo::RealCalls();
    calls.openat = [](int dirFd, const char* at, int flags, mode_t mode) {
        Exchange& e = TheExchange();
        if (!e.done && (flags & e.atFlags) == e.atFlags) {
            e.done = true;
            (void)::renameat2(AT_FDCWD, e.first.constData(), AT_FDCWD, e.second.constData(), RENAME_EXCHANGE);
        }
        return FileIo::RealCalls().openat(dirFd, at, flags, mode);
    };
    FileIo::Calls() = calls;
}

TEST_F(AtomicWriteTest, FactsComeFromTheFolderThatIsWrittenThoughItIsExchanged) {
    const bool root = ::geteuid() == 0;
    ASSERT_TRUE(QDir(tmp.path()).mkpath("shared/dir"));
    ASSERT_TRUE(QDir(tmp.path()).mkpath("shared/other"));
    ASSERT_EQ(::chmod(native("shared").constData(), 0777), 0);
    struct Original {
        const char* folder;
        mode_t mode;
        uid_t owner;
    };
    // The file the path names when the save starts, and the private one in
    // the folder exchanged for it.
    const Original originals[] = {{"shared/dir", 0666, root ? 4242u : ::geteuid()},
                                  {"shared/other", 0600, root ? 4343u : ::geteuid()}};
    for (const int atFlags : {O_DIRECTORY, kAtTheEntrysOpen, O_TMPFILE}) {
        SCOPED_TRACE(atFlags == O_DIRECTORY        ? "exchanged as the folder is opened"
                     : atFlags == kAtTheEntrysOpen ? "exchanged as the file in it is looked at"
                                                   : "exchanged as the file is made");
        for (const Original& o : originals) {
            const QString file = path(o.folder) + QStringLiteral("/file.txt");
            put(file, o.folder);
            ASSERT_EQ(::chown(QFile::encodeName(file).constData(), o.owner, o.owner), 0);
            ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), o.mode), 0);
        }
        ExchangeAtTheOpen(native("shared/dir"), native("shared/other"), atFlags);
        QString why;
        const bool written = AtomicWrite::WriteFile(path("shared/dir/file.txt"), "new", why);
        FileIo::Calls() = FileIo::RealCalls();
        ASSERT_TRUE(TheExchange().done);
        ASSERT_TRUE(written) << why.toStdString();
        // One file took the bytes, wherever its folder went now; the other,
        // untouched, still names its folder: the one replaced is the other
        // original, and it has kept its own mode and owner.
        struct Now {
            QByteArray bytes;
            struct stat info {};
        } now[2];
        const char* places[] = {"shared/dir", "shared/other"};
        for (int i = 0; i < 2; ++i) {
            const QString file = path(places[i]) + QStringLiteral("/file.txt");
            now[i].bytes = ReadAll(file);
            ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &now[i].info), 0);
        }
        const int replaced = now[0].bytes == "new" ? 0 : 1;
        ASSERT_EQ(now[replaced].bytes, "new");
        const Original& kept = now[1 - replaced].bytes == originals[0].folder ? originals[0] : originals[1];
        ASSERT_EQ(now[1 - replaced].bytes, kept.folder);
        const Original& gone = &kept == &originals[0] ? originals[1] : originals[0];
        EXPECT_EQ(now[replaced].info.st_mode & 07777, gone.mode) << "the file that was " << gone.folder;
        EXPECT_EQ(now[replaced].info.st_uid, gone.owner) << "the file that was " << gone.folder;
        EXPECT_EQ(now[1 - replaced].info.st_mode & 07777, kept.mode);
        ASSERT_TRUE(QDir(path("shared/dir")).removeRecursively() && QDir(path("shared/other")).removeRecursively());
        ASSERT_TRUE(QDir(tmp.path()).mkpath("shared/dir") && QDir(tmp.path()).mkpath("shared/other"));
    }

    // Just after the folder was opened, as an ordinary user (whom a mode
    // stops): the entry of the folder that was opened is the one checked and
    // described, though the path now leads to the other folder's. A file the
    // user made read-only is not replaced, a private one stays private, and a
    // named pipe is not taken for a file.
    struct Entry {
        bool pipe;
        mode_t mode;
    };
    struct Row {
        const char* name;
        Entry written;        // in the folder the save opens
        Entry other;          // in the folder exchanged for it
        const char* refusal;  // nullptr: written
    };
    const std::string denied = std::strerror(EACCES);
    const Row rows[] = {
        {"a read-only file", {false, 0444}, {false, 0666}, denied.c_str()},
        {"a private file", {false, 0600}, {false, 0666}, nullptr},
        {"a named pipe", {true, 0666}, {false, 0666}, "it is a named pipe, not a regular file"},
    };
    const uid_t user = root ? testsupport::kOrdinaryUid : ::geteuid();
    const gid_t group = root ? testsupport::kOrdinaryGid : ::getegid();
    ASSERT_EQ(::chmod(QFile::encodeName(tmp.path()).constData(), 0711), 0);
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.name) + ", exchanged just after the folder was opened, as an ordinary user");
        for (const char* folder : {"shared/dir", "shared/other"}) {
            ASSERT_TRUE(QDir(path(folder)).removeRecursively() && QDir(tmp.path()).mkpath(folder));
            ASSERT_EQ(::chown(native(folder).constData(), user, group), 0);
            const Entry& e = std::string(folder) == "shared/dir" ? r.written : r.other;
            const QByteArray file = native(folder) + "/file.txt";
            if (e.pipe) {
                ASSERT_EQ(::mkfifo(file.constData(), e.mode), 0);
            } else {
                put(QFile::decodeName(file), folder);
            }
            ASSERT_EQ(::chown(file.constData(), user, group), 0);
            ASSERT_EQ(::chmod(file.constData(), e.mode), 0);
        }
        const testsupport::ChildOutcome saved = testsupport::RunAsOrdinaryUser([&](std::string& message) {
            ExchangeAtTheOpen(native("shared/dir"), native("shared/other"), kAtTheEntrysOpen);
            QString why;
            const bool written = AtomicWrite::WriteFile(path("shared/dir/file.txt"), "new", why);
            FileIo::Calls() = FileIo::RealCalls();
            message = !TheExchange().done ? "not exchanged" : written ? "written" : why.toStdString();
            return TheExchange().done;
        });
        ASSERT_TRUE(saved.succeeded) << saved.message;
        EXPECT_EQ(saved.message, r.refusal ? r.refusal : "written");
        // The folder the save opened is at the other's place now.
        const QByteArray written = native("shared/other/file.txt");
        const QByteArray other = native("shared/dir/file.txt");
        EXPECT_EQ(modeOf(written), (r.written.pipe ? S_IFIFO : S_IFREG) | r.written.mode);
        if (!r.written.pipe) {
            EXPECT_EQ(ReadAll(QFile::decodeName(written)), r.refusal ? "shared/dir" : "new");
        }
        EXPECT_EQ(modeOf(other), S_IFREG | r.other.mode);
        EXPECT_EQ(ReadAll(QFile::decodeName(other)), "shared/other");
    }
}

}  // namespace
