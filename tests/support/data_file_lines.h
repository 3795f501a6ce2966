#pragma once
// What loading and saving a data file must do to its lines, worked out from
// the file's bytes alone with none of the program's code, so that the hostile
// load tests and the fuzz targets check the reader against one plain
// reference.
#include <QByteArray>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <optional>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/numbers.h"

namespace testsupport {

// The lines of a data file's bytes: a line ends at CRLF, CR CR LF, CR or LF,
// a line end at the very end adds no empty line, and a UTF-8 byte-order mark at the very
// start is no part of line 1.
inline std::vector<std::string_view> SplitLines(std::string_view b) {
    if (b.starts_with("\xEF\xBB\xBF"))
        b.remove_prefix(3);
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    std::size_t i = 0;
    while (i < b.size()) {
        const char c = b[i];
        if (c == '\n' || c == '\r') {
            lines.push_back(b.substr(start, i - start));
            if (c == '\r' && i + 1 < b.size() && b[i + 1] == '\n')
                i += 2;
            else if (c == '\r' && i + 2 < b.size() && b[i + 1] == '\r' && b[i + 2] == '\n')
                i += 3;  // a CRLF file converted twice
            else
                i += 1;
            start = i;
        } else {
            ++i;
        }
    }
    if (start < b.size())
        lines.push_back(b.substr(start));
    return lines;
}

// Where the value of a line with the prefix `word` (its word and colon,
// lower case) begins: after blanks and tabs, the word and colon in any case,
// and one blank or tab; npos when the line does not carry it.
inline std::size_t AfterPrefix(std::string_view line, std::string_view word) {
    std::string lower(line);
    for (char& c : lower)
        c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    const std::size_t at = lower.find_first_not_of(" \t");
    if (at == std::string::npos || lower.compare(at, word.size(), word) != 0)
        return std::string_view::npos;
    const std::size_t end = at + word.size();
    return end < lower.size() && (lower[end] == ' ' || lower[end] == '\t') ? end + 1 : end;
}

inline constexpr std::string_view kPrefixWords[] = {"title:", "subtitle:", "estimated evaporation rate:",
                                                     "pool area:"};

// True when the first four lines carry the four prefixes of the header a
// save writes, in order: in any letter case, blanks and tabs before each.
template <class Lines>
inline bool BeginsWithSavedHeader(const Lines& lines) {
    if (lines.size() < 4)
        return false;
    for (std::size_t i = 0; i < 4; ++i) {
        const std::string_view line(lines[i].data(), static_cast<std::size_t>(lines[i].size()));
        if (AfterPrefix(line, kPrefixWords[i]) == std::string_view::npos)
            return false;
    }
    return true;
}

// The header's length: nine lines below a saved header, the unit's five
// otherwise.
template <class Lines>
inline std::size_t HeaderLineCount(const Lines& lines) {
    return BeginsWithSavedHeader(lines) ? 9 : 5;
}

// The lines the program must keep: the file's lines, padded with empty lines
// to a whole header for a file shorter than its header.
inline std::vector<QByteArray> KeptLines(const QByteArray& file) {
    std::vector<QByteArray> lines;
    for (std::string_view line : SplitLines(std::string_view(file.constData(), static_cast<std::size_t>(file.size()))))
        lines.emplace_back(line.data(), static_cast<qsizetype>(line.size()));
    const std::size_t header = HeaderLineCount(lines);
    if (lines.size() < header)
        lines.resize(header);
    return lines;
}

// What a save writes below its own four header lines: every kept line, except
// the four header lines of an earlier save, which the new ones replace, each
// with an LF but a last line that is to be written as read.
inline QByteArray ExpectedSavedBody(const std::vector<QByteArray>& kept, bool lastAsRead = false) {
    QByteArray out;
    for (std::size_t i = BeginsWithSavedHeader(kept) ? 4 : 0; i < kept.size(); ++i)
        out += kept[i] + (i + 1 == kept.size() && lastAsRead ? "" : "\n");
    return out;
}

// The readings among a data file's lines, worked out the plain way: after
// the header, a line with its padding at the end (bytes up to the blank, and
// DEL) dropped is split on TABs, or on runs of blanks where no TAB is left; it
// is a reading when field 2 is minutes:seconds (digits, an optional
// ".digits", blanks around) and field 3 a number as a spreadsheet writes one,
// unless, split on blanks, its level of one to three digits (a sign aside)
// is followed by a field of exactly three digits before any other digit.
// Fields after the fourth are a note. The levels are then read in line with
// each other (DecidePlainLevels). The file's last line that is not blank is
// cut short, and no reading, when it is a point number and (the start of) a
// time alone, or a whole time and a level that ends in its separator, or a
// reading whose level has fewer digits before its decimal mark than the
// reading before's has as finally read, is its last field, and has no line
// end or fewer fields than that reading (every TAB of the line opens one; at
// most four count).
struct PlainReading {
    std::size_t line = 0;  // index among the file's lines
    std::vector<std::string_view> fields;
    double level = 0;
    // The level's separators: '.' or ',' where it reads two ways (and its
    // other reading); else what it shows of each character.
    char twoWays = 0;
    double other = 0;
    bool pointDecimal = false;
    bool commaGroups = false;
    bool commaDecimal = false;
    bool pointGroups = false;
    bool stray = false;  // set by DecidePlainLevels
    bool whole = false;  // a spreadsheet's whole level, as DecidePlainLevels found
};

// A level's value as a spreadsheet column in any locale writes it, worked
// out by splitting it at its points and commas. One separator or none: the
// plain number (a comma groups where one to three digits not beginning with
// 0 stand before it and three after it, else it is the decimal mark), with
// one to three digits, a separator and three digits reading two ways. More:
// the last is the decimal mark where both characters stand, the others group
// thousands (the same character, groups of three after one of one to three
// digits not beginning with 0).
inline std::optional<double> PlainLevel(std::string_view field, PlainReading& r) {
    std::string_view t = field;
    while (!t.empty() && (t.front() == ' ' || t.front() == '\t'))
        t.remove_prefix(1);
    while (!t.empty() && (t.back() == ' ' || t.back() == '\t'))
        t.remove_suffix(1);
    const bool negative = !t.empty() && t.front() == '-';
    if (!t.empty() && (t.front() == '-' || t.front() == '+'))
        t.remove_prefix(1);
    std::vector<std::string> groups(1);
    std::string seps;
    for (const char c : t) {
        if (c == '.' || c == ',') {
            seps += c;
            groups.emplace_back();
        } else if (c >= '0' && c <= '9') {
            groups.back() += c;
        } else {
            return num::PlainNumber(field, num::Comma::DecimalOrThousands);
        }
    }
    const auto leading = [&groups] { return groups[0].size() >= 1 && groups[0].size() <= 3 && groups[0][0] != '0'; };
    if (seps.size() <= 1) {
        const std::optional<double> value = num::PlainNumber(field, num::Comma::DecimalOrThousands);
        if (value && seps.size() == 1) {
            if (leading() && groups[1].size() == 3) {
                r.twoWays = seps[0];
                std::string digits(field);
                if (r.twoWays == '.')
                    digits.erase(digits.find('.'), 1);
                r.other = *num::PlainNumber(digits, num::Comma::Decimal);
            } else {
                (seps[0] == '.' ? r.pointDecimal : r.commaDecimal) = true;
            }
        }
        return value;
    }
    const bool both = seps.find('.') != std::string::npos && seps.find(',') != std::string::npos;
    const std::size_t grouping = both ? seps.size() - 1 : seps.size();
    if (!leading() || (both && groups.back().empty()))
        return std::nullopt;
    for (std::size_t i = 0; i < grouping; ++i) {
        if (seps[i] != seps[0] || (both && seps[i] == seps.back()) || groups[i + 1].size() != 3)
            return std::nullopt;
    }
    std::string plain = negative ? "-" : "";
    for (std::size_t i = 0; i <= grouping; ++i)
        plain += groups[i];
    if (both)
        plain += "." + groups.back();
    (seps[0] == ',' ? r.commaGroups : r.pointGroups) = true;
    if (both)
        (seps.back() == '.' ? r.pointDecimal : r.commaDecimal) = true;
    return num::PlainNumber(plain, num::Comma::Decimal);
}

// Ten and a hundred times, ends included, as the decimal texts mean them.
inline bool PlainHundredTimesOff(double a, double b) {
    a = std::fabs(a);
    b = std::fabs(b);
    return a != b && (a >= 100 * b * (1 - 1e-12) || b >= 100 * a * (1 - 1e-12));
}

// The way a level shows by its own text: a point as the decimal mark or a
// comma between thousands, the other way, or nothing (no separator, or a
// level that reads two ways).
inline std::string PlainShows(const PlainReading& r) {
    if (r.twoWays)
        return "two ways";
    return r.pointDecimal || r.commaGroups ? "point" : r.commaDecimal || r.pointGroups ? "comma" : "----";
}

// The median of the differences between neighbouring levels, the lower of
// the two middle ones, leaving out each difference that touches a level for
// which `skip` holds; 0 where none is left.
template <class Skip>
inline double PlainStep(const std::vector<PlainReading>& readings, Skip skip) {
    std::vector<double> d;
    for (std::size_t i = 1; i < readings.size(); ++i)
        if (!skip(i - 1) && !skip(i))
            d.push_back(std::fabs(readings[i].level - readings[i - 1].level));
    if (d.empty())
        return 0;
    std::sort(d.begin(), d.end());
    return d[(d.size() - 1) / 2];
}

// More than three steps apart; with no step, a hundred times.
inline bool PlainOutOfLine(double a, double b, double step) {
    return step > 0 ? std::fabs(a - b) > 3 * step * (1 + 1e-12) : PlainHundredTimesOff(a, b);
}

// The file's way and the meanings DecidePlainLevels gave.
struct PlainDecision {
    std::string fileWay;          // "point" (the unit's) or "comma"
    std::vector<int> meaning;     // of a level that reads two ways: 0 undecided, 1 as read, 2 the other way
};

// The three digits after the separator of a level that reads two ways.
inline int PlainDigitsAfter(std::string_view level) {
    const std::size_t at = level.find_first_of(".,");
    return std::stoi(std::string(level.substr(at + 1, 3)));
}

// The file's levels read in line with each other, step by step.
// 1. Where no level is plain digits and no decimal comma has a digit other
//    than 0 after it, a level with a decimal comma is whole: it shows no way.
// 2. The file's way is the unit's (a point as the decimal mark) unless the
//    levels that show the other way outnumber those that show the unit's way
//    or nothing.
// 3. A level other than 0 that shows the way against the file's is judged on
//    each side by the nearest level that does not show that way; where that
//    level reads two ways, the side waits. It is a stray where it is far off
//    (a hundred times or more, and more than three steps, the median
//    difference of neighbouring levels that touch none that shows the way
//    against the file's or reads two ways; with no step, the hundred times
//    alone) every side judged, one at least, unless no side waits, it is the
//    first or last level and no level shows the unit's way.
// 4. A level that reads two ways means the reading within ten times of its
//    neighbour (the nearest level before it, else after it, that reads one
//    way, is not 0, no stray and waits for nothing), where only one is.
// 5. Where two different undecided levels or more have "000" after their
//    separator, it is the decimal mark of each undecided one whose digits
//    after it end in "00".
// 6. Else the other way where the other levels (no strays, none that waits,
//    none read by step 5) show only it; else, where they show neither, a
//    point groups where each level without a separator (one at least) is
//    below 1000; else as read.
// 7. A level that waits is judged on its waiting sides by the nearest level
//    that does not show the way against the file's and, where it reads two
//    ways, was decided in step 4 or 5, in that reading; it is a stray as in
//    step 3.
inline PlainDecision DecidePlainLevels(std::vector<PlainReading>& readings) {
    const std::size_t n = readings.size();
    PlainDecision out;
    bool plainDigits = false;
    bool otherDecimals = false;
    for (const PlainReading& r : readings) {
        plainDigits = plainDigits || PlainShows(r) == "----";
        if (r.commaDecimal) {
            const std::string_view decimals = r.fields[2].substr(r.fields[2].rfind(',') + 1);
            otherDecimals = otherDecimals || decimals.find_first_of("123456789") != std::string_view::npos;
        }
    }
    for (PlainReading& r : readings)
        r.whole = !plainDigits && !otherDecimals && r.commaDecimal;
    const auto way = [&readings](std::size_t i) {
        return readings[i].whole ? std::string("whole") : PlainShows(readings[i]);
    };
    std::size_t unit = 0, other = 0, points = 0;
    for (std::size_t i = 0; i < n; ++i) {
        unit += way(i) == "point" || way(i) == "----" ? 1 : 0;
        other += way(i) == "comma" ? 1 : 0;
        points += way(i) == "point" ? 1 : 0;
    }
    out.fileWay = other > unit ? "comma" : "point";
    const std::string against = out.fileWay == "point" ? "comma" : "point";
    const double step = PlainStep(readings, [&](std::size_t i) { return readings[i].twoWays || way(i) == against; });
    const auto far = [&](std::size_t i, double by) {
        return PlainHundredTimesOff(readings[i].level, by) &&
               (step == 0 || std::fabs(readings[i].level - by) > 3 * step * (1 + 1e-12));
    };
    // The nearest level on one side (-1 before, +1 after) that does not show
    // the way against the file's and is taken for a judge; nothing where
    // none is.
    const auto nearest = [&](std::size_t i, int side, auto judges) -> std::optional<std::size_t> {
        for (std::size_t j = i; side < 0 ? j-- > 0 : ++j < n;) {
            if (!readings[j].twoWays && way(j) == against)
                continue;
            if (judges(j))
                return j;
        }
        return std::nullopt;
    };
    std::vector<bool> stray(n, false);
    std::vector<int> waits(n, 0);  // 1 before, 2 after
    std::vector<bool> judged(n, false);
    for (std::size_t i = 0; i < n; ++i) {
        if (way(i) != against || readings[i].level == 0)
            continue;
        bool farOff = true;
        for (const int side : {-1, 1}) {
            // The first level met that does not show the way against the file's.
            const std::optional<std::size_t> j = nearest(i, side, [](std::size_t) { return true; });
            if (!j)
                continue;
            if (readings[*j].twoWays) {
                waits[i] |= side < 0 ? 1 : 2;
                continue;
            }
            judged[i] = true;
            farOff = farOff && far(i, readings[*j].level);
        }
        if (!farOff)
            waits[i] = 0;
        else if (waits[i] == 0)
            stray[i] = judged[i] && !((i == 0 || i + 1 == n) && points == 0);
    }
    const auto neighbour = [&](std::size_t i) {
        return !readings[i].twoWays && readings[i].level != 0 && !stray[i] && waits[i] == 0;
    };
    const auto inLine = [](double level, double by) {
        return std::fabs(level) <= 10 * std::fabs(by) * (1 + 1e-12) &&
               std::fabs(by) <= 10 * std::fabs(level) * (1 + 1e-12);
    };
    std::vector<int>& meaning = out.meaning;
    meaning.assign(n, 0);
    for (std::size_t i = 0; i < n; ++i) {
        if (!readings[i].twoWays)
            continue;
        std::optional<double> by;
        for (std::size_t j = i; j-- > 0 && !by;)
            if (neighbour(j))
                by = readings[j].level;
        for (std::size_t j = i + 1; j < n && !by; ++j)
            if (neighbour(j))
                by = readings[j].level;
        if (by && inLine(readings[i].level, *by) != inLine(readings[i].other, *by))
            meaning[i] = inLine(readings[i].level, *by) ? 1 : 2;
    }
    std::vector<double> zeros;
    for (std::size_t i = 0; i < n; ++i)
        if (readings[i].twoWays && meaning[i] == 0 && PlainDigitsAfter(readings[i].fields[2]) == 0 &&
            std::find(zeros.begin(), zeros.end(), readings[i].level) == zeros.end())
            zeros.push_back(readings[i].level);
    std::vector<bool> fixed(n, false);
    for (std::size_t i = 0; i < n && zeros.size() >= 2; ++i) {
        if (readings[i].twoWays && meaning[i] == 0 && PlainDigitsAfter(readings[i].fields[2]) % 100 == 0) {
            meaning[i] = readings[i].twoWays == ',' ? 2 : 1;
            fixed[i] = true;
        }
    }
    bool english = false;
    bool otherWay = false;
    bool small = false;
    bool large = false;
    for (std::size_t i = 0; i < n; ++i) {
        const PlainReading& r = readings[i];
        if (PlainShows(r) == "----")
            (std::fabs(r.level) < 1000 ? small : large) = true;
        if (stray[i] || waits[i] != 0 || fixed[i])
            continue;
        english = english || r.pointDecimal || r.commaGroups || meaning[i] == 1;
        otherWay = otherWay || r.commaDecimal || r.pointGroups || meaning[i] == 2;
    }
    const bool told = english == otherWay && !(!english && small && !large);
    std::vector<bool> byFile(n, false);
    for (std::size_t i = 0; i < n; ++i) {
        if (readings[i].twoWays && meaning[i] == 0 && !told) {
            meaning[i] = otherWay ? 2 : english ? 1 : readings[i].twoWays == '.' ? 2 : 1;
            byFile[i] = true;
        }
    }
    for (std::size_t i = 0; i < n; ++i) {
        if (waits[i] == 0)
            continue;
        bool farOff = true;
        for (const int side : {-1, 1}) {
            if ((waits[i] & (side < 0 ? 1 : 2)) == 0)
                continue;
            const std::optional<std::size_t> j = nearest(i, side, [&](std::size_t k) {
                return !readings[k].twoWays || (meaning[k] != 0 && !byFile[k]);
            });
            if (!j)
                continue;
            judged[i] = true;
            farOff = farOff && far(i, meaning[*j] == 2 ? readings[*j].other : readings[*j].level);
        }
        stray[i] = farOff && judged[i] && !((i == 0 || i + 1 == n) && points == 0);
    }
    for (std::size_t i = 0; i < n; ++i) {
        PlainReading& r = readings[i];
        r.stray = stray[i];
        if (meaning[i] == 2)
            std::swap(r.level, r.other);
    }
    return out;
}

// How many digits a text holds, wherever they stand.
inline std::size_t PlainDigits(std::string_view f) {
    std::size_t n = 0;
    for (const char c : f)
        n += c >= '0' && c <= '9' ? 1 : 0;
    return n;
}

// How many digits a level has before its decimal mark, by its text: where
// both a point and a comma stand, the last separator is the decimal mark;
// else a separator followed by exactly three digits and then the end or the
// same separator groups thousands.
inline std::size_t PlainDigitsBeforeTheMark(std::string_view level) {
    std::string t(level);
    t.erase(0, t.find_first_not_of(' '));
    t.erase(t.find_last_not_of(' ') + 1);
    const bool both = t.find('.') != std::string::npos && t.find(',') != std::string::npos;
    if (both)
        t.erase(t.find_last_of(".,"));
    std::size_t digits = 0;
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (t[i] == '.' || t[i] == ',') {
            const std::string three = t.substr(i + 1, 3);
            const bool grouping = three.size() == 3 && PlainDigits(three) == 3 &&
                                  (i + 4 == t.size() || t[i + 4] == t[i]);
            if (!both && !grouping)
                break;
        }
        digits += t[i] >= '0' && t[i] <= '9' ? 1 : 0;
    }
    return digits;
}

