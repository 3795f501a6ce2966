#pragma once
// The second look at a data section's levels, once all are read: which way
// the file writes its numbers, which level is a stray (written the other way
// and far off the series), what a level that reads two ways means, and
// whether the file's last reading is a level cut short. The water level
// moves slowly, in steps of its own: a level is judged against the levels
// around it and the series' steps, never alone.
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
    FewerDigits,  // the second of two readings without marks, fewer digits than the first
};

class LevelsLook {
public:
    // A level with a point or a comma, just taken as values[index], in line `line`.
    void Take(const num::Separators& shown, std::size_t index, std::size_t line);

    // Whether values[index] reads two ways; its other reading in `other`.
    bool TwoWaysAt(const std::vector<double>& values, std::size_t index, double& other) const;

    // Decides the levels in values[from, end): gives each that reads two ways
    // its meaning, tells in `notes` what it cannot decide and what it keeps
    // though far off, and appends the strays' indices to `strays`, in order.
    // `lastLine` is the line of values[end - 1] where that is the file's last
    // reading, else 0. May run again over the same levels as read.
    void Decide(std::vector<double>& values, std::size_t from, std::size_t end, std::size_t lastLine,
                DataSectionNotes& notes, std::vector<std::size_t>& strays, const TextOfLine& text);

    // Whether `last`, the file's last reading, is a level cut short, judged
    // by the levels in values[from, end) before it, decided without it.
    Cut CutAt(const std::vector<double>& values, std::size_t from, std::size_t end, const LastReading& last,
              const TextOfLine& text);

private:
    enum : std::uint8_t { kPointDecimal = 1, kCommaGroups = 2, kCommaDecimal = 4, kPointGroups = 8 };
    enum : std::uint8_t { kUndecided, kAsRead, kOther };
    // Eight bytes, as a column of a million such levels is one of them each.
    static constexpr std::size_t kLastLine = (std::size_t(1) << 22) - 1;
    static_assert(kMaxLines < kLastLine);
    struct Entry {
        std::uint32_t index;
        std::uint32_t line : 22;
        std::uint32_t separator : 2;  // of a level that reads two ways: 1 a point, 2 a comma
        std::uint32_t mask : 4;       // what a level that reads one way shows
        std::uint32_t stray : 1 = 0;
        std::uint32_t meaning : 2 = kUndecided;  // of a level that reads two ways
        std::uint32_t farOff : 1 = 0;            // kept though far off, and told

        char twoWays() const { return separator == 1 ? '.' : separator == 2 ? ',' : 0; }
        // 0 none, 1 the unit's way (a point as the decimal mark, a comma
        // between thousands), 2 the other way.
        std::uint8_t way() const { return mask == 0 ? 0 : (mask & (kPointDecimal | kCommaGroups)) != 0 ? 1 : 2; }
    };
    static constexpr double kNone = std::numeric_limits<double>::quiet_NaN();

    Entry* EntryAt(std::size_t index);
    void Reset(std::size_t end);
    void FindStrays(const std::vector<double>& values, std::size_t from, std::size_t end, bool unitWayShown,
                    DataSectionNotes& notes, const TextOfLine& text);
    double Step(const std::vector<double>& values, std::size_t from, std::size_t end, bool withTwoWays);
    void TellFarOffLast(const std::vector<double>& values, std::size_t from, std::size_t end, std::size_t lastLine,
                        std::size_t strays, DataSectionNotes& notes, const TextOfLine& text);
    std::size_t DecideByNeighbours(std::vector<double>& values, std::size_t from, std::size_t end);
    void DecideByTheFile(std::vector<double>& values, std::size_t from, std::size_t end, DataSectionNotes& notes,
                         const TextOfLine& text);
    bool FixedThreeDecimals(std::vector<double>& values);
    void TellBothWays(const std::vector<double>& values, DataSectionNotes& notes, const TextOfLine& text) const;
    bool OnlySmallLevelsBeside(const std::vector<double>& values, std::size_t from, std::size_t end) const;
    char GroupingOf(std::size_t index, bool otherReading);
    Cut CutUnder(const std::vector<double>& values, std::size_t from, std::size_t end, std::size_t before,
                 const LastReading& last, bool otherReading);

    std::vector<Entry> mEntries;  // in file order
    std::size_t mCount = 0;       // the entries of the levels being decided
    bool mAnyTwoWays = false;
    bool mDecided = false;        // the entries hold a decision to clear first
    std::uint8_t mFileWay = 1;    // the way the file writes its levels
    std::uint8_t mAgainst = 2;    // the other one: a level that shows it may be a stray
};

}  // namespace levels
