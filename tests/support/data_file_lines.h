#pragma once
// What loading and saving a data file must do to its lines, worked out from
// the file's bytes alone with none of the program's code, so that the hostile
// load tests and the fuzz targets check the reader against one plain
// reference.
#include <QByteArray>

#include <algorithm>
#include <cmath>
#include <cstddef>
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
// ".digits", blanks around) and field 3 a plain number, unless, split on
// blanks, it has more than four fields or a level of one to three digits
// followed by a field of exactly three digits before any other digit. The
// file's last line that is not blank is cut short, and no reading, when it
// is a point number and (the start of) a time alone, or a reading whose
// level has fewer digits than the reading before's, is its last field, and
// has no line end or fewer fields than that reading (every TAB of the line
// opens one; at most four count).
struct PlainReading {
    std::size_t line = 0;  // index among the file's lines
    std::vector<std::string_view> fields;
    double level = 0;
    // The level's separators: '.' or ',' where it reads two ways; whether it
    // shows the English way (a point as the decimal mark or a comma
    // grouping) or the other way.
    char twoWays = 0;
    bool english = false;
    bool otherWay = false;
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
            if (leading() && groups[1].size() == 3)
                r.twoWays = seps[0];
            else
                (seps[0] == '.' ? r.english : r.otherWay) = true;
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
    (seps[0] == ',' ? r.english : r.otherWay) = true;
    if (both)
        (seps.back() == '.' ? r.english : r.otherWay) = true;
    return num::PlainNumber(plain, num::Comma::Decimal);
}

// The file's levels that read two ways, each given the meaning the file's
// other levels show: the other way where they show only it; a point
// grouping where none shows either way and each level without a separator
// (one at least) is below 1000; else as read.
inline void DecidePlainLevels(std::vector<PlainReading>& readings) {
    bool english = false;
    bool otherWay = false;
    bool small = false;
    bool large = false;
    for (const PlainReading& r : readings) {
        english = english || r.english;
        otherWay = otherWay || r.otherWay;
        if (!r.twoWays && !r.english && !r.otherWay)
            (std::fabs(r.level) < 1000 ? small : large) = true;
    }
    for (PlainReading& r : readings) {
        if (!r.twoWays)
            continue;
        const bool flip = otherWay && !english                       ? true
                          : !otherWay && !english && small && !large ? r.twoWays == '.'
                                                                     : false;
        if (!flip)
            continue;
        std::string digits(r.fields[2]);
        if (r.twoWays == '.')
            digits.erase(digits.find('.'), 1);
        r.level = *num::PlainNumber(digits, num::Comma::Decimal);
    }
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

inline std::size_t PlainDigits(std::string_view f) {
    std::size_t n = 0;
    for (const char c : f)
        n += c >= '0' && c <= '9' ? 1 : 0;
    return n;
}

// Fields as the unit writes them: a TAB anywhere in the line opens one.
inline std::size_t PlainWrittenFields(std::string_view line) {
    const std::string_view kept = PlainStripped(line);
    std::size_t n = kept.find('\t') != std::string_view::npos ? 1 : PlainFields(kept).size();
    for (const char c : line)
        n += c == '\t' ? 1 : 0;
    return n < 4 ? n : 4;
}

// A point number, then a time or the start of one, and nothing after it.
inline bool PlainBeginsLikeAReading(std::string_view line) {
    const std::string_view kept = PlainStripped(line);
    const std::vector<std::string_view> f = PlainFields(kept);
    if (f.size() != 2 || f[1].data() + f[1].size() != kept.data() + kept.size())
        return false;
    static const std::regex point("^ *[0-9]+ *$");
    static const std::regex time("^ *[0-9]+(:([0-9]+(\\.[0-9]*)?)?)?$");
    return std::regex_match(std::string(f[0]), point) && std::regex_match(std::string(f[1]), time);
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
    for (std::size_t i = HeaderLineCount(lines); i < lines.size(); ++i) {
        PlainReading r;
        r.line = i;
        r.fields = PlainFields(lines[i]);
        std::optional<double> level;
        if (r.fields.size() >= 3 && PlainTime(r.fields[1]))
            level = PlainLevel(r.fields[2], r);
        if (level && PlainStripped(lines[i]).find('\t') == std::string_view::npos) {
            const std::string_view l = r.fields[2];
            const std::string_view n = r.fields.size() > 3 ? r.fields[3] : std::string_view();
            const bool shortLevel = l.size() <= 3 && PlainDigits(l) == l.size();
            const bool threeDigits = n.size() >= 3 && PlainDigits(n.substr(0, 3)) == 3 &&
                                     (n.size() == 3 || PlainDigits(n.substr(3, 1)) == 0);
            if (r.fields.size() > 4 || (shortLevel && threeDigits))
                level.reset();
        }
        if (i + 1 == last) {
            const bool cut =
                level
                    ? !out.readings.empty() && PlainDigits(r.fields[2]) < PlainDigits(out.readings.back().fields[2]) &&
                          PlainWrittenFields(lines[i]) == 3 &&
                          ((unended && i + 1 == lines.size()) ||
                           PlainWrittenFields(lines[i]) < PlainWrittenFields(lines[out.readings.back().line]))
                    : PlainBeginsLikeAReading(lines[i]);
            if (cut) {
                out.cut = i;
                continue;
            }
        }
        if (!level)
            continue;
        r.level = *level;
        out.readings.push_back(std::move(r));
    }
    DecidePlainLevels(out.readings);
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
