// The temporary folder and the user's private folder in it: an unusable
// temporary folder falls back to /tmp, never to the working folder or "/".
#include "platform/folders.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include <unistd.h>

#include "platform/diaglog.h"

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

TEST(FoldersTest, TemporaryFolderIsTmpdirOnlyWhenItIsAnAbsolutePath) {
    struct Case {
        const char* tmpdir;
        QString expected;
    };
    const Case cases[] = {
        {"/var/tmp", "/var/tmp"},
        {nullptr, "/tmp"},
        {"", "/tmp"},
        {"relative/folder", "/tmp"},
        {".", "/tmp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tmpdir ? c.tmpdir : "(unset)");
        const TmpDirVariable variable(c.tmpdir);
        EXPECT_EQ(Folders::temporary(), c.expected);
    }
}

TEST(FoldersTest, UnusableTemporaryFolderFallsBackToTmp) {
    DiagLog::setSyslogEnabled(false);
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    QFile plain(tmp.filePath("plain-file"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    const QString system = QStringLiteral("/tmp/basinscope-reporter-%1").arg(::geteuid());
    for (const QString& unusable : {tmp.filePath("missing"), tmp.filePath("plain-file")}) {
        SCOPED_TRACE(unusable.toStdString());
        Folders::setTemporary(unusable);
        DiagLog::clear();
        QString why;
        const Folders::PrivateFolder folder = Folders::openPrivateTemporary(why);
        Folders::setTemporary(QString());
        ASSERT_TRUE(folder.isOpen()) << why.toStdString();
        EXPECT_EQ(folder.path(), system);
        ASSERT_EQ(DiagLog::lines().size(), 1);
        EXPECT_TRUE(DiagLog::lines().at(0).startsWith("cannot open the temporary folder " + unusable));
    }
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"plain-file"});
}

}  // namespace
