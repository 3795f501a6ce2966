#include "pdf/report_files.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/folders.h"

namespace pdfw {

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

}  // namespace

QString PrivateTemporaryFolder() {
    return QDir(Folders::temporary()).filePath(QStringLiteral("basinscope-reporter-%1").arg(::geteuid()));
}

bool EnsurePrivateTemporaryFolder(QString& why) {
    const QString dir = PrivateTemporaryFolder();
    const QByteArray path = QFile::encodeName(dir);
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST) {
        why = QStringLiteral("cannot create the folder %1: %2").arg(dir, ErrnoText(errno));
        return false;
    }
    // Opened without following a link, then checked on the open descriptor,
    // so the checks and the repair apply to the very folder that is there.
    Fd f;
    f.fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (f.fd < 0) {
        const int err = errno;
        why = err == ELOOP || err == ENOTDIR
                  ? QStringLiteral("%1 is not a folder of its own (a link or a file)").arg(dir)
                  : QStringLiteral("cannot open the folder %1: %2").arg(dir, ErrnoText(err));
        return false;
    }
    struct stat st {};
    if (::fstat(f.fd, &st) != 0) {
        why = QStringLiteral("cannot inspect the folder %1: %2").arg(dir, ErrnoText(errno));
        return false;
    }
    if (!S_ISDIR(st.st_mode)) {
        why = QStringLiteral("%1 is not a folder").arg(dir);
        return false;
    }
    if (st.st_uid != ::geteuid()) {
        why = QStringLiteral("the folder %1 belongs to another user").arg(dir);
        return false;
    }
    if ((st.st_mode & 077) != 0 && ::fchmod(f.fd, 0700) != 0) {
        why = QStringLiteral("cannot close the folder %1 to other users: %2").arg(dir, ErrnoText(errno));
        return false;
    }
    return true;
}

bool WriteTempImage(const QImage& picture, QString& why) {
    if (!EnsurePrivateTemporaryFolder(why))
        return false;
    const QString path = QDir(PrivateTemporaryFolder()).filePath(QLatin1String(kTempImageName));
    QByteArray png;
    QBuffer buffer(&png);
    if (!buffer.open(QIODevice::WriteOnly) || !picture.save(&buffer, "PNG")) {
        why = QStringLiteral("cannot write %1: the graph picture cannot be encoded as PNG").arg(path);
        return false;
    }
    return WriteFileAtomically(path, png, why);
}

bool WriteFileAtomically(const QString& path, const QByteArray& bytes, QString& why) {
    // QSaveFile writes a new file beside the destination and renames it over
    // the old one only on commit; a file it does not commit is removed.
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
        return true;
    why = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
    return false;
}

}  // namespace pdfw
