// Writing a file whole or not at all: a failed write keeps the old file and
// says why in the system's words; links, pipes and devices are handled before
// anything is opened.
#include "platform/atomic_write.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include <sys/socket.h>
#include <sys/sysmacros.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "support/files.h"

namespace {

using testsupport::ReadAll;

class AtomicWriteTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(tmp.isValid()); }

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
    struct Case {
        mode_t folderMode;
        uid_t linkOwner;
        bool followed;
    };
    const Case cases[] = {
        {01777, kStranger, false},  // shared sticky folder, someone else's link
        {01777, 0, true},           // the user's (and the folder owner's) own link
        {0777, kStranger, true},    // not sticky: the kernel's rule does not apply
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folderMode);
        SCOPED_TRACE(c.linkOwner);
        QDir(path("shared")).removeRecursively();
        ASSERT_TRUE(QDir(tmp.path()).mkdir("shared"));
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

}  // namespace
