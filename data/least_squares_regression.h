#pragma once
// Least-squares line of level readings (y) against elapsed minutes (x).
// Every statistic is recomputed from the source arrays when asked for, in a
// fixed order of operations: results are compared to the last bit, so the
// formulas below must not be rearranged (the slope is r times the ratio of the
// standard deviations, not the textbook quotient of sums).
#include <QString>

#include <cstdint>
#include <vector>

// The twelve statistics of a fit, carried out at once.
struct LeastSquaresRegressionValues {
    double p_Coeff = 0;
    double p_Mean_X = 0;
    double p_Mean_Y = 0;
    double p_Slope = 0;
    double p_Stdev_X = 0;
    double p_Stdev_Y = 0;
    double p_Sum_X = 0;
    double p_Sum_XSquared = 0;
    double p_Sum_XY = 0;
    double p_Sum_Y = 0;
    double p_Sum_YSquared = 0;
    double p_Y_Intercept = 0;
};

class LeastSquaresRegression {
public:
    virtual ~LeastSquaresRegression() = default;

    // Replaces the source arrays with copies of x and y.
    virtual void m_data_SetData(const std::vector<double>& x, const std::vector<double>& y);
    // Puts blanks in front of a formatted number so its point lands at `width`.
    virtual QString m_misc_AlignDecimals(const QString& value, std::int64_t width) const;
    // The fit: both lines, r and (for "US") the daily loss.
    virtual void m_pub_ComputeLeastSquares();
    // Multiplies y(0 .. n-1) by factor in place.
    virtual void m_pub_ConvertToTargetUnits(double factor);
    // Copies out the lines of the last fit.
    virtual void m_pub_GetData(std::vector<double>& bestFit, std::vector<double>& translated) const;
    // Fills every statistic, computed afresh; changes nothing.
    virtual void m_pub_GetIntermediateValues(LeastSquaresRegressionValues& values) const;
    // Copies the source arrays and keeps the collection time and unit label.
    virtual void m_pub_Init(const std::vector<double>& x, const std::vector<double>& y,
                            std::int64_t totalSeconds, const QString& units);
    // Empties the four arrays, giving their memory back, and zeroes the
    // collection time.
    virtual void m_pub_Reset();
    // Writes every statistic to the system log.
    virtual void m_pub_Stats() const;

    // Written by the fit: r of the last fit.
    double p_pub_data_R = 0;
    // The rate-table values. The main window writes the evaporation rate and
    // the pool area into the first four as its panels hold them (the U.S.
    // object the inches per day (IPD) and square feet, the metric one the
    // centimetres per day (CPD) and square metres) before each fit; the fit
    // itself reads none of them. Only the total water loss in inches per day
    // is written by the fit (NaN when it cannot be computed); nothing reads or
    // writes the R-squared field.
    double p_pub_data_tableValue_Area_SquareFeet = 0;
    double p_pub_data_tableValue_Area_SquareMeters = 0;
    double p_pub_data_tableValue_EER_CPD = 0;
    double p_pub_data_tableValue_EER_IPD = 0;
    double p_pub_data_tableValue_R_Squared = 0;
    double p_pub_data_tableValue_TotalWaterLoss_IPD = 0;

private:
    struct Statistics {
        double sumX = 0, sumY = 0, sumXSquared = 0, sumYSquared = 0, sumXY = 0;
        double meanX = 0, meanY = 0, stdevX = 0, stdevY = 0;
        double coeff = 0, slope = 0, intercept = 0;
    };
    Statistics m_lsqr_All() const;

    std::int64_t m_data_LastIndex() const;
    void m_data_waterLoss_Calculate_PerDay();

    double m_lsqr_Sum_X() const;
    double m_lsqr_Sum_Y() const;
    double m_lsqr_Sum_XSquared() const;
    double m_lsqr_Sum_YSquared() const;
    double m_lsqr_Sum_XY() const;
    double m_lsqr_Mean_X() const;
    double m_lsqr_Mean_Y() const;
    double m_lsqr_Stdev_X() const;
    double m_lsqr_Stdev_Y() const;
    double m_lsqr_Coeff() const;
    double m_lsqr_Slope() const;
    double m_lsqr_Y_Intercept() const;

    std::vector<double> p_data_dst_BestFit_Y;
    std::vector<double> p_data_dst_BestFit_Y_Translated;
    std::vector<double> p_data_src_X;
    std::vector<double> p_data_src_Y;
    double p_data_TotalCollectionMinutes = 0;
    double p_data_TotalCollectionSeconds = 0;
    // Declared with the fit's other totals but never computed by it.
    [[maybe_unused]] double p_data_TotalWaterLoss_PerCollection_Metric = 0;
    [[maybe_unused]] double p_data_TotalWaterLoss_PerCollection_US = 0;
    [[maybe_unused]] double p_data_TotalWaterLoss_PerMinute_Metric = 0;
    QString p_data_Units;
};
