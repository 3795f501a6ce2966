#pragma once
// Writing a whole file so that, whatever fails, the file is either the
// complete new content or exactly what it was before.
#include <QByteArray>
#include <QString>

#include <sys/types.h>

namespace AtomicWrite {

// Replaces the file at `path` with `bytes`. The bytes go to a fresh file
// beside it (one without a name where the file system offers it, so that a
// crash leaves nothing behind), are forced to the disk, and that file is
// renamed over the old one only when every step succeeded; after any failure
// the old file is unchanged and the fresh file is gone. An existing file keeps
// its permissions (and, where allowed, its owner and group; the set-user and
// set-group bits only with them) and its access-control list, or none where it
// had none, even in a folder whose default list a new file would inherit; a
// list that cannot be carried fails the write. A user who saves another's
// file, or who may not keep its group (not root, not a member of it), gets a
// copy of their own (in their own group where the group cannot be kept) whose
// list, or mode alone where it says as much, grants everyone exactly the opens
// the old file granted them (platform/access_list); where no copy can, or only
// a list can and the file system keeps none, the write is refused with the
// reason. In a folder with the sticky bit, a file that neither it nor its
// folder belongs to the user is refused by the system at the rename; the
// reason then says so, where the rule binds the user (not root, nor another
// holder of the privilege to act as any file's owner). A file, or a folder,
// with the append-only or immutable attribute is refused before anything is
// written, where the file system reports the attribute, with words that say
// so: no one may replace it, and in such a folder a fresh file could never be
// renamed nor removed. A fresh file that is left all the same (one the
// system will not remove) is named in the reason. A new file gets the usual
// 0666 less the umask. The folder needs only write and search permission,
// not read; it is opened first, and everything about the file it holds is
// taken through it, so that a folder exchanged meanwhile cannot lend one
// file's facts to another.
// A link is followed to the file it names (the link stays), except a link
// that names nothing and a link that another user placed in a shared sticky
// folder such as /tmp. A destination that is not a regular file (a folder, a
// named pipe, a device, a socket) is refused without being opened.
// False with the reason: the operating system's own words where it gave one
// ("No space left on device", "Permission denied"), else what was refused.
bool WriteFile(const QString& path, const QByteArray& bytes, QString& why);

// Replaces the entry `name` of the open folder `dirFd` the same way, never
// following a link: a link of that name is itself replaced. A new file gets
// `mode` (less the umask).
bool ReplaceAt(int dirFd, const QByteArray& name, const QByteArray& bytes, mode_t mode, QString& why);

}  // namespace AtomicWrite
