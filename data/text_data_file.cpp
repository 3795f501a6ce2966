#include "data/text_data_file.h"

#include <cerrno>
#include <optional>
#include <string>
#include <string_view>

#include "data/saved_header.h"
#include "data/units.h"
#include "platform/diaglog.h"
#include "platform/file_io.h"
#include "platform/numbers.h"

namespace {

// Blanks, tabs, NULs and the other control characters: what an editor, a
// mail gateway or a half-written stick leaves around a line and what no field
// is made of.
constexpr bool IsPadding(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u <= 0x20 || u == 0x7F;
}

// The line without the padding at its end (a Ctrl-Z or NULs glued to the last
// reading, a blank an editor left): empty for a blank line.
std::string_view WithoutTrailingPadding(std::string_view line) {
    size_t n = line.size();
    while (n > 0 && IsPadding(line[n - 1]))
        --n;
    return line.substr(0, n);
}

// The fields of one data line: split on TABs where the line holds one (each
// TAB ends a field, so fields may be empty), else on runs of blanks, which an
// editor leaves of the unit's TABs (blanks at either end make no field).
class Fields {
public:
    explicit Fields(std::string_view line) : mLine(line), mTabs(line.find('\t') != std::string_view::npos) {}

    // The next field; beyond the last field an empty one.
    std::string_view next() {
        if (mTabs) {
            if (mPos > mLine.size())
                return {};
            // Fields are a few bytes long: a plain scan beats a library search here.
            size_t end = mPos;
            while (end < mLine.size() && mLine[end] != '\t')
                ++end;
            const std::string_view field = mLine.substr(mPos, end - mPos);
            mPos = end + 1;
            return field;
        }
        while (mPos < mLine.size() && mLine[mPos] == ' ')
            ++mPos;
        if (mPos >= mLine.size())
            return {};
        size_t end = mPos;
        while (end < mLine.size() && mLine[end] != ' ')
            ++end;
        const std::string_view field = mLine.substr(mPos, end - mPos);
        mPos = end;
        return field;
    }

