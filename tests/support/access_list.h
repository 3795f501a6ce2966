#pragma once
// Access-control lists in the bytes the kernel keeps them in (the extended
// attribute system.posix_acl_access), built and read here without a library.
#include <QByteArray>
#include <QString>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <optional>
#include <string>

#include <sys/xattr.h>

namespace testsupport {

constexpr char kAccessListAttribute[] = "system.posix_acl_access";
constexpr char kDefaultListAttribute[] = "system.posix_acl_default";

// The kinds of entry, in the order the kernel wants them.
enum AclTag : std::uint16_t {
    kAclUserObj = 0x01,
    kAclUser = 0x02,
    kAclGroupObj = 0x04,
    kAclGroup = 0x08,
    kAclMask = 0x10,
    kAclOther = 0x20,
};
constexpr std::uint32_t kAclNoId = 0xFFFFFFFFu;

struct AclEntry {
    AclTag tag;
    std::uint16_t permissions;  // 4 read, 2 write, 1 execute
    std::uint32_t id = kAclNoId;
};

// A list as the attribute's bytes: version 2, then each entry as tag,
// permissions and id, little-endian, in the order given (sorted by tag, then id).
inline QByteArray AccessList(std::initializer_list<AclEntry> entries) {
    QByteArray out;
    const auto put = [&out](std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out.append(static_cast<char>((value >> (8 * i)) & 0xFF));
    };
    put(2, 4);
    for (const AclEntry& e : entries) {
        put(e.tag, 2);
        put(e.permissions, 2);
        put(e.id, 4);
    }
    return out;
}

// Puts a list on a file or folder: empty text, or the system's reason.
inline std::string SetList(const QByteArray& path, const char* attribute, const QByteArray& list) {
    if (::setxattr(path.constData(), attribute, list.constData(), static_cast<size_t>(list.size()), 0) == 0)
        return {};
    return std::strerror(errno);
}

// The access list of a file, none where it has none; a marker that no list
// holds when it cannot be read.
inline std::optional<QByteArray> ListOf(const QByteArray& path) {
    char buffer[4096];
    const ssize_t n = ::getxattr(path.constData(), kAccessListAttribute, buffer, sizeof buffer);
    if (n >= 0)
        return QByteArray(buffer, static_cast<qsizetype>(n));
    if (errno == ENODATA)
        return std::nullopt;
    return QByteArray("<unreadable: ") + std::strerror(errno) + '>';
}

// A list as getfacl words it ("user::rw- user:4242:rw- group::r-- mask::rw-
// other::---"), for messages that show which entry differs; "none" for no
// list.
inline std::string ListText(const std::optional<QByteArray>& list) {
    if (!list)
        return "none";
    const QByteArray& bytes = *list;
    const auto at = [&bytes](qsizetype i, int size) {
        std::uint32_t value = 0;
        for (int k = size - 1; k >= 0; --k)
            value = (value << 8) | static_cast<unsigned char>(bytes[i + k]);
        return value;
    };
    if (bytes.size() < 4 || (bytes.size() - 4) % 8 != 0)
        return "<not a list: " + bytes.toStdString() + '>';
    std::string out;
    for (qsizetype i = 4; i < bytes.size(); i += 8) {
        const std::uint32_t tag = at(i, 2), rights = at(i + 2, 2), id = at(i + 4, 4);
        const char* kind = tag == kAclUserObj || tag == kAclUser     ? "user"
                           : tag == kAclGroupObj || tag == kAclGroup ? "group"
                           : tag == kAclMask                         ? "mask"
                           : tag == kAclOther                        ? "other"
                                                                     : "?";
        out += (out.empty() ? "" : " ") + std::string(kind) + ':' +
               (tag == kAclUser || tag == kAclGroup ? std::to_string(id) : "") + ':' + ((rights & 4) ? 'r' : '-') +
               ((rights & 2) ? 'w' : '-') + ((rights & 1) ? 'x' : '-');
    }
    return out;
}

// A list that admits a named user to read and write and denies the owning
// group: the group bits of the file's mode hold the mask (rw-), not the
// group's rights. `owner` are the owner's own permissions.
inline QByteArray ListAdmittingAUser(std::uint32_t user, std::uint16_t owner = 6) {
    return AccessList({{kAclUserObj, owner}, {kAclUser, 6, user}, {kAclGroupObj, 0}, {kAclMask, 6}, {kAclOther, 0}});
}

}  // namespace testsupport
