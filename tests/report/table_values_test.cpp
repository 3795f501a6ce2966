// The 24 rate-table values from the three U.S. inputs, and the table inputs
// taken from the panels' values.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "app/window1.h"
#include "platform/diaglog.h"

namespace {

// All 24 values in declaration order: for each unit TWL, EER, EstimatedLeak.
std::vector<double> AllValues(const Window1& w) {
    return {
        w.p_table_data_US_1_IPD_TWL,     w.p_table_data_US_1_IPD_EER,     w.p_table_data_US_1_IPD_EstimatedLeak,
        w.p_table_data_US_2_IPH_TWL,     w.p_table_data_US_2_IPH_EER,     w.p_table_data_US_2_IPH_EstimatedLeak,
        w.p_table_data_US_3_GPD_TWL,     w.p_table_data_US_3_GPD_EER,     w.p_table_data_US_3_GPD_EstimatedLeak,
        w.p_table_data_US_4_GPH_TWL,     w.p_table_data_US_4_GPH_EER,     w.p_table_data_US_4_GPH_EstimatedLeak,
        w.p_table_data_Metric_1_CPD_TWL, w.p_table_data_Metric_1_CPD_EER, w.p_table_data_Metric_1_CPD_EstimatedLeak,
        w.p_table_data_Metric_2_CPH_TWL, w.p_table_data_Metric_2_CPH_EER, w.p_table_data_Metric_2_CPH_EstimatedLeak,
        w.p_table_data_Metric_3_LPD_TWL, w.p_table_data_Metric_3_LPD_EER, w.p_table_data_Metric_3_LPD_EstimatedLeak,
        w.p_table_data_Metric_4_LPH_TWL, w.p_table_data_Metric_4_LPH_EER, w.p_table_data_Metric_4_LPH_EstimatedLeak,
    };
}

void Recalculate(Window1& w, double twl, double eer, double area) {
    w.p_table_data_input_US_TWL = twl;
    w.p_table_data_input_US_EER = eer;
    w.p_table_data_input_US_Area = area;
    w.m_table_RecalculateAllTableValues(QStringLiteral("test"));
}

TEST(RateTableValues, WorkedExample) {
    // A daily loss of 1 inch, evaporation 0.5 inches per day, 100 square feet.
    Window1 w;
    DiagLog::clear();
    Recalculate(w, 1, 0.5, 100);
    EXPECT_EQ(DiagLog::lines(), QStringList{QStringLiteral("m_table_RecalculateAllTableValues:  reason = test")});

    const double L = 3.785411784;
    const std::vector<double> expected{
        1,            0.5,          0.5,           // in/day
        1.0 / 24,     0.5 / 24,     0.5 / 24,      // in/hr
        62,           31,           31,            // gal/day
        62.0 / 24,    31.0 / 24,    31.0 / 24,     // gal/hr
        2.54,         1.27,         1.27,          // cm/day
        2.54 / 24,    1.27 / 24,    1.27 / 24,     // cm/hr
        L * 62,       L * 31,       L * 31,        // lit/day
        L * 62 / 24,  L * 31 / 24,  L * 31 / 24,   // lit/hr
    };
    const std::vector<double> got = AllValues(w);
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i)
        EXPECT_NEAR(got[i], expected[i], 1e-12) << "value " << i;

    // Each leak is the difference of the two values as stored in its unit.
    for (size_t u = 0; u < 8; ++u)
        EXPECT_EQ(got[3 * u + 2], got[3 * u] - got[3 * u + 1]) << "unit " << u;
}

TEST(RateTableValues, SignsOfTheInputs) {
    Window1 w;
    Recalculate(w, 1, 0.5, 100);
    const std::vector<double> positive = AllValues(w);

    // A rising level and a negative rate count by their size.
    Recalculate(w, -1, -0.5, 100);
    EXPECT_EQ(AllValues(w), positive);

    // The area is taken as it is: a negative area gives negative volumes in all
    // three rows and leaves the depths alone.
    Recalculate(w, 1, 0.5, -100);
    const std::vector<double> negativeArea = AllValues(w);
    for (size_t u = 0; u < 8; ++u) {
        const bool volume = u == 2 || u == 3 || u == 6 || u == 7;
        for (size_t row = 0; row < 3; ++row) {
            const size_t i = 3 * u + row;
            EXPECT_EQ(negativeArea[i], volume ? -positive[i] : positive[i]) << "value " << i;
        }
    }

    // A zero area zeroes the twelve volumes only.
    Recalculate(w, 1, 0.5, 0);
    EXPECT_EQ(w.p_table_data_US_3_GPD_TWL, 0);
    EXPECT_EQ(w.p_table_data_Metric_4_LPH_EstimatedLeak, 0);
    EXPECT_EQ(w.p_table_data_US_1_IPD_TWL, 1);

    // Evaporation above the loss: every leak is negative.
    Recalculate(w, 0.25, 0.5, 100);
    const std::vector<double> over = AllValues(w);
    for (size_t u = 0; u < 8; ++u)
        EXPECT_LT(over[3 * u + 2], 0) << "unit " << u;
}

TEST(RateTableValues, NotANumberFlowsThrough) {
    // A file without samples gives no daily loss; nothing is corrected.
    Window1 w;
    Recalculate(w, std::numeric_limits<double>::quiet_NaN(), 0.5, 100);
    EXPECT_TRUE(std::isnan(w.p_table_data_US_1_IPD_TWL));
    EXPECT_TRUE(std::isnan(w.p_table_data_Metric_4_LPH_EstimatedLeak));
    EXPECT_EQ(w.p_table_data_US_1_IPD_EER, 0.5);
}

}  // namespace
