#pragma once
// The program's one place for system calls on files: the descriptor guard,
// the system's reason for a failure, the bounded read of a whole file, and
// the table of the calls that the atomic write (platform/atomic_write), the
// bounded read and the making of a run's file (platform/run_files) make,
// which a test can replace to watch their order or make one of them fail.
#include <QByteArray>
#include <QString>

#include <cstdint>
#include <utility>

#include <sys/types.h>

struct statx;

namespace FileIo {

// The calls through which the atomic write, the bounded read and the making
// of a run's file reach the files: every open, read, write, change of owner
// or mode, sync, close, link, rename and removal, and the look at the
// attributes that keep a file or folder from being changed (statx), which a
// file system may or may not report. (Looking at what a file is otherwise,
// with stat, readlink or access, and taking a file's lock go to the system
// directly.) Every entry holds the plain system call until a test puts its
// own in: it assigns a table of its own to Calls() and puts RealCalls() back
// when it ends (tests/platform/atomic_write_test.cpp,
// tests/platform/file_io_test.cpp, tests/platform/run_files_test.cpp).
struct SystemCalls {
    int (*openat)(int dirFd, const char* path, int flags, mode_t mode);
    ssize_t (*read)(int fd, void* to, size_t size);
    ssize_t (*write)(int fd, const void* from, size_t size);
    int (*fchown)(int fd, uid_t owner, gid_t group);
    int (*fchmod)(int fd, mode_t mode);
    int (*fsync)(int fd);
    int (*close)(int fd);
    int (*linkat)(int fromDirFd, const char* from, int toDirFd, const char* to, int flags);
    int (*renameat)(int fromDirFd, const char* from, int toDirFd, const char* to);
    int (*unlinkat)(int dirFd, const char* path, int flags);
    int (*fsetxattr)(int fd, const char* name, const void* value, size_t size, int flags);
    int (*fremovexattr)(int fd, const char* name);
    int (*statx)(int dirFd, const char* path, int flags, unsigned int mask, struct statx* info);
};
// The table in use.
SystemCalls& Calls();
// The plain system calls, to restore the table.
const SystemCalls& RealCalls();

// Closes a descriptor when the scope ends, however it ends.
class Fd {
public:
    Fd() = default;
    explicit Fd(int fd) : mFd(fd) {}
    ~Fd() { reset(); }
    Fd(Fd&& other) noexcept : mFd(std::exchange(other.mFd, -1)) {}
    Fd& operator=(Fd&& other) noexcept {
        if (this != &other) {
            reset();
            mFd = std::exchange(other.mFd, -1);
        }
        return *this;
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;

    int get() const { return mFd; }
    bool isOpen() const { return mFd >= 0; }
    // Gives the descriptor up without closing it.
    int release() { return std::exchange(mFd, -1); }
    // Closes it now; the system's error number, or 0.
    int close();
    void reset(int fd = -1);

private:
    int mFd = -1;
};

// The system's own words for an error number ("Permission denied").
QString SystemReason(int err);

// What a bounded read found.
enum class ReadStatus {
    Read,             // every byte is in the result
    CannotOpen,       // `error` says why
    NotARegularFile,  // a folder, a pipe, a device, a socket: not read at all
    TooLarge,         // more than the limit
    CannotRead,       // `error` says why
};
struct ReadResult {
    ReadStatus status = ReadStatus::Read;
    int error = 0;
};

// Reads every byte of the regular file at `path`, up to `maxBytes`. Anything
// else is refused without waiting: a named pipe would wait for a writer
// forever and a device such as /dev/zero never ends.
ReadResult ReadRegularFile(const QString& path, std::int64_t maxBytes, QByteArray& bytes);

}  // namespace FileIo
