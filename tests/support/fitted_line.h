#pragma once
// The one statement, for every surface a line is drawn on, of how a text too
// wide for its room shows: its beginning up to the end of a whole word, then
// "…", and no further word would have fitted.
#include <QChar>
#include <QString>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace testsupport {

// Succeeds when `line`, shown for `text` in a room `room` wide as `widthOf`
// measures, is a beginning of the text that ends with a whole word (a blank
// follows it in the text), followed by "…"; it fits the room; and the text up
// to the end of its next word, with the "…", is wider than the room less
// `tolerance` (for a surface whose own measure may round a little otherwise).
inline ::testing::AssertionResult EndsWithTheLastWholeWordThatFits(const QString& text, const QString& line,
                                                                   const std::function<double(const QString&)>& widthOf,
                                                                   double room, double tolerance = 0) {
    const QChar ellipsis(0x2026);
    const auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    const std::string shown = "\"" + line.toStdString() + "\"";
    if (!line.endsWith(ellipsis))
        return ::testing::AssertionFailure() << shown << " does not end with \"…\"";
    const QString kept = line.chopped(1);
    if (kept.isEmpty() || !text.startsWith(kept))
        return ::testing::AssertionFailure() << shown << " does not show a beginning of the text";
    if (kept.size() >= text.size() || blank(kept.back()) || !blank(text.at(kept.size())))
        return ::testing::AssertionFailure() << shown << " does not end with a whole word: a word was cut";
    if (widthOf(line) > room)
        return ::testing::AssertionFailure() << shown << " is " << widthOf(line) << " wide, the room " << room;
    qsizetype next = kept.size();
    while (next < text.size() && blank(text.at(next)))
        ++next;
    while (next < text.size() && !blank(text.at(next)))
        ++next;
    const QString further = text.left(next) + ellipsis;
    if (widthOf(further) <= room - tolerance)
        return ::testing::AssertionFailure() << shown << ": a further word would have fitted (\""
                                             << further.toStdString() << "\" is " << widthOf(further) << " wide, "
                                             << "the room " << room << ")";
    return ::testing::AssertionSuccess();
}

}  // namespace testsupport
