// The temporary folder and the user's private folder in it: an unusable
// temporary folder falls back to /tmp, never to the working folder or "/"; a
// private folder that is there already is closed to others before anything
// is written into it, and one that is not the user's own is refused.
#include "platform/folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <grp.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/atomic_write.h"
#include "platform/diaglog.h"
#include "support/ordinary_user.h"
#include "support/ordinary_user_folder.h"

namespace {

// Sets TMPDIR (or unsets it) for one test and restores it after.
class TmpDirVariable {
public:
    explicit TmpDirVariable(const char* value) {
        if (const char* old = std::getenv("TMPDIR"))
            mOld = old;
        if (value)
            ::setenv("TMPDIR", value, 1);
        else
            ::unsetenv("TMPDIR");
    }
    ~TmpDirVariable() {
        if (mOld)
            ::setenv("TMPDIR", mOld->c_str(), 1);
        else
            ::unsetenv("TMPDIR");
    }

private:
    std::optional<std::string> mOld;
};

// The rules on folders are about who may do what, and the suite runs as root
// on CI, where every access check passes. So the cases run as an ordinary
// user: in a forked child that gives up root for this uid and gid, or here
// when the tests run as an ordinary user already.
constexpr uid_t kOrdinaryUser = testsupport::kOrdinaryUid;

uid_t OrdinaryUser() { return ::geteuid() == 0 ? kOrdinaryUser : ::geteuid(); }

std::unique_ptr<QTemporaryDir> FolderForTheOrdinaryUser() {
    return testsupport::FolderForTheOrdinaryUser(QStringLiteral("basinscope-folders-test"));
}

// Points the program's temporary folder elsewhere while it lives.
class TemporaryFolder {
public:
    explicit TemporaryFolder(const QString& path) { Folders::setTemporary(path); }
    ~TemporaryFolder() { Folders::setTemporary(QString()); }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
};

// A folder every user may make entries in, as /tmp is (sticky, 01777).
QString SharedFolder(const QTemporaryDir& tmp, const QString& name) {
    const QString path = tmp.filePath(name);
    if (!QDir().mkpath(path) || ::chmod(QFile::encodeName(path).constData(), 01777) != 0)
        return QString();
    return path;
}

QByteArray Native(const QString& path) { return QFile::encodeName(path); }

mode_t ModeOf(const QString& path) {
    struct stat st {};
    return ::lstat(Native(path).constData(), &st) == 0 ? st.st_mode : 0;
}

QStringList Entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// The ordinary user's private folder in /tmp, which a fallback makes, removed
// at the end of the scope however it is left, unless it was there before.
// Only when empty: another process of the same user may have put files there.
class RemovedUnlessThere {
public:
    explicit RemovedUnlessThere(const QString& folder) : mPath(Native(folder)), mWasThere(QFileInfo::exists(folder)) {}
    ~RemovedUnlessThere() {
        if (!mWasThere)
            ::rmdir(mPath.constData());
    }
    RemovedUnlessThere(const RemovedUnlessThere&) = delete;
    RemovedUnlessThere& operator=(const RemovedUnlessThere&) = delete;

private:
    QByteArray mPath;
    bool mWasThere;
};

// What happens in one folder, in order: "mode" for a change of the folder's
// own mode, "entry NAME" for an entry made, written, changed or moved in.
class FolderEvents {
public:
    explicit FolderEvents(const QString& folder) : mFd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        if (mFd >= 0 && ::inotify_add_watch(mFd, Native(folder).constData(),
                                            IN_ATTRIB | IN_CREATE | IN_MODIFY | IN_CLOSE_WRITE | IN_MOVED_TO) < 0) {
            ::close(mFd);
            mFd = -1;
        }
    }
    ~FolderEvents() {
        if (mFd >= 0)
            ::close(mFd);
    }
    FolderEvents(const FolderEvents&) = delete;
    FolderEvents& operator=(const FolderEvents&) = delete;

    bool watching() const { return mFd >= 0; }

    QStringList take() {
        QStringList out;
        alignas(inotify_event) char buffer[8192];
        ssize_t n;
        while ((n = ::read(mFd, buffer, sizeof buffer)) > 0) {
            for (ssize_t at = 0; at < n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
                if (e->len == 0)
                    out << QString::fromLatin1((e->mask & IN_ATTRIB) ? "mode" : "folder");
                else
                    out << QStringLiteral("entry ") + QString::fromLocal8Bit(e->name);
                at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
            }
        }
        return out;
    }

private:
    int mFd;
};

