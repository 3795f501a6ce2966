#include "platform/atomic_write.h"

#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <optional>
#include <utility>

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "platform/access_list.h"
#include "platform/diaglog.h"
#include "platform/file_io.h"

// Written on the descriptors directly rather than through QSaveFile: QSaveFile
// buffers small writes, so a full disk shows only inside commit(), which
// still renames the short file over the old one; and it resolves links itself,
// past the kernel's rule for links in shared folders.
namespace AtomicWrite {

namespace {

using FileIo::Calls;
using FileIo::Fd;
using FileIo::SystemReason;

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
        const ssize_t n = Calls().write(fd, p, left);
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

// What the replaced file had, taken through the folder it is in.
struct Replaced {
    struct stat info {};
    std::optional<QByteArray> accessList;  // none: the file has no list
};

// The new content, whole, in the open file `fd`, with what the replaced file
// `old` had (if any), and on the disk. The system's error number, or 0; or
// -1 with the reason in `refusal` where the copy would change who may open
// the file.
int Fill(int fd, const QByteArray& bytes, const Replaced* old, QString& refusal) {
    int err = 0;
    if (!WriteAll(fd, bytes, err))
        return err;
    if (old) {
        // Owner and group as before where the system lets this user keep them
        // (root, or a group the user belongs to); the permissions always, but
        // the set-user and set-group bits only with the owner and group they
        // lend their rights from: the user's own copy must not run as the
        // user for whoever starts it.
        if (Calls().fchown(fd, old->info.st_uid, old->info.st_gid) != 0)
            (void)Calls().fchown(fd, static_cast<uid_t>(-1), old->info.st_gid);
        struct stat now {};
        if (::fstat(fd, &now) != 0)
            return errno;
        mode_t keep = old->info.st_mode & 07777;
        if (now.st_uid != old->info.st_uid)
            keep &= ~mode_t(S_ISUID | S_ISGID);
        if (now.st_gid != old->info.st_gid)
            keep &= ~mode_t(S_ISGID);
        // The old file's list where owner and group are kept, or none where
        // it had none: a new file in a folder with a default list has
        // inherited one. Where either changed, the copy takes the list (or
        // the mode alone) that keeps everyone's access, and where that takes
        // a list and the file system keeps none, the save is refused rather
        // than change who may open the file. A list that cannot be carried
        // fails the write rather than leave a file more open than the old
        // one. With a list, the group bits set its mask.
        AccessLists::Copy copy;
        if (!AccessLists::ForCopy(old->info, old->accessList, now.st_uid, now.st_gid, copy))
            return EINVAL;
        if (!copy.refusal.isEmpty()) {
            refusal = copy.refusal;
            return -1;
        }
        keep = (keep & ~mode_t(0777)) | copy.permissions;
        const std::optional<QByteArray>& list = copy.list;
        if (list && Calls().fsetxattr(fd, AccessLists::kAttribute, list->constData(), static_cast<size_t>(list->size()),
                                      0) != 0) {
            if (errno != EOPNOTSUPP || copy.withoutLists.isEmpty())
                return errno;
            refusal = copy.withoutLists;
            return -1;
        }
        if (!list && Calls().fremovexattr(fd, AccessLists::kAttribute) != 0 && errno != ENODATA && errno != EOPNOTSUPP)
            return errno;
        if (Calls().fchmod(fd, keep) != 0)
            return errno;
    }
    // Some file systems report a full disk only when the data reaches it.
    if (Calls().fsync(fd) != 0)
        return errno;
    return 0;
}

enum class Linked { Yes, Failed, Unsupported };

// Gives the unnamed file `fd` a fresh hidden name in the folder. Through
// /proc any user may; without /proc, linking the descriptor itself takes a
// privilege. Unsupported: neither way is open here, so the named way must
// serve.
Linked LinkUnderFreshName(int dirFd, int fd, const QByteArray& name, QByteArray& temporary, int& err) {
    const QByteArray self = QByteArrayLiteral("/proc/self/fd/") + QByteArray::number(fd);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray fresh = TemporaryName(name);
        if (Calls().linkat(AT_FDCWD, self.constData(), dirFd, fresh.constData(), AT_SYMLINK_FOLLOW) == 0) {
            temporary = fresh;
            return Linked::Yes;
        }
        err = errno;
        if (err == ENOENT) {
            if (Calls().linkat(fd, "", dirFd, fresh.constData(), AT_EMPTY_PATH) == 0) {
                temporary = fresh;
                return Linked::Yes;
            }
            err = errno;
            if (err == ENOENT || err == EPERM)
                return Linked::Unsupported;
        }
        if (err != EEXIST)
            return Linked::Failed;
    }
    return Linked::Failed;
}

// Makes the rename itself reach the disk. The folder is reopened for this: it
// may be open only as a place (O_PATH), which cannot be synced, and in a
// folder the user may not list (a drop box) it cannot be reopened either. The
// file is already replaced by then, so a failure does not fail the write; the
// log says why the new name may not yet be on the disk.
void SyncFolder(int dirFd, const QByteArray& name) {
    const int opened = Calls().openat(dirFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    int err = opened < 0 ? errno : 0;
    const Fd folder(opened);
    if (folder.isOpen() && Calls().fsync(folder.get()) != 0)
        err = errno;
    if (err != 0)
        DiagLog::write(QStringLiteral("AtomicWrite:  the folder of \"%1\" was not synced after the rename: %2")
                           .arg(QFile::decodeName(name), SystemReason(err)));
}

// Whether this process may replace or remove anyone's file in a folder with
// the sticky bit: it holds the privilege to act as any file's owner in its
// effective set, as root does unless it gave it up. Read from the system
// directly: a library for capabilities would be a dependency for one bit.
bool ActsAsAnyOwner() {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct sets[_LINUX_CAPABILITY_U32S_3]{};
    if (::syscall(SYS_capget, &header, sets) != 0)
        return ::geteuid() == 0;
    return (sets[CAP_TO_INDEX(CAP_FOWNER)].effective & CAP_TO_MASK(CAP_FOWNER)) != 0;
}

// Why the rename over `name` was refused, where the system's words do not
// say it: in a folder with the sticky bit (a shared one such as /tmp, or a
// team's) only a file's owner or the folder's may replace or remove it, and
// the system says only "Operation not permitted". Empty where that is not
// the reason: another failure, a folder without the bit, a file or folder of
// this user's, or a user the rule does not bind (root).
QString StickyFolderRefusal(int dirFd, const QByteArray& name, int err) {
    struct stat folder {};
    struct stat file {};
    if (err != EPERM || ::fstat(dirFd, &folder) != 0 || (folder.st_mode & S_ISVTX) == 0 ||
        ::fstatat(dirFd, name.constData(), &file, AT_SYMLINK_NOFOLLOW) != 0)
        return {};
    const uid_t me = ::geteuid();
    if (me == folder.st_uid || me == file.st_uid || ActsAsAnyOwner())
        return {};
    return QStringLiteral(
        "in this folder only a file's owner or the folder's owner may replace it; save it under another name");
}

// The attribute that keeps `path` (relative to `dirFd`; empty: the folder
// itself) from being changed, where the file system reports it: 'i' for
// immutable, 'a' for append-only, else 0. No open or read permission is
// needed to see it.
char KeepingAttribute(int dirFd, const char* path) {
    struct statx info {};
    const int flags = *path ? AT_SYMLINK_NOFOLLOW : AT_EMPTY_PATH;
    if (Calls().statx(dirFd, path, flags | AT_STATX_SYNC_AS_STAT, 0, &info) != 0)
        return 0;
    const auto has = [&info](std::uint64_t attribute) {
        return (info.stx_attributes_mask & attribute) != 0 && (info.stx_attributes & attribute) != 0;
    };
    return has(STATX_ATTR_IMMUTABLE) ? 'i' : has(STATX_ATTR_APPEND) ? 'a' : 0;
}

// Why the entry `name` of the folder cannot be replaced by anyone, root
// included, where an attribute of the folder or of the file forbids it:
// empty otherwise. Nothing is written where it is not: in an append-only
// folder a fresh file could be made but never renamed nor removed, and its
// copy of the data would stay there for good.
QString AttributeRefusal(int dirFd, const QByteArray& name) {
    switch (KeepingAttribute(dirFd, "")) {
    case 'i':
        return QStringLiteral(
            "its folder is immutable: no one may add, replace or remove a file in it, root "
            "included, until the attribute is removed; save it in another folder");
    case 'a':
        return QStringLiteral(
            "its folder is append-only: no one may replace, rename or remove a file in it, root "
            "included, until the attribute is removed; save it in another folder");
    }
    switch (KeepingAttribute(dirFd, name.constData())) {
    case 'i':
        return QStringLiteral(
            "it is immutable: no one may change or replace it, root included, until the "
            "attribute is removed; save it under another name");
    case 'a':
        return QStringLiteral(
            "it is append-only: no one may replace it, root included, until the attribute is "
            "removed; save it under another name");
    }
    return {};
}

// The writing itself: `old` is the file being replaced, if there is one;
// `shownFolder` is the folder as the user knows it, for a message that must
// name a file in it (empty: the name alone).
bool Replace(int dirFd, const QByteArray& shownFolder, const QByteArray& name, const QByteArray& bytes,
             const Replaced* old, mode_t mode, QString& why) {
    const mode_t fresh = old ? mode_t(0600) : mode;
    QByteArray temporary;  // the new content's name in the folder, once it has one
    QString refusal;       // why the content must not take the name, where the system gave no reason
    const auto fail = [&](int err) {
        why = refusal.isEmpty() ? SystemReason(err) : refusal;
        // A copy that cannot be removed (an append-only folder whose file
        // system does not report the attribute, a disk that fails) is the
        // user's to know of: it holds the data and takes room.
        if (!temporary.isEmpty() && Calls().unlinkat(dirFd, temporary.constData(), 0) != 0) {
            const QString stays = SystemReason(errno);
            const QByteArray left = shownFolder.isEmpty()       ? temporary
                                    : shownFolder.endsWith('/') ? shownFolder + temporary
                                                                : shownFolder + '/' + temporary;
            why += QStringLiteral("; its hidden temporary file %1 is left beside it and could not be removed: %2")
                       .arg(QFile::decodeName(left), stays);
        }
        return false;
    };
    int err = 0;
    // Where the file system offers it, the content goes into a file without a
    // name and gets one only once it is complete and on the disk: a crash
    // before that leaves nothing behind.
    Fd file(Calls().openat(dirFd, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, fresh));
    if (file.isOpen()) {
        if ((err = Fill(file.get(), bytes, old, refusal)) != 0)
            return fail(err);
        switch (LinkUnderFreshName(dirFd, file.get(), name, temporary, err)) {
        case Linked::Yes:
            break;
        case Linked::Failed:
            return fail(err);
        case Linked::Unsupported:
            file.reset();
            break;
        }
    }
    // Elsewhere a hidden file of a fresh name takes the content.
    if (!file.isOpen()) {
        QByteArray candidate;
        for (int attempt = 0; attempt < 100 && !file.isOpen(); ++attempt) {
            candidate = TemporaryName(name);
            file.reset(Calls().openat(dirFd, candidate.constData(),
                                      O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, fresh));
            if (!file.isOpen() && errno != EEXIST)
                break;
        }
        if (!file.isOpen())
            return fail(errno);
        temporary = candidate;
        if ((err = Fill(file.get(), bytes, old, refusal)) != 0)
            return fail(err);
    }
    if ((err = file.close()) != 0 && err != EINTR)
        return fail(err);
    if (Calls().renameat(dirFd, temporary.constData(), dirFd, name.constData()) != 0) {
        err = errno;
        refusal = StickyFolderRefusal(dirFd, name, err);
        return fail(err);
    }
    SyncFolder(dirFd, name);
    return true;
}

// A link in a world-writable sticky folder is followed only when it belongs to
// this user or to the folder's owner: the kernel's rule for ordinary opens.
// `folder` is the open folder the link is in.
bool MayFollow(int folder, const struct stat& linkInfo, QString& why) {
    if (linkInfo.st_uid == ::geteuid())
        return true;
    struct stat info {};
    if (::fstat(folder, &info) != 0) {
        why = SystemReason(errno);
        return false;
    }
    const mode_t shared = S_ISVTX | S_IWOTH;
    if ((info.st_mode & shared) == shared && info.st_uid != linkInfo.st_uid) {
        why = QStringLiteral("it is a link that another user placed in a shared folder");
        return false;
    }
    return true;
}

}  // namespace

bool WriteFile(const QString& path, const QByteArray& bytes, QString& why) {
    // Where the links have led so far, for the message about a dangling one.
    QByteArray target = QFile::encodeName(path);
    if (target.isEmpty()) {
        why = SystemReason(ENOENT);
        return false;
    }
    // The folder is opened first and every fact of the file it holds is taken
    // through it, so they are the facts of the very entry the rename replaces,
    // even where someone exchanges a folder on the path meanwhile. Links are
    // followed one at a time, each through its own folder, so that each one
    // is checked; the limit is the kernel's. The folder is opened only as a
    // place to make files in: a folder the user may write but not list (a
    // drop box) serves as well as any.
    QByteArray place = target;  // what is left to find, relative to `folder`
    Fd folder;
    QByteArray name;
    Fd entry;
    std::optional<Replaced> existing;
    for (int hops = 0;; ++hops) {
        name = NameOf(place);
        if (name.isEmpty() || name == "." || name == "..") {
            why = NotARegularFile(S_IFDIR);
            return false;
        }
        entry.reset();
        Fd next(Calls().openat(folder.isOpen() ? folder.get() : AT_FDCWD, FolderOf(place).constData(),
                               O_PATH | O_DIRECTORY | O_CLOEXEC, 0));
        int err = errno;
        if (next.isOpen()) {
            entry = Fd(Calls().openat(next.get(), name.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC, 0));
            err = errno;
        }
        folder = std::move(next);
        if (!entry.isOpen()) {
            if (err == ENOENT && hops > 0) {
                why = QStringLiteral("it is a link to %1, which does not exist").arg(QFile::decodeName(target));
                return false;
            }
            if (err != ENOENT || !folder.isOpen()) {
                why = SystemReason(err);
                return false;
            }
            break;  // a new file
        }
        struct stat info {};
        if (::fstat(entry.get(), &info) != 0) {
            why = SystemReason(errno);
            return false;
        }
        if (!S_ISLNK(info.st_mode)) {
            existing = Replaced{info, std::nullopt};
            break;
        }
        if (hops == 40) {
            why = SystemReason(ELOOP);
            return false;
        }
        if (!MayFollow(folder.get(), info, why))
            return false;
        QByteArray text(PATH_MAX, '\0');
        const ssize_t n = ::readlinkat(entry.get(), "", text.data(), static_cast<size_t>(text.size()));
        if (n < 0 || n >= text.size()) {
            why = SystemReason(n < 0 ? errno : ENAMETOOLONG);
            return false;
        }
        text.truncate(n);
        target = text.startsWith('/') ? text : FolderOf(target) + '/' + text;
        place = text;
    }
    if (existing) {
        if (!S_ISREG(existing->info.st_mode)) {
            why = NotARegularFile(existing->info.st_mode);
            return false;
        }
    }
    // Before anything is written, and before the user's own permission: the
    // attribute binds everyone.
    if (why = AttributeRefusal(folder.get(), name); !why.isEmpty())
        return false;
    if (existing) {
        // A file the user may not change is not replaced either, though its
        // folder would allow the rename.
        if (::faccessat(folder.get(), name.constData(), W_OK, AT_EACCESS) != 0) {
            why = SystemReason(errno);
            return false;
        }
        if (const int err = AccessLists::Read(entry.get(), folder.get(), name, existing->accessList); err != 0) {
            why = SystemReason(err);
            return false;
        }
    }
    entry.reset();
    return Replace(folder.get(), FolderOf(target), name, bytes, existing ? &*existing : nullptr, 0666, why);
}

bool ReplaceAt(int dirFd, const QByteArray& name, const QByteArray& bytes, mode_t mode, QString& why) {
    if (why = AttributeRefusal(dirFd, name); !why.isEmpty())
        return false;
    return Replace(dirFd, QByteArray(), name, bytes, nullptr, mode, why);
}

}  // namespace AtomicWrite
