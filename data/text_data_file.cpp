#include "data/text_data_file.h"

#include <QFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "data/units.h"
#include "platform/diaglog.h"
#include "platform/numbers.h"

namespace {

// The line with the first occurrence of prefix removed, wherever it stands;
// a line without it is returned whole.
QString withoutFirst(const QString& line, QLatin1StringView prefix) {
    const qsizetype pos = line.indexOf(prefix);
    if (pos < 0)
        return line;
    QString out = line;
    out.remove(pos, prefix.size());
    return out;
}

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

void TextDataFile::Open() {
    // Opened without blocking and checked on the open descriptor: a named pipe
    // would wait for a writer forever and a device such as /dev/zero never
    // ends, so only a regular file is read.
    const auto failure = [this](const char* step, const std::string& reason) {
        return DataFileError("cannot " + std::string(step) + " data file \"" + p_File.toStdString() +
                             "\": " + reason);
    };
    const QByteArray path = QFile::encodeName(p_File);
    const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        throw failure("open", std::strerror(errno));
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        throw failure("open", "not a regular file");
    }
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        throw failure("open", file.errorString().toStdString());
    }
    // Read the whole file at once; readAll cannot tell an error from an empty
    // file, so the device's error state decides.
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw failure("read", file.errorString().toStdString());
    p_TextInput = macroman::LineReader(std::move(bytes));
}

void TextDataFile::ParseHeaderSection(HeaderData& header, macroman::TextList& lines) {
    std::vector<QString> read;
    ParseHeaderSection(header, read);
    for (const QString& line : read)
        lines.push_back(line);
}

void TextDataFile::ParseHeaderSection(HeaderData& header, std::vector<QString>& lines) {
    std::int64_t count = 5;
    for (std::int64_t i = 1; i <= count; ++i) {
        // Past the end of the file a line reads as empty text, like any other.
        lines.push_back(p_TextInput.readLine());
        const QString& line = lines.back();
        if (i == 1 && line.startsWith(QLatin1StringView("Title"), Qt::CaseSensitive))
            count = 9;
        if (count == 9) {
            switch (i) {
            case 1: header.new_Title = withoutFirst(line, QLatin1StringView("Title: ")); break;
            case 2: header.new_SubTitle = withoutFirst(line, QLatin1StringView("SubTitle: ")); break;
            case 3:
                header.new_EER = withoutFirst(line, QLatin1StringView("Estimated Evaporation Rate: "));
                break;
            case 4: header.new_PoolArea = withoutFirst(line, QLatin1StringView("Pool Area: ")); break;
            case 5: header.original_Title = line; break;
            case 6: header.original_SaveSet = line; break;
            case 7: header.original_SavedTimeStamp = line; break;
            default: break;
            }
        } else {
            switch (i) {
            case 1: header.original_Title = units::FilterString(line); break;
            case 2: header.original_SaveSet = units::FilterString(line); break;
            case 3: header.original_SavedTimeStamp = units::FilterString(line); break;
            default: break;
            }
        }
    }
}

void TextDataFile::ParseDataSection(std::vector<std::int64_t>& markNumbers,
                                    std::vector<std::int64_t>& pointNumbers,
                                    macroman::TextList& timeStamps,
                                    std::vector<double>& values,
                                    macroman::TextList& lines) {
    // Reserve once: a million-sample file would otherwise regrow five arrays
    // about twenty times each.
    const size_t expected = p_TextInput.remainingLinesHint();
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
        if (stamp.empty())
            timeStamps.push_back(QString());
        else
            timeStamps.pushMacRoman(buffer, stamp);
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
