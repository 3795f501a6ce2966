#include "platform/file_dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QMimeDatabase>
#include <QMimeType>

namespace {
FileDialogs* gOverride = nullptr;
}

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
    QFileDialog dialog(QApplication::activeWindow());
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setNameFilters(NameFilters(filters));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().first();
}

std::optional<QString> QtFileDialogs::saveFile(const QString& defaultName, const QString& filter) {
    QFileDialog dialog(QApplication::activeWindow());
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
