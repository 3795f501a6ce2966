#pragma once
// Open and save dialogs behind one seam: the program asks FileDialogs::current(),
// which is the real Qt dialog unless a test installed a scripted one (a modal
// QFileDialog under the offscreen platform would wait forever).
#include <QLatin1StringView>
#include <QString>
#include <QStringList>

#include <deque>
#include <optional>

class FileDialogs {
public:
    // The filter that lists every file, whatever its name.
    static constexpr QLatin1StringView kAllFiles{"All files (*)"};

    virtual ~FileDialogs() = default;
    // An existing file to open. Each filter is a MIME type such as
    // "text/plain" or a name filter such as kAllFiles, offered in this order,
    // the first one selected. Empty when cancelled.
    virtual std::optional<QString> openFile(const QStringList& filters) = 0;
    // A destination to write; a name filter, or "*.*" or empty for every file
    // (offered as kAllFiles). Empty when cancelled.
    virtual std::optional<QString> saveFile(const QString& defaultName, const QString& filter) = 0;

    static FileDialogs& current();
    // Installs a replacement (not owned); nullptr restores the real dialogs.
    static void setCurrent(FileDialogs* dialogs);
};

class QtFileDialogs : public FileDialogs {
public:
    std::optional<QString> openFile(const QStringList& filters) override;
    std::optional<QString> saveFile(const QString& defaultName, const QString& filter) override;
    // The name filters a dialog offers for these filters, in their order.
    static QStringList NameFilters(const QStringList& filters);
    // What the save dialog says, keeping itself open, where the chosen name
    // `path` is a link that leads to no file or to one the user may not
    // reach (a folder on the way that they may not search); empty for any
    // other name.
    static QString LinkRefusal(const QString& path);
};

// Answers dialogs from a queue, oldest first; an empty queue answers "cancel".
// Records what each dialog was asked with.
class ScriptedFileDialogs : public FileDialogs {
public:
    std::deque<std::optional<QString>> answers;
    QStringList asked;  // "open:<filter>|<filter>..." or "save:<default name>|<filter>"
    std::optional<QString> openFile(const QStringList& filters) override;
    std::optional<QString> saveFile(const QString& defaultName, const QString& filter) override;

private:
    std::optional<QString> next();
};
