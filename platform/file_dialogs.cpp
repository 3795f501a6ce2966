#include "platform/file_dialogs.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QMimeType>

#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/file_io.h"
#include "platform/visible_escapes.h"
#include "platform/window_back.h"

namespace {
FileDialogs* gOverride = nullptr;

// The target of the link `at`; a relative one as seen from where `at` is.
QByteArray LinkTarget(const QByteArray& at, int& err) {
    QByteArray text(4096, '\0');
    const ssize_t n = ::readlink(at.constData(), text.data(), static_cast<size_t>(text.size()));
    if (n < 0 || n >= text.size()) {
        err = n < 0 ? errno : ENAMETOOLONG;
        return {};
    }
    text.truncate(n);
    if (text.startsWith('/'))
        return text;
    const qsizetype slash = at.lastIndexOf('/');
    return slash < 0 ? text : at.left(slash + 1) + text;
}

// Whether the system refused to look a path up: a folder on the way that
// the user may not search.
bool Refused(int err) { return err == EACCES || err == EPERM; }

}  // namespace

// A save would refuse such a name only after asking to replace it, and the
// user could do nothing with the refusal but start again.
QString QtFileDialogs::LinkRefusal(const QString& path) {
    const QString name = escapes::Visible(QFileInfo(path).fileName());
    const auto noFile = [&](const QString& why) {
        return name + QStringLiteral(" is a link that leads to no file (%1).\nChoose another name.").arg(why);
    };
    const auto unreachable = [&](const QByteArray& target, int err) {
        return name + QStringLiteral(" is a link to %1, which you may not reach (%2).\nChoose another name.")
                          .arg(escapes::Visible(QFile::decodeName(target)), FileIo::SystemReason(err));
    };
    const auto system = [](int err) {
        return err == ELOOP ? QStringLiteral("its links lead round in a loop") : FileIo::SystemReason(err);
    };
    QByteArray at = QFile::encodeName(path);
    struct stat info {};
    if (::lstat(at.constData(), &info) != 0 || !S_ISLNK(info.st_mode) || ::stat(at.constData(), &info) == 0)
        return {};
    int err = errno;
    if (err != ENOENT && !Refused(err))
        return noFile(system(err));
    // Followed one link at a time to the one whose target is missing or out
    // of reach. The kernel follows at most 40: a longer chain is a loop to it
    // as well.
    for (int hops = 0; hops <= 40; ++hops) {
        const QByteArray target = LinkTarget(at, err);
        if (target.isEmpty())
            return noFile(system(err));
        if (::lstat(target.constData(), &info) == 0) {
            if (!S_ISLNK(info.st_mode))
                return {};  // made meanwhile
            at = target;
            continue;
        }
        err = errno;
        if (Refused(err))
            return unreachable(target, err);
        if (err != ENOENT)
            return noFile(system(err));
        // The first folder on the way that is missing, where one is.
        QByteArray folder;
        for (QByteArray up = target; up.lastIndexOf('/') > 0;) {
            up.truncate(up.lastIndexOf('/'));
            if (::stat(up.constData(), &info) == 0 || errno != ENOENT)
                break;
            folder = up;
        }
        if (!folder.isEmpty())
            return noFile(
                QStringLiteral("the folder %1 does not exist").arg(escapes::Visible(QFile::decodeName(folder))));
        return noFile(QStringLiteral("%1 does not exist").arg(escapes::Visible(QFile::decodeName(target))));
    }
    return noFile(system(ELOOP));
}

namespace {

// Qt's dialog, with its questions about the chosen name asked by the
// program: Qt's own boxes show the name as it is, so a line feed in it
// writes a line of its own into the box and a right-to-left override
// reorders what the box shows. Here the name is shown on one line with the
// log's visible escapes, as every message of the program shows outside text.
// Always Qt's own dialog: a desktop's native one would ask its questions in
// its own boxes, and with Qt's question switched off would not ask at all.
class Dialog : public QFileDialog {
public:
    explicit Dialog(QWidget* parent) : QFileDialog(parent) {
        setOption(QFileDialog::DontUseNativeDialog);
        setOption(QFileDialog::DontConfirmOverwrite);
    }

