#pragma once
// Changes to the table of file calls (platform/file_io) that tests share.
#include <cerrno>

#include <fcntl.h>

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

}  // namespace testsupport
