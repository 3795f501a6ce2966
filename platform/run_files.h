#pragma once
// The files a run keeps in the user's private folder (platform/folders.h),
// each locked for as long as its run lives, and the clearing of those that
// ended runs left behind.
#include <QByteArray>
#include <QString>

#include <memory>

#include "platform/file_io.h"
#include "platform/folders.h"

namespace RunFiles {

// A file of this run in the private folder, named `prefix`, six random letters
// or digits and `suffix`. It is locked before it takes that name and while it
// lives, so that another run's start leaves it alone, and removed when it
// goes.
class RunFile {
public:
    // The file, or nullptr with the reason in `why`.
    static std::unique_ptr<RunFile> create(const QString& prefix, const QString& suffix, QString& why);
    ~RunFile();
    RunFile(const RunFile&) = delete;
    RunFile& operator=(const RunFile&) = delete;

    const QString& path() const { return mPath; }

private:
    RunFile() = default;
    Folders::PrivateFolder mFolder;
    FileIo::Fd mFile;
    QByteArray mName;
    QString mPath;
};

// Removes the files of that naming which runs that have ended left in the
// private folder (a run ended by a signal it could not handle, or a crash),
// under their own name or under the hidden one (a dot before it) that a file
// has while it is made where the file system offers no unnamed files: those
// whose lock can be taken. A running copy's file stays. Nothing here waits
// for another process.
void clearLeft(const QString& prefix, const QString& suffix);

}  // namespace RunFiles
