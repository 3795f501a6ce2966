#include "data/text_data_file.h"

#include <algorithm>
#include <cerrno>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "data/levels_look.h"
#include "data/line_text.h"
#include "data/saved_header.h"
#include "data/units.h"
#include "platform/diaglog.h"
#include "platform/file_io.h"
#include "platform/numbers.h"

namespace {

using linetext::IsDigit;
using linetext::IsPadding;
using linetext::Note;
using linetext::ThreeDigitsAt;
using linetext::Trimmed;
using linetext::Unsigned;
using linetext::WithoutTrailingPadding;

// The fields of one data line: split on TABs where the line holds one (each
// TAB ends a field, so fields may be empty), else on runs of blanks, which an
// editor leaves of the unit's TABs (blanks at either end make no field).
class Fields {
public:
    explicit Fields(std::string_view line) : mLine(line), mTabs(line.find('\t') != std::string_view::npos) {}

    // The next field; beyond the last field an empty one. Inlined: four
    // calls a line.
    [[gnu::always_inline]] std::string_view next() {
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
// numbers at once, anything else through the general reader. Inlined: it
// runs twice for every reading.
[[gnu::always_inline]] inline double FieldNumber(std::string_view field) {
    if (double digits = 0; num::DigitsOnly(field, digits))
        return digits;
    return num::LeadingNumber(field);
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

// In a line split on blanks, a level written with a blank between its
// thousands ("1 024", "-1 024,5") falls apart into two fields, and the level
// would read as its first group alone: a level of one to three digits (a
// sign before them aside) followed by a field that begins with exactly three
// digits.
bool SplitAtABlank(std::string_view level, std::string_view next) {
    level = Unsigned(level);
    if (level.empty() || level.size() > 3 || !std::all_of(level.begin(), level.end(), IsDigit))
        return false;
    return ThreeDigitsAt(next, 0);
}

// The length of the character that groups thousands at text[at], where it is
// a blank, a no-break space (Mac Roman, Windows or Latin-1, where a
// spreadsheet saves in its own code page, or UTF-8 of the plain and the
// narrow one) or an apostrophe (ASCII, Mac Roman's right quote, or UTF-8's):
// 0 for any other.
size_t GroupingCharacterAt(std::string_view text, size_t at) {
    const std::string_view rest = text.substr(at);
    for (const std::string_view c : {std::string_view(" "), std::string_view("\xCA"), std::string_view("\xA0"),
                                     std::string_view("'"), std::string_view("\xD5"), std::string_view("\xC2\xA0"),
                                     std::string_view("\xE2\x80\xAF"), std::string_view("\xE2\x80\x99")}) {
        if (rest.starts_with(c))
            return c.size();
    }
    return 0;
}

// Whether a level that is no number groups its thousands as some languages
// write them, with a blank, a no-break space or an apostrophe ("1 024",
// "1'024,5", "12 345.5"): one to three digits, then each grouping character
// followed by exactly three digits, then an optional decimal mark and digits.
bool GroupedWithoutAPointOrComma(std::string_view level) {
    const std::string_view t = Unsigned(Trimmed(level));
    size_t i = 0;
    while (i < t.size() && IsDigit(t[i]))
        ++i;
    if (i < 1 || i > 3)
        return false;
    bool grouped = false;
    while (const size_t c = GroupingCharacterAt(t, i)) {
        if (!ThreeDigitsAt(t, i + c))
            return false;
        i += c + 3;
        grouped = true;
    }
    if (!grouped)
        return false;
    if (i < t.size() && (t[i] == '.' || t[i] == ',')) {
        const size_t decimals = ++i;
        while (i < t.size() && IsDigit(t[i]))
            ++i;
        if (i == decimals)
            return false;
    }
    return i == t.size();
}

// Whether a line that is no reading is what a file that ends inside a
// reading leaves of it, with nothing after it: a point number, then a time
// or the start of one ("25\t24", "25\t240:", "25\t240:00"), or a whole time
// and a level that ends in its decimal mark ("25\t240:00\t1082.").
bool BeginsLikeAReading(std::string_view line, std::string_view point, std::string_view stamp,
                        std::string_view level) {
    point = Trimmed(point);
    if (point.empty() || !std::all_of(point.begin(), point.end(), IsDigit))
        return false;
    const auto endsTheLine = [line](std::string_view field) {
        return !field.empty() && field.data() + field.size() == line.data() + line.size();
    };
    if (endsTheLine(level)) {
        const std::string_view t = Unsigned(Trimmed(level));
        return ReadingSeconds(stamp) && !t.empty() && IsDigit(t.front()) && (t.back() == '.' || t.back() == ',') &&
               std::all_of(t.begin(), t.end(), [](char c) { return IsDigit(c) || c == '.' || c == ','; });
    }
    if (!endsTheLine(stamp))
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

// What one line of the file is, with its fields: the one rule for the
// header's lines and the data's.
struct LineRead {
    enum class Kind {
        Reading,             // a point number, a time, a level; then an optional mark, and a note
        BeginsLikeAReading,  // what a file that ends inside a reading leaves of it
        GroupedLevel,        // a reading but for its level, grouped with a blank, a no-break space or an apostrophe
        Other,
    };
    // The first four fields of a line, each set once: a million lines pay
    // for no clearing first.
    [[gnu::always_inline]] explicit LineRead(Fields& fields)
        : point(fields.next()), stamp(fields.next()), level(fields.next()), mark(fields.next()) {}

    std::string_view point;
    std::string_view stamp;
    std::string_view level;
    std::string_view mark;
    Kind kind = Kind::Other;
    double seconds = 0;
    double value = 0;
    num::Separators shown;  // what the level's separators show
};

// Reads a line without the padding at its end (not empty). Fields after the
// fourth are a note in either form of line, as the unit's own notes are.
[[gnu::always_inline]] inline LineRead ReadLine(std::string_view line) {
    using Kind = LineRead::Kind;
    Fields fields(line);
    LineRead r(fields);
    // Numbers are read from the raw bytes: only ASCII can form a number, and
    // Mac Roman is ASCII below 0x80.
    if (const std::optional<double> seconds = ReadingSeconds(r.stamp)) {
        r.seconds = *seconds;
        if (!fields.tabs() && SplitAtABlank(r.level, r.mark)) {
            r.kind = Kind::GroupedLevel;
            return r;
        }
        // The unit's plain whole numbers at once, without an optional's
        // round trip through memory.
        if (num::DigitsOnly(r.level, r.value)) {
            r.kind = Kind::Reading;
            return r;
        }
        if (const std::optional<double> value = num::SeparatedNumber(r.level, r.shown)) {
            r.value = *value;
            r.kind = Kind::Reading;
            return r;
        }
        r.shown = {};
        if (GroupedWithoutAPointOrComma(r.level)) {
            r.kind = Kind::GroupedLevel;
            return r;
        }
    }
    r.kind = BeginsLikeAReading(line, r.point, r.stamp, r.level) ? Kind::BeginsLikeAReading : Kind::Other;
    return r;
}

// The line as another program's text save splits it at `c`, its fields
// joined by TABs: the blanks around each field dropped, and the double
// quotes a spreadsheet puts around a field that holds the separator
// ("150,0"; a quote inside one is doubled, which opens and closes them
// again).
std::string SplitAsSaved(std::string_view line, char c) {
    std::string split;
    std::string field;
    bool quoted = false;
    for (const char ch : line) {
        if (ch == '"') {
            quoted = !quoted;
        } else if (ch == c && !quoted) {
            split += Trimmed(field);
            split += '\t';
            field.clear();
        } else {
            field += ch;
        }
    }
    split += Trimmed(field);
    return split;
}

// The character, ";" or ",", at which a line that is no reading would be
// one, split there as another program's text save writes it; 0 for none. A
// line with a TAB between its fields is the unit's own form, whatever slip
// its level holds ("342;6", "1,250,5"): no other program's save.
char ReadingSplitAt(std::string_view line) {
    if (line.find('\t') != std::string_view::npos)
        return 0;
    for (const char c : {';', ','}) {
        if (line.find(c) != std::string_view::npos && ReadLine(SplitAsSaved(line, c)).kind == LineRead::Kind::Reading)
            return c;
    }
    return 0;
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
    const std::string_view line = WithoutTrailingPadding(raw);
    return !line.empty() && ReadLine(line).kind == LineRead::Kind::Reading;
}

// The four columns of a data section's readings.
struct Columns {
    std::vector<std::int64_t>& marks;
    std::vector<std::int64_t>& points;
    macroman::TextList& stamps;
    std::vector<double>& values;
};

// One read of a data section, in three steps: the loop over its lines, the
// last line's cut, and the levels' second look.
class DataSectionRead {
public:
    // `lastLineUnended` is what the header's lines left: a file that ends in
    // them keeps it.
    DataSectionRead(macroman::LineReader& input, DataSectionNotes& notes, Columns columns,
                    macroman::TextList& lines, std::size_t linesRead, bool lastLineUnended)
        : mInput(input),
          mNotes(notes),
          mColumns(columns),
          mLines(lines),
          mBuffer(input.buffer()),
          mLineNumber(linesRead),
          mFirstLine(linesRead + 1),
          mLinesBase(lines.size()),
          mFirstValue(columns.values.size()),
          mLastLineUnended(lastLineUnended) {
        // Only the file's last line that is not blank can be cut short: the
        // line that holds the file's last byte other than padding and line ends.
        mLastByte = mBuffer.size() - 1;
        while (mLastByte >= 0 && IsPadding(mBuffer.at(mLastByte)))
            --mLastByte;
    }

    // Reads every remaining line, keeps it in the lines, and takes every
    // reading but that of the file's last line that is not blank, which
    // waits for DecideLastLine.
    void ReadLines() {
        using Kind = LineRead::Kind;
        while (!mInput.atEnd()) {
            const std::string_view raw = mInput.nextLineBytes();
            ++mLineNumber;
            // Every line stays in the file's lines, reading or not: a save
            // writes the file back as it was read.
            mLines.pushMacRoman(mBuffer, raw);
            const bool unended = mInput.lastLineUnended();
            const std::string_view line = WithoutTrailingPadding(raw);
            // A save ends every line; only a last line of nothing but
            // padding, and one cut short (below), are written back as read.
            mLastLineUnended = unended && line.empty();
            if (line.empty())
                continue;  // a blank line, wherever it stands
            const LineRead read = ReadLine(line);
            const bool last = line.data() + line.size() - mBuffer.constData() > mLastByte;
            switch (read.kind) {
            case Kind::Reading:
                if (last)
                    mPending = Pending{read, raw, mLineNumber, unended};
                else
                    Take(read, raw, mLineNumber);
                break;
            case Kind::BeginsLikeAReading:
                if (last) {
                    // A file that ends inside a line (a stick pulled while
                    // the unit wrote) ends in part of a reading.
                    Note(mNotes.cutShort, mLineNumber, raw);
                    mNotes.cutUnfinished = true;
                    mLastLineUnended = unended;
                } else {
                    Note(mNotes.leftOut, mLineNumber, raw);
                }
                break;
            case Kind::GroupedLevel:
                Note(mNotes.grouped, mLineNumber, raw);
                break;
            case Kind::Other:
                if (const char c = ReadingSplitAt(line)) {
                    if (mNotes.otherSeparator.count == 0)
                        mNotes.separator = c;
                    Note(mNotes.otherSeparator, mLineNumber, raw);
                } else {
                    Note(mNotes.leftOut, mLineNumber, raw);
                }
                break;
            }
        }
    }

    // The file's last reading, where its line is the last that is not blank,
    // may be part of one that a stick pulled while the unit wrote, or that
    // an editor ended since: only where no mark follows its level, and the
    // levels before say a cut could leave it (LevelsLook::CutAt). Such a
    // line is no sample and told with why.
    void DecideLastLine() {
        if (!mPending)
            return;
        const Pending p = *mPending;
        mPending.reset();
        levels::Cut cut = levels::Cut::None;
        if (mLastReading.data() != nullptr) {
            const size_t written = Fields::Written(p.raw, WithoutTrailingPadding(p.raw));
            const size_t writtenBefore = Fields::Written(mLastReading, WithoutTrailingPadding(mLastReading));
            const bool noMark = written < writtenBefore;
            if (written <= 3 && (noMark || writtenBefore <= 3)) {
                levels::LastReading last;
                last.level = p.read.level;
                last.value = p.read.value;
                last.unended = p.unended;
                last.noMark = noMark;
                cut = mLevels.CutAt(mColumns.values, mFirstValue, mColumns.values.size(), last);
            }
        }
        if (cut == levels::Cut::None) {
            Take(p.read, p.raw, p.line);
            return;
        }
        Note(mNotes.cutShort, p.line, p.raw);
        mNotes.cutNoEnd = p.unended;
        mNotes.cutNoMark = cut == levels::Cut::NoMark;
        mNotes.cutOutOfLine = cut == levels::Cut::OutOfLine || cut == levels::Cut::OutOfLineEnded;
        mNotes.cutMayBeReal = cut == levels::Cut::OutOfLineEnded;
        mLastLineUnended = mLastLineUnended || p.unended;
    }

    // Gives the levels their meaning and takes the strays out.
    void SecondLook() {
        std::vector<double>& values = mColumns.values;
        if (mNotes.readings > 1 && !mTimesDiffer)
            mNotes.sameTime = macroman::Decode(mFirstStamp);
        std::vector<std::size_t> strays;
        mLevels.Decide(values, mFirstValue, values.size(), mLastReadingLine, mNotes, strays, TextOf(), LineOf());
        if (strays.empty())
            return;
        RemoveAt(values, strays);
        RemoveAt(mColumns.points, strays);
        RemoveAt(mColumns.marks, strays);
        mColumns.stamps.removeAt(strays);
        mNotes.readings -= strays.size();
    }

    std::size_t LinesRead() const { return mLineNumber; }
    bool LastLineUnended() const { return mLastLineUnended; }

private:
    struct Pending {
        LineRead read;
        std::string_view raw;
        std::size_t line;
        bool unended;
    };

    [[gnu::always_inline]] void Take(const LineRead& read, std::string_view raw, std::size_t lineNumber) {
        if (mNotes.readings++ == 0) {
            mFirstStamp = read.stamp;
            mFirstSeconds = read.seconds;
        } else {
            if (read.seconds < mLastSeconds)
                Note(mNotes.timeBack, lineNumber, raw);
            mTimesDiffer = mTimesDiffer || read.seconds != mFirstSeconds;
        }
        mLastSeconds = read.seconds;
        mLastReading = raw;
        mLastReadingLine = lineNumber;
        mColumns.points.push_back(num::SaturatingToInt64(FieldNumber(read.point)));
        mColumns.stamps.pushMacRoman(mBuffer, read.stamp);
        mColumns.values.push_back(read.value);
        mColumns.marks.push_back(num::SaturatingToInt64(FieldNumber(read.mark)));
        if (read.shown.any())
            mLevels.Take(read.shown, read.level, mColumns.values.size() - 1, lineNumber);
    }

    // The text of a line of this section, as a note quotes it.
    levels::TextOfLine TextOf() const {
        return [this](std::size_t line) {
            return mLines.visit(mLinesBase + (line - mFirstLine), [](auto text) {
                if constexpr (std::is_same_v<decltype(text), std::string_view>) {
                    return macroman::Decode(WithoutTrailingPadding(text));
                } else {
                    qsizetype n = text.size();
                    while (n > 0 && (text[n - 1].unicode() <= 0x20 || text[n - 1].unicode() == 0x7F))
                        --n;
                    return text.first(n).toString();
                }
            });
        };
    }

    // The line of the reading at values[index], found again among the lines:
    // the readings were taken in the order of their lines, and only the
    // line of a level told about is asked for.
    levels::LineOfReading LineOf() const {
        return [this](std::size_t index) {
            std::size_t readings = index - mFirstValue;
            for (std::size_t line = mFirstLine; line <= mLineNumber; ++line) {
                const bool reading = mLines.visit(mLinesBase + (line - mFirstLine), [](auto text) {
                    if constexpr (std::is_same_v<decltype(text), std::string_view>) {
                        return IsReading(text);
                    } else {
                        const QByteArray bytes = macroman::Encode(text.toString());
                        return IsReading(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
                    }
                });
                if (reading && readings-- == 0)
                    return line;
            }
            return std::size_t(0);
        };
    }

    template <class T>
    static void RemoveAt(std::vector<T>& column, const std::vector<std::size_t>& sorted) {
        std::size_t kept = sorted.front();
        std::size_t next = 0;
        for (std::size_t i = sorted.front(); i < column.size(); ++i) {
            if (next < sorted.size() && sorted[next] == i)
                ++next;
            else
                column[kept++] = column[i];
        }
        column.resize(kept);
    }

    macroman::LineReader& mInput;
    DataSectionNotes& mNotes;
    Columns mColumns;
    macroman::TextList& mLines;
    const QByteArray& mBuffer;
    qsizetype mLastByte = -1;
    std::size_t mLineNumber;
    const std::size_t mFirstLine;   // the section's first line
    const std::size_t mLinesBase;   // its index in mLines
    const std::size_t mFirstValue;  // the section's first level in the values
    bool mLastLineUnended;
    std::optional<Pending> mPending;  // the last line that is not blank, a reading
    levels::LevelsLook mLevels;
    // The reading before, and the times so far.
    std::string_view mLastReading;
    std::size_t mLastReadingLine = 0;
    double mLastSeconds = 0;
    std::string_view mFirstStamp;  // for a file whose readings all share one time
    double mFirstSeconds = 0;
    bool mTimesDiffer = false;
};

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
        // Below them the unit's five lines, as read; the fields take their
        // words, the line list keeps the lines.
        for (int i = 0; i < 5; ++i)
            lines.push_back(ReadHeaderLine());
        const QString* unit = &lines[lines.size() - 5];
        header.original_Title = HeaderWords(unit[0]);
        header.original_SaveSet = HeaderWords(unit[1]);
        header.original_SavedTimeStamp = HeaderWords(unit[2]);
        return;
    }
    lines.push_back(ReadHeaderLine());
    header.original_Title = HeaderWords(units::FilterString(top[0]));
    header.original_SaveSet = HeaderWords(units::FilterString(top[1]));
    header.original_SavedTimeStamp = HeaderWords(units::FilterString(top[2]));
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
    DataSectionRead read(p_TextInput, mNotes, Columns{markNumbers, pointNumbers, timeStamps, values}, lines,
                         mLinesRead, mLastLineUnended);
    read.ReadLines();
    read.DecideLastLine();
    read.SecondLook();
    mLinesRead = read.LinesRead();
    mLastLineUnended = read.LastLineUnended();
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
