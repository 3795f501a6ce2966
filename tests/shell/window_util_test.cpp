// The main window's unit conversions and NUL filter are the ones the rest of
// the program calls: each gives exactly what its data-core function gives
// (the values themselves are tested in tests/data/units_test.cpp).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "app/window1.h"
#include "data/units.h"

namespace {

TEST(WindowUtil, EachMemberGivesItsCoreFunctionsBits) {
    using Fn = double (*)(double);
    const struct {
        const char* name;
        Fn window;
        Fn core;
    } cases[] = {
        {"cm->in", &Window1::m_util_CentimetersToInches, &units::CentimetersToInches},
        {"in->cm", &Window1::m_util_InchesToCentimeters, &units::InchesToCentimeters},
        {"sqft->sqm", &Window1::m_util_SquareFeetToSquareMeters, &units::SquareFeetToSquareMeters},
        {"sqm->sqft", &Window1::m_util_SquareMetersToSquareFeet, &units::SquareMetersToSquareFeet},
        {"gal->l", &Window1::m_util_GallonsToLiters, &units::GallonsToLiters},
        {"in->gal", &Window1::m_util_InchesToGallons, &units::InchesToGallons},
    };
    const double inputs[] = {12.7, 0.22, 300, -2.54, -0.0, std::numeric_limits<double>::infinity()};
    for (const auto& c : cases) {
        for (const double in : inputs) {
            const double a = c.window(in), b = c.core(in);
            EXPECT_TRUE(a == b && std::signbit(a) == std::signbit(b)) << c.name << " " << in;
        }
        EXPECT_TRUE(std::isnan(c.window(std::nan("")))) << c.name;
    }
    const QString withNuls = QString::fromLatin1("\0Pool\0 7", 8);
    EXPECT_EQ(Window1::m_util_FilterString(withNuls), units::FilterString(withNuls));
    EXPECT_EQ(Window1::m_util_FilterString(withNuls), QStringLiteral("Pool 7"));
}

}  // namespace
