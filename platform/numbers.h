#pragma once
// Locale-free number reading and formatting, shared by the data reader, the
// plotting kit, the panels, the rate table and the save. QApplication calls
// setlocale(LC_ALL, ""), so strtod/printf would misread ".1875" under a comma
// locale: nothing here depends on the C locale.
#include <QString>
#include <QStringView>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace num {

// Reads a text of ASCII digits alone, a minus before them allowed, of up to
// 15 digits (exact as a Double) into `value`: the form the unit writes its
// numbers in, read here without the general readers' work. False for any
// other text, `value` untouched; each reader below gives the same value for
// a text this one reads.
template <typename Ch>
constexpr bool DigitsOnly(const Ch* text, std::size_t n, double& value) {
    const std::size_t start = n > 0 && text[0] == Ch('-') ? 1 : 0;
    if (n == start || n - start > 15)
        return false;
    std::int64_t v = 0;
    std::size_t i = start;
    for (; i < n && text[i] >= Ch('0') && text[i] <= Ch('9'); ++i)
        v = v * 10 + static_cast<std::int64_t>(text[i] - Ch('0'));
    if (i != n)
        return false;
    value = start == 1 ? -static_cast<double>(v) : static_cast<double>(v);
    return true;
}
inline bool DigitsOnly(std::string_view text, double& value) { return DigitsOnly(text.data(), text.size(), value); }

// The leading number of a text: optional blanks, an optional sign, digits with
// an optional point and digits (or a point and digits); the rest is ignored.
// No number reads 0. No exponent, no "inf"/"nan". A digit string too long for a
// Double is clamped to the largest finite value of its sign.
double LeadingNumber(std::string_view text);
double LeadingNumber(QStringView text);

// What a comma means in a number a person wrote. A point is always the decimal
// point. Under DecimalOrThousands a comma separates thousands where it does so
// the English way (one to three digits not beginning with 0 before the first
// comma, groups of exactly three digits after each: "1,250", "12,345.5") and
// is the decimal point elsewhere ("39,5", "0,476", "1,25"). Under Decimal a
// comma is always the decimal point ("1,270" is 1.27): for values that never
// need thousands.
enum class Comma { DecimalOrThousands, Decimal };

// The value of a text that is wholly a plain number: ASCII blanks and tabs
// around it, an optional sign, digits and/or a decimal point with digits
// (".2500", "300.0", "1250"; "12." and "." are none), commas as the rule says.
// A point before a comma ("1.250,5"), two decimal points, an exponent or
// anything else gives nullopt. A digit string too long for a Double clamps to
// the largest finite value of its sign. Allocates nothing for texts of up to
// a hundred characters.
std::optional<double> PlainNumber(std::string_view text, Comma rule);
std::optional<double> PlainNumber(QStringView text, Comma rule);

// The number a person's text stands for: its plain number, else its leading
// number read with the same comma rule ("1/4" gives 1, "39,5 sq ft" gives 39.5,
// "1,250 sq ft" under DecimalOrThousands gives 1250, "" gives 0).
double WrittenNumber(std::string_view text, Comma rule);
double WrittenNumber(QStringView text, Comma rule);

// What the points and commas of a number show of the way it was written:
// for telling, across a column of numbers written alike, a decimal mark from
// a character that groups thousands.
struct Separators {
    // '.' or ',' for a number that reads two ways: its text (blanks around it
    // and a sign aside) is one to three digits not beginning with 0, that
    // character and exactly three digits ("1.024", "1,024", "49,000"). Its
    // value is read as PlainNumber reads it (a point is the decimal mark, a
    // comma groups thousands); `other` is the value read the other way.
    char twoWays = 0;
    double other = 0;
    // What any other number with a separator shows of each character.
    bool pointDecimal = false;
    bool pointGroups = false;
    bool commaDecimal = false;
    bool commaGroups = false;

    bool any() const { return twoWays != 0 || pointDecimal || pointGroups || commaDecimal || commaGroups; }
};

// The value of a number as a spreadsheet writes one in a column, in any
// locale, and in `shown` what its separators show. A text with at most one
// separator reads as PlainNumber under Comma::DecimalOrThousands; there a
// separator is the decimal mark ("342,6", "0,000", "85.5") unless the number
// reads two ways. A text with more separators reads where its groups are well
// formed: where both characters stand in it, the last separator is the
// decimal mark, followed by digits, and every other one is the other
// character; the others group thousands, after a first group of one to three
// digits not beginning with 0, each followed by exactly three digits
// ("1.082,2" and "1,082.2" are 1082.2, "1.024.000" is 1024000; "12.34,5",
// "1.024,5.5" and "0.024.000" are no number).
std::optional<double> SeparatedNumber(std::string_view text, Separators& shown);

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
// "39.50": the next digit may still follow them), and a number with a comma
// that is, or with more digits becomes, a plain number under
// Comma::DecimalOrThousands ("39,", "39,5", "1,25", "1,250", "12,345."): shown
// as read it would lose its comma. Only a text made of an optional sign,
// digits, commas and points can qualify; "" and "-" are no number.
bool IsNumberBeingTyped(QStringView text);

}  // namespace num
