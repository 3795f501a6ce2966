#pragma once
// The second look at a data section's levels, once all are read: which way
// the file writes its numbers, which level is a stray (written the other way
// and far off the series), what a level that reads two ways means, which
// level is far off those beside it, and whether the file's last reading is a
// level cut short. The water level moves slowly, in steps of its own: a
// level is judged against the levels around it and the series' steps, never
// alone.
#include <QString>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <string_view>
#include <vector>

#include "data/data_section_notes.h"
#include "data/line_text.h"
#include "platform/numbers.h"

namespace levels {

using linetext::kMaxLines;
using linetext::TextOfLine;

// How many digits a level has before its decimal mark, by its text: where
// both a point and a comma stand, the last separator is the decimal mark;
// else a separator followed by exactly three digits (and the end or the
// same separator) groups thousands, and any other is the decimal mark
// ("1.232" and "1082.2" have 4, "1.23" and "1,02" 1).
std::size_t DigitsBeforeTheMark(std::string_view level);
// The same for a level as read: "1.024" read as 1.024 has 1, read as 1024
// has 4. Counted from its exact decimal digits.
std::size_t DigitsBeforeTheMark(double level);

// The file's last reading, where it may be a level cut short: no mark after
// its level (a level with its mark after it is whole), and either no mark
// after the reading before's either, or one it lost.
struct LastReading {
    std::string_view level;  // the level's text
    double value = 0;        // as read
    bool unended = false;    // the line has no line end
    bool noMark = false;     // the reading before has a mark, this one none
};

// Why a last reading was taken for a level cut short, if it was.
enum class Cut {
    None,
    NoMark,       // it lost the mark the readings before have, and digits with it
    OutOfLine,    // out of line with the readings before, and its digits begin a level in line with them
    // The same in a line with its end and less than a hundred times off: it
    // may also be a real reading (a refill, a pump restarted).
    OutOfLineEnded,
    FewerDigits,  // the second of two readings without marks, fewer digits than the first
};

// The line of the reading whose level is values[index], counted from 1 at
// the file's first line: asked only of a level told about.
using LineOfReading = std::function<std::size_t(std::size_t)>;

class LevelsLook {
public:
    // A level with a point or a comma, `level` its text, just taken as
    // values[index], in line `line`.
    void Take(const num::Separators& shown, std::string_view level, std::size_t index, std::size_t line);

    // Whether values[index] reads two ways; its other reading in `other`.
    bool TwoWaysAt(const std::vector<double>& values, std::size_t index, double& other) const;

    // Decides the levels in values[from, end): gives each that reads two ways
    // its meaning, appends the strays' indices to `strays`, in order, and
    // tells in `notes` the strays, what it cannot decide, the levels far off
    // those beside them and where the levels show both ways. `lastLine` is
    // the line of values[end - 1], the file's last reading, else 0. May run
    // again over the same levels as read.
    void Decide(std::vector<double>& values, std::size_t from, std::size_t end, std::size_t lastLine,
                DataSectionNotes& notes, std::vector<std::size_t>& strays, const TextOfLine& text,
                const LineOfReading& lineOf);

    // Whether `last`, the file's last reading, is a level cut short, judged
    // by the levels in values[from, end) before it, decided without it.
    Cut CutAt(const std::vector<double>& values, std::size_t from, std::size_t end, const LastReading& last);

private:
    // What a level's separators show: the unit's way (a point as the decimal
    // mark, a comma between thousands); the other way, by a decimal comma
    // with a digit other than 0 after it, by one with only zeros after it,
    // or by a point between thousands alone; or a level that reads two ways,
    // by a point or by a comma.
    enum : std::uint8_t {
        kUnitWay = 1,
        kCommaDecimal,
        kCommaZeros,
        kPointGroups,
        kTwoWaysPoint,
        kTwoWaysComma,
    };
    // Who decided a level that reads two ways: its neighbour, a column of
    // fixed decimals, or the file's other levels.
    enum By : std::uint8_t { kByNeighbour, kByFixed, kByFile };
    // The sides on which a level waits for the levels that read two ways.
    enum : std::uint8_t { kWaitsBefore = 1, kWaitsAfter = 2 };
    // Eight bytes, as a column of a million such levels is one of them each.
    static constexpr std::size_t kLastLine = (std::size_t(1) << 22) - 1;
    static_assert(kMaxLines < kLastLine);
    struct Entry {
        std::uint32_t index;
        std::uint32_t line : 22;
        std::uint32_t kind : 3;
        std::uint32_t stray : 1 = 0;
        std::uint32_t farOff : 1 = 0;  // kept though far off, and told
        std::uint32_t waits : 2 = 0;
        // Of a level that reads two ways: 0 undecided, else 1 + 2 * By, and
        // 1 more where it means the other reading.
        std::uint32_t decision : 3 = 0;

