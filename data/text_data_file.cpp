#include "data/text_data_file.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "data/saved_header.h"
#include "data/units.h"
#include "platform/diaglog.h"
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

// Closes a descriptor when the scope ends, however it ends.
struct ScopedFd {
    int fd;
    ~ScopedFd() { ::close(fd); }
};

}  // namespace

TextDataFile::TextDataFile(const QString& file) {
    DiagLog::write(QStringLiteral("TextDataFile constructor called"));
    p_File = file;
}

TextDataFile::~TextDataFile() {
    DiagLog::write(QStringLiteral("TextDataFile destructor called"));
}

QByteArray TextDataFile::ReadFile(const QString& file) {
    // Opened without blocking and checked on the open descriptor: a named pipe
    // would wait for a writer forever and a device such as /dev/zero never
    // ends, so only a regular file is read.
    const auto failure = [&file](const char* step, const std::string& reason) {
        return DataFileError("cannot " + std::string(step) + " data file \"" + file.toStdString() +
                             "\": " + reason);
    };
    const QByteArray path = QFile::encodeName(file);
    const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        throw failure("open", std::strerror(errno));
    const ScopedFd closeAtEnd{fd};
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
        throw failure("open", "not a regular file");

    // Read in pieces until the end or past the limit. The reported size only
    // sizes the buffer up front: a file in /proc reports 0 and may never end.
    // Room the size promised is filled in place; beyond it, pieces go through
    // a buffer of their own and the array grows only when bytes do come.
    const auto tooLarge = [&](const std::string& what) {
        return failure("load", "too large to be a data file of the unit (more than " + what + ")");
    };
    const qsizetype limit = kMaxFileBytes;
    QByteArray bytes;
    bytes.reserve(std::min<qsizetype>(info.st_size > 0 ? static_cast<qsizetype>(info.st_size) : 0, limit) + 1);
    char piece[1 << 16];
    for (;;) {
        const qsizetype have = bytes.size();
        if (have > limit)
            throw tooLarge(std::to_string(limit) + " bytes");
        const qsizetype room = bytes.capacity() - have;
        const bool inPlace = room >= static_cast<qsizetype>(sizeof piece);
        if (inPlace)
            bytes.resize(bytes.capacity());
        char* const to = inPlace ? bytes.data() + have : piece;
        const ssize_t got = ::read(fd, to, inPlace ? static_cast<size_t>(room) : sizeof piece);
        if (inPlace)
            bytes.resize(have + std::max<ssize_t>(got, 0));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            throw failure("read", std::strerror(errno));
        if (got == 0)
            break;
        if (!inPlace)
            bytes.append(piece, got);
    }
    if (macroman::LineReader(bytes).remainingLineCount() > static_cast<size_t>(kMaxLines))
        throw tooLarge(std::to_string(kMaxLines) + " lines");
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
