#pragma once
// Who may open a file: its access-control list as the kernel keeps it, the
// rights each entry grants, and the list (or the mode alone) that a saved copy
// takes so that every user may open it exactly as before. The atomic write
// (platform/atomic_write) reads the old file's list through here and puts on
// the copy what this decides.
#include <QByteArray>
#include <QString>

#include <cstdint>
#include <map>
#include <optional>

#include <sys/stat.h>
#include <sys/types.h>

namespace AccessLists {

// The extended attribute that holds a file's list. Where a file has one, the
// group bits of its mode hold the list's mask, not the owning group's rights,
// so the mode alone would open a copy to that group and shut out the users
// the list admits.
inline constexpr char kAttribute[] = "system.posix_acl_access";

// The list of the file `entry` (open only as a place) in the folder `dirFd`,
// into `list` (none where it has none). Through /proc it is read without
// opening the file, which the user may be allowed to write but not to read;
// without /proc the file is opened for reading. The system's error number,
// or 0.
int Read(int entry, int dirFd, const QByteArray& name, std::optional<QByteArray>& list);

// Who may do what with a file (4 read, 2 write, 1 execute): its owner, its
// group and everyone else, and the users and groups a list names, each with
// the rights that apply to it (a named entry's and the group's already
// narrowed by the mask).
struct Access {
    std::uint16_t owner = 0;
    std::uint16_t group = 0;
    std::uint16_t other = 0;
    std::map<std::uint32_t, std::uint16_t> users;
    std::map<std::uint32_t, std::uint16_t> groups;
};

// The access a file grants: from its list where it has one, else from its
// mode. False for a list in a form this program does not know.
bool AccessOf(const struct stat& info, const std::optional<QByteArray>& list, Access& access);

// The list that grants `access` in the attribute's bytes, with a mask that
// covers every entry between the owner and everyone else (and is never empty
// where everyone else may do something).
QByteArray ListGranting(const Access& access);

// What a saved copy carries: the nine permission bits of its mode (with a
// list, the middle three are its mask) and its list, none where the mode alone
// says it all (a list the copy inherited from its folder is then taken off).
// Where no copy can keep everyone's access, `refusal` says why and nothing
// else holds; where only a list can, `withoutLists` says why the save is
// refused should the file system keep none (empty: the file system's own
// reason stands, as for the old file's own list, which that file system took).
struct Copy {
    mode_t permissions = 0;
    std::optional<QByteArray> list;
    QString refusal;
    QString withoutLists;
};

// The copy of the file `old` (with the list `oldList`, if any) that this
// process saves, which came to belong to `owner` and `group`. Where both are
// kept (root's save, or the owner's own where the group is kept) the copy
// takes the old list and mode as they are. Otherwise the copy belongs to this
// process's user, and the list is rewritten so that everyone keeps exactly the
// opens they had, or the mode alone where it says as much (where it names no
// one: root, whom no mode or list binds, is never named for a file of root's).
// False for an old list in a form this program does not know.
bool ForCopy(const struct stat& old, const std::optional<QByteArray>& oldList, uid_t owner, gid_t group, Copy& copy);

}  // namespace AccessLists
