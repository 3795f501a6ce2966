#pragma once
// Another process that holds a folder's exclusive lock (flock), as any
// process that kept a descriptor of the folder may, until it is released.
// It ends after a minute at the latest, so code that waited for the lock
// goes on in the end, and is caught by the holder having gone.
#include <QByteArray>

#include <cstdio>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

class FolderLockHolder {
public:
    explicit FolderLockHolder(const QByteArray& folder) {
        int ready[2];
        if (::pipe(ready) != 0)
            return;
        if (::pipe(mRelease) != 0) {
            ::close(ready[0]);
            ::close(ready[1]);
            return;
        }
        std::fflush(nullptr);
        // The child makes only system calls: the test process has other threads.
        mPid = ::fork();
        if (mPid == 0) {
            ::close(ready[0]);
            ::close(mRelease[1]);
            ::alarm(60);
            const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            const char locked = fd >= 0 && ::flock(fd, LOCK_EX) == 0 ? 'y' : 'n';
            (void)!::write(ready[1], &locked, 1);
            char ignored;
            (void)!::read(mRelease[0], &ignored, 1);  // until the holder is released
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(mRelease[0]);
        char locked = 'n';
        mLocked = mPid > 0 && ::read(ready[0], &locked, 1) == 1 && locked == 'y';
        ::close(ready[0]);
    }
    ~FolderLockHolder() { release(); }
    FolderLockHolder(const FolderLockHolder&) = delete;
    FolderLockHolder& operator=(const FolderLockHolder&) = delete;

    // Whether the other process took the lock.
    bool locked() const { return mLocked; }
    // Whether it holds it still: it has not ended on its own.
    bool holding() const {
        int status = 0;
        return mPid > 0 && ::waitpid(mPid, &status, WNOHANG) == 0;
    }
    // Lets it go, and waits for it to end.
    void release() {
        if (mPid <= 0)
            return;
        ::close(mRelease[1]);
        int status = 0;
        ::waitpid(mPid, &status, 0);
        mPid = -1;
    }

private:
    pid_t mPid = -1;
    int mRelease[2] = {-1, -1};
    bool mLocked = false;
};

}  // namespace testsupport
