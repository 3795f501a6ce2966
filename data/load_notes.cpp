#include "data/load_notes.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>
#include <type_traits>

#include "data/saved_header.h"
#include "platform/numbers.h"
#include "platform/visible_escapes.h"

namespace loadnotes {

namespace {

constexpr qsizetype kShownCharacters = 60;
constexpr QChar kTab(0x21E5);  // a TAB as a quoted line shows it: an arrow to a bar

// "The first is line 12: "pump off"." or, for one line, "It is line 12: ...".
QString Where(std::size_t count, std::size_t line, const QString& text) {
    return (count == 1 ? QStringLiteral("It is line %1: %2.") : QStringLiteral("The first is line %1: %2."))
        .arg(line)
        .arg(Quoted(text));
}

// One finding about lines of one kind: the sentence for one line or for
// "%1" of them, then where the first one is.
QString Counted(const DataSectionNotes::Lines& lines, const QString& one, const QString& many) {
    return (lines.count == 1 ? one : many.arg(lines.count)) + QLatin1Char(' ') +
           Where(lines.count, lines.firstLine, lines.firstText);
}

// A saved rate or area that is no plain number, or nothing.
std::optional<QString> NotANumber(const QString& value, num::Comma rule, std::size_t line, const char* what,
                                  const char* unit) {
    const bool blank = std::all_of(value.begin(), value.end(),
                                   [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); });
    if (blank || num::PlainNumber(value, rule))
        return std::nullopt;
    // All places filled in one pass: filled one at a time, a "%1" in the
    // value would itself be taken for a place and filled with a later word.
    return QStringLiteral("The %1 in line %2, %3, is not a number; the report reads it as %4 %5.")
        .arg(QLatin1StringView(what), QString::number(line), Quoted(value),
             num::PlainText(num::WrittenNumber(value, rule)), QLatin1StringView(unit));
}

// A saved pool area that reads two ways, judged alone: read as the report
// reads it, a point as the decimal mark (as this program writes the area), a
// comma grouping thousands. Only a point is told; a comma grouping thousands
// is what a person who writes one means.
std::optional<QString> AreaTwoWays(const QString& value) {
    num::Separators shown;
    const QByteArray ascii = value.toLatin1();
    const std::optional<double> read =
        num::SeparatedNumber(std::string_view(ascii.constData(), static_cast<std::size_t>(ascii.size())), shown);
    if (!read || shown.twoWays != '.')
        return std::nullopt;
    return QStringLiteral(
               "The pool area in line 4, %1, can be read two ways: the report reads it as %2 sq ft; it "
               "could also be %3 sq ft.")
        .arg(Quoted(value), num::PlainText(*read), num::PlainText(shown.other));
}

// The line (counted from 1) that holds time stamp i: the reader keeps the
// data lines and the time stamps as ranges of the one buffer of the file's
// bytes, so it is the line whose range holds the stamp's. 0 where the lists
// hold texts instead.
std::size_t LineOfStamp(const macroman::TextList& lines, const macroman::TextList& timeStamps, std::size_t i) {
    const auto bytes = [](auto text) -> std::string_view {
        if constexpr (std::is_same_v<decltype(text), std::string_view>)
            return text;
        else
            return {};
    };
    const std::string_view stamp = timeStamps.visit(i, bytes);
    if (stamp.data() == nullptr)
        return 0;
    const std::less_equal<const char*> notAfter;
    for (std::size_t j = 0; j < lines.size(); ++j) {
        const std::string_view line = lines.visit(j, bytes);
        if (line.data() != nullptr && notAfter(line.data(), stamp.data()) &&
            notAfter(stamp.data() + stamp.size(), line.data() + line.size()))
            return j + 1;
    }
    return 0;
}

// The box's first line says what happened, the first that applies: a line
// or a level left out, or part of a saved header not taken; else readings
// that give no rate; else readings all in the report, some of which may need
// a look. `headerNotTaken` where part of a saved header was not taken,
// `tooLarge` where the numbers are too large for the fit.
QString Headline(const DataSectionNotes& notes, bool headerNotTaken, bool tooLarge) {
    if (headerNotTaken || notes.utf16 || notes.readings == 0 || notes.inHeader.count > 0 ||
        notes.leftOut.count > 0 || notes.grouped.count > 0 || notes.otherSeparator.count > 0 ||
        notes.cutShort.count > 0 || notes.strays.count > 0)
        return QStringLiteral("The data file was loaded, but not all of it could be used as it stands.");
    if (notes.readings == 1 || !notes.sameTime.isEmpty() || tooLarge)
        return QStringLiteral("The data file was loaded, but it gives no rate:");
    return QStringLiteral("The data file was loaded. Some of it may need a look:");
}

}  // namespace

