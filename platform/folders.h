#pragma once
// Where the program finds its resources and writes temporary files; tests can
// point both elsewhere. The files a run keeps in the private folder are in
// platform/run_files.h.
#include <QString>

namespace Folders {

// The program's resources folder (the manual, the licence, the logos).
QString resources();
// The temporary folder: TMPDIR when it names an absolute path, else /tmp.
QString temporary();
// Overrides for tests; an empty text restores the default.
void setResources(const QString& path);
void setTemporary(const QString& path);

// The user's private folder inside the temporary folder. The temporary folder
// is shared by every user, so the program's own files never go there
// directly: another user could plant a link under a fixed name and have the
// program overwrite its target.
QString privateTemporary();

// The private folder, open. Files are made relative to its descriptor, so
// swapping the folder after the check cannot redirect them.
class PrivateFolder {
public:
    PrivateFolder() = default;
    ~PrivateFolder();
    PrivateFolder(PrivateFolder&& other) noexcept;
    PrivateFolder& operator=(PrivateFolder&& other) noexcept;
    PrivateFolder(const PrivateFolder&) = delete;
    PrivateFolder& operator=(const PrivateFolder&) = delete;

    bool isOpen() const { return mFd >= 0; }
    int fd() const { return mFd; }
    const QString& path() const { return mPath; }

private:
    friend PrivateFolder openPrivateTemporary(QString& why);
    int mFd = -1;
    QString mPath;
};

// Opens the private folder, creating it (mode 0700) when missing, and makes
// sure it is a real folder, not a link, owned by this user and closed to
// others. When the temporary folder is missing or unusable (no folder there,
// read-only, not writable) the system's /tmp serves instead. A folder that is
// not closed: the reason in `why`; nothing is ever made in the working folder.
PrivateFolder openPrivateTemporary(QString& why);

}  // namespace Folders
