#include "data/least_squares_regression.h"

#include "platform/diaglog.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

const std::vector<double> kX = {35.56, 43.44, 73.17, 113.0};
const std::vector<double> kY = {44.78, 53.98, 92.14, 135.99};

LeastSquaresRegressionValues statsOf(const LeastSquaresRegression& r) {
    LeastSquaresRegressionValues v;
    r.m_pub_GetIntermediateValues(v);
    return v;
}

// The order of operations decides the last bits: r times the ratio of the
// standard deviations gives ...733, the textbook quotient of sums ...7346.
TEST(LeastSquaresRegression, ReferenceDataToTheLastBit) {
    LeastSquaresRegression lsr;
    lsr.m_data_SetData(kX, kY);
    const auto v = statsOf(lsr);
    EXPECT_EQ(v.p_Slope, 1.184016139943733);
    EXPECT_NE(v.p_Slope, 1.1840161399437346);
    EXPECT_EQ(v.p_Coeff, 0.9993231221766701);
    EXPECT_EQ(v.p_Mean_X, 66.2925);
    EXPECT_EQ(v.p_Mean_Y, 81.7225);
    EXPECT_EQ(v.p_Stdev_X, 35.0980240421974);
    EXPECT_EQ(v.p_Stdev_Y, 41.584774757916705);
    EXPECT_EQ(v.p_Sum_X, 265.17);
    EXPECT_EQ(v.p_Sum_Y, 326.89);
    EXPECT_EQ(v.p_Sum_XSquared, 21274.396099999998);
    EXPECT_EQ(v.p_Sum_XY, 26046.021800000002);
    EXPECT_EQ(v.p_Sum_YSquared, 31902.148500000003);
    EXPECT_EQ(v.p_Y_Intercept, 3.231110042780074);
}

// With n = 4 (a power of two) several regroupings of r, the slope, the
// intercept and the daily loss give the same bits; with n = 5 they do not.
// The expected values come from a literal transcription of the fit into
// Python (IEEE doubles, sums walked in index order, the same groupings), run
// once; the comment beside a value gives a regrouping that misses it.
TEST(LeastSquaresRegression, FiveSamplesEveryStatisticToTheLastBit) {
    const std::vector<double> x = {24.6, 28.3, 131.1, 178.0, 186.4};
    const std::vector<double> y = {678, 1320, 1475, 1330, 1223};
    LeastSquaresRegression lsr;
    lsr.m_pub_Init(x, y, 11184, "US");
    lsr.m_pub_ComputeLeastSquares();
    const auto v = statsOf(lsr);
    EXPECT_EQ(v.p_Sum_X, 548.4);
    EXPECT_EQ(v.p_Sum_Y, 6026.0);
    EXPECT_EQ(v.p_Sum_XSquared, 85022.22);
    EXPECT_EQ(v.p_Sum_YSquared, 7642338.0);
    EXPECT_EQ(v.p_Sum_XY, 712114.5);
    EXPECT_EQ(v.p_Mean_X, 109.67999999999999);  // Sx * (1 / n): 109.68
    EXPECT_EQ(v.p_Mean_Y, 1205.2);
    EXPECT_EQ(v.p_Stdev_X, 78.85700349366567);
    EXPECT_EQ(v.p_Stdev_Y, 308.14071460941346);
    EXPECT_EQ(v.p_Coeff, 0.5265927353172745);      // one root per bracket: ...746
    EXPECT_EQ(v.p_Slope, 2.0577076807366246);      // (r * sdY) / sdX: ...624
    EXPECT_EQ(v.p_Y_Intercept, 979.510621576807);  // meanY - slope * meanX: ...8071
    EXPECT_EQ(lsr.p_pub_data_R, v.p_Coeff);
    std::vector<double> bestFit, translated;
    lsr.m_pub_GetData(bestFit, translated);
    ASSERT_EQ(translated.size(), 5u);
    EXPECT_EQ(translated.back(), 383.55671168930684);
    EXPECT_EQ(bestFit.back(), 383.55671168930684 + 979.510621576807);
    // (T * (1440 / 186.4)) / 1000; T * 1440 / 186.4 / 1000 gives ...7388,
    // T * (perDay / 1000) gives ...7397.
    EXPECT_EQ(lsr.p_pub_data_tableValue_TotalWaterLoss_IPD, 2.963099060260739);
}

