/*
 * Checks the number readers and writers in num against tables of texts and the values they should
 * give: the leading-number reader, the saturating conversion to int64, the mask and plain
 * formatters, the whole-text and written readers under both comma rules, the digits-only reader,
 * the separated reader with its record of separators, and the typing check. Most tests loop over a
 * case table, and where a reader has both a byte and a Qt text overload, both must give the same
 * result. Several expectations come from other readers, so the fast and careful paths are held to
 * the same values.
 */
#include "platform/numbers.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace {

// A text and the value the leading reader should give; 0 stands for a text that starts with no
// number.
struct ReadCase { const char* text; double expected; };

// Only blanks, a sign, digits and one point are read, and the first other character ends the
// number: "1e5" gives 1, and "0x1A" gives 0 because reading stops at the x. "inf" and "nan" are
// not taken as numbers, and a bare sign or point gives 0.
TEST(Numbers, LeadingNumberReadsThePrefixOnly) {
    const ReadCase cases[] = {
        {".1875", 0.1875}, {"12abc", 12}, {"abc", 0}, {"", 0}, {"1.2.3", 1.2},
        {"-3", -3}, {"+4.5", 4.5}, {"-.60", -0.6}, {"12.", 12}, {".", 0}, {"-", 0},
        {"+", 0}, {"-.", 0}, {"  7.25\t", 7.25}, {"1e5", 1}, {"inf", 0}, {"nan", 0},
        {"0x1A", 0}, {"99999999999999999999", 99999999999999999999.0}, {"-0", 0},
        {"12:30", 12}, {"300.01 sq ft", 300.01},
    };
    // Latin-1 turns each byte into one character, so the byte and QString overloads see the same
    // text and must give the same value.
    for (const auto& c : cases) {
        EXPECT_EQ(num::LeadingNumber(std::string_view(c.text)), c.expected) << c.text;
        EXPECT_EQ(num::LeadingNumber(QString::fromLatin1(c.text)), c.expected) << c.text;
    }
}

// Instead of an infinity, 400 nines give the largest finite double, with the sign kept.
TEST(Numbers, LeadingNumberClampsDigitStringsBeyondDoubleRange) {
    const std::string huge(400, '9');
    EXPECT_EQ(num::LeadingNumber(std::string_view(huge)), std::numeric_limits<double>::max());
    EXPECT_EQ(num::LeadingNumber(std::string_view("-" + huge)), -std::numeric_limits<double>::max());
    // This text is 1e-401, below the smallest subnormal double (about 4.9e-324), so it reads as 0
    // rather than as an error.
    EXPECT_EQ(num::LeadingNumber(std::string_view("0." + std::string(400, '0') + "1")), 0.0);
}

// The conversion truncates toward zero, turns NaN into 0 and clamps everything beyond the int64
// range to its ends.
TEST(Numbers, SaturatingToInt64) {
    constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
    constexpr auto kMin = std::numeric_limits<std::int64_t>::min();
    // 9223372036854775808.0 is 2^63, one past the int64 maximum, so it clamps;
    // 9223372036854774784.0 is 2^63 - 1024, the largest double below 2^63, and converts exactly.
    const struct { double v; std::int64_t expected; } cases[] = {
        {12.9, 12}, {-3.7, -3}, {0.0, 0}, {-0.0, 0},
        {std::nan(""), 0}, {1e30, kMax}, {-1e30, kMin},
        {std::numeric_limits<double>::infinity(), kMax},
        {-std::numeric_limits<double>::infinity(), kMin},
        {9223372036854775808.0, kMax}, {9223372036854774784.0, 9223372036854774784LL},
        {99999999999999999999.0, kMax},
    };
    for (const auto& c : cases)
        EXPECT_EQ(num::SaturatingToInt64(c.v), c.expected) << c.v;
}