// The same for a level's value.
inline std::size_t PlainDigitsBeforeTheMark(double level) {
    char text[400];
    const int n = std::snprintf(text, sizeof text, "%.0f", std::floor(std::fabs(level)));
    return static_cast<std::size_t>(n);
}

inline std::string_view PlainStripped(std::string_view line) {
    while (!line.empty() && (static_cast<unsigned char>(line.back()) <= 0x20 || line.back() == 0x7F))
        line.remove_suffix(1);
    return line;
}

inline std::vector<std::string_view> PlainFields(std::string_view line) {
    line = PlainStripped(line);
    std::vector<std::string_view> fields;
    if (line.empty())
        return fields;
    if (line.find('\t') != std::string_view::npos) {
        std::size_t start = 0;
        for (;;) {
            const std::size_t tab = line.find('\t', start);
            fields.push_back(line.substr(start, tab == std::string_view::npos ? tab : tab - start));
            if (tab == std::string_view::npos)
                break;
            start = tab + 1;
        }
    } else {
        std::size_t at = line.find_first_not_of(' ');
        while (at != std::string_view::npos) {
            const std::size_t end = line.find(' ', at);
            fields.push_back(line.substr(at, end == std::string_view::npos ? end : end - at));
            at = end == std::string_view::npos ? end : line.find_first_not_of(' ', end);
        }
    }
    while (!fields.empty() && fields.back().find_first_not_of(' ') == std::string_view::npos)
        fields.pop_back();
    return fields;
}