std::optional<TooLarge> FindTooLarge(const DataSectionNotes& notes, const LeastSquaresRegressionValues& fit,
                                     const std::vector<double>& levels, const std::vector<double>& minutes,
                                     const macroman::TextList& timeStamps, const macroman::TextList& lines) {
    // Readings of one time give no rate and are told so; here time passed,
    // and only the size of the numbers can leave the line without a number.
    if (levels.size() < 2 || minutes.size() != levels.size() || notes.readings < 2 || !notes.sameTime.isEmpty())
        return std::nullopt;
    if (std::isfinite(fit.p_Slope) && std::isfinite(fit.p_Y_Intercept))
        return std::nullopt;
    // The levels are named where their own sums overflow, or where both
    // spreads are numbers and the levels' is the larger: their product is
    // what overflowed. Else the times are what is too large.
    const double n = static_cast<double>(levels.size());
    const double spreadX = n * fit.p_Sum_XSquared - fit.p_Sum_X * fit.p_Sum_X;
    const double spreadY = n * fit.p_Sum_YSquared - fit.p_Sum_Y * fit.p_Sum_Y;
    const bool levelsAlone = std::isfinite(fit.p_Sum_Y) && std::isfinite(spreadY) && std::isfinite(fit.p_Stdev_Y);
    const bool timesNamed = levelsAlone && !(std::isfinite(spreadX) && std::fabs(spreadY) >= std::fabs(spreadX));
    const std::vector<double>& column = timesNamed ? minutes : levels;
    const auto largest = std::max_element(column.begin(), column.end(),
                                          [](double a, double b) { return std::fabs(a) < std::fabs(b); });
    TooLarge found;
    found.times = timesNamed;
    found.line = LineOfStamp(lines, timeStamps, static_cast<std::size_t>(largest - column.begin()));
    if (found.line > 0)
        found.text = lines.at(found.line - 1);
    return found;
}

QString Quoted(const QString& line) {
    // Characters as read, before their escapes: a character outside the
    // 16-bit range (a surrogate pair) is one, and stays whole.
    qsizetype units = 0;
    for (qsizetype shown = 0; shown < kShownCharacters && units < line.size(); ++shown) {
        const bool pair =
            line.at(units).isHighSurrogate() && units + 1 < line.size() && line.at(units + 1).isLowSurrogate();
        units += pair ? 2 : 1;
    }
    const QString shown = units < line.size() ? line.first(units) + QChar(0x2026) : line;
    // A TAB as a mark of its own: as blanks it runs the fields together
    // ("25240:00"). No line of the file holds the mark, as Mac Roman, its
    // only decoding, has none.
    return QLatin1Char('"') + escapes::Visible(shown).replace(QLatin1Char('\t'), kTab) + QLatin1Char('"');
}

