#include "platform/numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

struct ReadCase { const char* text; double expected; };

TEST(Numbers, LeadingNumberReadsThePrefixOnly) {
    const ReadCase cases[] = {
        {".1875", 0.1875}, {"12abc", 12}, {"abc", 0}, {"", 0}, {"1.2.3", 1.2},
        {"-3", -3}, {"+4.5", 4.5}, {"-.60", -0.6}, {"12.", 12}, {".", 0}, {"-", 0},
        {"+", 0}, {"-.", 0}, {"  7.25\t", 7.25}, {"1e5", 1}, {"inf", 0}, {"nan", 0},
        {"0x1A", 0}, {"99999999999999999999", 99999999999999999999.0}, {"-0", 0},
        {"12:30", 12}, {"300.01 sq ft", 300.01},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(num::LeadingNumber(std::string_view(c.text)), c.expected) << c.text;
        EXPECT_EQ(num::LeadingNumber(QString::fromLatin1(c.text)), c.expected) << c.text;
    }
}

TEST(Numbers, LeadingNumberClampsDigitStringsBeyondDoubleRange) {
    const std::string huge(400, '9');
    EXPECT_EQ(num::LeadingNumber(std::string_view(huge)), std::numeric_limits<double>::max());
    EXPECT_EQ(num::LeadingNumber(std::string_view("-" + huge)), -std::numeric_limits<double>::max());
    EXPECT_EQ(num::LeadingNumber(std::string_view("0." + std::string(400, '0') + "1")), 0.0);
}

TEST(Numbers, SaturatingToInt64) {
    constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
    constexpr auto kMin = std::numeric_limits<std::int64_t>::min();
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

TEST(Plain, ShortestFixedTextReadsBack) {
    const struct { double v; const char* expected; } cases[] = {
        {0.1885, "0.1885"}, {300.01, "300.01"}, {0.00001, "0.00001"}, {2, "2"},
        {1500.0001, "1500.0001"}, {-0.5, "-0.5"}, {-0.0, "0"}, {1e-12, "0"},
        {0.1 + 0.2, "0.3"}, {std::nan(""), "0"},
    };
    for (const auto& c : cases) {
        const QString text = num::PlainText(c.v);
        EXPECT_EQ(text, QString::fromLatin1(c.expected)) << c.v;
        if (std::isfinite(c.v) && std::fabs(c.v) > 1e-9) {
            EXPECT_NEAR(num::LeadingNumber(text), c.v, 1e-9) << c.v;
        }
    }
}

// The pool area's key-up shows a typed text again as its plain number, except
// a number still being typed: that would lose the point or the zeros the next
// digit goes after ("39." would become 39, and "39.5" 395).
TEST(Plain, ANumberStillBeingTypedIsToldFromAFinishedOne) {
    const struct { const char* text; bool typing; } cases[] = {
        {"", false}, {"-", false}, {"+", false}, {".", true}, {"-.", true},
        {"39.", true}, {"39.0", true}, {"42.0", true}, {"1.00", true}, {"39.50", true},
        {".0", true}, {"0.", true}, {"300.0", true}, {"-0", false}, {"-0.", true}, {"-2.0", true},
        {"39", false}, {"39.5", false}, {"0.05", false}, {".5", false}, {"0", false}, {"05", false},
        {"-4", false}, {"+0", false}, {"abc", false}, {"39.0x", false}, {" 39.", false},
        {"1.2.", false}, {"1e0", false}, {"--", false}, {"-+", false}, {"..", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(num::IsNumberBeingTyped(QString::fromLatin1(c.text)), c.typing) << '"' << c.text << '"';
}

}  // namespace
