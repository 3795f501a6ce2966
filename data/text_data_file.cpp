#include "data/text_data_file.h"

#include <cerrno>
#include <string>

#include "data/saved_header.h"
#include "data/units.h"
#include "platform/diaglog.h"
#include "platform/file_io.h"
#include "platform/numbers.h"

namespace {

// Splits off the field that starts at `pos` and moves `pos` past its TAB;
// beyond the last field the field is empty.
std::string_view nextField(std::string_view line, size_t& pos) {
    if (pos > line.size())
        return {};
    // Fields are a few bytes long: a plain scan beats a library search here.
    size_t end = pos;
    while (end < line.size() && line[end] != '\t')
        ++end;
    const std::string_view field = line.substr(pos, end - pos);
    pos = end + 1;
    return field;
}

// The leading number of a field. The unit writes plain whole numbers; those
// (up to 15 digits, exact as a Double) are read here directly, everything
// else goes through the general reader, which gives the same value for them.
double fieldNumber(std::string_view field) {
    const size_t start = !field.empty() && field.front() == '-' ? 1 : 0;
    const size_t digits = field.size() - start;
    if (digits == 0 || digits > 15)
        return num::LeadingNumber(field);
    std::int64_t v = 0;
    for (size_t i = start; i < field.size(); ++i) {
        const char c = field[i];
        if (c < '0' || c > '9')
            return num::LeadingNumber(field);
        v = v * 10 + (c - '0');
    }
    const double d = static_cast<double>(v);
    return start == 1 ? -d : d;
}

}  // namespace

TextDataFile::TextDataFile(const QString& file) {
    DiagLog::write(QStringLiteral("TextDataFile constructor called"));
    p_File = file;
}

TextDataFile::~TextDataFile() {
    DiagLog::write(QStringLiteral("TextDataFile destructor called"));
}

DataFileError::DataFileError(const QString& file, const char* step, const QString& reason)
    : std::runtime_error("cannot " + std::string(step) + " data file \"" + file.toStdString() +
                         "\": " + reason.toStdString()),
      mFile(file),
      mReason(reason) {}

QByteArray TextDataFile::ReadFile(const QString& file) {
    const auto tooLarge = [&file](std::int64_t limit, const char* unit) {
        return DataFileError(file, "load",
                             QStringLiteral("too large to be a data file of the unit (more than %1 %2)")
                                 .arg(limit)
                                 .arg(QLatin1String(unit)));
    };
    QByteArray bytes;
    const FileIo::ReadResult read = FileIo::ReadRegularFile(file, kMaxFileBytes, bytes);
    switch (read.status) {
    case FileIo::ReadStatus::Read:
        break;
    case FileIo::ReadStatus::CannotOpen:
        // The file was chosen moments ago: a path that now leads to nothing
        // (the file, or a folder on its way, gone or replaced) means it went
        // since, which the system's "No such file or directory" would not say.
        if (read.error == ENOENT || read.error == ENOTDIR)
            throw DataFileError(file, "open", QStringLiteral("the file no longer exists"));
        throw DataFileError(file, "open", FileIo::SystemReason(read.error));
    case FileIo::ReadStatus::NotARegularFile:
        throw DataFileError(file, "open", QStringLiteral("not a regular file"));
    case FileIo::ReadStatus::TooLarge:
        throw tooLarge(kMaxFileBytes, "bytes");
    case FileIo::ReadStatus::CannotRead:
        throw DataFileError(file, "read", FileIo::SystemReason(read.error));
    }
    if (macroman::LineReader(bytes).remainingLineCount() > static_cast<size_t>(kMaxLines))
        throw tooLarge(kMaxLines, "lines");
    return bytes;
}

void TextDataFile::Open() { Open(ReadFile(p_File)); }

void TextDataFile::Open(QByteArray bytes) { p_TextInput = macroman::LineReader(std::move(bytes)); }

void TextDataFile::ParseHeaderSection(HeaderData& header, macroman::TextList& lines) {
    std::vector<QString> read;
    ParseHeaderSection(header, read);
    for (const QString& line : read)
        lines.push_back(line);
}