Words Compose(const DataSectionNotes& notes, const macroman::TextList& lines, const QString& rate,
              const QString& area, const std::optional<TooLarge>& tooLarge) {
    Words words;
    QStringList& found = words.findings;

    // Nothing else of such a file can be told: its every other byte is NUL.
    if (notes.utf16) {
        found << QStringLiteral(
            "The file is UTF-16 (Unicode) text, not the plain text the unit writes, so nothing of it could be read: "
            "open it in a text editor, save it again as plain text and load that file.");
        words.what = Headline(notes, false, false);
        return words;
    }

    bool headerNotTaken = false;
    if (savedheader::BeginsWithSavedHeader(lines)) {
        if (auto r = NotANumber(rate, num::Comma::Decimal, 3, "evaporation rate", "in/day")) {
            found << *r;
            headerNotTaken = true;
        }
        // An area is read as a level is, by its own text: "1.250,0" is a
        // number, and only one that reads two ways is told.
        if (!savedheader::AreaAsWritten(area)) {
            if (auto a = NotANumber(area, num::Comma::DecimalOrThousands, 4, "pool area", "sq ft")) {
                found << *a;
                headerNotTaken = true;
            }
        } else if (auto t = AreaTwoWays(area)) {
            found << *t;
        }
    } else if (savedheader::FirstPrefixedLine(lines) >= 0) {
        const int first = savedheader::FirstLineWithoutItsPrefix(lines);
        headerNotTaken = true;
        found << QStringLiteral(
                     "Lines 1 to 4 hold only part of the four lines a save writes on top (\"Title:\", "
                     "\"SubTitle:\", \"Estimated Evaporation Rate:\", \"Pool Area:\", in this order), so the file "
                     "was read as the unit's own file: its title, subtitle, evaporation rate and pool area were "
                     "not taken from them. The first line without its own prefix is line %1: %2.")
                     .arg(first + 1)
                     .arg(Quoted(lines.at(static_cast<std::size_t>(first))));
    }

    if (notes.inHeader.count > 0) {
        // A reading where the header's last line should be: either a header
        // line was deleted and a reading moved up, or a line like a reading
        // was added to the header, which pushed its last line down.
        found << Counted(notes.inHeader,
                         QStringLiteral("1 line at the end of the header (the first 5 lines, or 9 in a saved file) "
                                        "reads like a reading and was left out of the report: a line of the header "
                                        "may be missing, or a line like a reading added to it."),
                         QStringLiteral("%1 lines at the end of the header (the first 5 lines, or 9 in a saved "
                                        "file) read like readings and were left out of the report: lines of the "
                                        "header may be missing, or lines like readings added to it."));
    }
    if (notes.readings == 0)
        found << QStringLiteral("The file holds no readings: there is nothing to report.");
    // A rate is a level's change over time: one reading, or readings of one
    // time only, give none, and the table shows n/a for every rate.
    if (notes.readings == 1) {
        found << QStringLiteral(
            "The file holds 1 reading only: a rate needs readings at two different times, so the table shows n/a.");
    } else if (notes.readings > 1 && !notes.sameTime.isEmpty()) {
        found << QStringLiteral(
                     "All %1 readings of the file have the same time, %2: a rate needs readings at two "
                     "different times, so the table shows n/a.")
                     .arg(QString::number(notes.readings), Quoted(notes.sameTime));
    }
    if (tooLarge) {
        const QString lead = tooLarge->times
                                 ? QStringLiteral("The times are too large for the fit, which gives no number for them")
                                 : QStringLiteral("The levels are too large for the fit, which gives no number for them");
        // Both places filled in one pass, as the line may hold a "%1".
        found << (tooLarge->line == 0 ? lead + QLatin1Char('.')
                                      : lead + QStringLiteral(": the largest is in line %1, %2.")
                                                   .arg(QString::number(tooLarge->line), Quoted(tooLarge->text)));
    }
    if (notes.leftOut.count > 0) {
        found << Counted(notes.leftOut,
                         QStringLiteral("1 line after the header is not a reading (a point number, a time as "
                                        "minutes:seconds and a level, then an optional mark) and was left out of "
                                        "the report."),
                         QStringLiteral("%1 lines after the header are not readings (a point number, a time as "
                                        "minutes:seconds and a level, then an optional mark) and were left out of "
                                        "the report."));
    }
    if (notes.grouped.count > 0) {
        found << Counted(notes.grouped,
                         QStringLiteral("1 line after the header has a level whose thousands are grouped with a "
                                        "blank, a no-break space or an apostrophe (1 024, 1'024), which is not read "
                                        "as a number, and was left out of the report."),
                         QStringLiteral("%1 lines after the header have levels whose thousands are grouped with a "
                                        "blank, a no-break space or an apostrophe (1 024, 1'024), which are not read "
                                        "as numbers, and were left out of the report."));
    }
    if (notes.otherSeparator.count > 0) {
        const QString c = QString(QLatin1Char(notes.separator));
        found << Counted(notes.otherSeparator,
                         QStringLiteral("1 line after the header has its fields separated by \"%1\" instead of "
                                        "TABs, as another program saves text; it would be a reading so split, but "
                                        "was left out of the report.")
                             .arg(c),
                         QStringLiteral("%2 lines after the header have their fields separated by \"%1\" instead "
                                        "of TABs, as another program saves text; they would be readings so split, "
                                        "but were left out of the report.")
                             .arg(c, QStringLiteral("%1")));
    }
    if (const DataSectionNotes::Lines& l = notes.cutShort; l.count > 0) {
        // Only a line that stops before a whole reading is cut for certain;
        // a level may be whole, so the words say why it was taken for a cut.
        QString why;
        if (notes.cutUnfinished) {
            why = QStringLiteral("it begins like a reading but stops before a whole one");
        } else if (notes.cutNoMark) {
            why = QStringLiteral("its mark is missing, though the readings before it have one, and its level has "
                                 "fewer digits before the decimal mark than the level before it");
        } else if (notes.cutOutOfLine) {
            why = QStringLiteral("its level is out of line with the readings before it, and its digits begin a "
                                 "level in line with them");
        } else {
            why = QStringLiteral("its level has fewer digits before the decimal mark than the level of the one "
                                 "reading before it, and ");
            why += notes.cutNoEnd ? QStringLiteral("the line has no line end")
                                  : QStringLiteral("it is a hundred times or more below it");
        }
        QString sentence = QStringLiteral(
                               "The file's last line, line %1, %2, was taken for a reading cut short and left out "
                               "of the report: %3.")
                               .arg(QString::number(l.firstLine), Quoted(l.firstText), why);
        // An editor ends a cut line as readily as the unit ends a whole one.
        if (notes.cutMayBeReal) {
            sentence += QStringLiteral(
                " It may also be a real reading (a refill or a pump restart at the last reading); the file itself is "
                "unchanged.");
        }
        found << sentence;
    }
    if (notes.strays.count > 0) {
        found << Counted(notes.strays,
                         QStringLiteral("1 level is written the other way from the file's levels (such as 1,5 among "
                                        "levels like 998.5) and is far off the levels around it, so it was left out "
                                        "of the report."),
                         QStringLiteral("%1 levels are written the other way from the file's levels (such as 1,5 "
                                        "among levels like 998.5) and are far off the levels around them, so they "
                                        "were left out of the report."));
    }
    if (const DataSectionNotes::Lines& l = notes.farOff, &two = notes.farOffTwoWays; l.count > 0) {
        // A level that reads two ways is in the report as read, never as
        // written: both its readings are given.
        const QString as = two.count > 0 ? QStringLiteral("read") : QStringLiteral("written");
        QString sentence =
            l.count == 1
                ? QStringLiteral("1 level is far off the levels beside it (a hundred times or more, and more than "
                                 "three of the series' steps); it is in the report as %1.")
                      .arg(as)
                : QStringLiteral("%1 levels are far off the levels beside them (a hundred times or more, and more "
                                 "than three of the series' steps); they are in the report as %2.")
                      .arg(QString::number(l.count), as);
        // All places filled in one pass, as the lines may hold a "%1".
        const QString readings = QStringLiteral(", read as %1; it could also be %2.")
                                     .arg(num::PlainText(notes.farOffRead), num::PlainText(notes.farOffOther));
        if (l.count == 1 && two.count == 1) {
            sentence += QStringLiteral(" It is line %1: %2").arg(QString::number(l.firstLine), Quoted(l.firstText)) +
                        readings;
        } else {
            sentence += QLatin1Char(' ') + Where(l.count, l.firstLine, l.firstText);
            if (two.count > 0) {
                sentence += QStringLiteral(" Of them, %1 can be read two ways, the first in line %2: %3")
                                .arg(QString::number(two.count), QString::number(two.firstLine),
                                     Quoted(two.firstText)) +
                            readings;
            }
        }
        found << sentence;
    }
    if (const DataSectionNotes::Lines& point = notes.showsPointDecimal, &comma = notes.showsCommaDecimal;
        point.count > 0 && comma.count > 0) {
        // All places filled in one pass, as the lines may hold a "%1".
        found << QStringLiteral(
                     "The file's levels show both ways of writing numbers: %1 a point as the decimal mark or a "
                     "comma between thousands, the first in line %2: %3; %4 a comma as the decimal mark or a point "
                     "between thousands, the first in line %5: %6. All are in the report as read.")
                     .arg(QString::number(point.count), QString::number(point.firstLine), Quoted(point.firstText),
                          QString::number(comma.count), QString::number(comma.firstLine), Quoted(comma.firstText));
    }
    if (const DataSectionNotes::Lines& l = notes.twoWays; l.count > 0) {
        const QString lead = l.count == 1 ? QStringLiteral(
                                                "1 level can be read two ways (its point or comma may "
                                                "group thousands or mark the decimals), and the file's other levels "
                                                "do not show which. It is line")
                                          : QStringLiteral(
                                                "%1 levels can be read two ways (a point or comma in "
                                                "each may group thousands or mark the decimals), and the file's "
                                                "other levels do not show which. The first is line")
                                                .arg(QString::number(l.count));
        // All places filled in one pass, as the line may hold a "%1".
        found << lead + QStringLiteral(" %1: %2, read as %3; it could also be %4.")
                            .arg(QString::number(l.firstLine), Quoted(l.firstText), num::PlainText(notes.twoWaysRead),
                                 num::PlainText(notes.twoWaysOther));
    }
    if (const DataSectionNotes::Lines& l = notes.twoWaysOutOfLine; l.count > 0) {
        const QString lead = l.count == 1 ? QStringLiteral(
                                                "1 level can be read two ways (its point or comma may group "
                                                "thousands or mark the decimals), neither of them in line with the "
                                                "level before it, and is in the report as the file's other levels "
                                                "are written. It is line")
                                          : QStringLiteral(
                                                "%1 levels can be read two ways (a point or comma in each may "
                                                "group thousands or mark the decimals), neither of them in line "
                                                "with the level before each, and are in the report as the file's "
                                                "other levels are written. The first is line")
                                                .arg(QString::number(l.count));
        // All places filled in one pass, as the line may hold a "%1".
        found << lead + QStringLiteral(" %1: %2, read as %3; it could also be %4.")
                            .arg(QString::number(l.firstLine), Quoted(l.firstText),
                                 num::PlainText(notes.twoWaysOutOfLineRead),
                                 num::PlainText(notes.twoWaysOutOfLineOther));
    }
    if (notes.timeBack.count > 0) {
        found << Counted(notes.timeBack,
                         QStringLiteral("1 reading goes back in time (a second test below the first, or readings "
                                        "sorted newest first); it is in the report as it stands."),
                         QStringLiteral("%1 readings go back in time (a second test below the first, or readings "
                                        "sorted newest first); they are in the report as they stand."));
    }
    if (!found.isEmpty())
        words.what = Headline(notes, headerNotTaken, tooLarge.has_value());
    return words;
}

}  // namespace loadnotes
