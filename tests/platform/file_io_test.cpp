// The bounded read of a whole file: regular files only, anything else refused
// without waiting, and never more than the limit, whatever size the file
// reports or however long it goes on.
#include "platform/file_io.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <functional>
#include <set>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "support/ordinary_user.h"

namespace {

using FileIo::ReadStatus;

const char* NameOf(ReadStatus s) {
    switch (s) {
    case ReadStatus::Read:
        return "Read";
    case ReadStatus::CannotOpen:
        return "CannotOpen";
    case ReadStatus::NotARegularFile:
        return "NotARegularFile";
    case ReadStatus::TooLarge:
        return "TooLarge";
    case ReadStatus::CannotRead:
        return "CannotRead";
    }
    return "?";
}

// The descriptors the read opened and has not closed yet.
std::set<int>& OpenDescriptors() {
    static std::set<int> open;
    return open;
}
// How many more reads are interrupted before one goes through.
int gInterruptions = 0;

ssize_t ReadFailing(int, void*, size_t) {
    errno = EIO;
    return -1;
}
ssize_t ReadInterrupted(int fd, void* to, size_t size) {
    if (gInterruptions > 0) {
        --gInterruptions;
        errno = EINTR;
        return -1;
    }
    return FileIo::RealCalls().read(fd, to, size);
}
// A file that never ends, whatever it is.
ssize_t ReadEndless(int, void* to, size_t size) {
    std::memset(to, 'x', size);
    return static_cast<ssize_t>(size);
}

// While it lives, every open and close goes through the table and is
// counted, and reads go through `read` when one is given.
class WatchedCalls {
public:
    explicit WatchedCalls(ssize_t (*read)(int, void*, size_t)) {
        OpenDescriptors().clear();
        FileIo::SystemCalls calls = FileIo::RealCalls();
        calls.openat = [](int dirFd, const char* path, int flags, mode_t mode) {
            const int fd = FileIo::RealCalls().openat(dirFd, path, flags, mode);
            if (fd >= 0)
                OpenDescriptors().insert(fd);
            return fd;
        };
        calls.close = [](int fd) {
            OpenDescriptors().erase(fd);
            return FileIo::RealCalls().close(fd);
        };
        if (read)
            calls.read = read;
        FileIo::Calls() = calls;
    }
    ~WatchedCalls() { FileIo::Calls() = FileIo::RealCalls(); }
    WatchedCalls(const WatchedCalls&) = delete;
    WatchedCalls& operator=(const WatchedCalls&) = delete;
};

// While it lives, a call that waits longer than a few seconds is interrupted
// (and fails with EINTR) instead of hanging the test.
class InterruptedIfItWaits {
public:
    InterruptedIfItWaits() {
        struct sigaction wake {};
        wake.sa_handler = [](int) {};
        sigemptyset(&wake.sa_mask);
        wake.sa_flags = 0;  // no SA_RESTART: the waiting call returns
        ::sigaction(SIGALRM, &wake, &mSaved);
        ::alarm(5);
    }
    ~InterruptedIfItWaits() {
        ::alarm(0);
        ::sigaction(SIGALRM, &mSaved, nullptr);
    }
    InterruptedIfItWaits(const InterruptedIfItWaits&) = delete;
    InterruptedIfItWaits& operator=(const InterruptedIfItWaits&) = delete;

private:
    struct sigaction mSaved {};
};

TEST(BoundedRead, ReadsRegularFilesWithinTheLimitAndRefusesEverythingElse) {
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const auto path = [&](const char* name) { return tmp.filePath(QLatin1String(name)); };
    const auto put = [&](const char* name, const QByteArray& bytes) {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(bytes), bytes.size());
    };
    // More than one piece of the read (64 KiB), of uneven length.
    QByteArray large;
    for (int i = 0; large.size() < 200'000; ++i)
        large += QByteArray::number(i) + "\t0:00\t" + QByteArray::number(i % 997) + "\t1\n";
    put("small.txt", "Pool\n1\t0:00\t50\t1\n");
    put("empty.txt", "");
    put("hundred.txt", QByteArray(100, 'x'));
    put("large.txt", large);
    put("unreadable.txt", "Pool\n");
    ASSERT_TRUE(QDir(tmp.path()).mkdir(QStringLiteral("folder")));
    const QByteArray fifo = QFile::encodeName(path("pipe.txt"));
    ASSERT_EQ(::mkfifo(fifo.constData(), 0600), 0);
    // The ordinary user may reach the folder but not read the file.
    ASSERT_EQ(::chmod(QFile::encodeName(tmp.path()).constData(), 0755), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(path("unreadable.txt")).constData(), 0200), 0);

