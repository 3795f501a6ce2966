#include "data/text_data_file.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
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

    // Whether the line is split on TABs.
    bool tabs() const { return mTabs; }

    // How many fields the unit wrote in a line, at most four: `raw` is the
    // line as read and `line` the same without its padding. Every TAB opens
    // a field, even an empty one at the line's end ("1232\t" ends in the
    // mark's empty field); in a line split on blanks every run of other
    // characters is one.
    static size_t Written(std::string_view raw, std::string_view line) {
        size_t count = 0;
        if (line.find('\t') != std::string_view::npos) {
            count = 1;
        } else {
            Fields f(line);
            while (count < 4 && f.next().data() != nullptr)
                ++count;
        }
        for (const char c : raw)
            count += c == '\t' ? 1 : 0;
        return count < 4 ? count : 4;
    }

private:
    std::string_view mLine;
    size_t mPos = 0;
    bool mTabs;
};

// The leading number of a point or mark field: the unit's plain whole
// numbers at once, anything else through the general reader.
double FieldNumber(std::string_view field) {
    if (double digits = 0; num::DigitsOnly(field, digits))
        return digits;
    return num::LeadingNumber(field);
}

// The level of a reading: the unit's plain whole numbers at once; a level
// with a point or a comma as a spreadsheet column writes one, its separators
// shown in `shown` for the second look at the file's levels.
std::optional<double> LevelNumber(std::string_view field, num::Separators& shown) {
    if (double digits = 0; num::DigitsOnly(field, digits))
        return digits;
    return num::SeparatedNumber(field, shown);
}

// The second look at the levels with a point or a comma, once all are read.
// A level that reads two ways ("1.024", "1,024") takes its meaning from the
// file's other levels, as one spreadsheet column is written: the same
// decimals on every level, and where thousands are grouped, every level of
// 1000 or more grouped and no smaller one. A level whose meaning the file
// does not show stays as read (a point is the decimal mark, a comma groups)
// and is told.
class SeparatorLevels {
public:
    // The level just taken as values[index], in line `line`.
    void Take(const num::Separators& shown, std::size_t index, std::size_t line, std::string_view text) {
        // A point as the decimal mark and a comma grouping are one way of
        // writing numbers, the English one; the other two are the other way.
        mEnglish = mEnglish || shown.pointDecimal || shown.commaGroups;
        mOther = mOther || shown.commaDecimal || shown.pointGroups;
        if (shown.twoWays == 0)
            return;
        if (mTwoWays.empty()) {
            mFirstLine = line;
            mFirstText = text;
        }
        mTwoWays.push_back(index << 1 | (shown.twoWays == ',' ? 1 : 0));
    }

    // Gives every level that reads two ways its meaning in values[from..],
    // or tells of them.
    void Decide(std::vector<double>& values, std::size_t from, DataSectionNotes& notes) const {
        if (mTwoWays.empty())
            return;
        // Which character of the levels that read two ways is to be read the
        // other way: a point, a comma, or both (both group thousands).
        bool otherPoint = false;
        bool otherComma = false;
        if (mOther != mEnglish) {
            otherPoint = otherComma = mOther;
        } else if (!mOther && OnlySmallLevelsBeside(values, from)) {
            otherPoint = true;
        } else {
            notes.twoWays = {mTwoWays.size(), mFirstLine, macroman::Decode(mFirstText)};
            notes.twoWaysRead = values[mTwoWays.front() >> 1];
            notes.twoWaysOther = Other(notes.twoWaysRead, (mTwoWays.front() & 1) != 0);
            return;
        }
        for (const std::size_t entry : mTwoWays) {
            const bool comma = (entry & 1) != 0;
            if (comma ? otherComma : otherPoint)
                values[entry >> 1] = Other(values[entry >> 1], comma);
        }
    }

private:
    // Whether there is a level without a separator and each is below 1000
    // (the levels that read two ways are 1000 or more when grouped, by
    // their form, and any other separator shows a way).
    bool OnlySmallLevelsBeside(const std::vector<double>& values, std::size_t from) const {
        std::size_t next = 0;  // the next level that reads two ways, in file order
        bool any = false;
        for (std::size_t i = from; i < values.size(); ++i) {
            if (next < mTwoWays.size() && (mTwoWays[next] >> 1) == i) {
                ++next;
                continue;
            }
            if (std::fabs(values[i]) >= 1000)
                return false;
            any = true;
        }
        return any;
    }

