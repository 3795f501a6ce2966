#include "platform/file_io.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace FileIo {

namespace {
// openat takes the mode only through its variable arguments.
int RealOpenat(int dirFd, const char* path, int flags, mode_t mode) { return ::openat(dirFd, path, flags, mode); }
}  // namespace

const SystemCalls& RealCalls() {
    static const SystemCalls real{RealOpenat, ::read,     ::write,    ::fchown,    ::fchmod,       ::fsync, ::close,
                                  ::linkat,   ::renameat, ::unlinkat, ::fsetxattr, ::fremovexattr, ::statx};
    return real;
}

SystemCalls& Calls() {
    static SystemCalls inUse = RealCalls();
    return inUse;
}

int Fd::close() {
    if (mFd < 0)
        return 0;
    // The descriptor is gone whatever close says, so it is never closed twice.
    const int fd = std::exchange(mFd, -1);
    return Calls().close(fd) == 0 ? 0 : errno;
}

void Fd::reset(int fd) {
    if (mFd >= 0)
        (void)Calls().close(mFd);
    mFd = fd;
}

QString SystemReason(int err) { return QString::fromLocal8Bit(std::strerror(err)); }

ReadResult ReadRegularFile(const QString& path, std::int64_t maxBytes, QByteArray& bytes) {
    // Opened without blocking and checked on the open descriptor, so the
    // check applies to the very file that is read.
    const Fd file(Calls().openat(AT_FDCWD, QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC, 0));
    if (!file.isOpen())
        return {ReadStatus::CannotOpen, errno};
    struct stat info {};
    if (::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode))
        return {ReadStatus::NotARegularFile, 0};

    // Read in pieces until the end or past the limit. The reported size only
    // sizes the buffer up front: a file in /proc reports 0 and may never end.
    // Room the size promised is filled in place; beyond it, pieces go through
    // a buffer of their own and the array grows only when bytes do come.
    const qsizetype limit = static_cast<qsizetype>(maxBytes);
    bytes.clear();
    bytes.reserve(std::min<qsizetype>(info.st_size > 0 ? static_cast<qsizetype>(info.st_size) : 0, limit) + 1);
    char piece[1 << 16];
    for (;;) {
        const qsizetype have = bytes.size();
        if (have > limit) {
            bytes.clear();
            return {ReadStatus::TooLarge, 0};
        }
        const qsizetype room = bytes.capacity() - have;
        const bool inPlace = room >= static_cast<qsizetype>(sizeof piece);
        if (inPlace)
            bytes.resize(bytes.capacity());
        char* const to = inPlace ? bytes.data() + have : piece;
        const ssize_t got = Calls().read(file.get(), to, inPlace ? static_cast<size_t>(room) : sizeof piece);
        const int err = errno;
        if (inPlace)
            bytes.resize(have + std::max<ssize_t>(got, 0));
        if (got < 0 && err == EINTR)
            continue;
        if (got < 0) {
            bytes.clear();
            return {ReadStatus::CannotRead, err};
        }
        if (got == 0)
            return {ReadStatus::Read, 0};
        if (!inPlace)
            bytes.append(piece, got);
    }
}

}  // namespace FileIo