inline bool PlainTime(std::string_view f) {
    const auto digits = [&f](std::size_t& at) {
        const std::size_t from = at;
        while (at < f.size() && f[at] >= '0' && f[at] <= '9')
            ++at;
        return at > from;
    };
    std::size_t at = f.find_first_not_of(' ');
    if (at == std::string_view::npos || !digits(at) || at >= f.size() || f[at++] != ':' || !digits(at))
        return false;
    if (at < f.size() && f[at] == '.' && !digits(++at))
        return false;
    return f.find_first_not_of(' ', at) == std::string_view::npos;
}

// Fields as the unit writes them: a TAB anywhere in the line opens one.
inline std::size_t PlainWrittenFields(std::string_view line) {
    const std::string_view kept = PlainStripped(line);
    std::size_t n = kept.find('\t') != std::string_view::npos ? 1 : PlainFields(kept).size();
    for (const char c : line)
        n += c == '\t' ? 1 : 0;
    return n < 4 ? n : 4;
}

// A point number, then a time or the start of one, and nothing after it;
// or a point number, a whole time and a level that ends in its separator.
inline bool PlainBeginsLikeAReading(std::string_view line) {
    const std::string_view kept = PlainStripped(line);
    const std::vector<std::string_view> f = PlainFields(kept);
    if (f.size() < 2 || f.size() > 3 || f.back().data() + f.back().size() != kept.data() + kept.size())
        return false;
    static const std::regex point("^ *[0-9]+ *$");
    static const std::regex time("^ *[0-9]+(:([0-9]+(\\.[0-9]*)?)?)?$");
    static const std::regex level("^ *[+-]?[0-9][0-9.,]*[.,]$");
    if (!std::regex_match(std::string(f[0]), point))
        return false;
    if (f.size() == 2)
        return std::regex_match(std::string(f[1]), time);
    return PlainTime(f[1]) && std::regex_match(std::string(f[2]), level);
}