    // The value read the other way: the digits as read are exact, so "1.024"
    // read as 1.024 gives back 1024 exactly, and "1,024" gives 1.024 as the
    // general reader reads it.
    static double Other(double asRead, bool comma) { return comma ? asRead / 1000 : std::round(asRead * 1000); }

    bool mEnglish = false;              // a level shows a point as the decimal mark or a comma grouping
    bool mOther = false;                // a level shows a comma as the decimal mark or a point grouping
    std::vector<std::size_t> mTwoWays;  // index << 1 | 1 for a comma, in file order
    std::size_t mFirstLine = 0;         // the first level that reads two ways
    std::string_view mFirstText;
};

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

constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// In a line split on blanks, a level written with a blank between its
// thousands ("1 024", "1 024,5") falls apart into two fields, and the level
// would read as its first group alone. Such a line has more than four fields
// (`fifth` is not empty), or a level of one to three digits followed by a
// field that begins with exactly three digits.
bool SplitAtABlank(std::string_view level, std::string_view next, std::string_view fifth) {
    if (!fifth.empty())
        return true;
    if (level.empty() || level.size() > 3 || !std::all_of(level.begin(), level.end(), IsDigit))
        return false;
    return next.size() >= 3 && IsDigit(next[0]) && IsDigit(next[1]) && IsDigit(next[2]) &&
           (next.size() == 3 || !IsDigit(next[3]));
}

// How many digits a level is written with: a level cut short has fewer than
// its neighbours.
size_t Digits(std::string_view level) {
    return static_cast<size_t>(std::count_if(level.begin(), level.end(), IsDigit));
}

// Whether a line that is no reading is what a file that ends inside a
// reading leaves of it: a point number, then a time or the start of one
// ("25\t24", "25\t240:", "25\t240:00"), and nothing after it.
bool BeginsLikeAReading(std::string_view line, std::string_view point, std::string_view stamp) {
    const size_t first = point.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return false;
    point = point.substr(first, point.find_last_not_of(' ') + 1 - first);
    if (!std::all_of(point.begin(), point.end(), IsDigit))
        return false;
    if (stamp.empty() || stamp.data() + stamp.size() != line.data() + line.size())
        return false;
    size_t i = stamp.find_first_not_of(' ');
    const auto digits = [&] {
        const size_t from = i;
        while (i < stamp.size() && IsDigit(stamp[i]))
            ++i;
        return i > from;
    };
    if (i == std::string_view::npos || !digits())
        return false;
    if (i == stamp.size())
        return true;  // minutes
    if (stamp[i++] != ':')
        return false;
    if (digits() && i < stamp.size() && stamp[i] == '.') {
        ++i;
        digits();
    }
    return i == stamp.size();
}

// A line the reader did not take as it stands, for the load to tell: as the
// reader took it, without the padding it dropped.
void Note(DataSectionNotes::Lines& note, size_t lineNumber, std::string_view bytes) {
    if (note.count++ == 0) {
        note.firstLine = lineNumber;
        note.firstText = macroman::Decode(WithoutTrailingPadding(bytes));
    }
}

// UTF-16 text, which an editor may save in place of the unit's plain text:
// a byte-order mark of either order, or every other byte NUL and the others
// not all NUL.
bool IsUtf16(const QByteArray& bytes) {
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF"))
        return true;
    const auto allNul = [&bytes](qsizetype from) {
        for (qsizetype i = from; i < bytes.size(); i += 2)
            if (bytes[i] != '\0')
                return false;
        return true;
    };
    return bytes.size() >= 2 && allNul(0) != allNul(1);
}

// Whether a line, as the file holds it, is a reading.
bool IsReading(std::string_view raw) {
    Fields fields(WithoutTrailingPadding(raw));
    fields.next();
    const std::string_view stamp = fields.next();
    const std::string_view level = fields.next();
    num::Separators shown;
    if (!ReadingSeconds(stamp) || !LevelNumber(level, shown))
        return false;
    if (fields.tabs())
        return true;
    const std::string_view mark = fields.next();
    return !SplitAtABlank(level, mark, fields.next());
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
    const bool pastTheEnd = p_TextInput.atEnd();
    QString line = p_TextInput.readLine();
    const QByteArray bytes = macroman::Encode(line);
    const std::string_view raw(bytes.constData(), static_cast<size_t>(bytes.size()));
    // Only a line of nothing but padding is written back without the end it
    // lacked; any other gets its end.
    mLastLineUnended = p_TextInput.lastLineUnended() && WithoutTrailingPadding(raw).empty();
    if (pastTheEnd)
        return line;
    // The header is taken by position: where a line of it was deleted, the
    // first reading stands in its place and would be lost without a word.
    // Readings that moved up form a run that ends with the header's last
    // line; a title that merely looks like a reading ("Friday 8:30 24 hr
    // test") has ordinary header lines below it, which end the run.
    if (IsReading(raw))
        Note(mNotes.inHeader, mLinesRead, raw);
    else
        mNotes.inHeader = {};
    return line;
}

