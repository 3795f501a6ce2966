#pragma once
// The program's one document type for its data files, kept in a module-level
// set. Built once at start-up, before the application object exists; no dialog
// uses it.
#include <QString>

#include <memory>
#include <vector>

struct FileType {
    QString DisplayName;
    QString Extensions;
    QString MacType;
    QString MacCreator;
    QString MimeType;
    bool Imported = false;
    QString ConformsTo;
    QString UTI;
};

class FileTypeGroup1 {
public:
    // Builds the descriptor, stores it as TextXml and appends it to the set.
    static void _Initialize();
    // The descriptor (null before _Initialize), the same object the set holds.
    static std::shared_ptr<FileType> TextXml();
    // Every descriptor of the set.
    static const std::vector<std::shared_ptr<FileType>>& AllFileTypes();

private:
    static std::shared_ptr<FileType> pTextXml;
    static std::vector<std::shared_ptr<FileType>> pAllFileTypes;
};
