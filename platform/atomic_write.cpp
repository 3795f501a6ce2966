#include "platform/atomic_write.h"

#include <QFile>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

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

// The access-control list of a file, as the kernel keeps it: where a file has
// one, the group bits of its mode hold the list's mask, not the owning group's
// rights, so the mode alone would open the copy to that group and shut out the
// users the list admits.
constexpr char kAccessList[] = "system.posix_acl_access";

// What the replaced file had, taken through the folder it is in.
struct Replaced {
    struct stat info {};
    std::optional<QByteArray> accessList;  // none: the file has no list
};

// An access list in the attribute's own bytes: a version word (2), then for
// each entry its kind, its rights (4 read, 2 write, 1 execute) and the user
// or group it names, little-endian, sorted by kind and then by id.
enum AclTag : std::uint16_t {
    kAclUserObj = 0x01,
    kAclUser = 0x02,
    kAclGroupObj = 0x04,
    kAclGroup = 0x08,
    kAclMask = 0x10,
    kAclOther = 0x20,
};
constexpr std::uint32_t kAclVersion = 2;
constexpr std::uint32_t kAclNoId = 0xFFFFFFFFu;
constexpr int kAclEntrySize = 8;

// Who may do what with a file: its owner, its group and everyone else, and
// the users and groups a list names, each with the rights that apply to it
// (a named entry's already narrowed by the mask).
struct Access {
    std::uint16_t owner = 0;
    std::uint16_t group = 0;
    std::uint16_t other = 0;
    std::map<std::uint32_t, std::uint16_t> users;
    std::map<std::uint32_t, std::uint16_t> groups;
};

std::uint32_t LittleEndian(const QByteArray& bytes, qsizetype at, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// The access a file grants: from its list where it has one, else from its
// mode. False for a list in a form this program does not know.
bool AccessOf(const struct stat& info, const std::optional<QByteArray>& list, Access& access) {
    access = Access{};
    if (!list) {
        access.owner = (info.st_mode >> 6) & 7;
        access.group = (info.st_mode >> 3) & 7;
        access.other = info.st_mode & 7;
        return true;
    }
    const QByteArray& bytes = *list;
    if (bytes.size() < 4 || (bytes.size() - 4) % kAclEntrySize != 0 || LittleEndian(bytes, 0, 4) != kAclVersion)
        return false;
    std::uint16_t mask = 7;
    for (qsizetype at = 4; at < bytes.size(); at += kAclEntrySize) {
        const auto tag = static_cast<std::uint16_t>(LittleEndian(bytes, at, 2));
        const auto rights = static_cast<std::uint16_t>(LittleEndian(bytes, at + 2, 2) & 7);
        const std::uint32_t id = LittleEndian(bytes, at + 4, 4);
        switch (tag) {
        case kAclUserObj:
            access.owner = rights;
            break;
        case kAclUser:
            access.users[id] = rights;
            break;
        case kAclGroupObj:
            access.group = rights;
            break;
        case kAclGroup:
            access.groups[id] = rights;
            break;
        case kAclMask:
            mask = rights;
            break;
        case kAclOther:
            access.other = rights;
            break;
        default:
            return false;
        }
    }
    // The mask narrows every entry between the owner and everyone else.
    access.group &= mask;
    for (auto& [id, rights] : access.users)
        rights &= mask;
    for (auto& [id, rights] : access.groups)
        rights &= mask;
    return true;
}

// The rights of every entry between the owner and everyone else together:
// the mask that narrows none of them.
std::uint16_t GroupClass(const Access& access) {
    std::uint16_t rights = access.group;
    for (const auto& [id, granted] : access.users)
        rights |= granted;
    for (const auto& [id, granted] : access.groups)
        rights |= granted;
    return rights;
}

// The list that grants `access`, with a mask that narrows no entry.
QByteArray ListGranting(const Access& access) {
    QByteArray out;
    const auto put = [&out](std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i)
            out.append(static_cast<char>((value >> (8 * i)) & 0xFF));
    };
    const auto entry = [&put](std::uint16_t tag, std::uint16_t rights, std::uint32_t id) {
        put(tag, 2);
        put(rights, 2);
        put(id, 4);
    };
    put(kAclVersion, 4);
    entry(kAclUserObj, access.owner, kAclNoId);
    for (const auto& [id, rights] : access.users)
        entry(kAclUser, rights, id);
    entry(kAclGroupObj, access.group, kAclNoId);
    for (const auto& [id, rights] : access.groups)
        entry(kAclGroup, rights, id);
    entry(kAclMask, GroupClass(access), kAclNoId);
    entry(kAclOther, access.other, kAclNoId);
    return out;
}