// A leading '#' prints no digit when the integer part is 0, so 0.1875 with "#.0000" gives ".1875".
// Halves round away from zero (0.125 gives ".13", -0.125 gives "-.13"). -0.001 rounds to zero and
// shows no minus. Commas in the mask group thousands, and NaN or infinity gives "n/a".
TEST(Mask, FormatsWithOptionalLeadingDigitAndHalvesAwayFromZero) {
    const struct { double v; const char* mask; const char* expected; } cases[] = {
        {0.1875, "#.0000", ".1875"}, {0.0, "#.0000", ".0000"}, {300, "#.0", "300.0"},
        {0.19, "#.00", ".19"}, {-0.6, "#.00", "-.60"}, {27.87068, "#.0", "27.9"},
        {0.125, "#.00", ".13"}, {-0.125, "#.00", "-.13"}, {0.03125, "#.0000", ".0313"},
        {12.25, "#.0", "12.3"}, {2.675, "#.00", "2.67"},  // 2.675 is just below the half
        {0.9999, "#.00", "1.00"}, {9.96, "#.0", "10.0"}, {-0.001, "#.00", ".00"},
        {1.5, "#.000", "1.500"},
        {1234567.5, "###,###,###.000000", "1,234,567.500000"},
        {0.5, "###,###,###.000000", ".500000"}, {-1234.25, "###,###,###.000000", "-1,234.250000"},
        {123, "###,###,###.000000", "123.000000"},
        {std::nan(""), "#.00", "n/a"}, {std::numeric_limits<double>::infinity(), "#.0", "n/a"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(num::FormatMask(c.v, QString::fromLatin1(c.mask)), QString::fromLatin1(c.expected))
            << c.v << " " << c.mask;
}

// The text is rounded, not the shortest round-trip form: 0.1 + 0.2, stored as 0.30000000000000004,
// prints "0.3", and 1e-12 prints "0".
TEST(Plain, ShortestFixedTextReadsBack) {
    const struct { double v; const char* expected; } cases[] = {
        {0.1885, "0.1885"}, {300.01, "300.01"}, {0.00001, "0.00001"}, {2, "2"},
        {1500.0001, "1500.0001"}, {-0.5, "-0.5"}, {-0.0, "0"}, {1e-12, "0"},
        {0.1 + 0.2, "0.3"}, {std::nan(""), "0"},
    };
    for (const auto& c : cases) {
        const QString text = num::PlainText(c.v);
        EXPECT_EQ(text, QString::fromLatin1(c.expected)) << c.v;
        // The read-back check is skipped for NaN and for values so small that they print as "0".
        if (std::isfinite(c.v) && std::fabs(c.v) > 1e-9) {
            EXPECT_NEAR(num::LeadingNumber(text), c.v, 1e-9) << c.v;
        }
    }
}

// A number a person wrote: the whole text as a plain number, or else the
// leading number the report uses, under both comma rules.
TEST(Written, PlainAndLeadingNumbersUnderBothCommaRules) {
    // Under Decimal a comma is only ever a decimal point; under DecimalOrThousands it may also
    // group thousands, as the rows below show.
    constexpr auto kOr = num::Comma::DecimalOrThousands;
    constexpr auto kDec = num::Comma::Decimal;
    // NaN marks a text with no plain number, and the loop tests for it with isnan, since NaN never
    // compares equal.
    constexpr double kNone = std::numeric_limits<double>::quiet_NaN();  // no plain number
    const struct {
        const char* text;
        num::Comma rule;
        double plain;
        double written;
    } cases[] = {
        // Points, digits, signs, blanks: the same under both rules.
        {"1250", kOr, 1250, 1250}, {"1250", kDec, 1250, 1250}, {"300.0", kOr, 300, 300},
        {"39.50", kDec, 39.5, 39.5}, {".2500", kOr, 0.25, 0.25}, {".2500", kDec, 0.25, 0.25},
        {"-3", kOr, -3, -3}, {"+4.5", kDec, 4.5, 4.5}, {"-.60", kOr, -0.6, -0.6}, {"0", kDec, 0, 0},
        {"007", kOr, 7, 7}, {" \t 7.25\t ", kOr, 7.25, 7.25}, {"0.05", kDec, 0.05, 0.05},
        {"123456789012345", kOr, 123456789012345.0, 123456789012345.0},
        {"1234567890123456789", kOr, 1234567890123456789.0, 1234567890123456789.0},
        {"0.1000000000000000055511151231257827", kDec, 0.1, 0.1},
        // Comma as the decimal point.
        {"39,5", kOr, 39.5, 39.5}, {"39,5", kDec, 39.5, 39.5}, {"0,476", kOr, 0.476, 0.476},
        {"0,25", kDec, 0.25, 0.25}, {"1,25", kOr, 1.25, 1.25}, {"1,2500", kOr, 1.25, 1.25},
        {",5", kOr, 0.5, 0.5}, {",5", kDec, 0.5, 0.5}, {"-0,5", kOr, -0.5, -0.5},
        {"1234,567", kOr, 1234.567, 1234.567}, {"0,250", kOr, 0.25, 0.25}, {"01,250", kOr, 1.25, 1.25},
        {"1,270", kDec, 1.27, 1.27}, {"1,250", kDec, 1.25, 1.25},
        // Thousands commas, the English way, only under DecimalOrThousands.
        {"1,250", kOr, 1250, 1250}, {"12,345.5", kOr, 12345.5, 12345.5}, {"999,999", kOr, 999999, 999999},
        {"1,250,000", kOr, 1250000, 1250000}, {"-1,250.0", kOr, -1250, -1250}, {" 1,024\t", kOr, 1024, 1024},
        {"1,250.0", kOr, 1250, 1250},
        // No plain number: the leading number, read with the same rule.
        {"1/4", kOr, kNone, 1}, {"1/4", kDec, kNone, 1}, {"", kOr, kNone, 0}, {"", kDec, kNone, 0},
        {"   ", kOr, kNone, 0}, {"-", kOr, kNone, 0}, {"+", kDec, kNone, 0}, {".", kOr, kNone, 0},
        {",", kOr, kNone, 0}, {"-.", kDec, kNone, 0}, {"12.", kOr, kNone, 12}, {"12,", kDec, kNone, 12},
        {"39,5 sq ft", kOr, kNone, 39.5}, {"39,5 sq ft", kDec, kNone, 39.5},
        {"1,250 sq ft", kOr, kNone, 1250}, {"1,270 mm", kDec, kNone, 1.27},
        {"1.250,5", kOr, kNone, 1.25}, {"1.250,5", kDec, kNone, 1.25},
        {"1,250.5", kDec, kNone, 1.25}, {"1,25.5", kOr, kNone, 1.25}, {"1,250,5", kOr, kNone, 1250},
        {"1,250,0000", kOr, kNone, 1250}, {"1,250.", kOr, kNone, 1250}, {"1.2.3", kOr, kNone, 1.2},
        {"1e5", kOr, kNone, 1}, {"inf", kDec, kNone, 0}, {"nan", kOr, kNone, 0}, {"0x1A", kOr, kNone, 0},
        {"- 5", kOr, kNone, 0}, {"5 5", kOr, kNone, 5}, {"6 mm/day", kDec, kNone, 6},
        {"12:30", kOr, kNone, 12}, {"1 250", kOr, kNone, 1}, {"abc", kDec, kNone, 0},
        {"39,5\n", kOr, kNone, 39.5}, {"\xc2\xa0" "5", kOr, kNone, 0},
    };
    // Each row is read through the byte and UTF-16 overloads of both readers, and all four results
    // are checked.
    for (const auto& c : cases) {
        const std::string_view bytes(c.text);
        // The texts are decoded as UTF-8, so the row "\xc2\xa0" "5" becomes a single no-break
        // space before the 5, which the expected value of 0 shows is not skipped as a blank.
        const QString text = QString::fromUtf8(c.text);
        const auto plain = num::PlainNumber(bytes, c.rule);
        const auto plainQ = num::PlainNumber(QStringView(text), c.rule);
        const auto rule = c.rule == kOr ? "DecimalOrThousands" : "Decimal";
        if (std::isnan(c.plain)) {
            // gtest streams the message only when the check fails, and the check fails only when
            // plain holds a value, so dereferencing it in the message is sound.
            EXPECT_FALSE(plain.has_value()) << '"' << c.text << "\" " << rule << " gave " << *plain;
            EXPECT_FALSE(plainQ.has_value()) << '"' << c.text << "\" " << rule;
        } else {
            EXPECT_EQ(plain, std::optional<double>(c.plain)) << '"' << c.text << "\" " << rule;
            EXPECT_EQ(plainQ, std::optional<double>(c.plain)) << '"' << c.text << "\" " << rule;
        }
        // When the whole text is no plain number, the written number is the leading number read
        // under the same rule: "1,270 mm" gives 1.27 under Decimal, and "1,250 sq ft" gives 1250
        // under DecimalOrThousands.
        EXPECT_EQ(num::WrittenNumber(bytes, c.rule), c.written) << '"' << c.text << "\" " << rule;
        EXPECT_EQ(num::WrittenNumber(QStringView(text), c.rule), c.written) << '"' << c.text << "\" " << rule;
    }
}

// The unit's own numbers, digits with a minus at most, read without the
// general reader; every other text is left to it. Each text read here reads
// the same through every general reader.
TEST(Written, DigitsAloneAreReadAtOnceAndAlikeByEveryReader) {
    // The rows show that up to 15 digits are read on the fast path, while 16 or more, any sign
    // other than a single leading minus, and any blank or other character all fail it.
    constexpr double kNone = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const char* text;
        double digits;
    } cases[] = {
        {"0", 0},
        {"7", 7},
        {"1232", 1232},
        {"-45", -45},
        {"007", 7},
        {"-0", 0},
        {"123456789012345", 123456789012345.0},
        {"-123456789012345", -123456789012345.0},
        // Longer digit strings go the careful way (beyond 18 digits an
        // integer would overflow).
        {"1234567890123456", kNone},
        {"99999999999999999999", kNone},
        {"", kNone},
        {"-", kNone},
        {"+5", kNone},
        {" 5", kNone},
        {"5 ", kNone},
        {"--5", kNone},
        {"5-", kNone},
        {"1.5", kNone},
        {"1,024", kNone},
        {"12a", kNone},
        {"\xB5"
         "5",
         kNone},
        {"5\x01", kNone},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string_view bytes(c.text);
        const QString text = QString::fromLatin1(c.text);
        double d = -1;
        double q = -1;
        const bool read = num::DigitsOnly(bytes, d);
        // The UTF-16 overload takes a pointer and a length and must accept or refuse the same
        // texts as the byte overload.
        EXPECT_EQ(num::DigitsOnly(text.utf16(), static_cast<std::size_t>(text.size()), q), read);
        if (std::isnan(c.digits)) {
            EXPECT_FALSE(read) << d;
            EXPECT_EQ(d, -1) << "the value is left as it was";
            continue;
        }
        ASSERT_TRUE(read);
        EXPECT_EQ(d, c.digits);
        EXPECT_EQ(q, d);
        // Whatever the fast reader accepts, the general readers must give the same value under
        // either comma rule, so passing a text to the fast path never changes its result.
        EXPECT_EQ(num::PlainNumber(bytes, num::Comma::DecimalOrThousands), d);
        EXPECT_EQ(num::PlainNumber(QStringView(text), num::Comma::Decimal), d);
        EXPECT_EQ(num::LeadingNumber(bytes), d);
        EXPECT_EQ(num::WrittenNumber(bytes, num::Comma::DecimalOrThousands), d);
    }
}

// A number as a spreadsheet column writes one, in any locale: its value and
// what its points and commas show.
TEST(Written, SeparatedNumbersReadInEveryLocalesForm) {
    constexpr double kNone = std::numeric_limits<double>::quiet_NaN();
    // Bit flags, so a row can set several in shows; each flag is compared with its own field of
    // Separators.
    enum Shows { kNothing = 0, kPointDecimal = 1, kPointGroups = 2, kCommaDecimal = 4, kCommaGroups = 8 };
    const struct {
        const char* text;
        double value;
        // The defaults let rows with no separator, or an ill-formed one, give only the text and
        // the value.
        char twoWays = 0;
        double other = 0;
        int shows = kNothing;
    } cases[] = {
        // Reads two ways: as the plain number, and the other way.
        {"1.024", 1.024, '.', 1024},
        {"1,024", 1024, ',', 1.024},
        {"49,000", 49000, ',', 49},
        {"999.999", 999.999, '.', 999999},
        {"-1.024", -1.024, '.', -1024},
        {"+1,232", 1232, ',', 1.232},
        {" 1,232\t", 1232, ',', 1.232},
        // One separator anywhere else is the decimal mark.
        {"342,6", 342.6, 0, 0, kCommaDecimal},
        {"85.5", 85.5, 0, 0, kPointDecimal},
        {"0,000", 0, 0, 0, kCommaDecimal},
        {"0.250", 0.25, 0, 0, kPointDecimal},
        {"1234,567", 1234.567, 0, 0, kCommaDecimal},
        {"1.0240", 1.024, 0, 0, kPointDecimal},
        {"1,02", 1.02, 0, 0, kCommaDecimal},
        {",5", 0.5, 0, 0, kCommaDecimal},
        {"-.5", -0.5, 0, 0, kPointDecimal},
        // None: nothing shown.
        {"1232", 1232},
        {"-3", -3},
        {" 6 ", 6},
        // More separators, well formed.
        {"1.082,2", 1082.2, 0, 0, kPointGroups | kCommaDecimal},
        {"1,082.2", 1082.2, 0, 0, kCommaGroups | kPointDecimal},
        {"1.024.000", 1024000, 0, 0, kPointGroups},
        {"1,024,000", 1024000, 0, 0, kCommaGroups},
        {"1.232,000", 1232, 0, 0, kPointGroups | kCommaDecimal},
        {"-12.345.678,25", -12345678.25, 0, 0, kPointGroups | kCommaDecimal},
        {" 999,999.5\t", 999999.5, 0, 0, kCommaGroups | kPointDecimal},
        // ... and ill formed.
        {"12.34,5", kNone},
        {"1.024,000.5", kNone},
        {"1,024.000,5", kNone},
        {"1.024,5.5", kNone},
        {"1,024.5,5", kNone},
        {"0.024.000", kNone},
        {"1234.567.000", kNone},
        {"1.02.000", kNone},
        {"1.024.00", kNone},
        {"1.0240.000", kNone},
        {".024.000", kNone},
        {"1..024", kNone},
        {"1.024,", kNone},
        {"1,024.", kNone},
        {"1.024.", kNone},
        {"1,.5", kNone},
        // No number at all.
        {"", kNone},
        {"12.", kNone},
        {",", kNone},
        {"1 024", kNone},
        {"1e3", kNone},
        {"1.024x", kNone},
        {"- 1.024", kNone},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        num::Separators shown;
        // A text reads two ways when its one separator is followed by exactly three digits:
        // "1,024" gives 1024 with twoWays ',' and other 1.024, and "1.024" gives 1.024 with other
        // 1024.
        const std::optional<double> value = num::SeparatedNumber(c.text, shown);
        if (std::isnan(c.value)) {
            // The message, with its dereference, is streamed only on failure, when value holds
            // something.
            EXPECT_FALSE(value.has_value()) << *value;
            continue;
        }
        ASSERT_TRUE(value.has_value());
        EXPECT_EQ(*value, c.value);
        EXPECT_EQ(shown.twoWays, c.twoWays);
        EXPECT_EQ(shown.other, c.other);
        EXPECT_EQ(shown.pointDecimal, (c.shows & kPointDecimal) != 0);
        EXPECT_EQ(shown.pointGroups, (c.shows & kPointGroups) != 0);
        EXPECT_EQ(shown.commaDecimal, (c.shows & kCommaDecimal) != 0);
        EXPECT_EQ(shown.commaGroups, (c.shows & kCommaGroups) != 0);
        EXPECT_EQ(shown.any(), c.twoWays != 0 || c.shows != kNothing);
        // With at most one separator, the value is the plain number's.
        if (std::string_view(c.text).find_first_of(".,") == std::string_view(c.text).find_last_of(".,")) {
            EXPECT_EQ(value, num::PlainNumber(c.text, num::Comma::DecimalOrThousands));
        }
    }
}

// Long digit strings take the careful path: rounded as the decimal says, and
// clamped or zero beyond a Double's range, like the leading number.
TEST(Written, LongNumbersRoundCorrectlyAndClamp) {
    // 400 nines clamp to the largest double, as the leading reader does; a leading minus clamps to
    // its negative.
    constexpr auto kOr = num::Comma::DecimalOrThousands;
    const std::string huge(400, '9');
    EXPECT_EQ(num::PlainNumber(std::string_view(huge), kOr), std::numeric_limits<double>::max());
    EXPECT_EQ(num::WrittenNumber(std::string_view("-" + huge + ",5"), kOr), -std::numeric_limits<double>::max());
    const std::string tiny = "0," + std::string(400, '0') + "1";
    EXPECT_EQ(num::PlainNumber(std::string_view(tiny), kOr), 0.0);
    // 2^53 + 1 lies halfway between two doubles: ties to even, as from_chars does.
    EXPECT_EQ(num::PlainNumber(std::string_view("9007199254740993"), kOr), 9007199254740992.0);
    EXPECT_EQ(num::PlainNumber(std::string_view("9,007,199,254,740,993.0"), kOr), 9007199254740992.0);
    // "0,3" must give the double nearest 0.3, as the literal does, and not a value a step away.
    EXPECT_EQ(num::PlainNumber(std::string_view("0,3"), num::Comma::Decimal), 0.3);
    EXPECT_EQ(num::PlainNumber(std::string_view("123456.7890123456789"), kOr), 123456.7890123456789);
}

// The pool area's key-up shows a typed text again as its plain number, except
// a number still being typed: that would lose the point or the zeros the next
// digit goes after ("39." would become 39, and "39.5" 395).
TEST(Plain, ANumberStillBeingTypedIsToldFromAFinishedOne) {
    // A text counts as being typed when it has a point or a valid comma form whose look would
    // change if it were shown as its plain number: "39.50" is, "39.5" is not. Blanks, a second
    // point or a malformed comma form rule it out.
    const struct { const char* text; bool typing; } cases[] = {
        {"", false}, {"-", false}, {"+", false}, {".", true}, {"-.", true},
        {"39.", true}, {"39.0", true}, {"42.0", true}, {"1.00", true}, {"39.50", true},
        {".0", true}, {"0.", true}, {"300.0", true}, {"-0", false}, {"-0.", true}, {"-2.0", true},
        {"39", false}, {"39.5", false}, {"0.05", false}, {".5", false}, {"0", false}, {"05", false},
        {"-4", false}, {"+0", false}, {"abc", false}, {"39.0x", false}, {" 39.", false},
        {"1.2.", false}, {"1e0", false}, {"--", false}, {"-+", false}, {"..", false},
        // A comma is kept like the point: shown as read, the number would lose it.
        {",", true}, {"39,", true}, {"39,5", true}, {"1,25", true}, {"1,250", true}, {"-0,5", true},
        {"1,250,", true}, {"1,250,0", true}, {"12,345.", true}, {"12,345.5", true}, {"0,476", true},
        {"1,2,3", false}, {"1.250,", false}, {"1.250,5", false}, {",,", false}, {"1,250.5.", false},
        {"39,5 ", false}, {" 39,", false}, {"39,x", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(num::IsNumberBeingTyped(QString::fromLatin1(c.text)), c.typing) << '"' << c.text << '"';
}

}  // namespace

// Long numbers go through a slower path that copies their digits into a
// buffer of its own, with a "0" added before a bare point or after a bare
// integer: every length around the buffer's size, in every form, reads right.
TEST(Written, NumbersAroundTheCopyBuffersSizeReadWhole) {
    // n digits that start with a 1 and continue with 3s, so there is no leading zero and the text
    // is exactly n characters long.
    const auto digits = [](size_t n) {
        std::string d(n, '3');
        d.front() = '1';
        return d;
    };
    // from_chars in fixed format gives the correctly rounded reference; a failed parse would leave
    // 0.
    const auto value = [](const std::string& canonical) {
        double v = 0;
        std::from_chars(canonical.data(), canonical.data() + canonical.size(), v, std::chars_format::fixed);
        return v;
    };
    // Lengths 120 to 135 cover texts just shorter than, equal to and longer than the copy buffer,
    // together with the characters a sign, point, blank or added "0" bring.
    for (size_t n = 120; n <= 135; ++n) {
        const std::string d = digits(n);
        const struct {
            std::string text;
            std::optional<double> plain;  // under both comma rules
            double written;
        } cases[] = {
            {d, value(d), value(d)},
            {"." + d, value("0." + d), value("0." + d)},
            {"-." + d, -value("0." + d), -value("0." + d)},
            {d + ".", std::nullopt, value(d)},
            {d + ".5", value(d + ".5"), value(d + ".5")},
            {"7." + d, value("7." + d), value("7." + d)},
            {"  " + d + "\t", value(d), value(d)},
        };
        for (const auto& c : cases) {
            // A text with no comma must read the same under both rules.
            for (const num::Comma rule : {num::Comma::DecimalOrThousands, num::Comma::Decimal}) {
                const QString q = QString::fromLatin1(c.text.data(), static_cast<qsizetype>(c.text.size()));
                EXPECT_EQ(num::PlainNumber(std::string_view(c.text), rule), c.plain) << n << ' ' << c.text;
                EXPECT_EQ(num::PlainNumber(q, rule), c.plain) << n << ' ' << c.text;
                EXPECT_EQ(num::WrittenNumber(std::string_view(c.text), rule), c.written) << n << ' ' << c.text;
                EXPECT_EQ(num::WrittenNumber(q, rule), c.written) << n << ' ' << c.text;
            }
        }
        // A comma as the decimal point, and thousands groups before a long fraction.
        const std::string commaFraction = "0," + d;
        for (const num::Comma rule : {num::Comma::DecimalOrThousands, num::Comma::Decimal})
            EXPECT_EQ(num::PlainNumber(std::string_view(commaFraction), rule), value("0." + d)) << n;
        // Thousands groups before a long fraction are read only under DecimalOrThousands; the
        // expected value drops the commas.
        const std::string grouped = "1,234,567." + d;
        EXPECT_EQ(num::PlainNumber(std::string_view(grouped), num::Comma::DecimalOrThousands),
                  value("1234567." + d))
            << n;
        // A bare leading comma under Decimal gets a "0" before it, as a bare point does, and reads
        // as 0 followed by the fraction.
        EXPECT_EQ(num::WrittenNumber(std::string_view("," + d), num::Comma::Decimal), value("0." + d)) << n;
    }
}
