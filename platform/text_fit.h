#pragma once
// One line of text fitted to the room it is drawn in: a text too wide keeps
// its beginning up to the last whole word that fits, followed by an ellipsis,
// so a reader sees both how it starts and that it goes on. The caller says
// what fits (its own font and measure), so the same rule serves every surface
// a line is drawn on.
#include <QString>

#include <functional>

namespace textfit {

// What the caller knows about the text it hands over.
enum class Given {
    // The whole text.
    Whole,
    // Only the beginning of a longer text, cut at any point (possibly inside a
    // word): it must end with the ellipsis even when all of it fits, and its
    // last word counts as a whole word only when a blank follows it.
    Beginning,
};

// The line to draw for `text`:
// - the text itself when it is whole and `fits` takes it;
// - else its beginning up to the end of its last whole word (words are
//   separated by blanks and tabs) for which that beginning and the ellipsis
//   together fit, then the ellipsis;
// - when not even the first word fits that way, the first word cut between
//   two characters (never inside a character or a cluster of combining marks),
//   then the ellipsis;
// - when not even that fits (or there is no word at all), the ellipsis alone,
//   or nothing when not even the ellipsis fits.
// `fits` must be monotone in the length of its argument (a longer beginning
// never fits where a shorter one does not), as the width of a line of text
// is; it is called O(log n) times.
QString FitLine(const QString& text, const std::function<bool(const QString&)>& fits,
                const QString& ellipsis = QString(QChar(0x2026)), Given given = Given::Whole);

}  // namespace textfit
