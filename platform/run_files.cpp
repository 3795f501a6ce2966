#include "platform/run_files.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <cerrno>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace RunFiles {

namespace {

using FileIo::Calls;
using FileIo::Fd;

constexpr int kRunFileLetters = 6;

// `prefix`, six random letters or digits and `suffix`.
QByteArray FreshName(const QByteArray& prefix, const QByteArray& suffix) {
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QByteArray name = prefix;
    for (int i = 0; i < kRunFileLetters; ++i)
        name += kLetters[QRandomGenerator::global()->bounded(int(sizeof kLetters - 1))];
    return name + suffix;
}

// Whether `name` is `prefix`, six letters or digits and `suffix`.
bool IsOwnName(const QByteArray& name, const QByteArray& prefix, const QByteArray& suffix) {
    if (name.size() != prefix.size() + kRunFileLetters + suffix.size() || !name.startsWith(prefix) ||
        !name.endsWith(suffix))
        return false;
    for (const char c : name.mid(prefix.size(), kRunFileLetters)) {
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    }
    return true;
}

// Whether `name` is a run file's name, or the hidden name a file has while
// it is made.
bool IsRunFileName(const QByteArray& name, const QByteArray& prefix, const QByteArray& suffix) {
    return IsOwnName(name, prefix, suffix) || (name.startsWith('.') && IsOwnName(name.mid(1), prefix, suffix));
}

int Flock(int fd, int operation) {
    int result;
    while ((result = ::flock(fd, operation)) != 0 && errno == EINTR) {
    }
    return result;
}

// Whether `name` in `folder` is the file open as `file`.
bool Names(int folder, const QByteArray& name, int file) {
    struct stat named {};
    struct stat open {};
    return ::fstatat(folder, name.constData(), &named, AT_SYMLINK_NOFOLLOW) == 0 && ::fstat(file, &open) == 0 &&
           named.st_dev == open.st_dev && named.st_ino == open.st_ino;
}

// Removes the name `name` where it is still `file`'s, and no other file's.
void RemoveIfStill(int folder, const QByteArray& name, int file) {
    if (Names(folder, name, file))
        (void)Calls().unlinkat(folder, name.constData(), 0);
}

// Links the locked `file` under a fresh run file's name in `folder` through
// `link` (which makes the name given), into `name`; a fresh name until one
// is free. The system's error number, or 0.
template <typename Link>
int NameFresh(const QByteArray& prefix, const QByteArray& suffix, const Link& link, QByteArray& name) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray fresh = FreshName(prefix, suffix);
        if (link(fresh) == 0) {
            name = fresh;
            return 0;
        }
        if (errno != EEXIST)
            return errno;
    }
    return EEXIST;
}

// Makes an unnamed file in `folder`, locks it and only then gives it a run
// file's name, into `file` and `name`: a start that clears the folder
// meanwhile never sees it under that name unlocked, so no lock of the
// folder's own is needed, and nothing waits for another process. Until then
// it has no name at all, so a start killed before leaves nothing. The
// system's error number, or 0.
int MakeUnnamed(int folder, const QByteArray& prefix, const QByteArray& suffix, Fd& file, QByteArray& name) {
    file.reset(Calls().openat(folder, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600));
    if (!file.isOpen())
        return errno;
    int err = Flock(file.get(), LOCK_EX | LOCK_NB) != 0 ? errno : 0;
    if (err == 0) {
        const QByteArray self = QByteArrayLiteral("/proc/self/fd/") + QByteArray::number(file.get());
        err = NameFresh(
            prefix, suffix,
            [&](const QByteArray& fresh) {
                return Calls().linkat(AT_FDCWD, self.constData(), folder, fresh.constData(), AT_SYMLINK_FOLLOW);
            },
            name);
    }
    if (err != 0)
        file.reset();
    return err;
}

// A start may clear a hidden file between its making and its lock (it can
// take the lock then), or hold the lock just then: each time the file is
// made anew, up to this many times.
constexpr int kHiddenAttempts = 8;

