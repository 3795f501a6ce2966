// What the save dialog says of a chosen name that is a link no save can
// follow. A folder on the way that the user may not search is told apart from
// a target that is missing: the system refuses the look-up only to an
// ordinary user (root may search any folder), so the cases run as one.
#include "platform/file_dialogs.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/visible_escapes.h"
#include "support/ordinary_user.h"
#include "support/ordinary_user_folder.h"

namespace {

QByteArray Native(const QString& path) { return QFile::encodeName(path); }

// A name that is a link to a target the user may not reach, missing or not,
// anywhere on the way, through a relative target and a chain, is told with
// the target as the last link of the chain names it, in the system's words
// for why. A loop, a link to nothing, and a link whose target is there keep
// their own words.
TEST(FileDialogsTest, ALinkThroughAFolderTheUserMayNotSearchIsToldAsOutOfReach) {
    const std::unique_ptr<QTemporaryDir> tmp =
        testsupport::FolderForTheOrdinaryUser(QStringLiteral("basinscope-dialogs-test"));
    ASSERT_TRUE(tmp->isValid());
    const QString root = tmp->path();
    const auto at = [&](const QString& name) { return QDir(root).filePath(name); };
    // The closed folder's name has a line feed, which the words show escaped.
    const QString closedName = QStringLiteral("closed\nfolder");
    const QString closed = at(closedName);
    ASSERT_TRUE(QDir().mkpath(closed + QStringLiteral("/inner")));
    ASSERT_TRUE(QDir().mkpath(at(QStringLiteral("open/deeper"))));
    for (const QString& file : {closed + QStringLiteral("/file.txt"), at(QStringLiteral("there.txt"))}) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const std::vector<std::pair<QString, QString>> links = {
        {QStringLiteral("to a file inside"), closed + QStringLiteral("/file.txt")},
        {QStringLiteral("to nothing inside"), closedName + QStringLiteral("/inner/missing.txt")},
        {QStringLiteral("chain"), QStringLiteral("open/deeper/hop")},
        {QStringLiteral("open/deeper/hop"), QStringLiteral("../../") + closedName + QStringLiteral("/file.txt")},
        {QStringLiteral("into a link inside"), closedName + QStringLiteral("/hop")},
        {closedName + QStringLiteral("/hop"), at(QStringLiteral("there.txt"))},
        {QStringLiteral("a\nname"), closed + QStringLiteral("/file.txt")},
        {QStringLiteral("loop"), QStringLiteral("round")},
        {QStringLiteral("round"), QStringLiteral("loop")},
        {QStringLiteral("to nothing"), at(QStringLiteral("missing.txt"))},
        {QStringLiteral("to a file"), QStringLiteral("there.txt")},
        {QStringLiteral("to a folder"), QStringLiteral("open")},
    };
    for (const auto& [link, target] : links)
        ASSERT_EQ(::symlink(Native(target).constData(), Native(at(link)).constData()), 0) << link.toStdString();
    // Opened again however the test ends, so that the folder can go.
    struct Reopen {
        QByteArray path;
        ~Reopen() { ::chmod(path.constData(), 0755); }
    } reopen{Native(closed)};
    ASSERT_EQ(::chmod(Native(closed).constData(), 0), 0);

    const auto unreachable = [&](const QString& name, const QString& target) {
        return escapes::Visible(name) + QStringLiteral(" is a link to ") + escapes::Visible(target) +
               QStringLiteral(", which you may not reach (Permission denied).\nChoose another name.");
    };
    const auto noFile = [&](const QString& name, const QString& why) {
        return name + QStringLiteral(" is a link that leads to no file (") + why +
               QStringLiteral(").\nChoose another name.");
    };
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("to a file inside"),
         unreachable(QStringLiteral("to a file inside"), closed + QStringLiteral("/file.txt"))},
        {QStringLiteral("to nothing inside"),
         unreachable(QStringLiteral("to nothing inside"),
                     root + u'/' + closedName + QStringLiteral("/inner/missing.txt"))},
        // Each link of a chain read from its own folder: the last is named.
        {QStringLiteral("chain"), unreachable(QStringLiteral("chain"), root + QStringLiteral("/open/deeper/../../") +
                                                                           closedName + QStringLiteral("/file.txt"))},
        // A link inside the folder leads out of it again, but it cannot be read.
        {QStringLiteral("into a link inside"),
         unreachable(QStringLiteral("into a link inside"), root + u'/' + closedName + QStringLiteral("/hop"))},
        {QStringLiteral("a\nname"), unreachable(QStringLiteral("a\nname"), closed + QStringLiteral("/file.txt"))},
        {QStringLiteral("loop"), noFile(QStringLiteral("loop"), QStringLiteral("its links lead round in a loop"))},
        {QStringLiteral("to nothing"),
         noFile(QStringLiteral("to nothing"),
                escapes::Visible(at(QStringLiteral("missing.txt"))) + QStringLiteral(" does not exist"))},
        {QStringLiteral("to a file"), QString()},
        {QStringLiteral("to a folder"), QString()},
        {QStringLiteral("there.txt"), QString()},
        {QStringLiteral("not there.txt"), QString()},
    };
    testsupport::AsOrdinaryUser([&] {
        for (const auto& [name, words] : cases) {
            SCOPED_TRACE(name.toStdString());
            const QString told = QtFileDialogs::LinkRefusal(at(name));
            EXPECT_EQ(told, words);
            EXPECT_EQ(told.count(u'\n'), words.isEmpty() ? 0 : 1);
        }
    });
}

}  // namespace