void TextDataFile::ParseHeaderSection(HeaderData& header, std::vector<QString>& lines) {
    // A byte-order mark that an editor put before line 1 is no part of it:
    // it would hide a saved header and start the unit's title.
    p_TextInput.skipUtf8ByteOrderMark();
    // Past the end of the file a line reads as empty text, like any other.
    std::vector<QString> top;
    for (size_t i = 0; i < savedheader::kLineCount; ++i)
        top.push_back(p_TextInput.readLine());
    lines.insert(lines.end(), top.begin(), top.end());
    if (savedheader::BeginsWithSavedHeader(top)) {
        header.new_Title = savedheader::Value(top[0], 0);
        header.new_SubTitle = savedheader::Value(top[1], 1);
        header.new_EER = savedheader::Value(top[2], 2);
        header.new_PoolArea = savedheader::Value(top[3], 3);
        // Below them the unit's five lines, as read.
        for (int i = 0; i < 5; ++i)
            lines.push_back(p_TextInput.readLine());
        const QString* unit = &lines[lines.size() - 5];
        header.original_Title = unit[0];
        header.original_SaveSet = unit[1];
        header.original_SavedTimeStamp = unit[2];
        return;
    }
    lines.push_back(p_TextInput.readLine());
    header.original_Title = units::FilterString(top[0]);
    header.original_SaveSet = units::FilterString(top[1]);
    header.original_SavedTimeStamp = units::FilterString(top[2]);
}

void TextDataFile::ParseDataSection(std::vector<std::int64_t>& markNumbers,
                                    std::vector<std::int64_t>& pointNumbers,
                                    macroman::TextList& timeStamps,
                                    std::vector<double>& values,
                                    macroman::TextList& lines) {
    // Reserve once: a million-sample file would otherwise regrow five arrays
    // about twenty times each.
    const size_t expected = p_TextInput.remainingLineCount();
    markNumbers.reserve(markNumbers.size() + expected);
    pointNumbers.reserve(pointNumbers.size() + expected);
    timeStamps.reserve(timeStamps.size() + expected);
    values.reserve(values.size() + expected);
    lines.reserve(lines.size() + expected);
    // Lines and time stamps stay where they are in the file's bytes; nothing
    // is allocated per line.
    const QByteArray& buffer = p_TextInput.buffer();
    while (!p_TextInput.atEnd()) {
        const std::string_view raw = p_TextInput.nextLineBytes();
        lines.pushMacRoman(buffer, raw);
        // Numbers are read from the raw bytes: only ASCII can form a number,
        // and Mac Roman is ASCII below 0x80. One byte is one character, so the
        // time stamp's bytes decode to the same text as that part of the line.
        size_t pos = 0;
        const std::string_view point = nextField(raw, pos);
        const std::string_view stamp = nextField(raw, pos);
        const std::string_view level = nextField(raw, pos);
        const std::string_view mark = nextField(raw, pos);
        pointNumbers.push_back(num::SaturatingToInt64(fieldNumber(point)));
        // A missing stamp as an empty range of the line: no string per line.
        timeStamps.pushMacRoman(buffer, stamp.data() ? stamp : raw.substr(0, 0));
        values.push_back(fieldNumber(level));
        markNumbers.push_back(num::SaturatingToInt64(fieldNumber(mark)));
    }
}

void TextDataFile::ParseDataSection(std::vector<std::int64_t>& markNumbers,
                                    std::vector<std::int64_t>& pointNumbers,
                                    std::vector<QString>& timeStamps,
                                    std::vector<double>& values,
                                    std::vector<QString>& lines) {
    macroman::TextList keptStamps;
    macroman::TextList keptLines;
    ParseDataSection(markNumbers, pointNumbers, keptStamps, values, keptLines);
    timeStamps.reserve(timeStamps.size() + keptStamps.size());
    for (std::size_t i = 0; i < keptStamps.size(); ++i)
        timeStamps.push_back(keptStamps[i]);
    lines.reserve(lines.size() + keptLines.size());
    for (std::size_t i = 0; i < keptLines.size(); ++i)
        lines.push_back(keptLines[i]);
}

void TextDataFile::Unload() {
    DiagLog::write(QStringLiteral("unload"));
}
