#include "data/file_type.h"

std::shared_ptr<FileType> FileTypeGroup1::pTextXml;
std::vector<std::shared_ptr<FileType>> FileTypeGroup1::pAllFileTypes;

void FileTypeGroup1::_Initialize() {
    auto type = std::make_shared<FileType>();
    // Verbatim, odd as some values look ("text/xml" for plain text files, a
    // conforms-to list with a leading ", "): they identify the type as it
    // stands and are not to be tidied.
    type->DisplayName = QStringLiteral("text/xml");
    type->Extensions = QStringLiteral(".brf");
    type->MacType = QStringLiteral("TEXT");
    type->MacCreator = QString();
    type->MimeType = QString();
    type->Imported = false;
    type->ConformsTo = QStringLiteral(", public.data");
    type->UTI = QStringLiteral("com.basinscope.xml");
    pTextXml = type;
    pAllFileTypes.push_back(type);
}

std::shared_ptr<FileType> FileTypeGroup1::TextXml() { return pTextXml; }

const std::vector<std::shared_ptr<FileType>>& FileTypeGroup1::AllFileTypes() { return pAllFileTypes; }
