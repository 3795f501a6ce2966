#pragma once
// The four lines this program writes on top of a data file it saves: the
// report's title, subtitle, evaporation rate (inches per day) and pool area
// (square feet), each behind its prefix. The reader takes a file as one this
// program saved only when its first four lines carry the four prefixes in
// order, and the save replaces exactly such lines instead of adding a second
// set: both use the one test below.
#include <QByteArray>
#include <QLatin1StringView>
#include <QString>

#include <array>
#include <cstddef>
#include <optional>
#include <vector>

#include "platform/text_list.h"

namespace savedheader {

inline constexpr std::size_t kLineCount = 4;

// The prefixes of the four lines, in their order, as the save writes them.
inline constexpr std::array<QLatin1StringView, kLineCount> kPrefixes = {
    QLatin1StringView("Title: "), QLatin1StringView("SubTitle: "),
    QLatin1StringView("Estimated Evaporation Rate: "), QLatin1StringView("Pool Area: ")};

// True when the first four lines begin with the four prefixes, in order. A
// file an editor has touched still counts: letter case is ignored, blanks and
// tabs may stand before a prefix, and after its colon one blank, one tab or
// nothing stands before the value. A unit's title such as "Titleist Country
// Club" or "Title Pool 7" carries no prefix (no colon). Fewer than four lines
// are never a saved header.
bool BeginsWithSavedHeader(const std::vector<QString>& lines);
bool BeginsWithSavedHeader(const macroman::TextList& lines);

// The first of the first four lines (0 to 3) that carries any of the four
// prefixes, matched as above, wherever it stands; -1 when none does. Where
// BeginsWithSavedHeader is false, such a line is what is left of a saved
// header that lost a line or had two swapped.
int FirstPrefixedLine(const std::vector<QString>& lines);
int FirstPrefixedLine(const macroman::TextList& lines);

// The first of the first four lines (0 to 3) that does not carry its own
// prefix, matched as above: it lacks one or carries another line's; -1 when
// each carries its own. Where a saved header lost part of its lines, it is
// the line that broke it.
int FirstLineWithoutItsPrefix(const std::vector<QString>& lines);
int FirstLineWithoutItsPrefix(const macroman::TextList& lines);

// The value that line `index` (0 to 3) of a saved header carries after its
// prefix (and the one blank or tab after its colon), matched as above: its
// words, without the TABs and blanks at its end (HeaderWords); a line
// without the prefix carries none and gives empty text.
QString Value(const QString& line, std::size_t index);

// The pool area that a saved header's value stands for, judged by its own
// text alone and read as a spreadsheet writes a number in any language, as a
// level is: "1.250,0" and "1,250" are 1250, "1.024.000" is 1024000, and the
// program's own "1250.0" is 1250. A value that reads two ways is read with a
// point as the decimal mark, as this program writes the area ("1.250" is
// 1.25). Nothing for a value that is no such number ("6 mm/day", "12.34,5").
std::optional<double> AreaAsWritten(const QString& value);

// The area the report uses: the value as above, else its leading number as
// a person's text reads ("450 sq ft" is 450, "" is 0).
double AreaNumber(const QString& value);

// Appends the four lines, Mac Roman with LF line ends. A line break inside
// the title or subtitle is written as a blank (it must not shift the header),
// other control characters but tab are dropped, TABs and blanks at the end
// are dropped (the words alone, as a load reads them), and the text is
// composed (NFC) before it is encoded.
void Append(QByteArray& out, const QString& title, const QString& subTitle, const QString& rate,
            const QString& area);

}  // namespace savedheader