TEST(LeastSquaresRegression, FitBuildsBothLinesRAndTheDailyLoss) {
    LeastSquaresRegression lsr;
    lsr.m_pub_Init(kX, kY, 6780, "US");
    lsr.m_pub_ComputeLeastSquares();
    const auto v = statsOf(lsr);
    std::vector<double> bestFit = {99}, translated = {99};
    lsr.m_pub_GetData(bestFit, translated);
    ASSERT_EQ(bestFit.size(), 4u);
    ASSERT_EQ(translated.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(bestFit.at(i), v.p_Slope * kX.at(i) + v.p_Y_Intercept);
        EXPECT_EQ(translated.at(i), v.p_Slope * kX.at(i));
    }
    EXPECT_EQ(lsr.p_pub_data_R, v.p_Coeff);
    // (slope * 113) * (1440 / 113) / 1000, in that order.
    EXPECT_EQ(lsr.p_pub_data_tableValue_TotalWaterLoss_IPD, 1.7049832415189756);
}

TEST(LeastSquaresRegression, ScalingInitAndGetDataFollowTheObjectsState) {
    LeastSquaresRegression lsr;
    std::vector<double> bestFit = {1}, translated = {1};
    lsr.m_pub_GetData(bestFit, translated);  // before any fit: two empty lines
    EXPECT_TRUE(bestFit.empty());
    EXPECT_TRUE(translated.empty());

    lsr.m_pub_Init(kX, kY, 6780, "Metric");
    lsr.m_pub_ConvertToTargetUnits(-2.0);
    EXPECT_EQ(statsOf(lsr).p_Sum_Y, -653.78);
    lsr.m_pub_ConvertToTargetUnits(-2.0);  // twice scales twice
    EXPECT_EQ(statsOf(lsr).p_Sum_Y, 1307.56);
    lsr.m_pub_ComputeLeastSquares();
    // A metric object computes no daily loss.
    EXPECT_EQ(lsr.p_pub_data_tableValue_TotalWaterLoss_IPD, 0.0);
    std::vector<double> fitted;
    lsr.m_pub_GetData(fitted, translated);

    // Init restores the unscaled copy but keeps the last fit's lines and r.
    const double r = lsr.p_pub_data_R;
    lsr.m_pub_Init(std::vector<double>{1, 2}, std::vector<double>{5, 5}, 60, "US");
    EXPECT_EQ(statsOf(lsr).p_Sum_Y, 10.0);
    lsr.m_pub_GetData(bestFit, translated);
    EXPECT_EQ(bestFit, fitted);
    EXPECT_EQ(lsr.p_pub_data_R, r);

    // The object holds its own copies.
    std::vector<double> x = {1, 2, 3}, y = {2, 4, 6};
    lsr.m_data_SetData(x, y);
    x.at(0) = 100;
    y.at(0) = 100;
    EXPECT_EQ(statsOf(lsr).p_Sum_X, 6.0);
    EXPECT_EQ(statsOf(lsr).p_Sum_Y, 12.0);

    lsr.m_pub_Reset();
    EXPECT_EQ(statsOf(lsr).p_Sum_X, 0.0);
    lsr.m_pub_GetData(bestFit, translated);
    EXPECT_TRUE(bestFit.empty());
}

TEST(LeastSquaresRegression, PairsBeyondTheShorterArrayAreIgnored) {
    LeastSquaresRegression lsr;
    lsr.m_pub_Init({1, 2, 3, 4}, {10, 20}, 240, "US");
    lsr.m_pub_ConvertToTargetUnits(10.0);
    lsr.m_pub_ComputeLeastSquares();
    const auto v = statsOf(lsr);
    EXPECT_EQ(v.p_Sum_X, 3.0);
    EXPECT_EQ(v.p_Sum_Y, 300.0);
    std::vector<double> bestFit, translated;
    lsr.m_pub_GetData(bestFit, translated);
    EXPECT_EQ(bestFit.size(), 2u);
}

