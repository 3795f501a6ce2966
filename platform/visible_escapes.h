#pragma once
// Outside text (a file name, a line of a data file, the system's reason) shown
// to a user or written to the log must not read as something else. Visible
// writes every character that could make it do so as a visible escape:
// control characters but tab ("\n", "\r", "\x1b", "\x85"), the line and
// paragraph separators ("\u2028"), invisible format characters such as the
// bidirectional marks, overrides and isolates ("\u202e"), zero-width
// characters ("\u200b") and tag characters ("\U000e0041"), lone surrogate
// halves ("\ud800"), every space character but the blank ("\xa0" for a
// no-break space, "\u2009"), and the backslash itself ("\\"), so that an escape always
// stands for one character. Every other character stays as it is; a character
// outside the 16-bit range (a surrogate pair) is judged and kept whole.
#include <QString>
#include <QStringView>

namespace escapes {

QString Visible(QStringView text);

}  // namespace escapes
