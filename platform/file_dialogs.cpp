#include "platform/file_dialogs.h"

#include <QApplication>
#include <QFileDialog>

namespace {
FileDialogs* gOverride = nullptr;
}

FileDialogs& FileDialogs::current() {
    static QtFileDialogs real;
    return gOverride ? *gOverride : real;
}

void FileDialogs::setCurrent(FileDialogs* dialogs) { gOverride = dialogs; }

std::optional<QString> QtFileDialogs::openFile(const QString& mimeFilter) {
    QFileDialog dialog(QApplication::activeWindow());
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    QStringList filters;
    if (!mimeFilter.isEmpty())
        filters << mimeFilter;
    // Units name their files like "SAVE03.TXT"; glob matching is case-sensitive
    // on Linux, so every file can be chosen too.
    filters << QStringLiteral("application/octet-stream");
    dialog.setMimeTypeFilters(filters);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().first();
}

std::optional<QString> QtFileDialogs::saveFile(const QString& defaultName, const QString& filter) {
    QFileDialog dialog(QApplication::activeWindow());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    if (!filter.isEmpty() && filter != QLatin1String("*.*"))
        dialog.setNameFilter(filter);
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

std::optional<QString> ScriptedFileDialogs::openFile(const QString& mimeFilter) {
    asked << QStringLiteral("open:") + mimeFilter;
    return next();
}

std::optional<QString> ScriptedFileDialogs::saveFile(const QString& defaultName, const QString& filter) {
    asked << QStringLiteral("save:") + defaultName + QLatin1Char('|') + filter;
    return next();
}
