#include "data/load_notes.h"

#include <algorithm>
#include <cstddef>
#include <optional>

#include "data/saved_header.h"
#include "platform/numbers.h"
#include "platform/visible_escapes.h"

namespace loadnotes {

namespace {

constexpr qsizetype kShownCharacters = 60;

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

}  // namespace

QString Quoted(const QString& line) {
    QString shown = line;
    if (shown.size() > kShownCharacters) {
        qsizetype cut = kShownCharacters;
        if (shown.at(cut - 1).isHighSurrogate())
            --cut;  // a character outside the 16-bit range stays whole or goes
        shown = shown.first(cut) + QChar(0x2026);
    }
    return QLatin1Char('"') + escapes::Visible(shown) + QLatin1Char('"');
}

Words Compose(const DataSectionNotes& notes, const macroman::TextList& lines, const QString& rate,
              const QString& area) {
    Words words;
    QStringList& found = words.findings;

    if (savedheader::BeginsWithSavedHeader(lines)) {
        if (auto r = NotANumber(rate, num::Comma::Decimal, 3, "evaporation rate", "in/day"))
            found << *r;
        if (auto a = NotANumber(area, num::Comma::DecimalOrThousands, 4, "pool area", "sq ft"))
            found << *a;
    } else if (const int first = savedheader::FirstPrefixedLine(lines); first >= 0) {
        found << QStringLiteral(
                     "Lines 1 to 4 hold only part of the four lines a save writes on top (\"Title:\", "
                     "\"SubTitle:\", \"Estimated Evaporation Rate:\", \"Pool Area:\", in this order), so the file "
                     "was read as the unit's own file: its title, subtitle, evaporation rate and pool area were "
                     "not taken from them. The first such line is line %1: %2.")
                     .arg(first + 1)
                     .arg(Quoted(lines.at(static_cast<std::size_t>(first))));
    }

    if (notes.inHeader.count > 0) {
        found << Counted(notes.inHeader,
                         QStringLiteral("1 line of the header (the first 5 lines, or 9 in a saved file) is a reading "
                                        "and was left out of the report: a line of the header may be missing."),
                         QStringLiteral("%1 lines of the header (the first 5 lines, or 9 in a saved file) are "
                                        "readings and were left out of the report: a line of the header may be "
                                        "missing."));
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
    if (notes.leftOut.count > 0) {
        found << Counted(notes.leftOut,
                         QStringLiteral("1 line after the header is not a reading (a time as minutes:seconds, then "
                                        "a level) and was left out of the report."),
                         QStringLiteral("%1 lines after the header are not readings (a time as minutes:seconds, "
                                        "then a level) and were left out of the report."));
    }
    if (const DataSectionNotes::Lines& l = notes.cutShort; l.count > 0) {
        found << QStringLiteral("The file ends inside its last line, which was left out of the report: line %1, %2.")
                     .arg(l.firstLine)
                     .arg(Quoted(l.firstText));
    }
    if (notes.timeBack.count > 0) {
        found << Counted(notes.timeBack,
                         QStringLiteral("1 reading goes back in time (a second test below the first, or readings "
                                        "sorted newest first); it is in the report as it stands."),
                         QStringLiteral("%1 readings go back in time (a second test below the first, or readings "
                                        "sorted newest first); they are in the report as they stand."));
    }
    if (!found.isEmpty())
        words.what = QStringLiteral("The data file was loaded, but not all of it could be used as it stands.");
    return words;
}

}  // namespace loadnotes