// Degenerate data give NaN where the statistic is undefined and never read
// a value that does not exist. Constant readings while time advances lie on
// a level line: slope 0 and no loss, though r stays undefined. Time that
// never advances gives no rate, whether or not the mean of the times happens
// to be exact in binary.
TEST(LeastSquaresRegression, DegenerateData) {
    const double kNaN = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const char* name;
        std::vector<double> x, y;
        std::int64_t seconds;
        double slope, r, loss;
        size_t lineSize;
    } cases[] = {
        {"no samples", {}, {}, 0, kNaN, kNaN, kNaN, 0},
        {"no samples, time set", {}, {}, 600, kNaN, kNaN, kNaN, 0},
        {"one sample", {5}, {7}, 300, kNaN, kNaN, kNaN, 1},
        {"constant readings", {0, 1, 2, 3}, {-7.93, -7.93, -7.93, -7.93}, 180, 0.0, kNaN, 0.0, 4},
        {"constant zero readings", {0, 0.5, 1}, {0, 0, 0}, 60, 0.0, kNaN, 0.0, 3},
        {"time not advancing", {2, 2, 2}, {1, 2, 3}, 120, kNaN, kNaN, kNaN, 3},
        {"nothing changes", {2, 2}, {1, 1}, 120, kNaN, kNaN, kNaN, 2},
        {"nothing changes at an inexact time", {0.1, 0.1, 0.1}, {-0.793, -0.793, -0.793}, 6, kNaN, kNaN, kNaN, 3},
        {"varying readings at an inexact time", std::vector<double>(7, 0.1), {1, 2, 3, 4, 5, 6, 7}, 6, kNaN, kNaN,
         kNaN, 7},
        // Numbers whose spreads multiply beyond a Double give no r and no
        // rate, not an r and a rate of 0; a level line stays one.
        {"readings whose spread is too large for r", {0, 30, 60, 90}, {1e153, 0.9e153, 0.8e153, 0.7e153},
         5400, kNaN, kNaN, kNaN, 4},
        {"times whose spread is too large for r", {0, 1e153, 2e153}, {1000, 994, 989}, 120, kNaN, kNaN, kNaN, 3},
        {"constant readings too large to square", {0, 1, 2, 3}, {1e200, 1e200, 1e200, 1e200}, 180, 0.0, kNaN, 0.0,
         4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LeastSquaresRegression lsr;
        lsr.m_pub_Init(c.x, c.y, c.seconds, "US");
        lsr.m_pub_ComputeLeastSquares();
        const auto v = statsOf(lsr);
        const auto same = [](double a, double b) { return (std::isnan(a) && std::isnan(b)) || a == b; };
        EXPECT_TRUE(same(v.p_Slope, c.slope)) << v.p_Slope;
        EXPECT_TRUE(same(lsr.p_pub_data_R, c.r)) << lsr.p_pub_data_R;
        EXPECT_TRUE(same(lsr.p_pub_data_tableValue_TotalWaterLoss_IPD, c.loss))
            << lsr.p_pub_data_tableValue_TotalWaterLoss_IPD;
        std::vector<double> bestFit, translated;
        lsr.m_pub_GetData(bestFit, translated);
        EXPECT_EQ(bestFit.size(), c.lineSize);
        EXPECT_EQ(translated.size(), c.lineSize);
    }
    // The level line of constant readings passes through them.
    LeastSquaresRegression lsr;
    lsr.m_pub_Init({0, 10, 20}, {4, 4, 4}, 1200, "US");
    lsr.m_pub_ComputeLeastSquares();
    std::vector<double> bestFit, translated;
    lsr.m_pub_GetData(bestFit, translated);
    EXPECT_EQ(bestFit, (std::vector<double>{4, 4, 4}));
    EXPECT_EQ(translated, (std::vector<double>{0, 0, 0}));
    // Empty arrays: both standard deviations are zero.
    LeastSquaresRegression empty;
    EXPECT_EQ(statsOf(empty).p_Stdev_X, 0.0);
    EXPECT_EQ(statsOf(empty).p_Stdev_Y, 0.0);
}

