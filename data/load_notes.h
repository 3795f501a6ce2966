#pragma once
// What a load tells the user about the parts of a data file it could not use
// as the unit wrote them: lines that are no readings, readings whose time goes
// back, a last line cut short, readings among the header's lines, a file
// without readings or with too few for a rate, a saved header that lost part
// of its four lines, a saved rate or area that is no number, and numbers too
// large for the fit.
// The words are made here, without a window, so that the message box and the
// log say the same.
#include <QString>
#include <QStringList>

#include <cstddef>
#include <optional>
#include <vector>

#include "data/least_squares_regression.h"
#include "data/text_data_file.h"
#include "platform/text_list.h"

namespace loadnotes {

struct Words {
    // The box's text, a headline that says what happened: part of the file
    // left out, no rate, or something to look at. Empty when there is
    // nothing to tell.
    QString what;
    QStringList findings;  // one sentence for each kind of thing found
};

// Numbers too large for the fit: it gave no number although the readings
// have two or more times. The levels are named where their own sums are too
// large, or their spread is the larger of the two, else the times; `line`
// (counted from 1) and `text` are the reading that holds the largest of
// them, `line` 0 where it could not be found.
struct TooLarge {
    bool times = false;
    std::size_t line = 0;
    QString text;
};

// The fit of `levels` against `minutes` (the loaded readings, in file order,
// and the statistics the fit computed from them) where it gives no line
// (its slope or intercept is no number) although the readings have two or
// more times; else nothing. The reading is found in `lines` through its
// time stamp in `timeStamps`, both as the reader kept them.
std::optional<TooLarge> FindTooLarge(const DataSectionNotes& notes, const LeastSquaresRegressionValues& fit,
                                     const std::vector<double>& levels, const std::vector<double>& minutes,
                                     const macroman::TextList& timeStamps, const macroman::TextList& lines);

// `lines` are the file's lines as the reader kept them (header included);
// `rate` and `area` the saved header's values as read (empty for a unit's
// file); `tooLarge` what FindTooLarge found.
Words Compose(const DataSectionNotes& notes, const macroman::TextList& lines, const QString& rate, const QString& area,
              const std::optional<TooLarge>& tooLarge = std::nullopt);

// A line of the file as a message shows it: cut to about 60 characters with
// "…", every character that could read as something else escaped, a TAB
// shown as "⇥" (U+21E5).
QString Quoted(const QString& line);

}  // namespace loadnotes
