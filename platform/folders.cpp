#include "platform/folders.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QStringList>

#include <cerrno>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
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

constexpr int kRunFileLetters = 6;

// Whether `name` is `prefix`, six letters or digits and `suffix`.
bool IsRunFileName(const QByteArray& name, const QByteArray& prefix, const QByteArray& suffix) {
    if (name.size() != prefix.size() + kRunFileLetters + suffix.size() || !name.startsWith(prefix) ||
        !name.endsWith(suffix))
        return false;
    for (const char c : name.mid(prefix.size(), kRunFileLetters)) {
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    }
    return true;
}

int Flock(int fd, int operation) {
    int result;
    while ((result = ::flock(fd, operation)) != 0 && errno == EINTR) {
    }
    return result;
}

// Holds the private folder's own lock while it lives. A run makes its file and
// locks it under this lock, and a start clears left files under it, so that a
// file is never seen by a start between being made and being locked.
class FolderLock {
public:
    explicit FolderLock(int folder) : mFolder(folder) { (void)Flock(mFolder, LOCK_EX); }
    ~FolderLock() { (void)Flock(mFolder, LOCK_UN); }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    int mFolder;
};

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

std::unique_ptr<RunFile> RunFile::create(const QString& prefix, const QString& suffix, QString& why) {
    std::unique_ptr<RunFile> file(new RunFile);
    file->mFolder = openPrivateTemporary(why);
    if (!file->mFolder.isOpen())
        return nullptr;
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    const FolderLock folderLock(file->mFolder.fd());
    int err = EEXIST;
    for (int attempt = 0; attempt < 100 && err == EEXIST; ++attempt) {
        QByteArray name = QFile::encodeName(prefix);
        for (int i = 0; i < kRunFileLetters; ++i)
            name += kLetters[QRandomGenerator::global()->bounded(int(sizeof kLetters - 1))];
        name += QFile::encodeName(suffix);
        file->mFd =
            ::openat(file->mFolder.fd(), name.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        err = file->mFd < 0 ? errno : 0;
        if (err == 0)
            file->mName = name;
    }
    if (err == 0 && Flock(file->mFd, LOCK_EX | LOCK_NB) != 0)
        err = errno;  // the destructor removes the file again
    if (err != 0) {
        why = QStringLiteral("cannot make a file in %1: %2").arg(file->mFolder.path(), FileIo::SystemReason(err));
        return nullptr;
    }
    file->mPath = QDir(file->mFolder.path()).filePath(QFile::decodeName(file->mName));
    return file;
}

RunFile::~RunFile() {
    if (mFd < 0)
        return;
    (void)::unlinkat(mFolder.fd(), mName.constData(), 0);
    ::close(mFd);
}

void clearLeftRunFiles(const QString& prefix, const QString& suffix) {
    QString why;
    const PrivateFolder folder = openPrivateTemporary(why);
    if (!folder.isOpen())
        return;  // nothing of ours can be there
    const FolderLock folderLock(folder.fd());
    FileIo::Fd listed(::openat(folder.fd(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    DIR* listing = listed.isOpen() ? ::fdopendir(listed.get()) : nullptr;
    if (!listing)
        return;
    (void)listed.release();  // the listing owns it now
    const QByteArray head = QFile::encodeName(prefix);
    const QByteArray tail = QFile::encodeName(suffix);
    while (const dirent* entry = ::readdir(listing)) {
        const QByteArray name(entry->d_name);
        if (!IsRunFileName(name, head, tail))
            continue;
        // A running copy holds the lock of its file; one that has ended holds
        // nothing.
        const FileIo::Fd file(::openat(folder.fd(), name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        struct stat info {};
        if (!file.isOpen() || ::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode))
            continue;
        if (Flock(file.get(), LOCK_EX | LOCK_NB) == 0)
            (void)::unlinkat(folder.fd(), name.constData(), 0);
    }
    ::closedir(listing);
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