TEST(FoldersTest, TemporaryFolderIsTmpdirOnlyWhenItIsAnAbsolutePath) {
    struct Case {
        const char* tmpdir;
        QString expected;
    };
    const Case cases[] = {
        {"/var/tmp", "/var/tmp"}, {nullptr, "/tmp"}, {"", "/tmp"}, {"relative/folder", "/tmp"}, {".", "/tmp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tmpdir ? c.tmpdir : "(unset)");
        const TmpDirVariable variable(c.tmpdir);
        EXPECT_EQ(Folders::temporary(), c.expected);
    }
}

// A temporary folder that cannot hold the private folder (missing, a plain
// file, or one the user may not write in) gives way to /tmp, with one log
// line that names it. The folder made in /tmp is the ordinary user's and is
// removed again, so that the test leaves nothing behind.
TEST(FoldersTest, UnusableTemporaryFolderFallsBackToTmp) {
    const std::unique_ptr<QTemporaryDir> tmp = FolderForTheOrdinaryUser();
    ASSERT_TRUE(tmp->isValid());
    QFile plain(tmp->filePath("plain-file"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    const QString readOnly = tmp->filePath("read-only");
    ASSERT_TRUE(QDir().mkpath(readOnly));
    ASSERT_EQ(::chmod(Native(readOnly).constData(), 0555), 0);
    const QString name = QStringLiteral("basinscope-reporter-%1").arg(OrdinaryUser());
    struct Case {
        QString temporary;
        QString logStart;
    };
    const Case cases[] = {
        {tmp->filePath("missing"), "cannot open the temporary folder " + tmp->filePath("missing")},
        {tmp->filePath("plain-file"), "cannot open the temporary folder " + tmp->filePath("plain-file")},
        {readOnly, "cannot create the folder " + QDir(readOnly).filePath(name)},
    };
    testsupport::AsOrdinaryUser([&] {
        const QString system = QStringLiteral("/tmp/") + name;
        const RemovedUnlessThere systemFolder(system);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.temporary.toStdString());
            DiagLog::clear();
            const TemporaryFolder redirected(c.temporary);
            QString why;
            const Folders::PrivateFolder folder = Folders::openPrivateTemporary(why);
            ASSERT_TRUE(folder.isOpen()) << why.toStdString();
            EXPECT_EQ(folder.path(), system);
            ASSERT_EQ(DiagLog::lines().size(), 1);
            EXPECT_TRUE(DiagLog::lines().at(0).startsWith(c.logStart)) << DiagLog::lines().at(0).toStdString();
        }
    });
    EXPECT_EQ(Entries(tmp->path()), (QStringList{"plain-file", "read-only"}));
    EXPECT_TRUE(Entries(readOnly).isEmpty());
}

// A private folder that is already there, open to others in any way, ends at
// 0700, and its mode is changed before the first entry appears in it (the
// program's own file is written with the calls the program uses); as whoever
// runs the tests and as an ordinary user, for whom a change of mode can fail.
TEST(FoldersTest, PrivateFolderOfEveryStartingModeIsClosedBeforeTheFirstWrite) {
    const std::unique_ptr<QTemporaryDir> tmp = FolderForTheOrdinaryUser();
    ASSERT_TRUE(tmp->isValid());
    const QString base = SharedFolder(*tmp, "shared");
    ASSERT_FALSE(base.isEmpty());
    const auto everyMode = [&] {
        const TemporaryFolder redirected(base);
        const QString path = Folders::privateTemporary();
        for (const mode_t start : {0755, 0750, 0705, 0777, 01777, 0700}) {
            SCOPED_TRACE(QStringLiteral("starting mode %1").arg(start, 0, 8).toStdString());
            ASSERT_EQ(::mkdir(Native(path).constData(), 0700), 0) << std::strerror(errno);
            ASSERT_EQ(::chmod(Native(path).constData(), start), 0);
            FolderEvents events(path);
            ASSERT_TRUE(events.watching()) << std::strerror(errno);
            {
                QString why;
                const Folders::PrivateFolder folder = Folders::openPrivateTemporary(why);
                ASSERT_TRUE(folder.isOpen()) << why.toStdString();
                ASSERT_TRUE(AtomicWrite::ReplaceAt(folder.fd(), "TempImage.png", "picture", 0600, why))
                    << why.toStdString();
            }
            EXPECT_EQ(ModeOf(path) & 07777, 0700u);
            const QStringList seen = events.take();
            const auto firstEntry = std::find_if(
                seen.begin(), seen.end(), [](const QString& e) { return e.startsWith(QLatin1String("entry ")); });
            ASSERT_NE(firstEntry, seen.end()) << "nothing was written: " << seen.join(", ").toStdString();
            if (start != 0700) {
                EXPECT_NE(std::find(seen.begin(), firstEntry, QStringLiteral("mode")), firstEntry)
                    << "written into before it was closed: " << seen.join(", ").toStdString();
            }
            ASSERT_TRUE(QDir(path).removeRecursively());
        }
    };
    everyMode();
    if (::geteuid() == 0) {
        SCOPED_TRACE("as an ordinary user");
        testsupport::AsOrdinaryUser(everyMode);
    }
}

// Something other than the ordinary user's own folder in the private folder's
// place (planted by another user: root, when the tests run as root) is
// refused with its reason, nothing is made in it or where it leads, nothing
// of it changes, and no other folder serves instead.
TEST(FoldersTest, PrivateFolderThatIsNotTheUsersOwnIsRefused) {
    const bool root = ::geteuid() == 0;
    const std::unique_ptr<QTemporaryDir> tmp = FolderForTheOrdinaryUser();
    ASSERT_TRUE(tmp->isValid());
    struct Case {
        const char* name;
        const char* reason;
        bool needsAnotherUser;  // the planted thing must belong to someone else
        // Puts it in `place`; `aside` is a folder it may lead to.
        std::function<bool(const QByteArray& place, const QByteArray& aside)> plant;
    };
    const auto folder = [](const QByteArray& path, mode_t mode) {
        return ::mkdir(path.constData(), 0700) == 0 && ::chmod(path.constData(), mode) == 0;
    };
    const auto ownFolder = [](const QByteArray& path) {
        return ::mkdir(path.constData(), 0700) == 0 && ::chown(path.constData(), OrdinaryUser(), OrdinaryUser()) == 0;
    };
    const Case cases[] = {
        {"AnotherUsersFolderOpenToAll", "belongs to another user", true,
         [&](const QByteArray& place, const QByteArray&) { return folder(place, 0777); }},
        // Closed to the user, it cannot even be opened to look at its owner.
        {"AnotherUsersClosedFolder", "", true,
         [&](const QByteArray& place, const QByteArray&) { return folder(place, 0700); }},
        {"LinkToTheUsersOwnFolder", "is not a folder of its own", false,
         [&](const QByteArray& place, const QByteArray& aside) {
             return ownFolder(aside) && ::symlink(aside.constData(), place.constData()) == 0;
         }},
        {"LinkToAFolderOpenToAll", "is not a folder of its own", false,
         [&](const QByteArray& place, const QByteArray& aside) {
             return folder(aside, 0777) && ::symlink(aside.constData(), place.constData()) == 0;
         }},
        {"LinkToNothing", "is not a folder of its own", false,
         [&](const QByteArray& place, const QByteArray& aside) {
             return ::symlink(aside.constData(), place.constData()) == 0;
         }},
        {"FileInItsPlace", "is not a folder of its own", false,
         [&](const QByteArray& place, const QByteArray&) {
             const int fd = ::open(place.constData(), O_WRONLY | O_CREAT | O_EXCL, 0666);
             return fd >= 0 && ::close(fd) == 0 && ::chmod(place.constData(), 0666) == 0;
         }},
    };
    // Each case in a shared folder of its own, all planted before the
    // ordinary user looks.
    struct Planted {
        const Case* c;
        QString base, place, aside;
        mode_t placeMode, asideMode;
    };
    std::vector<Planted> planted;
    QStringList skipped;
    const QString name = QStringLiteral("basinscope-reporter-%1").arg(OrdinaryUser());
    for (const Case& c : cases) {
        if (c.needsAnotherUser && !root) {
            skipped << c.name;
            continue;
        }
        Planted p{&c, SharedFolder(*tmp, c.name), {}, {}, 0, 0};
        ASSERT_FALSE(p.base.isEmpty()) << c.name;
        p.place = QDir(p.base).filePath(name);
        p.aside = QDir(p.base).filePath("aside");
        ASSERT_TRUE(c.plant(Native(p.place), Native(p.aside))) << c.name << ": " << std::strerror(errno);
        p.placeMode = ModeOf(p.place);
        p.asideMode = ModeOf(p.aside);
        planted.push_back(p);
    }
    testsupport::AsOrdinaryUser([&] {
        for (const Planted& p : planted) {
            SCOPED_TRACE(p.c->name);
            const TemporaryFolder redirected(p.base);
            QString why;
            const Folders::PrivateFolder folder = Folders::openPrivateTemporary(why);
            EXPECT_FALSE(folder.isOpen()) << "opened " << folder.path().toStdString();
            EXPECT_TRUE(why.contains(p.place)) << why.toStdString();
            EXPECT_TRUE(why.contains(QLatin1String(p.c->reason))) << why.toStdString();
        }
    });
    for (const Planted& p : planted) {
        SCOPED_TRACE(p.c->name);
        EXPECT_EQ(Entries(p.base), p.asideMode ? QStringList({"aside", name}) : QStringList{name});
        EXPECT_EQ(ModeOf(p.place), p.placeMode);
        EXPECT_EQ(ModeOf(p.aside), p.asideMode);
        if (S_ISDIR(p.placeMode)) {
            EXPECT_TRUE(Entries(p.place).isEmpty());
        }
        if (S_ISDIR(p.asideMode)) {
            EXPECT_TRUE(Entries(p.aside).isEmpty());
        }
    }
    if (!skipped.isEmpty())
        GTEST_SKIP() << "only root can give a folder to another user: " << skipped.join(", ").toStdString();
}

}  // namespace
