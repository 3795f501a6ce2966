#pragma once
// Changes to the table of file calls (platform/file_io) that tests share.
#include <algorithm>
#include <cerrno>
#include <cstddef>

#include <fcntl.h>
#include <sys/types.h>

#include "platform/file_io.h"

namespace testsupport {

// Stands in for a file system without unnamed temporary files while it lives,
// so that an atomic write takes its named way.
class WithoutUnnamedFiles {
public:
    WithoutUnnamedFiles() {
        FileIo::Calls().openat = [](int dirFd, const char* path, int flags, mode_t mode) {
            if ((flags & O_TMPFILE) == O_TMPFILE) {
                errno = EOPNOTSUPP;
                return -1;
            }
            return FileIo::RealCalls().openat(dirFd, path, flags, mode);
        };
    }
    ~WithoutUnnamedFiles() { FileIo::Calls() = FileIo::RealCalls(); }
    WithoutUnnamedFiles(const WithoutUnnamedFiles&) = delete;
    WithoutUnnamedFiles& operator=(const WithoutUnnamedFiles&) = delete;
};

// For FileIo::Calls().read: the first read of a file gives its first block,
// every later one fails as on a failing disk, so the part read would be a
// data file in its own right. gReadsSeen counts the reads asked for; a test
// sets it to 0 first.
inline int gReadsSeen = 0;
inline ssize_t ReadFailingAfterTheFirstBlock(int fd, void* to, size_t size) {
    if (gReadsSeen++ == 0)
        return FileIo::RealCalls().read(fd, to, std::min<size_t>(size, 4096));
    errno = EIO;
    return -1;
}

}  // namespace testsupport
