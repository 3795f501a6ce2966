#pragma once
// Open and save dialogs behind one seam: the program asks FileDialogs::current(),
// which is the real Qt dialog unless a test installed a scripted one (a modal
// QFileDialog under the offscreen platform would wait forever).
#include <QString>
#include <QStringList>

#include <deque>
#include <optional>

class FileDialogs {
public:
    virtual ~FileDialogs() = default;
    // An existing file to open; mimeFilter such as "text/plain". Empty when cancelled.
    virtual std::optional<QString> openFile(const QString& mimeFilter) = 0;
    // A destination to write; filter such as "*.*" or empty for none. Empty when cancelled.
    virtual std::optional<QString> saveFile(const QString& defaultName, const QString& filter) = 0;

    static FileDialogs& current();
    // Installs a replacement (not owned); nullptr restores the real dialogs.
    static void setCurrent(FileDialogs* dialogs);
};

class QtFileDialogs : public FileDialogs {
public:
    std::optional<QString> openFile(const QString& mimeFilter) override;
    std::optional<QString> saveFile(const QString& defaultName, const QString& filter) override;
};

// Answers dialogs from a queue, oldest first; an empty queue answers "cancel".
// Records what each dialog was asked with.
class ScriptedFileDialogs : public FileDialogs {
public:
    std::deque<std::optional<QString>> answers;
    QStringList asked;  // "open:<filter>" or "save:<default name>|<filter>"
    std::optional<QString> openFile(const QString& mimeFilter) override;
    std::optional<QString> saveFile(const QString& defaultName, const QString& filter) override;

private:
    std::optional<QString> next();
};
