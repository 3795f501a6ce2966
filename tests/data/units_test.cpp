#include "data/units.h"

#include "app/window1.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// The window's conversions are the ones the rest of the program calls; each
// must give the same bits as the data core's function, and the inverse
// conversions must divide (12.7 * (1 / 2.54) is 4.999999999999999, not 5).
TEST(UnitConversions, ExactResults) {
    using Fn = double (*)(double);
    const struct { const char* name; Fn window; Fn core; double in; double expected; } cases[] = {
        {"cm->in 12.7", &Window1::m_util_CentimetersToInches, &units::CentimetersToInches, 12.7, 5.0},
        {"cm->in 5.08", &Window1::m_util_CentimetersToInches, &units::CentimetersToInches, 5.08, 2.0},
        {"cm->in 2.54", &Window1::m_util_CentimetersToInches, &units::CentimetersToInches, 2.54, 1.0},
        {"cm->in 0", &Window1::m_util_CentimetersToInches, &units::CentimetersToInches, 0.0, 0.0},
        {"cm->in neg", &Window1::m_util_CentimetersToInches, &units::CentimetersToInches, -2.54, -1.0},
        {"in->cm 1", &Window1::m_util_InchesToCentimeters, &units::InchesToCentimeters, 1.0, 2.54},
        {"in->cm 0.22", &Window1::m_util_InchesToCentimeters, &units::InchesToCentimeters, 0.22, 0.5588},
        {"in->cm neg", &Window1::m_util_InchesToCentimeters, &units::InchesToCentimeters, -1.0, -2.54},
        {"sqft->sqm 10.764", &Window1::m_util_SquareFeetToSquareMeters, &units::SquareFeetToSquareMeters, 10.764, 1.0},
        {"sqft->sqm 300", &Window1::m_util_SquareFeetToSquareMeters, &units::SquareFeetToSquareMeters, 300.0, 300.0 / 10.764},
        {"sqft->sqm neg", &Window1::m_util_SquareFeetToSquareMeters, &units::SquareFeetToSquareMeters, -10.764, -1.0},
        {"sqm->sqft 1", &Window1::m_util_SquareMetersToSquareFeet, &units::SquareMetersToSquareFeet, 1.0, 10.764},
        {"sqm->sqft 0", &Window1::m_util_SquareMetersToSquareFeet, &units::SquareMetersToSquareFeet, 0.0, 0.0},
        {"gal->l 1", &Window1::m_util_GallonsToLiters, &units::GallonsToLiters, 1.0, 3.785411784},
        {"gal->l neg", &Window1::m_util_GallonsToLiters, &units::GallonsToLiters, -2.0, -7.570823568},
        {"in->gal 1", &Window1::m_util_InchesToGallons, &units::InchesToGallons, 1.0, 0.62},
        {"in->gal 0", &Window1::m_util_InchesToGallons, &units::InchesToGallons, 0.0, 0.0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.window(c.in), c.expected) << c.name;
        EXPECT_EQ(c.core(c.in), c.expected) << c.name;
    }
    // Division, not multiplication by the reciprocal: the difference is visible.
    EXPECT_NE(12.7 * (1.0 / 2.54), 5.0);
}

TEST(UnitConversions, RoundTripNeedNotBeExactAndNonFiniteValuesPassThrough) {
    EXPECT_EQ(Window1::m_util_CentimetersToInches(Window1::m_util_InchesToCentimeters(0.22)),
              0.21999999999999997);
    EXPECT_TRUE(std::isnan(Window1::m_util_InchesToCentimeters(std::nan(""))));
    EXPECT_EQ(Window1::m_util_SquareMetersToSquareFeet(std::numeric_limits<double>::infinity()),
              std::numeric_limits<double>::infinity());
    EXPECT_TRUE(std::signbit(Window1::m_util_CentimetersToInches(-0.0)));
}

TEST(FilterString, RemovesEveryNulAndKeepsTheRest) {
    const struct { QString in; QString expected; } cases[] = {
        {QString(), QString()},
        {QStringLiteral("SAVE03"), QStringLiteral("SAVE03")},
        {QString::fromLatin1("S\0A\0V\0E", 7), QStringLiteral("SAVE")},
        {QString::fromLatin1("\0\0\0", 3), QString()},
        {QString::fromLatin1("\0Pool\0", 6), QStringLiteral("Pool")},
        {QString::fromUtf16(u"\u00C4\0\u20AC", 3), QString::fromUtf16(u"\u00C4\u20AC")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Window1::m_util_FilterString(c.in), c.expected);
        EXPECT_EQ(units::FilterString(c.in), c.expected);
    }
}

}  // namespace