    // How many fields the whole line holds, empty ones at its end not counted.
    static size_t Count(std::string_view line) {
        Fields f(line);
        size_t count = 0;
        size_t filled = 0;
        for (std::string_view field = f.next(); field.data() != nullptr; field = f.next()) {
            ++count;
            if (field.find_first_not_of(' ') != std::string_view::npos)
                filled = count;
        }
        return filled;
    }

private:
    std::string_view mLine;
    size_t mPos = 0;
    bool mTabs;
};

// The leading number of a point or mark field. The unit writes plain whole
// numbers; those (up to 15 digits, exact as a Double) are read here directly,
// everything else goes through the general reader, which gives the same value
// for them.
double FieldNumber(std::string_view field) {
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

// The level of a reading: a plain number, where a comma is a decimal point
// unless it separates thousands ("0,476", "1,024"). Plain whole numbers, as
// the unit writes them, are read here directly.
std::optional<double> LevelNumber(std::string_view field) {
    const size_t start = !field.empty() && field.front() == '-' ? 1 : 0;
    const size_t digits = field.size() - start;
    if (digits == 0 || digits > 15)
        return num::PlainNumber(field, num::Comma::DecimalOrThousands);
    std::int64_t v = 0;
    for (size_t i = start; i < field.size(); ++i) {
        const char c = field[i];
        if (c < '0' || c > '9')
            return num::PlainNumber(field, num::Comma::DecimalOrThousands);
        v = v * 10 + (c - '0');
    }
    const double d = static_cast<double>(v);
    return start == 1 ? -d : d;
}

// The elapsed seconds of a time field in the unit's form: minutes, a colon,
// seconds, digits only, an optional ".digits" after the seconds, blanks
// around it. Nothing for any other text ("5", ":45", "12:00:00 AM").
std::optional<double> ReadingSeconds(std::string_view field) {
    size_t i = 0;
    const size_t n = field.size();
    while (i < n && field[i] == ' ')
        ++i;
    const auto digits = [&](double& value) {
        const size_t first = i;
        value = 0;
        while (i < n && field[i] >= '0' && field[i] <= '9')
            value = value * 10 + (field[i++] - '0');
        return i > first;
    };
    double minutes = 0;
    double seconds = 0;
    if (!digits(minutes) || i >= n || field[i] != ':')
        return std::nullopt;
    ++i;
    const size_t secondsStart = i;
    if (!digits(seconds))
        return std::nullopt;
    if (i < n && field[i] == '.') {
        ++i;
        double fraction = 0;
        if (!digits(fraction))
            return std::nullopt;
        // Only for telling whether time goes back: the general reader gives
        // the fraction exactly as the graph reads it.
        seconds = num::LeadingNumber(field.substr(secondsStart, i - secondsStart));
    }
    while (i < n && field[i] == ' ')
        ++i;
    if (i != n)
        return std::nullopt;
    return minutes * 60 + seconds;
}

// A line the reader did not take as it stands, for the load to tell.
void Note(DataSectionNotes::Lines& note, size_t lineNumber, std::string_view bytes) {
    if (note.count++ == 0) {
        note.firstLine = lineNumber;
        note.firstText = macroman::Decode(bytes);
    }
}

// Whether a line, as the file holds it, is a reading.
bool IsReading(std::string_view raw) {
    Fields fields(WithoutTrailingPadding(raw));
    fields.next();
    const std::string_view stamp = fields.next();
    const std::string_view level = fields.next();
    return ReadingSeconds(stamp) && LevelNumber(level);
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

QString TextDataFile::ReadHeaderLine() {
    ++mLinesRead;
    QString line = p_TextInput.readLine();
    mLastLineUnended = p_TextInput.lastLineUnended();
    // The header is taken by position: where a line of it was deleted, the
    // first reading stands in its place and would be lost without a word.
    const QByteArray bytes = macroman::Encode(line);
    if (IsReading(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size()))))
        Note(mNotes.inHeader, mLinesRead, std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
    return line;
}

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
        top.push_back(ReadHeaderLine());
    lines.insert(lines.end(), top.begin(), top.end());
    if (savedheader::BeginsWithSavedHeader(top)) {
        header.new_Title = savedheader::Value(top[0], 0);
        header.new_SubTitle = savedheader::Value(top[1], 1);
        header.new_EER = savedheader::Value(top[2], 2);
        header.new_PoolArea = savedheader::Value(top[3], 3);
        // Below them the unit's five lines, as read.
        for (int i = 0; i < 5; ++i)
            lines.push_back(ReadHeaderLine());
        const QString* unit = &lines[lines.size() - 5];
        header.original_Title = unit[0];
        header.original_SaveSet = unit[1];
        header.original_SavedTimeStamp = unit[2];
        return;
    }
    lines.push_back(ReadHeaderLine());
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
    size_t lineNumber = mLinesRead;
    std::string_view lastReading;  // the fields of the reading before, for a cut last line
    double lastSeconds = 0;
    while (!p_TextInput.atEnd()) {
        const std::string_view raw = p_TextInput.nextLineBytes();
        ++lineNumber;
        // Every line stays in the file's lines, reading or not: a save writes
        // the file back as it was read.
        lines.pushMacRoman(buffer, raw);
        mLastLineUnended = p_TextInput.lastLineUnended();
        const std::string_view line = WithoutTrailingPadding(raw);
        if (line.empty())
            continue;  // a blank line, wherever it stands
        // Numbers are read from the raw bytes: only ASCII can form a number,
        // and Mac Roman is ASCII below 0x80. One byte is one character, so the
        // time stamp's bytes decode to the same text as that part of the line.
        Fields fields(line);
        const std::string_view point = fields.next();
        const std::string_view stamp = fields.next();
        const std::string_view level = fields.next();
        const std::string_view mark = fields.next();
        const std::optional<double> seconds = ReadingSeconds(stamp);
        const std::optional<double> value = seconds ? LevelNumber(level) : std::nullopt;
        if (mLastLineUnended) {
            // A file that ends inside a line (a stick pulled while the unit
            // wrote) ends in part of a reading, whose fields must not enter
            // the fit as if they were whole.
            if (!value || (lastReading.data() && Fields::Count(line) < Fields::Count(lastReading))) {
                Note(mNotes.cutShort, lineNumber, raw);
                continue;
            }
        }
        if (!value) {
            Note(mNotes.leftOut, lineNumber, raw);
            continue;
        }
        if (mNotes.readings++ > 0 && *seconds < lastSeconds)
            Note(mNotes.timeBack, lineNumber, raw);
        lastSeconds = *seconds;
        lastReading = line;
        pointNumbers.push_back(num::SaturatingToInt64(FieldNumber(point)));
        timeStamps.pushMacRoman(buffer, stamp);
        values.push_back(*value);
        markNumbers.push_back(num::SaturatingToInt64(FieldNumber(mark)));
    }
    mLinesRead = lineNumber;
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