    void accept() override {
        const QStringList files = selectedFiles();
        if (!files.isEmpty()) {
            const QFileInfo chosen(files.first());
            // A link to nothing opens nothing either: Qt's own check would
            // then ask with the name as it is.
            if (acceptMode() == AcceptOpen && fileMode() == ExistingFile && !chosen.exists()) {
                ask(escapes::Visible(chosen.fileName()) +
                        QStringLiteral("\nFile not found.\nPlease verify the correct file name was given."),
                    QMessageBox::Ok);
                return;
            }
            if (acceptMode() == AcceptSave) {
                // A link to nothing in a folder others write is how a write is
                // steered elsewhere: the save refuses it, as it does a link
                // it may not follow, so say so at once.
                if (const QString words = QtFileDialogs::LinkRefusal(chosen.filePath()); !words.isEmpty()) {
                    ask(words, QMessageBox::Ok);
                    return;
                }
            }
            if (acceptMode() == AcceptSave && chosen.exists() && !chosen.isDir() &&
                ask(escapes::Visible(chosen.fileName()) +
                        QStringLiteral(" already exists.\nDo you want to replace it?"),
                    QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
                return;
        }
        QFileDialog::accept();
    }

private:
    int ask(const QString& text, QMessageBox::StandardButtons buttons) {
        const WindowBack back;
        QMessageBox box(QMessageBox::Warning, windowTitle(), text, buttons, this);
        box.setTextFormat(Qt::PlainText);
        if (buttons & QMessageBox::No)
            box.setDefaultButton(QMessageBox::No);
        return box.exec();
    }
};
}  // namespace

FileDialogs& FileDialogs::current() {
    static QtFileDialogs real;
    return gOverride ? *gOverride : real;
}

void FileDialogs::setCurrent(FileDialogs* dialogs) { gOverride = dialogs; }

QStringList QtFileDialogs::NameFilters(const QStringList& filters) {
    // A MIME type is named as the system's MIME database names it, with its
    // patterns; a name filter already carries its patterns in parentheses.
    const QMimeDatabase db;
    QStringList names;
    for (const QString& filter : filters) {
        if (filter.contains(QLatin1Char('('))) {
            names << filter;
            continue;
        }
        const QMimeType type = db.mimeTypeForName(filter);
        if (type.isValid() && type.isDefault())
            names << QString(FileDialogs::kAllFiles);
        else if (type.isValid() && !type.globPatterns().isEmpty())
            names << type.comment() + QStringLiteral(" (") + type.globPatterns().join(QLatin1Char(' ')) +
                         QLatin1Char(')');
        // Otherwise the system knows no file name for it: nothing to offer.
    }
    return names;
}

std::optional<QString> QtFileDialogs::openFile(const QStringList& filters) {
    const WindowBack back;
    Dialog dialog(back.window());
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setNameFilters(NameFilters(filters));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().first();
}

std::optional<QString> QtFileDialogs::saveFile(const QString& defaultName, const QString& filter) {
    const WindowBack back;
    Dialog dialog(back.window());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Without a filter of its own the dialog would offer Qt's "All Files (*)":
    // every dialog spells the filter that lists every file the same way.
    if (!filter.isEmpty() && filter != QLatin1String("*.*"))
        dialog.setNameFilter(filter);
    else
        dialog.setNameFilter(QString(kAllFiles));
    dialog.selectFile(defaultName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().first();
}

std::optional<QString> ScriptedFileDialogs::next() {
    if (answers.empty())
        return std::nullopt;
    const std::optional<QString> answer = answers.front();
    answers.pop_front();
    return answer;
}

std::optional<QString> ScriptedFileDialogs::openFile(const QStringList& filters) {
    asked << QStringLiteral("open:") + filters.join(QLatin1Char('|'));
    return next();
}

std::optional<QString> ScriptedFileDialogs::saveFile(const QString& defaultName, const QString& filter) {
    asked << QStringLiteral("save:") + defaultName + QLatin1Char('|') + filter;
    return next();
}
