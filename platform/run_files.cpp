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
bool IsRunFileName(const QByteArray& name, const QByteArray& prefix, const QByteArray& suffix) {
    if (name.size() != prefix.size() + kRunFileLetters + suffix.size() || !name.startsWith(prefix) ||
        !name.endsWith(suffix))
        return false;
    for (const char c : name.mid(prefix.size(), kRunFileLetters)) {
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    }
    return true;
}

int Flock(int fd, int operation) {
    int result;
    while ((result = ::flock(fd, operation)) != 0 && errno == EINTR) {
    }
    return result;
}

// Makes a file in `folder`, locks it and only then gives it a run file's
// name, into `file` and `name`: a start that clears the folder meanwhile
// never sees it under that name unlocked, so no lock of the folder's own is
// needed, and nothing waits for another process. Unnamed: the file has no
// name until then (a crash leaves nothing); else it has a hidden one, which
// no start takes for a run file's. The system's error number, or 0.
int MakeLocked(int folder, const QByteArray& prefix, const QByteArray& suffix, bool unnamed, Fd& file,
               QByteArray& name) {
    QByteArray hidden;
    if (unnamed) {
        file.reset(Calls().openat(folder, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600));
        if (!file.isOpen())
            return errno;
    } else {
        for (int attempt = 0; attempt < 100 && !file.isOpen(); ++attempt) {
            hidden = '.' + FreshName(prefix, suffix);
            file.reset(
                Calls().openat(folder, hidden.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
            if (!file.isOpen() && errno != EEXIST)
                return errno;
        }
        if (!file.isOpen())
            return EEXIST;
    }
    int err = 0;
    if (Flock(file.get(), LOCK_EX | LOCK_NB) != 0)
        err = errno;
    // A fresh name until one is free.
    const QByteArray self = QByteArrayLiteral("/proc/self/fd/") + QByteArray::number(file.get());
    for (int attempt = 0; err == 0 && name.isEmpty() && attempt < 100; ++attempt) {
        const QByteArray fresh = FreshName(prefix, suffix);
        const int linked =
            unnamed ? Calls().linkat(AT_FDCWD, self.constData(), folder, fresh.constData(), AT_SYMLINK_FOLLOW)
                    : Calls().linkat(folder, hidden.constData(), folder, fresh.constData(), 0);
        if (linked == 0)
            name = fresh;
        else if (errno != EEXIST)
            err = errno;
    }
    if (err == 0 && name.isEmpty())
        err = EEXIST;
    if (!hidden.isEmpty())
        (void)Calls().unlinkat(folder, hidden.constData(), 0);
    if (err != 0)
        file.reset();
    return err;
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
    int err = MakeLocked(file->mFolder.fd(), head, tail, true, file->mFile, file->mName);
    if (err != 0)
        err = MakeLocked(file->mFolder.fd(), head, tail, false, file->mFile, file->mName);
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
        // its name; one that has ended holds nothing.
        const Fd file(::openat(folder.fd(), name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        struct stat info {};
        if (!file.isOpen() || ::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode))
            continue;
        if (Flock(file.get(), LOCK_EX | LOCK_NB) != 0)
            continue;
        // Still the file that was locked: not one of a new run that took the
        // name after its run removed it.
        struct stat named {};
        if (::fstatat(folder.fd(), name.constData(), &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_dev == info.st_dev &&
            named.st_ino == info.st_ino)
            (void)::unlinkat(folder.fd(), name.constData(), 0);
    }
    ::closedir(listing);
}

}  // namespace RunFiles