TEST(LeastSquaresRegression, ZeroCollectionTimeGivesAnInfiniteDailyLoss) {
    LeastSquaresRegression lsr;
    lsr.m_pub_Init(kX, kY, 0, "US");
    lsr.m_pub_ComputeLeastSquares();
    EXPECT_EQ(lsr.p_pub_data_tableValue_TotalWaterLoss_IPD, std::numeric_limits<double>::infinity());
}

TEST(LeastSquaresRegression, AlignDecimalsPutsThePointAtTheWidth) {
    LeastSquaresRegression lsr;
    const struct { const char* value; std::int64_t width; const char* expected; } cases[] = {
        {".999323", 10, "          .999323"},
        {"3.000000", 10, "         3.000000"},
        {"21,274.396100", 10, "    21,274.396100"},
        {"n/a", 10, "           n/a"},
        {"12345678901.5", 10, "12345678901.5"},
        {"1234567890.5", 10, "1234567890.5"},
        {"1.5", 0, "1.5"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(lsr.m_misc_AlignDecimals(c.value, c.width), c.expected) << c.value;
}

TEST(LeastSquaresRegression, StatsWritesFifteenAlignedLines) {
    const QString sep = QStringLiteral("--------------------------------------- ");
    LeastSquaresRegression lsr;
    lsr.m_data_SetData(kX, kY);
    DiagLog::clear();
    lsr.m_pub_Stats();
    EXPECT_EQ(DiagLog::lines(), (QStringList{
        sep,
        "m_lsqr_Coeff:                   .999323",
        "m_data_LastIndex:              3.000000",
        "m_lsqr_Mean_X:                66.292500",
        "m_lsqr_Mean_Y:                81.722500",
        "m_lsqr_Slope:                  1.184016",
        "m_lsqr_Stdev_X:               35.098024",
        "m_lsqr_Stdev_Y:               41.584775",
        "m_lsqr_Sum_X:                265.170000",
        "m_lsqr_Sum_XSquared:      21,274.396100",
        "m_lsqr_Sum_XY:            26,046.021800",
        "m_lsqr_Sum_Y:                326.890000",
        "m_lsqr_Sum_YSquared:      31,902.148500",
        "m_lsqr_Y_Intercept:            3.231110",
        sep}));

    // An empty object: NaN, zero deviations and n - 1 = -1; nothing changes.
    LeastSquaresRegression empty;
    DiagLog::clear();
    empty.m_pub_Stats();
    const QStringList lines = DiagLog::lines();
    ASSERT_EQ(lines.size(), 15);
    EXPECT_EQ(lines.at(1), "m_lsqr_Coeff:                    n/a");
    EXPECT_EQ(lines.at(2), "m_data_LastIndex:             -1.000000");
    EXPECT_EQ(lines.at(6), "m_lsqr_Stdev_X:                 .000000");
    EXPECT_EQ(lines.at(8), "m_lsqr_Sum_X:                   .000000");
    // Every value is aligned: its point (or, for n/a, the place of one) at 32.
    for (const QString& line : lines.mid(1, 13)) {
        if (line.endsWith(QLatin1StringView("n/a")))
            EXPECT_EQ(line.size(), 22 + 11 + 3) << line.toStdString();
        else
            EXPECT_EQ(line.indexOf(u'.', 22), 32) << line.toStdString();
    }
    std::vector<double> bestFit = {1}, translated = {1};
    empty.m_pub_GetData(bestFit, translated);
    EXPECT_TRUE(bestFit.empty());
}

}  // namespace
