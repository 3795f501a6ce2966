// The program's regression self-check group: a fixed reference data set and
// the values its statistics must reduce to. Each check runs on a fresh object
// with the unscaled reference data (no init, no unit scaling).
#include "data/least_squares_regression.h"

#include "platform/numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

class LeastSquaresRegression_Tests : public testing::Test {
protected:
    void SetUp() override {  // Event_Setup
        p_LSR = std::make_shared<LeastSquaresRegression>();
        for (double x : {35.56, 43.44, 73.17, 113.0})
            p_X_Data.push_back(x);
        for (double y : {44.78, 53.98, 92.14, 135.99})
            p_Y_Data.push_back(y);
        p_LSR->m_data_SetData(p_X_Data, p_Y_Data);
    }

    void TearDown() override {  // Event_TearDown
        p_X_Data.clear();
        p_Y_Data.clear();
        p_LSR.reset();
        p_LSR_Params.reset();
    }

    LeastSquaresRegressionValues values() const {
        LeastSquaresRegressionValues v;
        p_LSR->m_pub_GetIntermediateValues(v);
        return v;
    }

    // Rounds up to the given number of decimals: the ceiling, not the nearest.
    static double roundUp(double v, double scale) { return std::ceil(v * scale) / scale; }
    static std::int64_t truncated(double v) { return num::SaturatingToInt64(std::trunc(v)); }

    static constexpr double kTolerance = 2e-8;

    std::shared_ptr<LeastSquaresRegression> p_LSR;
    std::shared_ptr<LeastSquaresRegressionValues> p_LSR_Params;
    std::vector<double> p_X_Data;
    std::vector<double> p_Y_Data;
};

TEST_F(LeastSquaresRegression_Tests, LeastSquare_CoeffTest) {
    EXPECT_NEAR(roundUp(values().p_Coeff, 10000), 0.9994, kTolerance);
}
TEST_F(LeastSquaresRegression_Tests, LeastSquare_Mean_XTest) {
    EXPECT_NEAR(roundUp(values().p_Mean_X, 100), 66.3, kTolerance);
}
TEST_F(LeastSquaresRegression_Tests, LeastSquare_Mean_YTest) {
    EXPECT_NEAR(roundUp(values().p_Mean_Y, 100), 81.73, kTolerance);
}
TEST_F(LeastSquaresRegression_Tests, LeastSquare_SlopeTest) {
    EXPECT_NEAR(roundUp(values().p_Slope, 100), 1.19, kTolerance);
}
TEST_F(LeastSquaresRegression_Tests, LeastSquare_Sum_XTest) {
    EXPECT_EQ(truncated(values().p_Sum_X), 265);
}
TEST_F(LeastSquaresRegression_Tests, LeastSquare_Sum_YTest) {
    EXPECT_EQ(truncated(values().p_Sum_Y), 326);
}
TEST_F(LeastSquaresRegression_Tests, LeastSquare_Sum_XSquaredTest) {
    EXPECT_EQ(truncated(values().p_Sum_XSquared), 21274);
}
TEST_F(LeastSquaresRegression_Tests, LeastSquare_Sum_XYTest) {
    EXPECT_EQ(truncated(values().p_Sum_XY), 26046);
}
TEST_F(LeastSquaresRegression_Tests, LeastSquare_Sum_YSquaredTest) {
    EXPECT_EQ(truncated(values().p_Sum_YSquared), 31902);
}

// Demonstrations of the text assertions; byte comparison, letter case counts.
TEST_F(LeastSquaresRegression_Tests, DemoAssertStringsDifferentTest) {
    EXPECT_NE(std::string("Hello"), std::string("hello"));
}
TEST_F(LeastSquaresRegression_Tests, DemoAssertStringsEqualTest) {
    EXPECT_EQ(std::string("Hello"), std::string("Hello"));
}
TEST_F(LeastSquaresRegression_Tests, DemoAssertStringsSameTest) {
    EXPECT_NE(std::string("Hello"), std::string("hello"));
}

}  // namespace