        char twoWays() const { return kind == kTwoWaysPoint ? '.' : kind == kTwoWaysComma ? ',' : 0; }
        // 0 none (a level that reads two ways), 1 the unit's way, 2 the other way.
        std::uint8_t way() const { return kind == kUnitWay ? 1 : kind >= kCommaDecimal && kind <= kPointGroups ? 2 : 0; }
        bool decided() const { return decision != 0; }
        bool other() const { return decision != 0 && (decision - 1) % 2 == 1; }
        By by() const { return static_cast<By>((decision - 1) / 2); }
        void decide(By by, bool otherReading) { decision = 1 + 2 * by + (otherReading ? 1 : 0); }
    };
    static_assert(sizeof(Entry) == 8);
    static constexpr double kNone = std::numeric_limits<double>::quiet_NaN();
    // Which differences of neighbouring levels a step is taken over.
    enum class Over { Strays, Cuts, All };
    // A level left waiting by the strays' first step: its entry, whether a
    // side of it was judged there, and whether it is the file's first or
    // last level with no level on that side.
    struct Waiting {
        std::size_t entry;
        bool judged;
        bool atAnEnd;
    };

    Entry* EntryAt(std::size_t index);
    void Reset(std::size_t end);
    // The way a level shows for the file's count of ways and its strays: a
    // spreadsheet's whole level ("790,0") shows none.
    std::uint8_t Way(const Entry& e) const { return e.kind == kCommaZeros && mWhole ? 0 : e.way(); }
    double OtherReading(const Entry& e, double decided) const;
    void DecideLevels(std::vector<double>& values, std::size_t from, std::size_t end);
    bool FarFrom(double level, double by, double& step, const std::vector<double>& values, std::size_t from,
                std::size_t end, Over over);
    void FindStrays(const std::vector<double>& values, std::size_t from, std::size_t end);
    void JudgeTheWaiting(const std::vector<double>& values, std::size_t from, std::size_t end);
    double Step(const std::vector<double>& values, std::size_t from, std::size_t end, Over over);
    std::size_t DecideByNeighbours(std::vector<double>& values, std::size_t from, std::size_t end);
    void FixedDecimals(std::vector<double>& values);
    void DecideByTheFile(std::vector<double>& values, std::size_t from, std::size_t end);
    void TellTwoWays(const std::vector<double>& values, DataSectionNotes& notes, const TextOfLine& text) const;
    void TellOutOfLine(const std::vector<double>& values, DataSectionNotes& notes, const TextOfLine& text) const;
    void TellFarOff(const std::vector<double>& values, std::size_t from, std::size_t end, std::size_t lastLine,
                    std::size_t strays, DataSectionNotes& notes, const TextOfLine& text,
                    const LineOfReading& lineOf);
    void TellBothWays(const std::vector<double>& values, DataSectionNotes& notes, const TextOfLine& text) const;
    bool OnlySmallLevelsBeside(const std::vector<double>& values, std::size_t from, std::size_t end) const;
    char GroupingOf(std::size_t index, bool otherReading);
    Cut CutUnder(const std::vector<double>& values, std::size_t from, std::size_t end, std::size_t before,
                 const LastReading& last, bool otherReading);

    std::vector<Entry> mEntries;  // in file order
    std::vector<Waiting> mWaiting;
    // The entries of the levels that read two ways whose level just before
    // them is in line with neither reading: few, where any.
    std::vector<std::size_t> mNeitherInLine;
    std::size_t mCount = 0;       // the entries of the levels being decided
    bool mAnyTwoWays = false;
    bool mDecided = false;        // the entries hold a decision to clear first
    bool mWhole = false;          // a level with only zeros after its decimal comma is whole
    bool mUnitWayShown = false;   // a level that reads one way shows the unit's way
    bool mTwoWaysHere = false;    // a level that reads two ways is among those decided
    bool mFixedTold = false;      // fixed decimals decided by two different levels only
    bool mAnyTold = false;        // a level that reads two ways is told
    bool mBothShown = false;      // levels that read one way show both ways, strays among them
    double mStrayStep = kNone;    // the step of the strays' judgement, once taken
    std::uint8_t mFileWay = 1;    // the way the file writes its levels
    std::uint8_t mAgainst = 2;    // the other one: a level that shows it may be a stray
};

}  // namespace levels
