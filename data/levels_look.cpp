#include "data/levels_look.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

#include "platform/macroman.h"

namespace levels {

using linetext::IsDigit;
using linetext::Note;
using linetext::ThreeDigitsAt;
using linetext::Trimmed;
using linetext::Unsigned;

namespace {

constexpr std::size_t kNowhere = static_cast<std::size_t>(-1);
// A side of a level whose nearest judge stands beyond a level that reads two ways.
constexpr std::size_t kWaits = kNowhere - 1;

// Levels are decimal texts: two that are exactly ten or a hundred times apart
// ("10.01" and "1.001", "110" and "1,1"), or exactly three steps apart, may
// come out a rounding error inside those ends in binary, which would judge
// them the other way. The ends are judged with that error allowed; texts a
// rounding error off the ends need a dozen digits or more.
constexpr double kShort = 1 - 1e-12;
constexpr double kLong = 1 + 1e-12;

// A hundred times or more apart, ends included: near zero every ratio is
// huge, so this alone says little of a slow series.
bool HundredTimesOff(double a, double b) {
    a = std::fabs(a);
    b = std::fabs(b);
    return a != b && (a >= 100 * b * kShort || b >= 100 * a * kShort);
}

bool InLine(double level, double neighbour) {
    const double a = std::fabs(level);
    return a <= 10 * neighbour * kLong && neighbour <= 10 * a * kLong;
}

// More than three of the series' steps apart; where the series shows no
// step, a hundred times apart.
bool OutOfLine(double level, double by, double step) {
    return step > 0 ? std::fabs(level - by) > 3 * step * kLong : HundredTimesOff(level, by);
}

// The value read the other way: the digits as read are exact, so "1.024"
// read as 1.024 gives back 1024 exactly (a level that reads two ways is
// below 1000 so read), and "1,024" gives 1.024 as the general reader reads
// it.
double Other(double asRead, bool comma) {
    if (comma)
        return asRead / 1000;
    const double scaled = asRead * 1000;
    return static_cast<double>(static_cast<std::int64_t>(scaled + (scaled < 0 ? -0.5 : 0.5)));
}
// The same, near enough to judge it against a neighbour.
double RoughlyOther(double asRead, bool comma) { return comma ? asRead / 1000 : asRead * 1000; }

// The three digits after the separator of a level that reads two ways, as
// a number: "200,000" and "1.250" give 0 and 250.
int DigitsAfterTheSeparator(double asRead, bool comma) {
    const double a = std::fabs(asRead);
    return comma ? static_cast<int>(std::fmod(a, 1000)) : static_cast<int>(std::llround(a * 1000) % 1000);
}

// Whether a level written with a decimal comma has only zeros after it
// ("790,0", "1.024,000").
bool OnlyZerosAfterTheComma(std::string_view level) {
    const std::string_view decimals = level.substr(level.rfind(',') + 1);
    return std::all_of(decimals.begin(), decimals.end(), [](char c) { return !IsDigit(c) || c == '0'; });
}

// Whether `distance` is more than three of the steps between the levels in
// values[from, end), every difference a step, as OutOfLine judges it by
// their median: where the median and every difference below it are less
// than a third of it.
bool MoreThanThreeSteps(const std::vector<double>& values, std::size_t from, std::size_t end, double distance) {
    const double* v = values.data() + from;
    const std::size_t n = end - from;
    if (n < 2)
        return true;  // no step: a hundred times off, as the caller found, is enough
    std::size_t less = 0;
    for (std::size_t i = 1; i < n; ++i)
        less += static_cast<std::size_t>(distance > 3 * std::fabs(v[i] - v[i - 1]) * kLong);
    return less >= (n - 2) / 2 + 1;
}

// The number a decimal text means, as near as a double comes.
double DecimalValue(const std::string& text) {
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// Whether `text`, the separators that group thousands (`grouping`) aside, is
// the start of a number within three steps of `level`, a decimal mark in it
// standing where that number's would: the text's digits followed by more
// digits, or by none but decimals. A level cut short keeps its first digits.
// The numbers that begin so run from the text followed by zeros to the text
// followed by nines.
bool BeginsALevelNear(std::string_view text, double level, double step, char grouping) {
    const std::string_view t = Trimmed(text);
    const bool negative = !t.empty() && t.front() == '-';
    std::string digits;
    bool mark = false;
    for (const char c : Unsigned(t)) {
        if (c == grouping)
            continue;
        if (IsDigit(c)) {
            digits += c;
        } else if ((c == '.' || c == ',') && !mark) {
            digits += '.';
            mark = true;
        } else {
            return false;
        }
    }
    if (digits.find_first_of("0123456789") == std::string::npos)
        return false;
    if (level != 0 && (level < 0) != negative)
        return false;
    const double reach = 3 * step * kLong;
    const double low = std::fabs(level) - reach;
    const double high = std::fabs(level) + reach;
    if (mark)
        return DecimalValue(digits) <= high && DecimalValue(digits + std::string(20, '9')) >= low;
    for (std::string more; more.size() <= 330; more += '0') {
        const double from = DecimalValue(digits + more);
        if (from > high)
            break;
        if (DecimalValue(digits + std::string(more.size(), '9') + ".999999") >= low)
            return true;
    }
    return false;
}

}  // namespace

std::size_t DigitsBeforeTheMark(std::string_view level) {
    const std::string_view t = Unsigned(Trimmed(level));
    const bool both = t.find('.') != std::string_view::npos && t.find(',') != std::string_view::npos;
    const std::size_t lastSeparator = t.find_last_of(".,");
    std::size_t digits = 0;
    for (std::size_t i = 0; i < t.size(); ++i) {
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

std::size_t DigitsBeforeTheMark(double level) {
    char text[400];
    const std::to_chars_result r =
        std::to_chars(text, text + sizeof text, std::floor(std::fabs(level)), std::chars_format::fixed);
    return r.ec == std::errc() ? static_cast<std::size_t>(r.ptr - text) : sizeof text;
}

void LevelsLook::Take(const num::Separators& shown, std::string_view level, std::size_t index, std::size_t line) {
    Entry e;
    e.index = static_cast<std::uint32_t>(index);
    // Beyond any file within the reader's limits, only the line a finding
    // names could be off; the levels are read alike.
    e.line = static_cast<std::uint32_t>(std::min<std::size_t>(line, kLastLine));
    if (shown.twoWays != 0)
        e.kind = shown.twoWays == '.' ? kTwoWaysPoint : kTwoWaysComma;
    else if (shown.pointDecimal || shown.commaGroups)
        e.kind = kUnitWay;
    else if (shown.commaDecimal)
        e.kind = OnlyZerosAfterTheComma(level) ? kCommaZeros : kCommaDecimal;
    else
        e.kind = kPointGroups;
    mAnyTwoWays = mAnyTwoWays || e.twoWays() != 0;
    mEntries.push_back(e);
}

LevelsLook::Entry* LevelsLook::EntryAt(std::size_t index) {
    const auto e = std::lower_bound(mEntries.begin(), mEntries.begin() + static_cast<std::ptrdiff_t>(mCount), index,
                                    [](const Entry& x, std::size_t i) { return x.index < i; });
    return e != mEntries.begin() + static_cast<std::ptrdiff_t>(mCount) && e->index == index ? &*e : nullptr;
}

bool LevelsLook::TwoWaysAt(const std::vector<double>& values, std::size_t index, double& other) const {
    const auto e = std::lower_bound(mEntries.begin(), mEntries.end(), index,
                                    [](const Entry& x, std::size_t i) { return x.index < i; });
    if (e == mEntries.end() || e->index != index || !e->twoWays())
        return false;
    other = Other(values[index], e->twoWays() == ',');
    return true;
}

// The reading of a level that reads two ways other than the one decided.
double LevelsLook::OtherReading(const Entry& e, double decided) const {
    const bool comma = e.twoWays() == ',';
    return Other(decided, e.other() ? !comma : comma);
}

void LevelsLook::Reset(std::size_t end) {
    mCount = mEntries.size();
    while (mCount > 0 && mEntries[mCount - 1].index >= end)
        --mCount;
    if (mDecided) {
        for (std::size_t k = 0; k < mCount; ++k) {
            mEntries[k].stray = false;
            mEntries[k].farOff = false;
            mEntries[k].waits = 0;
            mEntries[k].decision = 0;
        }
    }
    mDecided = true;
    mWaiting.clear();
    mNeitherInLine.clear();
    mStrayStep = kNone;
    mFixedTold = false;
    mAnyTold = false;
}

void LevelsLook::Decide(std::vector<double>& values, std::size_t from, std::size_t end, std::size_t lastLine,
                        DataSectionNotes& notes, std::vector<std::size_t>& strays, const TextOfLine& text,
                        const LineOfReading& lineOf) {
    DecideLevels(values, from, end);
    std::size_t found = 0;
    for (std::size_t k = 0; k < mCount; ++k) {
        if (mEntries[k].stray) {
            strays.push_back(mEntries[k].index);
            Note(notes.strays, mEntries[k].line, text);
            ++found;
        }
    }
    TellTwoWays(values, notes, text);
    TellFarOff(values, from, end, lastLine, found, notes, text, lineOf);
    TellOutOfLine(values, notes, text);
    TellBothWays(values, notes, text);
}

// The levels' meaning, in this order: the file's way; the strays where the
// levels beside them decide; each level that reads two ways by its
// neighbour, then by a column of fixed decimals, then by the file's other
// levels; the strays that waited for those.
void LevelsLook::DecideLevels(std::vector<double>& values, std::size_t from, std::size_t end) {
    Reset(end);
    // A spreadsheet column formatted "0,0" writes every whole level with its
    // decimals ("790,0") and keeps the unit's one-decimal levels as text
    // ("1.5"); the unit writes its whole levels as plain digits. Where no
    // level is plain digits and no decimal comma has a digit other than 0
    // after it, such a level reads one way, and is whole.
    std::size_t kinds[kTwoWaysComma + 1] = {};
    for (std::size_t k = 0; k < mCount; ++k)
        ++kinds[mEntries[k].kind];
    const std::size_t plain = (end - from) - mCount;
    mWhole = plain == 0 && kinds[kCommaDecimal] == 0;
    const std::size_t twoWays = kinds[kTwoWaysPoint] + kinds[kTwoWaysComma];
    // The file's way is the unit's, a point as the decimal mark, unless the
    // levels that show the other way outnumber those that show the unit's
    // way or no separator at all: a German round trip. A tie is the unit's.
    std::size_t shown[3] = {0, kinds[kUnitWay], kinds[kCommaDecimal] + kinds[kPointGroups]};
    (mWhole ? shown[0] : shown[2]) += kinds[kCommaZeros];
    mBothShown = shown[1] > 0 && shown[2] > 0;
    mFileWay = shown[2] > shown[1] + plain ? 2 : 1;
    mAgainst = mFileWay == 1 ? 2 : 1;
    mUnitWayShown = shown[1] > 0;
    mTwoWaysHere = twoWays > 0;
    if (shown[mAgainst] > 0)
        FindStrays(values, from, end);
    // Each level is given its meaning where it is decided; the file's levels
    // are looked at only for those their neighbours leave open.
    if (twoWays > 0 && DecideByNeighbours(values, from, end) > 0) {
        FixedDecimals(values);
        DecideByTheFile(values, from, end);
    }
    if (!mWaiting.empty())
        JudgeTheWaiting(values, from, end);
}

// Whether `level` is far off `by`: a hundred times or more, and more than
// three of the series' steps, taken once (in `step`) where first needed.
bool LevelsLook::FarFrom(double level, double by, double& step, const std::vector<double>& values, std::size_t from,
                         std::size_t end, Over over) {
    if (!HundredTimesOff(level, by))
        return false;
    if (std::isnan(step))
        step = Step(values, from, end, over);
    return OutOfLine(level, by, step);
}

// Only a level that shows a separator against the file's way can be a stray,
// and it is one where it is far off the nearest levels on both sides (on its
// one side at the file's ends) that read one way and do not show the same:
// "1,5" typed among levels like "998.5". A stray shows nothing of the file's
// way and is no neighbour. Where a level that reads two ways stands nearer
// on a side than any judge, that side waits until the levels that read two
// ways are decided (JudgeTheWaiting).
void LevelsLook::FindStrays(const std::vector<double>& values, std::size_t from, std::size_t end) {
    // A 0 is 0 whichever way it is written: never a stray.
    std::vector<std::size_t> candidates;
    for (std::size_t k = 0; k < mCount; ++k) {
        if (!mEntries[k].twoWays() && Way(mEntries[k]) == mAgainst && values[mEntries[k].index] != 0)
            candidates.push_back(k);
    }
    // The nearest level on each side that can judge: levels without a
    // separator fill the gaps between the entries.
    std::vector<std::size_t> before(candidates.size(), kNowhere);
    std::vector<std::size_t> after(candidates.size(), kNowhere);
    std::size_t judge = kNowhere;
    std::size_t next = from;
    for (std::size_t k = 0, c = 0; k < mCount; ++k) {
        const Entry& e = mEntries[k];
        if (e.index > next)
            judge = e.index - 1;
        next = e.index + 1;
        if (e.twoWays())
            judge = kWaits;
        else if (Way(e) != mAgainst)
            judge = e.index;
        else if (values[e.index] != 0)
            before[c++] = judge;
    }
    judge = kNowhere;
    std::size_t upper = end;
    for (std::size_t k = mCount, c = candidates.size(); k-- > 0;) {
        const Entry& e = mEntries[k];
        if (e.index + 1 < upper)
            judge = e.index + 1;
        upper = e.index;
        if (e.twoWays())
            judge = kWaits;
        else if (Way(e) != mAgainst)
            judge = e.index;
        else if (values[e.index] != 0)
            after[--c] = judge;
    }
    // The series' steps, looked at only where a level is a hundred times
    // off a level that judges it.
    for (std::size_t c = 0; c < candidates.size(); ++c) {
        Entry& e = mEntries[candidates[c]];
        const double level = values[e.index];
        bool far = true;
        bool judged = false;
        std::uint8_t waits = 0;
        for (const auto& [by, side] : {std::pair{before[c], kWaitsBefore}, std::pair{after[c], kWaitsAfter}}) {
            if (by == kWaits)
                waits |= side;
            if (by == kNowhere || by == kWaits)
                continue;
            judged = true;
            far = far && FarFrom(level, values[by], mStrayStep, values, from, end, Over::Strays);
        }
        if (!far)
            continue;
        const bool atAnEnd = (before[c] == kNowhere && e.index == from) || (after[c] == kNowhere && e.index + 1 == end);
        if (waits != 0) {
            e.waits = waits;
            mWaiting.push_back({candidates[c], judged, atAnEnd});
            continue;
        }
        // A file that shows nothing of the unit's own way may be a round trip
        // whose whole levels lost their decimals: a small level at its end
        // may be what the unit wrote, and is kept (TellFarOff tells it).
        if (judged && !(atAnEnd && !mUnitWayShown))
            e.stray = true;
    }
}

// A level that waited is judged on its waiting side once the levels that
// read two ways are decided: by the nearest level that reads one way, or
// that its neighbour or a column of fixed decimals decided, in that reading.
// A level the file's other levels decided, or none did, says nothing of the
// series there and is passed over, as is a level written the stray's way.
// A stray found here changes no decision.
void LevelsLook::JudgeTheWaiting(const std::vector<double>& values, std::size_t from, std::size_t end) {
    const auto judges = [this](const Entry& e) {
        return e.twoWays() ? e.decided() && e.by() != kByFile : Way(e) != mAgainst;
    };
    std::vector<std::size_t> before(mWaiting.size(), kNowhere);
    std::vector<std::size_t> after(mWaiting.size(), kNowhere);
    std::size_t judge = kNowhere;
    std::size_t next = from;
    for (std::size_t k = 0, w = 0; k < mCount && w < mWaiting.size(); ++k) {
        const Entry& e = mEntries[k];
        if (e.index > next)
            judge = e.index - 1;
        next = e.index + 1;
        if (k == mWaiting[w].entry)
            before[w++] = judge;
        else if (judges(e))
            judge = e.index;
    }
    judge = kNowhere;
    std::size_t upper = end;
    for (std::size_t k = mCount, w = mWaiting.size(); k-- > 0 && w > 0;) {
        const Entry& e = mEntries[k];
        if (e.index + 1 < upper)
            judge = e.index + 1;
        upper = e.index;
        if (k == mWaiting[w - 1].entry)
            after[--w] = judge;
        else if (judges(e))
            judge = e.index;
    }
    for (std::size_t w = 0; w < mWaiting.size(); ++w) {
        Entry& e = mEntries[mWaiting[w].entry];
        const double level = values[e.index];
        bool far = true;
        bool judged = mWaiting[w].judged;
        for (const auto& [by, side] : {std::pair{before[w], kWaitsBefore}, std::pair{after[w], kWaitsAfter}}) {
            if ((e.waits & side) == 0 || by == kNowhere)
                continue;
            judged = true;
            far = far && FarFrom(level, values[by], mStrayStep, values, from, end, Over::Strays);
        }
        e.waits = 0;
        if (far && judged && !(mWaiting[w].atAnEnd && !mUnitWayShown))
            e.stray = true;
    }
}

// The median of the differences between neighbouring levels (the lower of
// the two middle ones), 0s and no change included; 0 where none is left.
// A stray's differences say nothing of the series. Those that touch a level
// shown against the file's way are left out of the steps of strays and
// cuts, and, while their meaning is still open, those that touch a level
// that reads two ways.
double LevelsLook::Step(const std::vector<double>& values, std::size_t from, std::size_t end, Over over) {
    std::vector<double> differences;
    differences.reserve(end - from);
    bool before = false;
    for (std::size_t i = from, k = 0; i < end; ++i) {
        const Entry* e = k < mCount && mEntries[k].index == i ? &mEntries[k++] : nullptr;
        const bool counts = !(e && (e->stray || (over != Over::All && Way(*e) == mAgainst) ||
                                    (over == Over::Strays && e->twoWays())));
        if (counts && before)
            differences.push_back(std::fabs(values[i] - values[i - 1]));
        before = counts;
    }
    if (differences.empty())
        return 0;
    const auto middle = differences.begin() + static_cast<std::ptrdiff_t>((differences.size() - 1) / 2);
    std::nth_element(differences.begin(), middle, differences.end());
    return *middle;
}

// A level far off the levels beside it is kept and told: a pump restarted
// or a refill at the last reading, a misread in the middle, a small first
// level of a file that shows nothing of the unit's own way. Its judges are
// the nearest level on each side that is not 0 and was not itself found far
// off, levels judged first to last; far off is far off both, by the steps of
// all levels as read. The last reading of three or more is judged by its
// judge before; the first, and a level with only 0s before it, only where it
// is written against the file's way in a file that shows nothing of the
// unit's. A 0 is no judge, and is judged only between two or as the last.
void LevelsLook::TellFarOff(const std::vector<double>& values, std::size_t from, std::size_t end,
                            std::size_t lastLine, std::size_t strays, DataSectionNotes& notes, const TextOfLine& text,
                            const LineOfReading& lineOf) {
    const std::size_t kept = end - from - strays;
    double step = kNone;
    // Where no level is a stray every difference is a step: whether a
    // distance is more than three steps is then counted in one pass, without
    // sorting them, for the few levels that ask; each answer holds for the
    // distances beyond it. Where many ask, the step itself is taken.
    double inLineUpTo = 0;
    double outOfLineFrom = std::numeric_limits<double>::infinity();
    int counted = 0;
    std::size_t before = kNowhere;
    std::size_t after = from;  // the judge after, looked for only where needed
    std::size_t ka = 0;        // the entry at or after it
    const auto judgeAfter = [&](std::size_t i) {
        for (after = std::max(after, i + 1); after < end; ++after) {
            while (ka < mCount && mEntries[ka].index < after)
                ++ka;
            const bool stray = ka < mCount && mEntries[ka].index == after && mEntries[ka].stray;
            if (values[after] != 0 && !stray)
                break;
        }
        return after < end ? after : kNowhere;
    };
    for (std::size_t i = from, k = 0; i < end; ++i) {
        Entry* e = k < mCount && mEntries[k].index == i ? &mEntries[k++] : nullptr;
        if (e && e->stray)
            continue;
        const double level = values[i];
        const bool last = i + 1 == end;
        const bool atAnEnd = level != 0 && e && Way(*e) == mAgainst && !mUnitWayShown;
        // Most levels are in line with the judge before, or have none and
        // are no small level at an end.
        if (before == kNowhere ? !atAnEnd : !HundredTimesOff(level, values[before])) {
            if (level != 0)
                before = i;
            continue;
        }
        const auto far = [&](std::size_t by) {
            if (!std::isnan(step) || strays > 0 || counted == 4 || !HundredTimesOff(level, values[by]))
                return FarFrom(level, values[by], step, values, from, end, Over::All);
            const double distance = std::fabs(level - values[by]);
            if (distance <= inLineUpTo || distance >= outOfLineFrom)
                return distance >= outOfLineFrom;
            ++counted;
            const bool out = MoreThanThreeSteps(values, from, end, distance);
            (out ? outOfLineFrom : inLineUpTo) = distance;
            return out;
        };
        bool isFar = false;
        if (last && kept >= 3) {
            isFar = before != kNowhere && far(before);
        } else if (const std::size_t by = judgeAfter(i); before != kNowhere && by != kNowhere) {
            // The nearer judge first: it is the likelier to find the level in line.
            const bool beforeNearer = std::fabs(level - values[before]) <= std::fabs(level - values[by]);
            isFar = far(beforeNearer ? before : by) && far(beforeNearer ? by : before);
        } else if (atAnEnd) {
            isFar = before == kNowhere ? by != kNowhere && far(by) : last && far(before);
        }
        if (!isFar) {
            if (level != 0)
                before = i;
            continue;
        }
        // Only the first far-off level is named: the line of a level without
        // an entry is found by a pass over the lines, once, not once a level
        // (a file with a far-off level in every few would take hours).
        const std::size_t line = e                         ? e->line
                                 : notes.farOff.count > 0 ? 0
                                 : last && lastLine != 0  ? lastLine
                                                          : lineOf(i);
        if (e && e->twoWays()) {
            if (notes.farOffTwoWays.count == 0) {
                notes.farOffRead = level;
                notes.farOffOther = OtherReading(*e, level);
            }
            Note(notes.farOffTwoWays, line, text);
        }
        if (e)
            e->farOff = true;
        Note(notes.farOff, line, text);
    }
}

// Each level that reads two ways, judged by its neighbour: the nearest level
// before it (else after it) that reads one way, is not 0, is no stray and
// waits for no level that reads two ways. The reading within ten times of
// it, where only one is, decides. Returns how many such levels it leaves
// undecided.
std::size_t LevelsLook::DecideByNeighbours(std::vector<double>& values, std::size_t from, std::size_t end) {
    const auto neighbour = [&values](std::size_t i, const Entry* e) {
        return !(e && (e->twoWays() || e->stray || e->waits != 0)) && values[i] != 0;
    };
    double first = kNone;  // the neighbour of the levels before any
    for (std::size_t i = from, k = 0; i < end && std::isnan(first); ++i) {
        const Entry* e = k < mCount && mEntries[k].index == i ? &mEntries[k++] : nullptr;
        if (neighbour(i, e))
            first = std::fabs(values[i]);
    }
    double latest = kNone;
    bool latestJustBefore = false;  // the level just before is the neighbour
    std::size_t undecided = 0;
    for (std::size_t i = from, k = 0; i < end; ++i) {
        Entry* e = k < mCount && mEntries[k].index == i ? &mEntries[k++] : nullptr;
        const bool justBefore = latestJustBefore;
        latestJustBefore = false;
        if (!e || !e->twoWays()) {
            if (neighbour(i, e)) {
                latest = std::fabs(values[i]);
                latestJustBefore = true;
            }
            continue;
        }
        const double by = std::isnan(latest) ? first : latest;
        const bool comma = e->twoWays() == ',';
        const bool asRead = InLine(values[i], by);  // false beside no neighbour (NaN)
        if (asRead == InLine(RoughlyOther(values[i], comma), by)) {
            // No level is within ten times of both readings: where the
            // level just before it judged, neither is in line with it.
            if (justBefore)
                mNeitherInLine.push_back(static_cast<std::size_t>(e - mEntries.data()));
            ++undecided;
            continue;
        }
        e->decide(kByNeighbour, !asRead);
        if (!asRead)
            values[i] = Other(values[i], comma);
    }
    return undecided;
}

// A spreadsheet that writes every level with three fixed decimals writes a
// unit's levels as "200,000", "235,000": where at least two different levels
// still undecided have "000" after the separator, it is the decimal mark of
// every undecided level whose digits after it end in "00" (a unit's levels
// are never all whole thousands). Two such levels alone may still be
// thousands: they are told.
void LevelsLook::FixedDecimals(std::vector<double>& values) {
    double seen[3];
    std::size_t different = 0;
    for (std::size_t k = 0; k < mCount && different < 3; ++k) {
        const Entry& e = mEntries[k];
        if (!e.twoWays() || e.decided() || DigitsAfterTheSeparator(values[e.index], e.twoWays() == ',') != 0)
            continue;
        if (std::find(seen, seen + different, values[e.index]) == seen + different)
            seen[different++] = values[e.index];
    }
    if (different < 2)
        return;
    mFixedTold = different == 2;
    mAnyTold = mAnyTold || mFixedTold;
    for (std::size_t k = 0; k < mCount; ++k) {
        Entry& e = mEntries[k];
        const bool comma = e.twoWays() == ',';
        if (!e.twoWays() || e.decided() || DigitsAfterTheSeparator(values[e.index], comma) % 100 != 0)
            continue;
        e.decide(kByFixed, comma);
        if (comma)
            values[e.index] = Other(values[e.index], comma);
    }
}

// The levels that read two ways and are still undecided take what the
// file's levels show, as one spreadsheet column is written: a point as the
// decimal mark or a comma grouping (as read), or the other way; where they
// show neither, levels beside them all below 1000 show a point groups them.
// A stray, a level that waited, and a level read by fixed decimals show
// nothing. What is left stays as read and is told.
void LevelsLook::DecideByTheFile(std::vector<double>& values, std::size_t from, std::size_t end) {
    bool pointShown = false;
    bool commaShown = false;
    bool undecided = false;
    for (std::size_t k = 0; k < mCount; ++k) {
        const Entry& e = mEntries[k];
        undecided = undecided || (e.twoWays() && !e.decided());
        if (e.stray || e.waits != 0 || (e.twoWays() && !(e.decided() && e.by() == kByNeighbour)))
            continue;
        pointShown = pointShown || (e.twoWays() ? !e.other() : e.way() == 1);
        commaShown = commaShown || (e.twoWays() ? e.other() : e.way() == 2);
    }
    if (!undecided)
        return;
    bool otherPoint = false;
    bool otherComma = false;
    if (pointShown != commaShown)
        otherPoint = otherComma = commaShown;
    else if (!commaShown && OnlySmallLevelsBeside(values, from, end))
        otherPoint = true;
    else {
        mAnyTold = true;  // what is left stays as read, and is told
        return;
    }
    for (std::size_t k = 0; k < mCount; ++k) {
        Entry& e = mEntries[k];
        if (!e.twoWays() || e.decided())
            continue;
        const bool comma = e.twoWays() == ',';
        const bool other = comma ? otherComma : otherPoint;
        e.decide(kByFile, other);
        if (other)
            values[e.index] = Other(values[e.index], comma);
    }
}

// The levels that read two ways and that nothing decided, read as a point
// is the decimal mark and a comma groups, and those that fixed decimals of
// two different levels alone decided: the first one's line, its level as
// used and read the other way.
void LevelsLook::TellTwoWays(const std::vector<double>& values, DataSectionNotes& notes,
                             const TextOfLine& text) const {
    for (std::size_t k = 0; mAnyTold && k < mCount; ++k) {
        const Entry& e = mEntries[k];
        if (!e.twoWays() || (e.decided() && !(e.by() == kByFixed && mFixedTold)))
            continue;
        if (notes.twoWays.count == 0) {
            notes.twoWaysRead = values[e.index];
            notes.twoWaysOther = OtherReading(e, values[e.index]);
        }
        Note(notes.twoWays, e.line, text);
    }
}

// The levels that read two ways, neither reading in line with the level
// just before them, that the file's other levels alone read as thousands
// with "000" after the separator, as a spreadsheet's fixed three decimals
// write a whole level, and that are not told already as far off: a lone
// "604,000" beside the "0.5" the spreadsheet kept as the unit wrote it is
// read as 604000 by the file's way, where the unit wrote 604. A level read
// as decimals is the unit's own way of writing, and an English round trip's
// ("450.500"); one with other digits after its separator ("1,024") is no
// spreadsheet's whole level: no word.
void LevelsLook::TellOutOfLine(const std::vector<double>& values, DataSectionNotes& notes,
                               const TextOfLine& text) const {
    for (const std::size_t k : mNeitherInLine) {
        const Entry& e = mEntries[k];
        if (!e.decided() || e.by() != kByFile || e.farOff)
            continue;
        // Read as decimals, a level that reads two ways is below 1000.
        const double level = values[e.index];
        if (level == 0 || std::fmod(std::fabs(level), 1000) != 0)
            continue;
        if (notes.twoWaysOutOfLine.count == 0) {
            notes.twoWaysOutOfLineRead = level;
            notes.twoWaysOutOfLineOther = OtherReading(e, level);
        }
        Note(notes.twoWaysOutOfLine, e.line, text);
    }
}

// Levels that read one way by their own text and show both ways, all kept,
// where a meaning rests on judgement: beside a level that reads two ways,
// in a file written the unit's way or whose levels are told as reading two
// ways. How many show each, and the first line of each. A 0 is 0 either
// way; a stray, a level far off and a spreadsheet's whole level say nothing.
void LevelsLook::TellBothWays(const std::vector<double>& values, DataSectionNotes& notes,
                              const TextOfLine& text) const {
    if (!mTwoWaysHere || !mBothShown || !(mFileWay == 1 || notes.twoWays.count > 0))
        return;
    DataSectionNotes::Lines ways[3];
    for (std::size_t k = 0; k < mCount; ++k) {
        const Entry& e = mEntries[k];
        if (e.twoWays() || e.stray || e.farOff || values[e.index] == 0)
            continue;
        DataSectionNotes::Lines& way = ways[Way(e)];
        if (way.count++ == 0)
            way.firstLine = e.line;
    }
    if (ways[1].count == 0 || ways[2].count == 0)
        return;
    notes.showsPointDecimal = {ways[1].count, ways[1].firstLine, text(ways[1].firstLine)};
    notes.showsCommaDecimal = {ways[2].count, ways[2].firstLine, text(ways[2].firstLine)};
}

// Whether there is a level without a separator and each is below 1000 (the
// levels that read two ways are 1000 or more when grouped, by their form,
// and any other separator shows a way).
bool LevelsLook::OnlySmallLevelsBeside(const std::vector<double>& values, std::size_t from,
                                       std::size_t end) const {
    bool any = false;
    for (std::size_t i = from, k = 0; i < end; ++i) {
        if (k < mCount && mEntries[k].index == i) {
            ++k;
            continue;
        }
        if (std::fabs(values[i]) >= 1000)
            return false;
        any = true;
    }
    return any;
}

// The character that groups thousands in the level at `index`, as it is
// decided, or read the other way where it is undecided and `otherReading`.
char LevelsLook::GroupingOf(std::size_t index, bool otherReading) {
    const Entry* e = EntryAt(index);
    if (e && e->twoWays()) {
        const bool asRead = !e->decided() ? !otherReading : !e->other();
        return asRead ? ',' : '.';  // as read, a point is the decimal mark and a comma groups
    }
    const std::uint8_t way = e && e->way() != 0 ? e->way() : mFileWay;
    return way == 1 ? ',' : '.';
}

Cut LevelsLook::CutAt(const std::vector<double>& values, std::size_t from, std::size_t end,
                      const LastReading& last) {
    if (end <= from)
        return Cut::None;
    // Only a level with fewer digits than a level before it can be cut
    // short: most files are done with here, without a second look.
    const std::size_t digits = DigitsBeforeTheMark(last.level);
    {
        mCount = mEntries.size();
        double other = 0;
        std::size_t most = DigitsBeforeTheMark(values[end - 1]);
        if (TwoWaysAt(values, end - 1, other))
            most = std::max(most, DigitsBeforeTheMark(other));
        const Entry* e = EntryAt(end - 1);
        if (digits >= most && !(e && e->way() != 0))
            return Cut::None;
    }
    // The levels before, decided without it: a cut shows nothing of the
    // file's way.
    std::vector<double> decided(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(end));
    DecideLevels(decided, from, end);
    std::size_t before = end;
    while (before-- > from) {
        const Entry* e = EntryAt(before);
        if (!(e && e->stray))
            break;
    }
    if (before < from || before == kNowhere)
        return Cut::None;
    const Cut cut = CutUnder(decided, from, end, before, last, false);
    const Entry* e = EntryAt(before);
    if (cut != Cut::None || !(e && e->twoWays() && !e->decided()))
        return cut;
    // A level before that the file leaves undecided: a cut under its other
    // reading, with every undecided level so read, is a cut.
    for (std::size_t k = 0; k < mCount; ++k) {
        const Entry& u = mEntries[k];
        if (u.twoWays() && !u.decided())
            decided[u.index] = Other(decided[u.index], u.twoWays() == ',');
    }
    return CutUnder(decided, from, end, before, last, true);
}

// The cut's rules under one reading of the levels before.
Cut LevelsLook::CutUnder(const std::vector<double>& values, std::size_t from, std::size_t end, std::size_t before,
                         const LastReading& last, bool otherReading) {
    const double by = values[before];
    if (DigitsBeforeTheMark(last.level) >= DigitsBeforeTheMark(by))
        return Cut::None;
    // The line lost its mark, and digits with it.
    if (last.noMark)
        return Cut::NoMark;
    // Two readings show no steps: fewer digits in a line without its end,
    // or a hundred times below.
    if (end - from == 1) {
        const bool below = std::fabs(by) >= 100 * std::fabs(last.value) * kShort;
        return last.unended || below ? Cut::FewerDigits : Cut::None;
    }
    // Out of line with the series, and its digits the start of a level in
    // line with it, whether or not an editor ended the line since; so ended
    // and less than a hundred times off, it may also be a real reading.
    const double step = Step(values, from, end, Over::Cuts);
    if (!OutOfLine(last.value, by, step) || !BeginsALevelNear(last.level, by, step, GroupingOf(before, otherReading)))
        return Cut::None;
    return last.unended || HundredTimesOff(last.value, by) ? Cut::OutOfLine : Cut::OutOfLineEnded;
}

}  // namespace levels