void TextDataFile::ParseHeaderSection(HeaderData& header, macroman::TextList& lines) {
    std::vector<QString> read;
    ParseHeaderSection(header, read);
    for (const QString& line : read)
        lines.push_back(line);
}

void TextDataFile::ParseHeaderSection(HeaderData& header, std::vector<QString>& lines) {
    // A file an editor saved as UTF-16 holds no line the unit wrote: told.
    mNotes.utf16 = IsUtf16(p_TextInput.buffer());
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
    // Only the file's last line that is not blank can be cut short: the line
    // that holds the file's last byte other than padding and line ends.
    qsizetype lastByte = buffer.size() - 1;
    while (lastByte >= 0 && IsPadding(buffer.at(lastByte)))
        --lastByte;
    size_t lineNumber = mLinesRead;
    std::string_view lastReading;  // the reading before, as read: for a cut last line
    std::string_view lastLevel;
    double lastSeconds = 0;
    std::string_view firstStamp;  // for a file whose readings all share one time
    double firstSeconds = 0;
    bool timesDiffer = false;
    SeparatorLevels separated;
    const size_t firstValue = values.size();
    while (!p_TextInput.atEnd()) {
        const std::string_view raw = p_TextInput.nextLineBytes();
        ++lineNumber;
        // Every line stays in the file's lines, reading or not: a save writes
        // the file back as it was read.
        lines.pushMacRoman(buffer, raw);
        const bool unended = p_TextInput.lastLineUnended();
        const std::string_view line = WithoutTrailingPadding(raw);
        // A save ends every line; only a last line of nothing but padding,
        // and one cut short (below), are written back as they were read.
        mLastLineUnended = unended && line.empty();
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
        num::Separators shown;
        std::optional<double> value = seconds ? LevelNumber(level, shown) : std::nullopt;
        if (value && !fields.tabs() && SplitAtABlank(level, mark, fields.next()))
            value = std::nullopt;
        if (line.data() + line.size() - buffer.constData() > lastByte) {
            // A file that ends inside a line (a stick pulled while the unit
            // wrote) ends in part of a reading, whose fields must not enter
            // the fit as if they were whole; an editor may have ended the
            // line since. A level with fewer digits than the one before is
            // cut where it is the last field written (a mark after it shows
            // it whole) and the line lacks its end, or the mark that the
            // reading before has.
            bool cut = false;
            if (!value) {
                cut = BeginsLikeAReading(line, point, stamp);
            } else if (lastReading.data() && Digits(level) < Digits(lastLevel)) {
                const size_t written = Fields::Written(raw, line);
                cut = written <= 3 &&
                      (unended || written < Fields::Written(lastReading, WithoutTrailingPadding(lastReading)));
            }
            if (cut) {
                Note(mNotes.cutShort, lineNumber, raw);
                mLastLineUnended = unended;
                continue;
            }
        }
        if (!value) {
            Note(mNotes.leftOut, lineNumber, raw);
            continue;
        }
        if (mNotes.readings++ == 0) {
            firstStamp = stamp;
            firstSeconds = *seconds;
        } else {
            if (*seconds < lastSeconds)
                Note(mNotes.timeBack, lineNumber, raw);
            timesDiffer = timesDiffer || *seconds != firstSeconds;
        }
        lastSeconds = *seconds;
        lastReading = raw;
        lastLevel = level;
        pointNumbers.push_back(num::SaturatingToInt64(FieldNumber(point)));
        timeStamps.pushMacRoman(buffer, stamp);
        values.push_back(*value);
        markNumbers.push_back(num::SaturatingToInt64(FieldNumber(mark)));
        if (shown.any())
            separated.Take(shown, values.size() - 1, lineNumber, line);
    }
    if (mNotes.readings > 1 && !timesDiffer)
        mNotes.sameTime = macroman::Decode(firstStamp);
    separated.Decide(values, firstValue, mNotes);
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