// Whether the text of a level, the character `grouping` aside, begins a
// number within `reach` of `level`: its digits followed by more digits, or
// by decimals where the text has none; where it has a decimal mark, that
// mark stands where the number's does.
inline bool PlainBeginsNear(std::string_view text, double level, double reach, char grouping) {
    std::string t(text);
    t.erase(0, t.find_first_not_of(' '));
    t.erase(t.find_last_not_of(' ') + 1);
    const bool negative = !t.empty() && t[0] == '-';
    if (!t.empty() && (t[0] == '-' || t[0] == '+'))
        t.erase(0, 1);
    std::erase(t, grouping);
    if (t.empty() || t.find_first_not_of("0123456789.,") != std::string::npos ||
        std::count_if(t.begin(), t.end(), [](char c) { return c == '.' || c == ','; }) > 1 ||
        t.find_first_of("0123456789") == std::string::npos)
        return false;
    if (level != 0 && (level < 0) != negative)
        return false;
    std::replace(t.begin(), t.end(), ',', '.');
    const auto value = [](const std::string& digits) {
        double v = 0;
        std::from_chars(digits.data(), digits.data() + digits.size(), v);
        return v;
    };
    const double low = std::fabs(level) - reach;
    const double high = std::fabs(level) + reach;
    if (t.find('.') != std::string::npos)
        return value(t) <= high && value(t + std::string(20, '9')) >= low;
    for (std::string zeros; zeros.size() <= 330; zeros += '0') {
        if (value(t + zeros) > high)
            break;
        if (value(t + std::string(zeros.size(), '9') + ".999999") >= low)
            return true;
    }
    return false;
}