// Whether this process counts as a member of `group` when a file is opened.
bool InGroup(gid_t group) {
    if (::getegid() == group)
        return true;
    const int count = ::getgroups(0, nullptr);
    std::vector<gid_t> groups(static_cast<size_t>(std::max(count, 0)));
    groups.resize(static_cast<size_t>(std::max(::getgroups(std::max(count, 0), groups.data()), 0)));
    return std::find(groups.begin(), groups.end(), group) != groups.end();
}

// What the old file granted the user `saver` (this process): as its owner,
// by name, through the groups of the list it belongs to, else as anyone.
std::uint16_t RightsOf(uid_t saver, const struct stat& info, const Access& access) {
    if (info.st_uid == saver)
        return access.owner;
    if (const auto named = access.users.find(saver); named != access.users.end())
        return named->second;
    bool matched = false;
    std::uint16_t rights = 0;
    if (InGroup(info.st_gid)) {
        matched = true;
        rights |= access.group;
    }
    for (const auto& [id, granted] : access.groups) {
        if (InGroup(id)) {
            matched = true;
            rights |= granted;
        }
    }
    return matched ? rights : access.other;
}

// Who may do what with the saver's copy when it cannot keep the old file's
// group: the copy belongs to the saver and to `newGroup`, and everyone keeps
// what the old file granted them. The saver, now the owner, keeps its own
// rights; the old owner and the old group are named with theirs, fewer than
// everyone else's as well; the new group gets what it had, by name or as
// anyone; every other named entry and everyone else stay.
Access AccessWithoutTheGroup(const struct stat& old, const Access& was, uid_t saver, gid_t newGroup) {
    Access now;
    now.owner = RightsOf(saver, old, was);
    now.other = was.other;
    now.users = was.users;
    now.users.erase(saver);
    if (old.st_uid != saver)
        now.users[old.st_uid] = was.owner;
    now.groups = was.groups;
    const auto named = now.groups.find(newGroup);
    now.group = named != now.groups.end() ? named->second : was.other;
    if (named != now.groups.end())
        now.groups.erase(named);
    now.groups[old.st_gid] |= was.group;
    return now;
}

// Whether `access` grants everyone but the owner the same, so that the mode
// alone says it.
bool SaysNoMoreThanTheMode(const Access& access) {
    const auto asAnyone = [&access](const auto& entry) { return entry.second == access.other; };
    return access.group == access.other && std::all_of(access.users.begin(), access.users.end(), asAnyone) &&
           std::all_of(access.groups.begin(), access.groups.end(), asAnyone);
}

// A user or group as a message names it: by name where the system knows one.
QString UserName(uid_t uid) {
    struct passwd entry {};
    struct passwd* found = nullptr;
    char buffer[4096];
    if (::getpwuid_r(uid, &entry, buffer, sizeof buffer, &found) == 0 && found && found->pw_name)
        return QString::fromLocal8Bit(found->pw_name);
    return QStringLiteral("user %1").arg(uid);
}
QString GroupName(gid_t gid) {
    struct group entry {};
    struct group* found = nullptr;
    char buffer[4096];
    if (::getgrgid_r(gid, &entry, buffer, sizeof buffer, &found) == 0 && found && found->gr_name)
        return QStringLiteral("the group ") + QString::fromLocal8Bit(found->gr_name);
    return QStringLiteral("group %1").arg(gid);
}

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
        // The old file's list, or none where it had none: a new file in a
        // folder with a default list has inherited one. A list that cannot be
        // carried fails the write rather than leave a file more open than
        // the old one. With a list, the group bits set its mask: the old
        // mask again.
        std::optional<QByteArray> list = old->accessList;
        if (now.st_gid != old->info.st_gid) {
            // The copy is in the saver's group, which the old list would open
            // it to, while the old group (and the old owner, where the saver
            // is someone else) would lose it: a list of its own keeps
            // everyone's access, and where the file system keeps no lists the
            // save is refused rather than change who may open the file.
            Access was;
            if (!AccessOf(old->info, old->accessList, was))
                return EINVAL;
            const Access access = AccessWithoutTheGroup(old->info, was, now.st_uid, now.st_gid);
            const bool plain = SaysNoMoreThanTheMode(access);
            list = plain ? std::nullopt : std::optional(ListGranting(access));
            keep = (keep & ~mode_t(0777)) | mode_t(access.owner << 6) |
                   mode_t((plain ? access.other : GroupClass(access)) << 3) | access.other;
            if (list &&
                Calls().fsetxattr(fd, kAccessList, list->constData(), static_cast<size_t>(list->size()), 0) != 0) {
                if (errno != EOPNOTSUPP)
                    return errno;
                refusal = QStringLiteral(
                              "it belongs to %1 and %2, which you are not in: saved by you it would change who "
                              "may open it, and this file system has no access lists to prevent that")
                              .arg(UserName(old->info.st_uid), GroupName(old->info.st_gid));
                return -1;
            }
        } else if (list &&
                   Calls().fsetxattr(fd, kAccessList, list->constData(), static_cast<size_t>(list->size()), 0) != 0) {
            return errno;
        }
        if (!list && Calls().fremovexattr(fd, kAccessList) != 0 && errno != ENODATA && errno != EOPNOTSUPP)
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

