#pragma once
// The append-only and immutable attributes of a file or folder, set for a test
// and taken off again however the test ends: a file that keeps either cannot
// be removed, root included, and neither can a folder that holds it, so a
// test that left one would leave its temporary folder behind for good.
#include <QByteArray>

#include <cerrno>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

// Adds (`on`) or takes off the attributes `flags` (FS_APPEND_FL,
// FS_IMMUTABLE_FL) of `path`; why it failed, or nothing. Only calls that are
// safe in a child between fork and exec. Needs the privilege to set them
// (root) and a file system that keeps them.
inline int ChangeAttributes(const char* path, int flags, bool on) {
    const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return errno;
    int now = 0;
    int err = 0;
    if (::ioctl(fd, FS_IOC_GETFLAGS, &now) != 0)
        err = errno;
    now = on ? now | flags : now & ~flags;
    if (err == 0 && ::ioctl(fd, FS_IOC_SETFLAGS, &now) != 0)
        err = errno;
    ::close(fd);
    return err;
}

// Whether statx reports the attribute `statxAttribute` of `path` as set.
inline bool Reported(const char* path, unsigned long long statxAttribute) {
    struct statx info {};
    return ::statx(AT_FDCWD, path, AT_SYMLINK_NOFOLLOW, 0, &info) == 0 &&
           (info.stx_attributes_mask & statxAttribute) != 0 && (info.stx_attributes & statxAttribute) != 0;
}

// Sets attributes of a file or folder while it lives. A normal end of the
// test takes them off in the destructor; any other end of the process (a
// crash, a signal, an exit from inside the test) is covered by a small
// watcher process that waits for this one and every child forked from it to
// go, then takes them off, so that the folder can be removed. `why()` is
// empty where the attributes were set, else why not.
class WithAttributes {
public:
    WithAttributes(const QByteArray& path, int flags) : mPath(path), mFlags(flags) {
        if (const int err = ChangeAttributes(mPath.constData(), mFlags, true); err != 0) {
            mWhy = std::strerror(err);
            return;
        }
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC) != 0) {
            mWhy = std::string("pipe: ") + std::strerror(errno);
            (void)ChangeAttributes(mPath.constData(), mFlags, false);
            return;
        }
        mWatcher = ::fork();
        if (mWatcher == 0) {
            // Only calls that are safe between fork and exec. A session of its
            // own, so that an interrupt sent to the test's group leaves it to
            // finish. A byte: the test took the attributes off itself.
            ::setsid();
            ::close(ends[1]);
            char byte;
            ssize_t got;
            while ((got = ::read(ends[0], &byte, 1)) < 0 && errno == EINTR) {
            }
            if (got != 1)
                (void)ChangeAttributes(mPath.constData(), mFlags, false);
            ::_exit(0);
        }
        ::close(ends[0]);
        mEnd = ends[1];
        if (mWatcher < 0) {
            mWhy = std::string("fork: ") + std::strerror(errno);
            (void)ChangeAttributes(mPath.constData(), mFlags, false);
        }
    }
    ~WithAttributes() {
        if (mWhy.empty())
            (void)ChangeAttributes(mPath.constData(), mFlags, false);
        if (mEnd >= 0) {
            (void)::write(mEnd, "x", 1);
            ::close(mEnd);
        }
        if (mWatcher > 0) {
            while (::waitpid(mWatcher, nullptr, 0) < 0 && errno == EINTR) {
            }
        }
    }
    WithAttributes(const WithAttributes&) = delete;
    WithAttributes& operator=(const WithAttributes&) = delete;

    const std::string& why() const { return mWhy; }

private:
    QByteArray mPath;
    int mFlags;
    std::string mWhy;
    int mEnd = -1;
    pid_t mWatcher = -1;
};

}  // namespace testsupport
