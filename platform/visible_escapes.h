#pragma once
// Outside text (a file name, a line of a data file, the system's reason) shown
// to a user or written to the log must not read as something else. Visible
// writes every character that could make it do so as a visible escape:
// control characters but tab, the line and paragraph separators, invisible
// format characters such as the bidirectional marks, overrides and isolates,
// zero-width characters and tag characters, lone surrogate halves, every
// space character but the blank (a no-break space, a thin space), and the
// backslash itself. A line feed is "\n", a carriage return "\r" and the
// backslash "\\"; every other escape is the character's number in lowercase
// hexadecimal without leading zeros between "\x{" and "}" ("\x{1b}",
// "\x{a0}", "\x{85}", "\x{2028}", "\x{202e}", "\x{e0041}", a lone
// surrogate half "\x{d800}"). The closing brace keeps an escape from running
// into the digits after it, and each escape stands for one character. Every
// other character stays as it is; a character outside the 16-bit range (a
// surrogate pair) is judged and kept whole.
#include <QString>
#include <QStringView>

namespace escapes {

QString Visible(QStringView text);

}  // namespace escapes