// The writing itself: `old` is the file being replaced, if there is one.
bool Replace(int dirFd, const QByteArray& name, const QByteArray& bytes, const Replaced* old, mode_t mode,
             QString& why) {
    const mode_t fresh = old ? mode_t(0600) : mode;
    QByteArray temporary;  // the new content's name in the folder, once it has one
    QString refusal;       // why the content must not take the name, where the system gave no reason
    const auto fail = [&](int err) {
        if (!temporary.isEmpty())
            (void)Calls().unlinkat(dirFd, temporary.constData(), 0);
        why = refusal.isEmpty() ? SystemReason(err) : refusal;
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
    if (Calls().renameat(dirFd, temporary.constData(), dirFd, name.constData()) != 0)
        return fail(errno);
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

// The access list of the file `entry` (open only as a place) in the folder
// `dirFd`, into `list` (none where it has none). Through /proc it is read
// without opening the file, which the user may be allowed to write but not
// to read; without /proc the file is opened for reading. The system's error
// number, or 0.
int ReadAccessList(int entry, int dirFd, const QByteArray& name, std::optional<QByteArray>& list) {
    const QByteArray self = QByteArrayLiteral("/proc/self/fd/") + QByteArray::number(entry);
    Fd opened;
    const auto get = [&](void* to, size_t size) {
        return opened.isOpen() ? ::fgetxattr(opened.get(), kAccessList, to, size)
                               : ::getxattr(self.constData(), kAccessList, to, size);
    };
    // The list may change between asking its size and reading it.
    for (int attempt = 0; attempt < 10; ++attempt) {
        const ssize_t size = get(nullptr, 0);
        QByteArray bytes(size > 0 ? size : 0, '\0');
        const ssize_t got = size < 0 ? size : get(bytes.data(), static_cast<size_t>(bytes.size()));
        if (got >= 0) {
            bytes.truncate(got);
            list = bytes;
            return 0;
        }
        const int err = errno;
        if (err == ENODATA || err == EOPNOTSUPP) {
            list.reset();
            return 0;
        }
        if (err == ENOENT && !opened.isOpen()) {
            opened.reset(
                Calls().openat(dirFd, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0));
            if (!opened.isOpen())
                return errno;
            continue;
        }
        if (err != ERANGE)
            return err;
    }
    return ERANGE;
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
        // A file the user may not change is not replaced either, though its
        // folder would allow the rename.
        if (::faccessat(folder.get(), name.constData(), W_OK, AT_EACCESS) != 0) {
            why = SystemReason(errno);
            return false;
        }
        if (const int err = ReadAccessList(entry.get(), folder.get(), name, existing->accessList); err != 0) {
            why = SystemReason(err);
            return false;
        }
    }
    entry.reset();
    return Replace(folder.get(), name, bytes, existing ? &*existing : nullptr, 0666, why);
}

bool ReplaceAt(int dirFd, const QByteArray& name, const QByteArray& bytes, mode_t mode, QString& why) {
    return Replace(dirFd, name, bytes, nullptr, mode, why);
}

}  // namespace AtomicWrite
