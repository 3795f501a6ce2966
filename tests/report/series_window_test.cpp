// Graph series preparation in a real window: both fits, the order of the two
// unit systems, the daily loss taken from the U.S. fit, the evaporation line.
#include "report_window_fixture.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "data/least_squares_regression.h"

namespace {

// 25 samples an hour apart over one day; the level drops 100 reading units an
// hour, a straight line.
void SetOneDay(ReportWindowTest& t) {
    std::vector<QString> stamps;
    std::vector<double> readings;
    for (int i = 0; i <= 24; ++i) {
        stamps.push_back(QString::number(i * 60) + QStringLiteral(":00"));
        readings.push_back(i * 100.0);
    }
    t.SetSamples(stamps, readings);
}

std::vector<double> Scaled(const std::vector<double>& v, double k) {
    std::vector<double> out;
    for (const double x : v)
        out.push_back(x * k);
    return out;
}

void ExpectNear(const std::vector<double>& got, const std::vector<double>& expected, double tol) {
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i)
        EXPECT_NEAR(got[i], expected[i], tol) << "index " << i;
}

TEST_F(ReportWindowTest, PrepareInUSUnitsFitsBothAndEndsInUSUnits) {
    SetOneDay(*this);
    SetPanels(0.1875, 300);
    w->m_graphPlot_PrepareAll();

    std::vector<double> minutes, leak;
    for (int i = 0; i <= 24; ++i) {
        minutes.push_back(i * 60.0);
        leak.push_back(-(i * 100.0 * 0.0793));
    }
    EXPECT_EQ(w->p_pub_plotData_X_Minutes, minutes);
    EXPECT_EQ(w->p_pub_plotData_Y_LeakValues_InTargetUnits, leak);
    EXPECT_EQ(w->p_data_Seconds, Scaled(minutes, 60));
    EXPECT_EQ(w->p_pub_plotData_ZeroAxisYValue, std::vector<double>(25, 0.0));
    ExpectNear(w->p_plotData_BestFit, leak, 1e-9);
    ExpectNear(w->p_plotData_TranslatedBestFit, leak, 1e-9);
    EXPECT_EQ(w->p_pub_data_TotalSeconds, 86400);

    // 2400 units in a day: 190.32 thousandths of an inch lost, as a rate the
    // U.S. fit's daily loss (signed as the fit gives it).
    EXPECT_NEAR(w->p_table_data_input_US_TWL, -0.19032, 1e-12);
    EXPECT_NEAR(w->p_bestFit_US->p_pub_data_R, -1, 1e-12);
    EXPECT_NEAR(w->p_bestFit_Metric->p_pub_data_R, -1, 1e-12);
    EXPECT_EQ(w->p_bestFit_US->p_pub_data_tableValue_EER_IPD, 0.1875);
    EXPECT_EQ(w->p_bestFit_US->p_pub_data_tableValue_Area_SquareFeet, 300);

    // The evaporation line runs from the origin to the end of the test.
    EXPECT_EQ(w->p_plotData_EstimatedEvaporationRateX, (std::vector<double>{0, 1440}));
    EXPECT_EQ(w->p_plotData_EstimatedEvaporationRateY, (std::vector<double>{0, -187.5}));
}

TEST_F(ReportWindowTest, PrepareInMetricUnitsRescalesYButKeepsTheUSDailyLoss) {
    SetOneDay(*this);
    SetPanels(0.1875, 300);
    w->m_graphPlot_PrepareAll();
    const std::vector<double> usMinutes = w->p_pub_plotData_X_Minutes;
    const std::vector<double> usBestFit = w->p_plotData_BestFit;
    const double usLoss = w->p_table_data_input_US_TWL;

    w->cp_ui_radiobutton_UnitSystem(BasinscopeEnums::ReportingUnits::Metric);
    SetPanels(0.47625, 27.87);  // the panels now show cm/day and square metres
    w->m_graphPlot_PrepareAll();

    EXPECT_EQ(w->p_pub_plotData_X_Minutes, usMinutes);
    std::vector<double> leak;
    for (int i = 0; i <= 24; ++i)
        leak.push_back(-(i * 100.0 * 0.02014));
    EXPECT_EQ(w->p_pub_plotData_Y_LeakValues_InTargetUnits, leak);
    ExpectNear(w->p_plotData_BestFit, Scaled(usBestFit, 0.02014 / 0.0793), 1e-9);
    EXPECT_EQ(w->p_table_data_input_US_TWL, usLoss);
    EXPECT_EQ(w->p_bestFit_Metric->p_pub_data_tableValue_EER_CPD, 0.47625);
    EXPECT_EQ(w->p_bestFit_Metric->p_pub_data_tableValue_Area_SquareMeters, 27.87);
    EXPECT_EQ(w->p_plotData_EstimatedEvaporationRateY, (std::vector<double>{0, 1.0 * (-0.47625) * 100}));
}

