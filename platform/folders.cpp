#include "platform/folders.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <cerrno>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/diaglog.h"
#include "platform/file_io.h"

namespace {
QString& resourcesOverride() {
    static QString s;
    return s;
}
QString& temporaryOverride() {
    static QString s;
    return s;
}

const QString kSystemTemporary = QStringLiteral("/tmp");

QString PrivateName() { return QStringLiteral("basinscope-reporter-%1").arg(::geteuid()); }

enum class Outcome { Open, Unusable, Refused };

// The private folder inside `base`. Unusable: `base` cannot hold it (missing,
// not a folder, read-only, not writable), so another base may serve. Refused:
// something other than the user's own closed folder is there.
Outcome OpenIn(const QString& base, int& out, QString& path, QString& why) {
    if (!base.startsWith(QLatin1Char('/'))) {
        why = QStringLiteral("the temporary folder \"%1\" is not an absolute path").arg(base);
        return Outcome::Unusable;
    }
    const FileIo::Fd parent(::open(QFile::encodeName(base).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!parent.isOpen()) {
        why = QStringLiteral("cannot open the temporary folder %1: %2").arg(base, FileIo::SystemReason(errno));
        return Outcome::Unusable;
    }
    path = QDir(base).filePath(PrivateName());
    const QByteArray name = QFile::encodeName(PrivateName());
    if (::mkdirat(parent.get(), name.constData(), 0700) != 0 && errno != EEXIST) {
        why = QStringLiteral("cannot create the folder %1: %2").arg(path, FileIo::SystemReason(errno));
        return Outcome::Unusable;
    }
    // Opened without following a link, then checked on the open descriptor,
    // so the checks and the repair apply to the very folder that is there.
    FileIo::Fd f(::openat(parent.get(), name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!f.isOpen()) {
        const int err = errno;
        why = err == ELOOP || err == ENOTDIR
                  ? QStringLiteral("%1 is not a folder of its own (a link or a file)").arg(path)
                  : QStringLiteral("cannot open the folder %1: %2").arg(path, FileIo::SystemReason(err));
        return Outcome::Refused;
    }
    struct stat st {};
    if (::fstat(f.get(), &st) != 0) {
        why = QStringLiteral("cannot inspect the folder %1: %2").arg(path, FileIo::SystemReason(errno));
        return Outcome::Refused;
    }
    if (!S_ISDIR(st.st_mode)) {
        why = QStringLiteral("%1 is not a folder").arg(path);
        return Outcome::Refused;
    }
    if (st.st_uid != ::geteuid()) {
        why = QStringLiteral("the folder %1 belongs to another user").arg(path);
        return Outcome::Refused;
    }
    if ((st.st_mode & 077) != 0 && ::fchmod(f.get(), 0700) != 0) {
        why = QStringLiteral("cannot close the folder %1 to other users: %2").arg(path, FileIo::SystemReason(errno));
        return Outcome::Refused;
    }
    out = f.release();
    return Outcome::Open;
}

}  // namespace

namespace Folders {

// The resources are compiled into the program under this prefix.
QString resources() {
    return resourcesOverride().isEmpty() ? QStringLiteral(":/resources") : resourcesOverride();
}

QString temporary() {
    if (!temporaryOverride().isEmpty())
        return temporaryOverride();
    // Not QDir::tempPath(): it gives an empty path for a TMPDIR that does not
    // exist and a relative TMPDIR resolved in the working folder, and files
    // made there would land in the working folder or in "/".
    const QString tmpdir = qEnvironmentVariable("TMPDIR");
    return tmpdir.startsWith(QLatin1Char('/')) ? tmpdir : kSystemTemporary;
}

void setResources(const QString& path) { resourcesOverride() = path; }
void setTemporary(const QString& path) { temporaryOverride() = path; }

QString privateTemporary() { return QDir(temporary()).filePath(PrivateName()); }

PrivateFolder::~PrivateFolder() {
    if (mFd >= 0)
        ::close(mFd);
}

PrivateFolder::PrivateFolder(PrivateFolder&& other) noexcept
    : mFd(std::exchange(other.mFd, -1)), mPath(std::move(other.mPath)) {}

PrivateFolder& PrivateFolder::operator=(PrivateFolder&& other) noexcept {
    if (this != &other) {
        if (mFd >= 0)
            ::close(mFd);
        mFd = std::exchange(other.mFd, -1);
        mPath = std::move(other.mPath);
    }
    return *this;
}

PrivateFolder openPrivateTemporary(QString& why) {
    PrivateFolder folder;
    QStringList bases{temporary()};
    if (bases.first() != kSystemTemporary)
        bases << kSystemTemporary;
    QStringList reasons;
    for (const QString& base : bases) {
        QString reason;
        const Outcome outcome = OpenIn(base, folder.mFd, folder.mPath, reason);
        if (outcome == Outcome::Open) {
            if (!reasons.isEmpty())
                DiagLog::write(reasons.join(QStringLiteral("; ")) + QStringLiteral("; using ") + folder.mPath);
            return folder;
        }
        reasons << reason;
        if (outcome == Outcome::Refused)
            break;
    }
    folder.mPath.clear();
    why = reasons.join(QStringLiteral("; "));
    return folder;
}

}  // namespace Folders
