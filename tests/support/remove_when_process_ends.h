#pragma once
// A folder that goes with the process that made it, however the process ends.
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace testsupport {

// Removes `folder` and everything in it when this process ends. A normal exit
// of this process (not of a child forked from it) removes it at once, before
// the process is gone. Any other end (abort, a signal, _exit, a fuzzer's crash
// or timeout handler) is covered by a small watcher process that waits for
// this one, and every child forked from it, to go and then removes the folder:
// it reads a pipe whose only writers are these processes. Call it once per
// process, before any other thread starts.
inline void RemoveWhenProcessEnds(const std::string& folder) {
    static std::string path;
    static pid_t owner;
    path = folder;
    owner = ::getpid();
    std::atexit([] {
        if (::getpid() != owner)
            return;
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    });
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0)
        return;
    const pid_t watcher = ::fork();
    if (watcher < 0) {
        ::close(ends[0]);
        ::close(ends[1]);
        return;
    }
    if (watcher == 0) {
        // Only calls that are safe between fork and exec. A session of its own,
        // so that an interrupt sent to the process group leaves it to finish.
        ::setsid();
        ::close(ends[1]);
        char byte;
        while (::read(ends[0], &byte, 1) < 0 && errno == EINTR) {
        }
        ::execl("/bin/rm", "rm", "-rf", "--", path.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(ends[0]);
    // The writing end stays open, unused, for the life of this process.
}

}  // namespace testsupport
