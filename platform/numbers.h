#pragma once
// Locale-free number reading and formatting, shared by the data reader, the
// plotting kit, the panels, the rate table and the save. QApplication calls
// setlocale(LC_ALL, ""), so strtod/printf would misread ".1875" under a comma
// locale: nothing here depends on the C locale.
#include <QString>
#include <QStringView>

#include <cstdint>
#include <string_view>

namespace num {

// The leading number of a text: optional blanks, an optional sign, digits with
// an optional point and digits (or a point and digits); the rest is ignored.
// No number reads 0. No exponent, no "inf"/"nan". A digit string too long for a
// Double is clamped to the largest finite value of its sign.
double LeadingNumber(std::string_view text);
double LeadingNumber(QStringView text);

// Double to Integer, truncated toward zero: NaN gives 0, values outside the
// int64 range clamp to its ends. A plain cast of such values is undefined.
std::int64_t SaturatingToInt64(double v);

// Formats with a mask such as "#.0", "#.00", "#.000", "#.0000" or
// "###,###,###.000000": the count of "0" after the point gives the fixed number
// of decimals; a lone "0" before the point is dropped (".19", "-.60"); the
// integer part is grouped with "," only where the mask holds a ",".
// Rounding: the exact binary value is rounded to the mask's decimals with
// halves away from zero (0.125 with "#.00" gives ".13").
// A value that rounds to zero shows no sign (-0.001 with "#.00" gives ".00").
// NaN and infinities show as kNotANumberText.
QString FormatMask(double v, QStringView mask);
inline constexpr const char* kNotANumberText = "n/a";

// The plain text of a number: fixed notation, no exponent, rounded to 9
// decimals, trailing zeros dropped, leading zero kept ("0.1885", "300.01",
// "0.00001", "2"). It reads back with LeadingNumber to the same number to 9
// decimals. NaN and infinities give "0".
QString PlainText(double v);

// Whether a text is a number still being typed, which showing it again as its
// plain text would change under the user's fingers: a fraction whose point has
// no digits yet or whose last digits are zeros (".", "39.", "42.0", "1.00",
// "39.50": the next digit may still follow them). Only a text made of an
// optional sign, digits and one point can qualify; "" and "-" are no number.
bool IsNumberBeingTyped(QStringView text);

}  // namespace num
