#include "data/text_data_file.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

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

constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Whether `text` from `at` on begins with exactly three digits.
bool ThreeDigitsAt(std::string_view text, size_t at) {
    return text.size() >= at + 3 && IsDigit(text[at]) && IsDigit(text[at + 1]) && IsDigit(text[at + 2]) &&
           (text.size() == at + 3 || !IsDigit(text[at + 3]));
}

// The text without the blanks around it.
std::string_view Trimmed(std::string_view text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') + 1 - first);
}

// The text without a sign before it.
std::string_view Unsigned(std::string_view text) {
    return !text.empty() && (text[0] == '-' || text[0] == '+') ? text.substr(1) : text;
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
// a blank, a no-break space (Mac Roman, or UTF-8 of the plain and the narrow
// one) or an apostrophe (ASCII, Mac Roman's right quote, or UTF-8's): 0 for
// any other.
size_t GroupingCharacterAt(std::string_view text, size_t at) {
    const std::string_view rest = text.substr(at);
    for (const std::string_view c : {std::string_view(" "), std::string_view("\xCA"), std::string_view("'"),
                                     std::string_view("\xD5"), std::string_view("\xC2\xA0"),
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

// How many digits a level has before its decimal mark, by its text: where
// both a point and a comma stand, the last separator is the decimal mark;
// else a separator followed by exactly three digits (and the end or the
// same separator) groups thousands, and any other is the decimal mark
// ("1.232" and "1082.2" have 4, "1.23" and "1,02" 1). A level cut short has
// fewer than the level before it.
size_t DigitsBeforeTheMark(std::string_view level) {
    const std::string_view t = Unsigned(Trimmed(level));
    const bool both = t.find('.') != std::string_view::npos && t.find(',') != std::string_view::npos;
    const size_t lastSeparator = t.find_last_of(".,");
    size_t digits = 0;
    for (size_t i = 0; i < t.size(); ++i) {
        if (IsDigit(t[i])) {
            ++digits;
            continue;
        }
        const bool groups =
            both ? i != lastSeparator : ThreeDigitsAt(t, i + 1) && (i + 4 == t.size() || t[i + 4] == t[i]);
        if (!groups)
            break;
    }
    return digits;
}

// The same for a level as finally read: "1.024" read as 1.024 has 1, read
// as 1024 has 4. Counted from its exact decimal digits.
size_t DigitsBeforeTheMark(double level) {
    char text[400];
    const std::to_chars_result r =
        std::to_chars(text, text + sizeof text, std::floor(std::fabs(level)), std::chars_format::fixed);
    return r.ec == std::errc() ? static_cast<size_t>(r.ptr - text) : sizeof text;
}

// A line the reader did not take as it stands, for the load to tell: as the
// reader took it, without the padding it dropped.
void Note(DataSectionNotes::Lines& note, size_t lineNumber, std::string_view bytes) {
    if (note.count++ == 0) {
        note.firstLine = lineNumber;
        note.firstText = macroman::Decode(WithoutTrailingPadding(bytes));
    }
}

// The same for a line of which only its number and text are at hand.
void Note(DataSectionNotes::Lines& note, size_t lineNumber, const std::function<QString(size_t)>& text) {
    if (note.count++ == 0) {
        note.firstLine = lineNumber;
        note.firstText = text(lineNumber);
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

// The second look at the levels, once all are read. The water level moves
// slowly: a level a hundred times or more off the levels around it is not
// what the unit measured (a stray: no sample), and a level that reads two
// ways ("1.024", "1,024": one reading a thousand times the other) means the
// reading that is in line with the level beside it. Where that does not
// decide, it means what the file's other levels show, as one spreadsheet
// column is written: the same decimals on every level, and where thousands
// are grouped, every level of 1000 or more grouped and no smaller one. A
// level whose meaning the file does not show stays as read (a point is the
// decimal mark, a comma groups) and is told.
class LevelsLook {
public:
    using TextOfLine = std::function<QString(std::size_t)>;

    // A level with a point or a comma, just taken as values[index], in line `line`.
    void Take(const num::Separators& shown, std::size_t index, std::size_t line) {
        Entry e;
        e.index = static_cast<std::uint32_t>(index);
        // Beyond any file within the reader's limits, only the line a
        // finding names could be off; the levels are read alike.
        e.line = static_cast<std::uint32_t>(std::min<std::size_t>(line, kLastLine));
        e.separator = shown.twoWays == '.' ? 1 : shown.twoWays == ',' ? 2 : 0;
        e.mask = (shown.pointDecimal ? kPointDecimal : 0) | (shown.commaGroups ? kCommaGroups : 0) |
                 (shown.commaDecimal ? kCommaDecimal : 0) | (shown.pointGroups ? kPointGroups : 0);
        mOneWayShown = mOneWayShown || e.mask != 0;
        mAnyTwoWays = mAnyTwoWays || e.separator != 0;
        mEntries.push_back(e);
    }

    // Whether values[index] reads two ways; its other reading in `other`.
    bool TwoWaysAt(const std::vector<double>& values, std::size_t index, double& other) const {
        const auto e = std::lower_bound(mEntries.begin(), mEntries.end(), index,
                                        [](const Entry& x, std::size_t i) { return x.index < i; });
        if (e == mEntries.end() || e->index != index || !e->twoWays())
            return false;
        other = Other(values[index], e->twoWays() == ',');
        return true;
    }

    // Decides the levels in values[from, end): gives each that reads two ways
    // its meaning, tells in `notes` what it cannot decide, and appends the
    // strays' indices to `strays`, in order. `lastLine` is the line of
    // values[end - 1] where that is the file's last level, else 0. May run
    // again over the same levels as read.
    void Decide(std::vector<double>& values, std::size_t from, std::size_t end, std::size_t lastLine,
                DataSectionNotes& notes, std::vector<std::size_t>& strays, const TextOfLine& text) {
        mCount = mEntries.size();
        while (mCount > 0 && mEntries[mCount - 1].index >= end)
            --mCount;
        if (mDecided) {
            for (std::size_t k = 0; k < mCount; ++k) {
                mEntries[k].stray = false;
                mEntries[k].meaning = kUndecided;
            }
        }
        mDecided = true;
        mLastStray = false;
        mAnyStray = false;
        if (mOneWayShown)
            FindStraysBetween(values, from, end);
        if (lastLine != 0 && end > from)
            mLastStray = LastIsStray(values, from, end);
        // Each level is given its meaning where it is decided; the file's
        // levels are looked at only for those their neighbours leave open.
        if (mAnyTwoWays && DecideByNeighbours(values, from, end) > 0)
            DecideByTheFile(values, from, end, notes, text);
        for (std::size_t k = 0; mAnyStray && k < mCount; ++k) {
            if (mEntries[k].stray) {
                strays.push_back(mEntries[k].index);
                Note(notes.strays, mEntries[k].line, text);
            }
        }
        const bool lastPlain = mCount == 0 || mEntries[mCount - 1].index != end - 1;
        if (mLastStray && lastPlain) {
            strays.push_back(end - 1);
            Note(notes.strays, lastLine, text);
        }
    }

private:
    enum : std::uint8_t { kPointDecimal = 1, kCommaGroups = 2, kCommaDecimal = 4, kPointGroups = 8 };
    enum : std::uint8_t { kUndecided, kAsRead, kOther };
    // Eight bytes, as a column of a million such levels is one of them each.
    static constexpr std::size_t kLastLine = (std::size_t(1) << 22) - 1;
    static_assert(TextDataFile::kMaxLines < kLastLine);
    struct Entry {
        std::uint32_t index;
        std::uint32_t line : 22;
        std::uint32_t separator : 2;  // of a level that reads two ways: 1 a point, 2 a comma
        std::uint32_t mask : 4;       // what a level that reads one way shows
        std::uint32_t stray : 1 = 0;
        std::uint32_t meaning : 2 = kUndecided;  // of a level that reads two ways

        char twoWays() const { return separator == 1 ? '.' : separator == 2 ? ',' : 0; }
    };
    static constexpr double kNone = std::numeric_limits<double>::quiet_NaN();

    // The value read the other way: the digits as read are exact, so "1.024"
    // read as 1.024 gives back 1024 exactly (a level that reads two ways is
    // below 1000 so read), and "1,024" gives 1.024 as the general reader
    // reads it.
    static double Other(double asRead, bool comma) {
        if (comma)
            return asRead / 1000;
        const double scaled = asRead * 1000;
        return static_cast<double>(static_cast<std::int64_t>(scaled + (scaled < 0 ? -0.5 : 0.5)));
    }
    // The same, near enough to judge it against a neighbour.
    static double RoughlyOther(double asRead, bool comma) { return comma ? asRead / 1000 : asRead * 1000; }
    // Levels are decimal texts: two that are exactly ten or a hundred times
    // apart ("10.01" and "1.001", "110" and "1,1") may come out a rounding
    // error inside those ends in binary, which would decide them the other
    // way. The ends are judged with that error allowed; texts a rounding
    // error off the ends need a dozen digits or more.
    static constexpr double kShort = 1 - 1e-12;
    static constexpr double kLong = 1 + 1e-12;
    static bool Far(double a, double b) { return a >= 100 * b * kShort || b >= 100 * a * kShort; }
    static bool InLine(double level, double neighbour) {
        const double a = std::fabs(level);
        return a <= 10 * neighbour * kLong && neighbour <= 10 * a * kLong;
    }
    // The way a level's separators show: 0 none, 1 a point as the decimal
    // mark or a comma between thousands ("342.6", "1,024.0"), 2 the other way
    // ("342,6", "1.024,0"). Levels that show one way alike show the same,
    // whichever of its two characters they hold.
    static std::uint8_t Way(const Entry* e) {
        if (!e || e->mask == 0)
            return 0;
        return (e->mask & (kPointDecimal | kCommaGroups)) != 0 ? 1 : 2;
    }

    // Walks values[from, end) in file order (or backwards) with the entry of
    // each level at hand (nullptr for a level without a separator).
    template <class F>
    void Walk(std::size_t from, std::size_t end, bool backwards, F&& f) {
        if (!backwards) {
            std::size_t k = 0;
            for (std::size_t i = from; i < end; ++i) {
                Entry* e = k < mCount && mEntries[k].index == i ? &mEntries[k++] : nullptr;
                f(i, e, k);
            }
            return;
        }
        std::size_t k = mCount;
        while (k > 0 && mEntries[k - 1].index >= end)
            --k;
        for (std::size_t i = end; i-- > from;) {
            Entry* e = k > 0 && mEntries[k - 1].index == i ? &mEntries[--k] : nullptr;
            f(i, e, k);
        }
    }

    // A level that reads one way and shows a separator, a hundred times or
    // more off the nearest levels on both sides (on its one side, where the
    // other has none) that read one way, are not 0 and do not show the same
    // way. Only a level whose way the file's other such levels show as often
    // or more can be one: a "1,5" typed among levels that show a point is odd
    // one out, and the levels it is far off are not (else each level at the
    // file's ends, with a lone "1,5" as the nearest that differs, would be).
    void FindStraysBetween(const std::vector<double>& values, std::size_t from, std::size_t end) {
        // The latest level passed, and the latest whose way differs from
        // that one's: the nearest that differs from any is one of them.
        struct Seen {
            double level = kNone;
            std::uint8_t way = 0;
        };
        std::vector<double> before(mCount, kNone);
        std::size_t shown[3] = {0, 0, 0};  // the levels that show each way
        for (const bool backwards : {false, true}) {
            Seen latest, differing;
            Walk(from, end, backwards, [&](std::size_t i, Entry* e, std::size_t k) {
                if ((e && e->twoWays()) || values[i] == 0)
                    return;
                const double level = std::fabs(values[i]);
                const std::uint8_t way = Way(e);
                if (!backwards)
                    ++shown[way];
                if (way != 0) {
                    const double nearest = latest.way != way ? latest.level : differing.level;
                    const std::size_t at = backwards ? k : k - 1;
                    if (!backwards) {
                        before[at] = nearest;
                    } else {
                        const double other = before[at];
                        const bool any = !std::isnan(nearest) || !std::isnan(other);
                        const std::size_t others = shown[0] + shown[1] + shown[2] - shown[way];
                        e->stray = any && shown[way] <= others && (std::isnan(nearest) || Far(level, nearest)) &&
                                   (std::isnan(other) || Far(level, other));
                        mAnyStray = mAnyStray || e->stray;
                    }
                }
                if (latest.way != way)
                    differing = latest;
                latest = {level, way};
            });
        }
    }

    // Whether the file's last level, read one way and not 0, is a hundred
    // times or more off the nearest such level before it: a level cut short
    // that an editor has ended.
    bool LastIsStray(const std::vector<double>& values, std::size_t from, std::size_t end) {
        std::size_t k = mCount;
        Entry* last = k > 0 && mEntries[k - 1].index == end - 1 ? &mEntries[k - 1] : nullptr;
        if ((last && last->twoWays()) || values[end - 1] == 0)
            return false;
        bool stray = false;
        bool found = false;
        // A stray before it is no level to judge it by.
        Walk(from, end - 1, true, [&](std::size_t i, Entry* e, std::size_t) {
            if (found || (e && (e->twoWays() || e->stray)) || values[i] == 0)
                return;
            found = true;
            stray = Far(std::fabs(values[end - 1]), std::fabs(values[i]));
        });
        if (stray && last) {
            last->stray = true;
            mAnyStray = true;
        }
        return stray;
    }

    bool Neighbour(const std::vector<double>& values, std::size_t i, const Entry* e, std::size_t end) const {
        return !(e && (e->twoWays() || e->stray)) && values[i] != 0 && !(mLastStray && i == end - 1);
    }

    // Each level that reads two ways, judged by its neighbour: the nearest
    // level before it (else after it) that reads one way, is not 0 and is no
    // stray. The reading within ten times of it, where only one is, decides.
    // Returns how many such levels it leaves undecided.
    std::size_t DecideByNeighbours(std::vector<double>& values, std::size_t from, std::size_t end) {
        double first = kNone;  // the neighbour of the levels before any
        for (std::size_t i = from, k = 0; i < end && std::isnan(first); ++i) {
            const Entry* e = k < mCount && mEntries[k].index == i ? &mEntries[k++] : nullptr;
            if (Neighbour(values, i, e, end))
                first = std::fabs(values[i]);
        }
        double latest = kNone;
        std::size_t undecided = 0;
        for (std::size_t i = from, k = 0; i < end; ++i) {
            Entry* e = k < mCount && mEntries[k].index == i ? &mEntries[k++] : nullptr;
            if (!e || !e->twoWays()) {
                if (Neighbour(values, i, e, end))
                    latest = std::fabs(values[i]);
                continue;
            }
            const double neighbour = std::isnan(latest) ? first : latest;
            const bool comma = e->twoWays() == ',';
            const bool asRead = InLine(values[i], neighbour);  // false beside no neighbour (NaN)
            if (asRead == InLine(RoughlyOther(values[i], comma), neighbour)) {
                ++undecided;
                continue;
            }
            e->meaning = asRead ? kAsRead : kOther;
            if (!asRead)
                values[i] = Other(values[i], comma);
        }
        return undecided;
    }

    // The levels that read two ways and are still undecided take what the
    // file's levels show: a point as the decimal mark or a comma grouping
    // (as read), or the other way; where they show neither, levels beside
    // them all below 1000 show a point groups them. Else they stay as read
    // and are told.
    void DecideByTheFile(std::vector<double>& values, std::size_t from, std::size_t end,
                         DataSectionNotes& notes, const TextOfLine& text) {
        DataSectionNotes::Lines pointWay;
        DataSectionNotes::Lines commaWay;
        bool undecided = false;
        for (std::size_t k = 0; k < mCount; ++k) {
            const Entry& e = mEntries[k];
            undecided = undecided || (e.twoWays() && e.meaning == kUndecided);
            if (e.stray)
                continue;
            const bool point = e.twoWays() ? e.meaning == kAsRead : (e.mask & (kPointDecimal | kCommaGroups)) != 0;
            const bool comma = e.twoWays() ? e.meaning == kOther : (e.mask & (kCommaDecimal | kPointGroups)) != 0;
            for (auto [shows, way] : {std::pair{point, &pointWay}, std::pair{comma, &commaWay}}) {
                if (shows && way->count++ == 0)
                    way->firstLine = e.line;
            }
        }
        if (!undecided)
            return;
        const bool pointShown = pointWay.count > 0;
        const bool commaShown = commaWay.count > 0;
        bool otherPoint = false;
        bool otherComma = false;
        bool tell = false;
        if (pointShown != commaShown)
            otherPoint = otherComma = commaShown;
        else if (!commaShown && OnlySmallLevelsBeside(values, from, end))
            otherPoint = true;
        else
            tell = true;
        for (std::size_t k = 0; k < mCount; ++k) {
            Entry& e = mEntries[k];
            if (!e.twoWays() || e.meaning != kUndecided)
                continue;
            if (!tell) {
                const bool comma = e.twoWays() == ',';
                e.meaning = (comma ? otherComma : otherPoint) ? kOther : kAsRead;
                if (e.meaning == kOther)
                    values[e.index] = Other(values[e.index], comma);
                continue;
            }
            if (notes.twoWays.count == 0) {
                notes.twoWaysRead = values[e.index];
                notes.twoWaysOther = Other(values[e.index], e.twoWays() == ',');
            }
            Note(notes.twoWays, e.line, text);
        }
        if (tell && pointShown && commaShown) {
            notes.showsPointDecimal = {pointWay.count, pointWay.firstLine, text(pointWay.firstLine)};
            notes.showsCommaDecimal = {commaWay.count, commaWay.firstLine, text(commaWay.firstLine)};
        }
    }

    // Whether there is a level without a separator and each is below 1000
    // (the levels that read two ways are 1000 or more when grouped, by
    // their form, and any other separator shows a way).
    bool OnlySmallLevelsBeside(const std::vector<double>& values, std::size_t from, std::size_t end) {
        bool any = false;
        bool small = true;
        Walk(from, end, false, [&](std::size_t i, Entry* e, std::size_t) {
            if (e || (mLastStray && i == end - 1))
                return;
            small = small && std::fabs(values[i]) < 1000;
            any = true;
        });
        return any && small;
    }

    std::vector<Entry> mEntries;  // in file order
    std::size_t mCount = 0;       // the entries of the levels being decided
    bool mOneWayShown = false;    // a level that reads one way shows a separator
    bool mAnyTwoWays = false;
    bool mLastStray = false;      // the last level being decided is a stray
    bool mAnyStray = false;
    bool mDecided = false;        // the entries hold a decision to clear first
};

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
                Note(mNotes.leftOut, mLineNumber, raw);
                break;
            }
        }
    }

    // The file's last reading, where its line is the last that is not blank,
    // may be part of one that an editor ended since: its level has fewer
    // digits before its decimal mark than the level before it, as that one
    // is finally read, and it is the last field written (a mark after it
    // shows it whole), and the line lacks its end, or the mark that the
    // reading before has. Such a line is no sample and told with why.
    void DecideLastLine() {
        if (!mPending)
            return;
        const Pending p = *mPending;
        mPending.reset();
        bool noMark = false;
        bool cut = false;
        if (mLastReading.data() != nullptr) {
            const size_t written = Fields::Written(p.raw, WithoutTrailingPadding(p.raw));
            noMark = written < Fields::Written(mLastReading, WithoutTrailingPadding(mLastReading));
            if (written <= 3 && (p.unended || noMark)) {
                const size_t digits = DigitsBeforeTheMark(p.read.level);
                cut = digits < DigitsBefore(digits);
            }
        }
        if (!cut) {
            Take(p.read, p.raw, p.line);
            return;
        }
        Note(mNotes.cutShort, p.line, p.raw);
        mNotes.cutNoEnd = p.unended;
        mNotes.cutNoMark = noMark;
        mLastLineUnended = mLastLineUnended || p.unended;
    }

    // Gives the levels their meaning and takes the strays out.
    void SecondLook() {
        std::vector<double>& values = mColumns.values;
        if (mNotes.readings > 1 && !mTimesDiffer)
            mNotes.sameTime = macroman::Decode(mFirstStamp);
        std::vector<std::size_t> strays;
        mLevels.Decide(values, mFirstValue, values.size(), mLastReadingLine, mNotes, strays, TextOf());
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
            mLevels.Take(read.shown, mColumns.values.size() - 1, lineNumber);
    }

    // The digits before the decimal mark of the reading before the last
    // line, as it is finally read; the second look is taken early only
    // where its meaning decides the cut.
    size_t DigitsBefore(size_t lastDigits) {
        const std::vector<double>& values = mColumns.values;
        const std::size_t before = values.size() - 1;
        double other = 0;
        if (!mLevels.TwoWaysAt(values, before, other))
            return DigitsBeforeTheMark(values[before]);
        const size_t asRead = DigitsBeforeTheMark(values[before]);
        if ((lastDigits < asRead) == (lastDigits < DigitsBeforeTheMark(other)))
            return asRead;
        std::vector<double> decided = values;
        DataSectionNotes unused;
        std::vector<std::size_t> strays;
        mLevels.Decide(decided, mFirstValue, decided.size(), 0, unused, strays, TextOf());
        return DigitsBeforeTheMark(decided[before]);
    }

    // The text of a line of this section, as a note quotes it.
    LevelsLook::TextOfLine TextOf() const {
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
    LevelsLook mLevels;
    // The reading before, and the times so far.
    std::string_view mLastReading;
    std::size_t mLastReadingLine = 0;
    double mLastSeconds = 0;
    std::string_view mFirstStamp;  // for a file whose readings all share one time
    double mFirstSeconds = 0;
    bool mTimesDiffer = false;
};

// Whether a line, as the file holds it, is a reading.
bool IsReading(std::string_view raw) {
    const std::string_view line = WithoutTrailingPadding(raw);
    return !line.empty() && ReadLine(line).kind == LineRead::Kind::Reading;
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
