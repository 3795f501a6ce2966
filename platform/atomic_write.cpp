#include "platform/atomic_write.h"

#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Written on the descriptors directly rather than through QSaveFile: QSaveFile
// buffers small writes, so a full disk shows only inside commit(), which
// still renames the short file over the old one; and it resolves links itself,
// past the kernel's rule for links in shared folders.
namespace AtomicWrite {

namespace {

QString ErrnoText(int err) { return QString::fromLocal8Bit(std::strerror(err)); }

// Closes a descriptor on every path.
struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0)
            ::close(fd);
    }
};

// What a destination that is not a regular file is, for the message.
QString NotARegularFile(mode_t mode) {
    if (S_ISDIR(mode))
        return QStringLiteral("it is a folder, not a file");
    if (S_ISFIFO(mode))
        return QStringLiteral("it is a named pipe, not a regular file");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("it is a device, not a regular file");
    if (S_ISSOCK(mode))
        return QStringLiteral("it is a socket, not a regular file");
    return QStringLiteral("it is not a regular file");
}

// The folder part and the name part of a path ("." for a bare name).
QByteArray FolderOf(const QByteArray& path) {
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return QByteArrayLiteral(".");
    return slash == 0 ? QByteArrayLiteral("/") : path.left(slash);
}
QByteArray NameOf(const QByteArray& path) { return path.mid(path.lastIndexOf('/') + 1); }

bool WriteAll(int fd, const QByteArray& bytes, int& err) {
    const char* p = bytes.constData();
    size_t left = static_cast<size_t>(bytes.size());
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            err = errno;
            return false;
        }
        if (n == 0) {
            err = EIO;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

// A fresh name beside `name`, hidden, short enough for any file system.
QByteArray TemporaryName(const QByteArray& name) {
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QByteArray out = '.' + name.left(200) + '.';
    for (int i = 0; i < 8; ++i)
        out += kLetters[QRandomGenerator::global()->bounded(int(sizeof kLetters - 1))];
    return out;
}

// The writing itself: `old` is the file being replaced, if there is one.
bool Replace(int dirFd, const QByteArray& name, const QByteArray& bytes, const struct stat* old, mode_t mode,
             QString& why) {
    Fd file;
    QByteArray temporary;
    for (int attempt = 0; attempt < 100 && file.fd < 0; ++attempt) {
        temporary = TemporaryName(name);
        file.fd = ::openat(dirFd, temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                           old ? mode_t(0600) : mode);
        if (file.fd < 0 && errno != EEXIST)
            break;
    }
    if (file.fd < 0) {
        why = ErrnoText(errno);
        return false;
    }
    const auto fail = [&](int err) {
        ::unlinkat(dirFd, temporary.constData(), 0);
        why = ErrnoText(err);
        return false;
    };
    int err = 0;
    if (!WriteAll(file.fd, bytes, err))
        return fail(err);
    if (old) {
        // Owner and group as before where the system lets this user keep them
        // (root, or a group the user belongs to); the permissions always.
        if (::fchown(file.fd, old->st_uid, old->st_gid) != 0)
            (void)::fchown(file.fd, static_cast<uid_t>(-1), old->st_gid);
        if (::fchmod(file.fd, old->st_mode & 07777) != 0)
            return fail(errno);
    }
    // Some file systems report a full disk only when the data reaches it.
    if (::fsync(file.fd) != 0)
        return fail(errno);
    const int fd = file.fd;
    file.fd = -1;
    if (::close(fd) != 0 && errno != EINTR)
        return fail(errno);
    if (::renameat(dirFd, temporary.constData(), dirFd, name.constData()) != 0)
        return fail(errno);
    // The rename itself reaches the disk; a failure here loses nothing.
    (void)::fsync(dirFd);
    return true;
}

// A link in a world-writable sticky folder is followed only when it belongs to
// this user or to the folder's owner: the kernel's rule for ordinary opens.
bool MayFollow(const QByteArray& link, const struct stat& linkInfo, QString& why) {
    if (linkInfo.st_uid == ::geteuid())
        return true;
    struct stat folder {};
    if (::stat(FolderOf(link).constData(), &folder) != 0) {
        why = ErrnoText(errno);
        return false;
    }
    const mode_t shared = S_ISVTX | S_IWOTH;
    if ((folder.st_mode & shared) == shared && folder.st_uid != linkInfo.st_uid) {
        why = QStringLiteral("it is a link that another user placed in a shared folder");
        return false;
    }
    return true;
}

}  // namespace

bool WriteFile(const QString& path, const QByteArray& bytes, QString& why) {
    QByteArray target = QFile::encodeName(path);
    if (target.isEmpty()) {
        why = ErrnoText(ENOENT);
        return false;
    }
    // Follow links to the file they name, one at a time, so that each one is
    // checked; the limit is the kernel's.
    std::optional<struct stat> existing;
    for (int hops = 0;; ++hops) {
        struct stat info {};
        if (::lstat(target.constData(), &info) != 0) {
            const int err = errno;
            if (err != ENOENT) {
                why = ErrnoText(err);
                return false;
            }
            if (hops > 0) {
                why = QStringLiteral("it is a link to %1, which does not exist").arg(QFile::decodeName(target));
                return false;
            }
            break;  // a new file
        }
        if (!S_ISLNK(info.st_mode)) {
            existing = info;
            break;
        }
        if (hops == 40) {
            why = ErrnoText(ELOOP);
            return false;
        }
        if (!MayFollow(target, info, why))
            return false;
        QByteArray text(PATH_MAX, '\0');
        const ssize_t n = ::readlink(target.constData(), text.data(), static_cast<size_t>(text.size()));
        if (n < 0 || n >= text.size()) {
            why = ErrnoText(n < 0 ? errno : ENAMETOOLONG);
            return false;
        }
        text.truncate(n);
        target = text.startsWith('/') ? text : FolderOf(target) + '/' + text;
    }
    if (existing && !S_ISREG(existing->st_mode)) {
        why = NotARegularFile(existing->st_mode);
        return false;
    }
    const QByteArray name = NameOf(target);
    if (name.isEmpty() || name == "." || name == "..") {
        why = NotARegularFile(S_IFDIR);
        return false;
    }
    // A file the user may not change is not replaced either, though its folder
    // would allow the rename.
    if (existing && ::faccessat(AT_FDCWD, target.constData(), W_OK, AT_EACCESS) != 0) {
        why = ErrnoText(errno);
        return false;
    }
    Fd folder;
    folder.fd = ::open(FolderOf(target).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder.fd < 0) {
        why = ErrnoText(errno);
        return false;
    }
    return Replace(folder.fd, name, bytes, existing ? &*existing : nullptr, 0666, why);
}

bool ReplaceAt(int dirFd, const QByteArray& name, const QByteArray& bytes, mode_t mode, QString& why) {
    return Replace(dirFd, name, bytes, nullptr, mode, why);
}

}  // namespace AtomicWrite
