#pragma once
// A folder of a test's own that the ordinary user of tests/support/
// ordinary_user.h can reach, for the cases that run as that user.
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

#include <memory>

#include <sys/stat.h>
#include <unistd.h>

namespace testsupport {

// Whether others may pass through every folder above `path`.
inline bool OthersCanPass(const QString& path) {
    for (QString above = QFileInfo(path).absolutePath();; above = QFileInfo(above).path()) {
        struct stat st {};
        if (::stat(QFile::encodeName(above).constData(), &st) != 0 || (st.st_mode & S_IXOTH) == 0)
            return false;
        if (above == QLatin1String("/"))
            return true;
    }
}

// In the temporary folder, or in /tmp (as `name`-XXXXXX) when a folder above
// that is closed to others (as one made by mktemp is). Opened to others, as
// QTemporaryDir makes it 0700.
inline std::unique_ptr<QTemporaryDir> FolderForTheOrdinaryUser(const QString& name) {
    auto tmp = std::make_unique<QTemporaryDir>();
    if (::geteuid() == 0 && tmp->isValid() && !OthersCanPass(tmp->path()))
        tmp = std::make_unique<QTemporaryDir>(QStringLiteral("/tmp/") + name + QStringLiteral("-XXXXXX"));
    if (tmp->isValid() && ::chmod(QFile::encodeName(tmp->path()).constData(), 0755) != 0)
        tmp->remove();
    return tmp;
}

}  // namespace testsupport
