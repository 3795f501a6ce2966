/*
 * Checks the conversion functions and FilterString from data/units.h. A table pins each
 * conversion's exact double result, including for zero and negative inputs. A second test shows
 * that a round trip may land off by a rounding step, while NaN, infinity and negative zero pass
 * through. A third shows that FilterString drops every NUL and keeps all other characters in
 * order.
 */
#include "data/units.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// The inverse conversions must divide (12.7 * (1 / 2.54) is
// 4.999999999999999, not 5). The main window's members forward to these
// (tests/shell/window_util_test.cpp).
TEST(UnitConversions, ExactResults) {
    using Fn = double (*)(double);
    // Each case compares with EXPECT_EQ, not a tolerance, so any rounding difference fails; name
    // tells which case failed.
    const struct { const char* name; Fn core; double in; double expected; } cases[] = {
        {"cm->in 12.7", &units::CentimetersToInches, 12.7, 5.0},
        {"cm->in 5.08", &units::CentimetersToInches, 5.08, 2.0},
        {"cm->in 2.54", &units::CentimetersToInches, 2.54, 1.0},
        {"cm->in 0", &units::CentimetersToInches, 0.0, 0.0},
        {"cm->in neg", &units::CentimetersToInches, -2.54, -1.0},
        {"in->cm 1", &units::InchesToCentimeters, 1.0, 2.54},
        {"in->cm 0.22", &units::InchesToCentimeters, 0.22, 0.5588},
        {"in->cm neg", &units::InchesToCentimeters, -1.0, -2.54},
        {"sqft->sqm 10.764", &units::SquareFeetToSquareMeters, 10.764, 1.0},
        {"sqft->sqm 300", &units::SquareFeetToSquareMeters, 300.0, 300.0 / 10.764},
        {"sqft->sqm neg", &units::SquareFeetToSquareMeters, -10.764, -1.0},
        {"sqm->sqft 1", &units::SquareMetersToSquareFeet, 1.0, 10.764},
        {"sqm->sqft 0", &units::SquareMetersToSquareFeet, 0.0, 0.0},
        {"gal->l 1", &units::GallonsToLiters, 1.0, 3.785411784},
        {"gal->l neg", &units::GallonsToLiters, -2.0, -7.570823568},
        {"in->gal 1", &units::InchesToGallons, 1.0, 0.62},
        {"in->gal 0", &units::InchesToGallons, 0.0, 0.0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.core(c.in), c.expected) << c.name;
    // Division, not multiplication by the reciprocal: the difference is visible.
    EXPECT_NE(12.7 * (1.0 / 2.54), 5.0);
}

TEST(UnitConversions, RoundTripNeedNotBeExactAndNonFiniteValuesPassThrough) {
    // 0.22 in becomes 0.5588 cm, and converting back lands just below 0.22, so a round trip need
    // not return its input.
    EXPECT_EQ(units::CentimetersToInches(units::InchesToCentimeters(0.22)), 0.21999999999999997);
    EXPECT_TRUE(std::isnan(units::InchesToCentimeters(std::nan(""))));
    EXPECT_EQ(units::SquareMetersToSquareFeet(std::numeric_limits<double>::infinity()),
              std::numeric_limits<double>::infinity());
    // EXPECT_EQ cannot check this because -0.0 == 0.0, so signbit confirms the sign survives the
    // conversion.
    EXPECT_TRUE(std::signbit(units::CentimetersToInches(-0.0)));
}

TEST(FilterString, RemovesEveryNulAndKeepsTheRest) {
    // The explicit lengths keep the embedded NULs that a C string would end at; the UTF-16 case
    // checks that characters beyond Latin-1 survive.
    const struct { QString in; QString expected; } cases[] = {
        {QString(), QString()},
        {QStringLiteral("SAVE03"), QStringLiteral("SAVE03")},
        {QString::fromLatin1("S\0A\0V\0E", 7), QStringLiteral("SAVE")},
        {QString::fromLatin1("\0\0\0", 3), QString()},
        {QString::fromLatin1("\0Pool\0", 6), QStringLiteral("Pool")},
        {QString::fromUtf16(u"\u00C4\0\u20AC", 3), QString::fromUtf16(u"\u00C4\u20AC")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(units::FilterString(c.in), c.expected);
}

}  // namespace