// Whether the file's last reading `last`, no mark after its level, is cut
// short, judged by the readings before it decided without it: the level
// before (the nearest no stray), as decided, or either way where it reads
// two ways and stays undecided. It is cut where its level has fewer digits
// before its decimal mark than that level and it lost the mark the reading
// before has; or, without marks, where of two readings its line has no end
// or it is a hundred times below, and of more where it is out of line by
// more than three steps (the median difference of neighbouring levels, no
// stray's and none against the file's way, a whole level showing none; with
// no step, a hundred times) and its digits begin a level within three steps
// of that level (a point or comma that groups in that level grouping here
// too), whether or not its line has an end.
inline bool PlainIsCut(const std::vector<PlainReading>& readings, const PlainReading& last, bool unended,
                       bool noMark) {
    std::vector<PlainReading> before = readings;
    const PlainDecision decision = DecidePlainLevels(before);
    std::size_t by = before.size();
    while (by > 0 && before[by - 1].stray)
        --by;
    if (by == 0)
        return false;
    --by;
    const std::string against = decision.fileWay == "point" ? "comma" : "point";
    for (const bool otherWay : {false, true}) {
        std::vector<PlainReading> levels = before;
        if (otherWay) {
            if (!(levels[by].twoWays && decision.meaning[by] == 0))
                break;
            for (std::size_t i = 0; i < levels.size(); ++i)
                if (levels[i].twoWays && decision.meaning[i] == 0)
                    std::swap(levels[i].level, levels[i].other);
        }
        const double level = levels[by].level;
        if (PlainDigitsBeforeTheMark(last.fields[2]) >= PlainDigitsBeforeTheMark(level))
            continue;
        if (noMark)
            return true;
        if (levels.size() == 1) {
            if (unended || std::fabs(level) >= 100 * std::fabs(last.level) * (1 - 1e-12))
                return true;
            continue;
        }
        const double step = PlainStep(levels, [&](std::size_t i) {
            return levels[i].stray || (!levels[i].whole && PlainShows(levels[i]) == against);
        });
        const PlainReading& r = levels[by];
        const bool pointGroups = r.twoWays ? (decision.meaning[by] == 2 || (decision.meaning[by] == 0 && otherWay))
                                 : PlainShows(r) == "----" ? decision.fileWay == "comma"
                                                           : PlainShows(r) == "comma";
        if (PlainOutOfLine(last.level, level, step) &&
            PlainBeginsNear(last.fields[2], level, 3 * step * (1 + 1e-12), pointGroups ? '.' : ','))
            return true;
    }
    return false;
}