TEST_F(ReportWindowTest, TheFitGetsWholeSecondsTheEvaporationLineTheExactTime) {
    SetSamples({QStringLiteral("0:00"), QStringLiteral("16:40.25")}, {0, 100});
    SetPanels(0.1875, 300);
    w->m_graphPlot_PrepareAll();
    EXPECT_EQ(w->p_pub_data_TotalSeconds, 1000.25);
    EXPECT_EQ(w->p_plotData_EstimatedEvaporationRateX.at(1), 1000.25 / 60);
    // The line's end: the days of the test times the rate per day, in the
    // plot units (thousandths of an inch). The time chosen makes the other
    // groupings of the product differ in the last bit: (1000.25 / 86400) *
    // -0.1875 * 1000.
    EXPECT_EQ(w->p_plotData_EstimatedEvaporationRateY.at(1), -2.1706814236111107);
    // Loss over the test, scaled to a day of 1000 (not 1000.25) seconds.
    const double expected = -(100 * 0.0793) * (1440 / (1000.0 / 60)) / 1000;
    EXPECT_NEAR(w->p_table_data_input_US_TWL, expected, std::fabs(expected) * 1e-12);
}

// The fit takes whole seconds as an Integer: a time beyond its range is
// clamped to the largest one (the sanitizer build traps the plain cast).
TEST_F(ReportWindowTest, AHugeTimeStampSaturatesTheFitsSeconds) {
    SetSamples({QStringLiteral("0:00"), QStringLiteral("999999999999999999999:00")}, {0, 100});
    SetPanels(0.1875, 300);
    w->m_graphPlot_PrepareAll();
    EXPECT_GT(w->p_pub_data_TotalSeconds, 5.9e22);
    const double minutes = static_cast<double>(std::numeric_limits<std::int64_t>::max()) / 60;
    const double lastLine = w->p_plotData_TranslatedBestFit.at(1);
    EXPECT_EQ(w->p_table_data_input_US_TWL, (lastLine * (1440 / minutes)) / 1000);
    EXPECT_TRUE(std::isfinite(w->p_table_data_input_US_TWL));
}

TEST_F(ReportWindowTest, NoSamplesGiveEmptySeriesAndNoDailyLoss) {
    SetPanels(0.1875, 300);
    w->p_pub_data_TotalSeconds = 600;  // from an earlier file
    w->m_graphPlot_PrepareAll();
    EXPECT_TRUE(w->p_pub_plotData_X_Minutes.empty());
    EXPECT_TRUE(w->p_pub_plotData_Y_LeakValues_InTargetUnits.empty());
    EXPECT_TRUE(w->p_plotData_BestFit.empty());
    EXPECT_TRUE(w->p_plotData_TranslatedBestFit.empty());
    EXPECT_TRUE(w->p_pub_plotData_ZeroAxisYValue.empty());
    // Nothing of the earlier file: no time, and an evaporation line of no length.
    EXPECT_EQ(w->p_pub_data_TotalSeconds, 0);
    EXPECT_EQ(w->p_plotData_EstimatedEvaporationRateX, (std::vector<double>{0, 0}));
    EXPECT_EQ(w->p_plotData_EstimatedEvaporationRateY, (std::vector<double>{0, 0}));
    EXPECT_TRUE(std::isnan(w->p_table_data_input_US_TWL));
}

}  // namespace