    const auto n = [](const QByteArray& b) { return static_cast<std::int64_t>(b.size()); };
    struct Case {
        const char* label;
        QString path;
        std::int64_t limit;
        ReadStatus status;
        int error = 0;
        QByteArray bytes = {};   // every byte read (for Read)
        bool startOnly = false;  // `bytes` is only how the file begins
        ssize_t (*read)(int, void*, size_t) = nullptr;
        int interruptions = 0;
    };
    const Case cases[] = {
        {"a small file", path("small.txt"), 1 << 20, ReadStatus::Read, 0, "Pool\n1\t0:00\t50\t1\n"},
        {"an empty file", path("empty.txt"), 1 << 20, ReadStatus::Read, 0, ""},
        // The byte limit, within one piece and across several.
        {"as many bytes as allowed", path("hundred.txt"), 100, ReadStatus::Read, 0, QByteArray(100, 'x')},
        {"one byte too many", path("hundred.txt"), 99, ReadStatus::TooLarge},
        {"many pieces, as many bytes as allowed", path("large.txt"), n(large), ReadStatus::Read, 0, large},
        {"many pieces, one byte too many", path("large.txt"), n(large) - 1, ReadStatus::TooLarge},
        // A file in /proc reports no size: it is read to its end all the same,
        // or to the limit when it has none.
        {"a file that reports no size", QStringLiteral("/proc/self/status"), 1 << 20, ReadStatus::Read, 0,
         "Name:", true},
        {"an endless file that reports no size", QStringLiteral("/proc/self/pagemap"), 1 << 20, ReadStatus::TooLarge},
        {"a regular file that never ends", path("empty.txt"), 1 << 20, ReadStatus::TooLarge, 0, {}, false, ReadEndless},
        // Not regular files: refused without waiting for a writer or reading
        // a device that never ends (or one that reads as empty).
        {"a folder", path("folder"), 1 << 20, ReadStatus::NotARegularFile},
        {"a named pipe without a writer", path("pipe.txt"), 1 << 20, ReadStatus::NotARegularFile},
        {"a device that never ends", QStringLiteral("/dev/zero"), 1 << 20, ReadStatus::NotARegularFile},
        {"a device that reads as empty", QStringLiteral("/dev/null"), 1 << 20, ReadStatus::NotARegularFile},
        // The system's errors, with its error number for the reason.
        {"a missing file", path("missing.txt"), 1 << 20, ReadStatus::CannotOpen, ENOENT},
        {"a file the user may not read", path("unreadable.txt"), 1 << 20, ReadStatus::CannotOpen, EACCES},
        {"a read the system refuses", path("small.txt"), 1 << 20, ReadStatus::CannotRead, EIO, {}, false, ReadFailing},
        {"interrupted reads go on", path("large.txt"), n(large), ReadStatus::Read, 0, large, false, ReadInterrupted, 3},
    };
    const auto check = [](const Case& c) {
        SCOPED_TRACE(c.label);
        QByteArray bytes;
        FileIo::ReadResult result;
        {
            const WatchedCalls watched(c.read);
            gInterruptions = c.interruptions;
            const InterruptedIfItWaits guard;
            result = FileIo::ReadRegularFile(c.path, c.limit, bytes);
        }
        EXPECT_STREQ(NameOf(result.status), NameOf(c.status));
        EXPECT_EQ(result.error, c.error) << std::strerror(result.error);
        if (c.status != ReadStatus::Read)
            EXPECT_TRUE(bytes.isEmpty()) << bytes.size() << " bytes handed out";
        else if (c.startOnly)
            EXPECT_TRUE(bytes.startsWith(c.bytes)) << bytes.left(40).toStdString();
        else
            EXPECT_TRUE(bytes == c.bytes) << bytes.size() << " bytes instead of " << c.bytes.size();
        EXPECT_EQ(gInterruptions, 0) << "an interrupted read was not tried again";
        EXPECT_TRUE(OpenDescriptors().empty()) << "a descriptor was left open";
    };
    // A refusal for want of permission is only seen by an ordinary user (for
    // root every permission check passes), who in turn may not read this
    // process's files in /proc once it changed its user.
    for (const Case& c : cases) {
        if (c.error != EACCES)
            check(c);
    }
    testsupport::AsOrdinaryUser([&] {
        for (const Case& c : cases) {
            if (c.error == EACCES)
                check(c);
        }
    });
}

}  // namespace