// The same where the file system has no unnamed files, or no /proc names
// one: the file is made under a hidden name, locked, linked to its name and
// the hidden name removed. A start killed on the way leaves the hidden name
// behind, which the next start clears as it clears a run file's name, where
// it can take its lock. So the hidden file counts as made only once it is
// locked and still under that name: else a clearing start has it, or had it,
// and it is made anew.
int MakeHidden(int folder, const QByteArray& prefix, const QByteArray& suffix, Fd& file, QByteArray& name) {
    for (int attempt = 0; attempt < kHiddenAttempts; ++attempt) {
        QByteArray hidden;
        file.reset();
        for (int tries = 0; tries < 100 && !file.isOpen(); ++tries) {
            hidden = '.' + FreshName(prefix, suffix);
            file.reset(
                Calls().openat(folder, hidden.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
            if (!file.isOpen() && errno != EEXIST)
                return errno;
        }
        if (!file.isOpen())
            return EEXIST;
        if (Flock(file.get(), LOCK_EX | LOCK_NB) != 0) {
            // A clearing start holds it, and removes it.
            if (errno == EWOULDBLOCK)
                continue;
            const int err = errno;
            RemoveIfStill(folder, hidden, file.get());
            file.reset();
            return err;
        }
        const int err = NameFresh(
            prefix, suffix,
            [&](const QByteArray& fresh) {
                return Calls().linkat(folder, hidden.constData(), folder, fresh.constData(), 0);
            },
            name);
        // A start may have cleared the hidden name before the lock (the link
        // finds it gone), and another file may have taken it since: the run
        // file's name must be this file's.
        const bool named = err == 0 && Names(folder, name, file.get());
        if (err == 0 && !named) {
            (void)Calls().unlinkat(folder, name.constData(), 0);
            name.clear();
        }
        RemoveIfStill(folder, hidden, file.get());
        if (named)
            return 0;
        if (err != 0 && err != ENOENT) {
            file.reset();
            return err;
        }
    }
    file.reset();
    return EAGAIN;
}

}  // namespace

std::unique_ptr<RunFile> RunFile::create(const QString& prefix, const QString& suffix, QString& why) {
    std::unique_ptr<RunFile> file(new RunFile);
    file->mFolder = Folders::openPrivateTemporary(why);
    if (!file->mFolder.isOpen())
        return nullptr;
    const QByteArray head = QFile::encodeName(prefix);
    const QByteArray tail = QFile::encodeName(suffix);
    // Without unnamed files, or without /proc to name one by, the hidden way.
    int err = MakeUnnamed(file->mFolder.fd(), head, tail, file->mFile, file->mName);
    if (err != 0)
        err = MakeHidden(file->mFolder.fd(), head, tail, file->mFile, file->mName);
    if (err != 0) {
        why = QStringLiteral("cannot make a file in %1: %2").arg(file->mFolder.path(), FileIo::SystemReason(err));
        return nullptr;
    }
    file->mPath = QDir(file->mFolder.path()).filePath(QFile::decodeName(file->mName));
    return file;
}

RunFile::~RunFile() {
    if (!mName.isEmpty())
        (void)Calls().unlinkat(mFolder.fd(), mName.constData(), 0);
}

void clearLeft(const QString& prefix, const QString& suffix) {
    QString why;
    const Folders::PrivateFolder folder = Folders::openPrivateTemporary(why);
    if (!folder.isOpen())
        return;  // nothing of ours can be there
    Fd listed(::openat(folder.fd(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    DIR* listing = listed.isOpen() ? ::fdopendir(listed.get()) : nullptr;
    if (!listing)
        return;
    (void)listed.release();  // the listing owns it now
    const QByteArray head = QFile::encodeName(prefix);
    const QByteArray tail = QFile::encodeName(suffix);
    while (const dirent* entry = ::readdir(listing)) {
        const QByteArray name(entry->d_name);
        if (!IsRunFileName(name, head, tail))
            continue;
        // A running copy holds the lock of its file, from before the file had
        // its name; one that has ended holds nothing. A file under its hidden
        // name may be one that a starting copy has made and not locked yet:
        // that copy finds it gone, or locked, and makes another.
        const Fd file(::openat(folder.fd(), name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        struct stat info {};
        if (!file.isOpen() || ::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode))
            continue;
        if (Flock(file.get(), LOCK_EX | LOCK_NB) != 0)
            continue;
        // Still the file that was locked: not one of a new run that took the
        // name after its run removed it.
        if (Names(folder.fd(), name, file.get()))
            (void)::unlinkat(folder.fd(), name.constData(), 0);
    }
    ::closedir(listing);
}

}  // namespace RunFiles
