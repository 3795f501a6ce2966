#include "platform/access_list.h"

#include <QStringList>

#include <algorithm>
#include <cerrno>
#include <vector>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/xattr.h>
#include <unistd.h>

#include "platform/file_io.h"

namespace AccessLists {

namespace {

using FileIo::Calls;
using FileIo::Fd;

// A list in the attribute's own bytes: a version word (2), then for each
// entry its kind, its rights and the user or group it names, little-endian,
// sorted by kind and then by id.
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

std::uint32_t LittleEndian(const QByteArray& bytes, qsizetype at, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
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

// The mask a written list carries: the group class, so that it narrows no
// entry. Where that grants nothing but everyone else may do something, the
// mask grants what everyone else may (and so still nothing to any entry): the
// system does not look at a list whose mask is empty, and would let the
// users and groups it names, who are to get nothing, do what everyone may.
std::uint16_t MaskOf(const Access& access) {
    const std::uint16_t rights = GroupClass(access);
    return rights != 0 ? rights : access.other;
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

// Whether the system's accounts put the user `uid` in `group`, its own or
// one of its others. False where that cannot be learnt.
bool AccountIsIn(uid_t uid, gid_t group) {
    struct passwd entry {};
    struct passwd* found = nullptr;
    std::vector<char> buffer(16384);
    if (::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_name)
        return false;
    if (found->pw_gid == group)
        return true;
    // The count grows to what the user has when the first guess is short.
    std::vector<gid_t> groups(64);
    for (int attempt = 0; attempt < 4; ++attempt) {
        int count = static_cast<int>(groups.size());
        if (::getgrouplist(found->pw_name, found->pw_gid, groups.data(), &count) >= 0) {
            groups.resize(static_cast<size_t>(std::max(count, 0)));
            return std::find(groups.begin(), groups.end(), group) != groups.end();
        }
        if (count <= static_cast<int>(groups.size()))
            return false;
        groups.resize(static_cast<size_t>(count));
    }
    return false;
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
std::optional<QString> KnownGroupName(gid_t gid) {
    struct group entry {};
    struct group* found = nullptr;
    char buffer[4096];
    if (::getgrgid_r(gid, &entry, buffer, sizeof buffer, &found) == 0 && found && found->gr_name)
        return QString::fromLocal8Bit(found->gr_name);
    return std::nullopt;
}
QString GroupName(gid_t gid) {
    const std::optional<QString> name = KnownGroupName(gid);
    return name ? QStringLiteral("the group ") + *name : QStringLiteral("group %1").arg(gid);
}

// Rights as a message says what they let one do: "read", "write and run".
QString OpensOf(std::uint16_t rights) {
    QStringList kinds;
    if (rights & 4)
        kinds << QStringLiteral("read");
    if (rights & 2)
        kinds << QStringLiteral("write");
    if (rights & 1)
        kinds << QStringLiteral("run");
    return kinds.join(QStringLiteral(" and "));
}

// What members of a group would find changed, were a copy to grant them
// `now` where they had `had`: "could no longer read and write it", "could
// read it, which they cannot now", or both.
QString ChangeOfOpens(std::uint16_t had, std::uint16_t now) {
    QStringList changes;
    if (const std::uint16_t lost = had & ~now)
        changes << QStringLiteral("could no longer %1 it").arg(OpensOf(lost));
    if (const std::uint16_t gained = now & ~had)
        changes << QStringLiteral("could %1 it, which they cannot now").arg(OpensOf(gained));
    return changes.join(QStringLiteral(" and "));
}

// What the old file granted this process's user, who is not its owner, as the
// one entry that grants it: its own named entry, else the groups of the list
// it is in, else what everyone may. None where it is in several groups none
// of whose entries grants what they grant together: one entry for the new
// owner would then let it open the file for reading and writing at once,
// which no entry of the old list allowed.
std::optional<std::uint16_t> SaversRights(uid_t saver, gid_t oldGroup, const Access& access) {
    if (const auto named = access.users.find(saver); named != access.users.end())
        return named->second;
    std::vector<std::uint16_t> matched;
    if (InGroup(oldGroup))
        matched.push_back(access.group);
    for (const auto& [id, granted] : access.groups) {
        if (InGroup(id))
            matched.push_back(granted);
    }
    if (matched.empty())
        return access.other;
    std::uint16_t together = 0;
    for (const std::uint16_t rights : matched)
        together |= rights;
    if (std::find(matched.begin(), matched.end(), together) == matched.end())
        return std::nullopt;
    return together;
}

// Whether `access` grants everyone but the owner the same, so that the mode
// alone says it.
bool SaysNoMoreThanTheMode(const Access& access) {
    const auto asAnyone = [&access](const auto& entry) { return entry.second == access.other; };
    return access.group == access.other && std::all_of(access.users.begin(), access.users.end(), asAnyone) &&
           std::all_of(access.groups.begin(), access.groups.end(), asAnyone);
}

}  // namespace

int Read(int entry, int dirFd, const QByteArray& name, std::optional<QByteArray>& list) {
    const QByteArray self = QByteArrayLiteral("/proc/self/fd/") + QByteArray::number(entry);
    Fd opened;
    const auto get = [&](void* to, size_t size) {
        return opened.isOpen() ? ::fgetxattr(opened.get(), kAttribute, to, size)
                               : ::getxattr(self.constData(), kAttribute, to, size);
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
    // Where the mask grants nothing, the system goes by the mode alone, whose
    // group bits are then empty: the users and groups the list names may do
    // what everyone may, unless they are in the file's group.
    if (mask == 0) {
        access.users.clear();
        access.groups.clear();
    }
    // The mask narrows every entry between the owner and everyone else.
    access.group &= mask;
    for (auto& [id, rights] : access.users)
        rights &= mask;
    for (auto& [id, rights] : access.groups)
        rights &= mask;
    return true;
}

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
    entry(kAclMask, MaskOf(access), kAclNoId);
    entry(kAclOther, access.other, kAclNoId);
    return out;
}

bool ForCopy(const struct stat& old, const std::optional<QByteArray>& oldList, uid_t owner, gid_t group, Copy& copy) {
    copy = Copy{};
    if (owner == old.st_uid && group == old.st_gid) {
        copy.permissions = old.st_mode & 0777;
        copy.list = oldList;
        return true;
    }
    Access was;
    if (!AccessOf(old, oldList, was))
        return false;
    const bool groupKept = group == old.st_gid;

    // The saver, the copy's owner, keeps what one entry granted it; the old
    // owner is named with its rights; the saver's own named entry goes, and
    // every other entry and everyone else stay.
    Access now;
    if (owner == old.st_uid) {
        now.owner = was.owner;
    } else if (const std::optional<std::uint16_t> rights = SaversRights(owner, old.st_gid, was)) {
        now.owner = *rights;
    } else {
        copy.refusal = QStringLiteral(
            "saved by you it would be yours with what several entries of its list gave you one at a time, "
            "which is more than any one of them gave; save it under another name");
        return true;
    }
    now.other = was.other;
    now.users = was.users;
    now.users.erase(owner);
    // Root opens any file whatever its mode or list says, so a file of
    // root's names root in no entry: one would grant nothing, and would keep
    // the copy from taking the mode alone.
    if (old.st_uid == 0)
        now.users.erase(0);
    else if (owner != old.st_uid)
        now.users[old.st_uid] = was.owner;
    now.groups = was.groups;
    if (const auto named = was.groups.find(old.st_gid); !groupKept && named != was.groups.end()) {
        // The old group, named in the copy, has one entry where the old list
        // had two, its own and one by name: a member could open the file only
        // as one of them granted.
        const std::uint16_t together = was.group | named->second;
        if (together != was.group && together != named->second) {
            copy.refusal = QStringLiteral(
                               "saved by you, members of %1 could %2 it at once, which two entries of its list "
                               "let them do only one at a time; save it under another name")
                               .arg(GroupName(old.st_gid), OpensOf(together));
            return true;
        }
    }
    if (groupKept) {
        now.group = was.group;
    } else if (const auto named = now.groups.find(group); named != now.groups.end()) {
        // The copy's group takes what the list granted it by name.
        now.group = named->second;
        now.groups.erase(named);
        now.groups[old.st_gid] |= was.group;
    } else {
        // The copy's group takes what everyone may, and the old group is
        // named with what it had. A member of both the copy's group and a
        // group the list names was held to that group's entry, not to what
        // everyone may: where everyone may do more, that member would gain.
        now.groups[old.st_gid] |= was.group;
        now.group = was.other;
        for (const auto& [id, rights] : now.groups) {
            if (const std::uint16_t gained = was.other & ~rights) {
                copy.refusal = QStringLiteral(
                                   "saved by you, members of both %1 and %2 could %3 it, which they "
                                   "cannot now; save it under another name")
                                   .arg(GroupName(group), GroupName(id), OpensOf(gained));
                return true;
            }
        }
    }

    // The mode alone where it says as much: no one named (the group bits
    // then those of the copy's group), everyone but the owner alike, or only
    // the old owner named, who is in the copy's group, which grants exactly
    // what the old owner had.
    bool plain = (now.users.empty() && now.groups.empty()) || SaysNoMoreThanTheMode(now);
    const bool onlyTheOldOwner = now.groups.empty() && now.users.size() == 1 && now.users.count(old.st_uid);
    if (!plain && onlyTheOldOwner && now.users.at(old.st_uid) == now.group && AccountIsIn(old.st_uid, group)) {
        now.users.clear();
        plain = true;
    }
    copy.permissions = mode_t(now.owner << 6) | mode_t((plain ? now.group : MaskOf(now)) << 3) | now.other;
    if (plain)
        return true;
    copy.list = ListGranting(now);
    if (!groupKept && owner == old.st_uid) {
        // The saver's own file: the words speak to the saver as its owner and
        // say what the copy would change for the group it leaves.
        const std::optional<QString> known = KnownGroupName(group);
        const QString copysGroup = InGroup(group)
                                       ? QStringLiteral("your group ") + (known ? *known : QString::number(group))
                                       : GroupName(group);
        const std::optional<QString> oldKnown = KnownGroupName(old.st_gid);
        const bool onlyTheOldGroup = now.users.empty() && now.groups.size() == 1 && now.group == now.other;
        const QString change = onlyTheOldGroup ? QStringLiteral(", and members of %1 %2")
                                                     .arg(oldKnown ? *oldKnown : GroupName(old.st_gid),
                                                          ChangeOfOpens(now.groups.at(old.st_gid), now.other))
                                               : QStringLiteral(" and change who may open it");
        copy.withoutLists = QStringLiteral(
                                "it belongs to you and %1, which you are not in: saved by you it would be in %2%3; "
                                "this file system has no access lists to prevent that; save it under another name")
                                .arg(GroupName(old.st_gid), copysGroup, change);
    } else if (!groupKept) {
        copy.withoutLists = QStringLiteral(
                                "it belongs to %1 and %2, which you are not in: saved by you it would change who "
                                "may open it, and this file system has no access lists to prevent that")
                                .arg(UserName(old.st_uid), GroupName(old.st_gid));
    } else if (onlyTheOldOwner) {
        copy.withoutLists = QStringLiteral(
                                "it belongs to %1: saved by you it would become yours and change what %1 may do "
                                "with it, and this file system has no access lists to prevent that")
                                .arg(UserName(old.st_uid));
    } else {
        copy.withoutLists = QStringLiteral(
            "saved by you it would become yours and change who may open it, and this file system has no access "
            "lists to prevent that");
    }
    return true;
}

}  // namespace AccessLists
