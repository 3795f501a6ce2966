#pragma once
// Text for the PDF page. The base fonts are set up with the Windows-1252
// ("WinAnsi") encoding and the PDF library takes bytes already in that
// encoding: handing it UTF-8 would print "Ã©" for "é".
#include <QByteArray>
#include <QString>

namespace pdfw {

// The text as Windows-1252 bytes: NUL characters dropped, ASCII and
// U+00A0..U+00FF as they are, the 27 typographic characters that Windows-1252
// keeps in 0x80..0x9F (€, „, “, ”, –, —, …) at their codes, and "?" for every
// other character (one "?" per character, also for characters outside the
// Basic Multilingual Plane). Composed forms are used first, so an "e" followed
// by a combining acute accent still gives 0xE9.
QByteArray ToWinAnsi(const QString& text);

}  // namespace pdfw