// Where the file's lines stop being readings: the readings and the index of
// the line cut short (npos for none).
struct PlainRead {
    std::vector<PlainReading> readings;
    std::size_t cut = std::string_view::npos;
};

// True when the file's last line is one of its kept lines and has no line
// end (a file shorter than its header ends in lines the reader made up).
inline bool LastLineUnended(const QByteArray& file) {
    if (file.isEmpty() || file.endsWith('\n') || file.endsWith('\r'))
        return false;
    const std::vector<std::string_view> lines =
        SplitLines(std::string_view(file.constData(), static_cast<std::size_t>(file.size())));
    return !lines.empty() && lines.size() >= HeaderLineCount(lines);
}

// The result's fields are views into `file`, which must outlive them.
PlainRead PlainReadFile(QByteArray&& file) = delete;
inline PlainRead PlainReadFile(const QByteArray& file) {
    const std::vector<std::string_view> lines =
        SplitLines(std::string_view(file.constData(), static_cast<std::size_t>(file.size())));
    const bool unended = LastLineUnended(file);
    std::size_t last = lines.size();
    while (last > 0 && PlainStripped(lines[last - 1]).empty())
        --last;
    PlainRead out;
    std::optional<PlainReading> lastReading;  // the last line that is not blank, a reading
    for (std::size_t i = HeaderLineCount(lines); i < lines.size(); ++i) {
        PlainReading r;
        r.line = i;
        r.fields = PlainFields(lines[i]);
        std::optional<double> level;
        if (r.fields.size() >= 3 && PlainTime(r.fields[1]))
            level = PlainLevel(r.fields[2], r);
        if (level && PlainStripped(lines[i]).find('\t') == std::string_view::npos) {
            std::string_view l = r.fields[2];
            if (!l.empty() && (l[0] == '-' || l[0] == '+'))
                l.remove_prefix(1);
            const std::string_view n = r.fields.size() > 3 ? r.fields[3] : std::string_view();
            const bool shortLevel = !l.empty() && l.size() <= 3 && PlainDigits(l) == l.size();
            const bool threeDigits = n.size() >= 3 && PlainDigits(n.substr(0, 3)) == 3 &&
                                     (n.size() == 3 || PlainDigits(n.substr(3, 1)) == 0);
            if (shortLevel && threeDigits)
                level.reset();
        }
        if (!level) {
            if (i + 1 == last && PlainBeginsLikeAReading(lines[i]))
                out.cut = i;
            continue;
        }
        r.level = *level;
        if (i + 1 == last)
            lastReading = std::move(r);
        else
            out.readings.push_back(std::move(r));
    }
    if (lastReading) {
        const std::size_t i = lastReading->line;
        const std::size_t written = PlainWrittenFields(lines[i]);
        bool cut = false;
        if (!out.readings.empty() && written == 3) {
            const std::size_t writtenBefore = PlainWrittenFields(lines[out.readings.back().line]);
            const bool noMark = written < writtenBefore;
            if (noMark || writtenBefore <= 3)
                cut = PlainIsCut(out.readings, *lastReading, unended && i + 1 == lines.size(), noMark);
        }
        if (cut)
            out.cut = i;
        else
            out.readings.push_back(std::move(*lastReading));
    }
    DecidePlainLevels(out.readings);
    std::erase_if(out.readings, [](const PlainReading& r) { return r.stray; });
    return out;
}

// The readings' fields are views into `file`, which must outlive them.
std::vector<PlainReading> PlainReadings(QByteArray&& file) = delete;
inline std::vector<PlainReading> PlainReadings(const QByteArray& file) { return PlainReadFile(file).readings; }

// True when a save must write the file's last line as it was read, without
// a line end: it has none, and it is cut short or nothing but padding.
inline bool LastLineWrittenAsRead(const QByteArray& file) {
    if (!LastLineUnended(file))
        return false;
    const std::vector<std::string_view> lines =
        SplitLines(std::string_view(file.constData(), static_cast<std::size_t>(file.size())));
    return PlainStripped(lines.back()).empty() || PlainReadFile(file).cut + 1 == lines.size();
}

// Index just past the n-th LF of `b`, or -1 when it has fewer.
inline qsizetype AfterLines(const QByteArray& b, int n) {
    qsizetype at = 0;
    for (int i = 0; i < n; ++i) {
        at = b.indexOf('\n', at);
        if (at < 0)
            return -1;
        ++at;
    }
    return at;
}

// A line with its TABs turned into blanks up to the next multiple of `width`
// columns, as an editor leaves it.
inline std::string TabsToBlanks(const std::string& line, std::size_t width) {
    std::string out;
    for (const char c : line) {
        if (c == '\t')
            out.append(width - out.size() % width, ' ');
        else
            out += c;
    }
    return out;
}

}  // namespace testsupport
