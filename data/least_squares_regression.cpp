#include "data/least_squares_regression.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/diaglog.h"
#include "platform/numbers.h"

// Each statistic walks the pairs 0 .. n-1 in index order with its own Double
// accumulator starting at 0.0. Nothing is cached between calls: the fields
// that survive a fit are r, the two lines and the daily loss.

std::int64_t LeastSquaresRegression::m_data_LastIndex() const {
    const size_t n = std::min(p_data_src_X.size(), p_data_src_Y.size());
    return static_cast<std::int64_t>(n) - 1;
}

void LeastSquaresRegression::m_data_SetData(const std::vector<double>& x, const std::vector<double>& y) {
    p_data_src_X.assign(x.begin(), x.end());
    p_data_src_Y.assign(y.begin(), y.end());
}

QString LeastSquaresRegression::m_misc_AlignDecimals(const QString& value, std::int64_t width) const {
    const std::int64_t p = value.indexOf(QLatin1Char('.'));
    const std::int64_t pad = width - p;
    if (pad > 0)
        return QString(static_cast<qsizetype>(pad), QLatin1Char(' ')) + value;
    return value;
}

// Every statistic of the source pairs in two walks. Each sum still walks the
// pairs in index order with its own accumulator starting at 0.0, so the
// results are bit for bit those of one walk per statistic; a fit over a
// million samples just reads the arrays twice instead of thirty times.
LeastSquaresRegression::Statistics LeastSquaresRegression::m_lsqr_All() const {
    Statistics s;
    const std::int64_t last = m_data_LastIndex();
    const size_t count = static_cast<size_t>(last + 1);
    const double* xs = p_data_src_X.data();
    const double* ys = p_data_src_Y.data();
    for (size_t i = 0; i < count; ++i) {
        const double x = xs[i];
        const double y = ys[i];
        s.sumX += x;
        s.sumY += y;
        s.sumXSquared += x * x;
        s.sumYSquared += y * y;
        s.sumXY += x * y;
    }
    const double n = static_cast<double>(last + 1);
    s.meanX = s.sumX / n;
    s.meanY = s.sumY / n;

    // Sample standard deviations (divisor n - 1) around the means.
    double devX = 0.0;
    double devY = 0.0;
    bool yConstant = true;
    bool xAdvances = false;
    const double x0 = count > 0 ? xs[0] : 0.0;
    const double y0 = count > 0 ? ys[0] : 0.0;
    for (size_t i = 0; i < count; ++i) {
        const double dx = xs[i] - s.meanX;
        const double dy = ys[i] - s.meanY;
        devX += dx * dx;
        devY += dy * dy;
        yConstant = yConstant && ys[i] == y0;
        xAdvances = xAdvances || xs[i] != x0;
    }
    s.stdevX = std::sqrt(devX / (n - 1.0));
    s.stdevY = std::sqrt(devY / (n - 1.0));

    // r: both brackets are multiplied before the one square root.
    const double numerator = n * s.sumXY - s.sumX * s.sumY;
    const double bracketX = n * s.sumXSquared - s.sumX * s.sumX;
    const double bracketY = n * s.sumYSquared - s.sumY * s.sumY;
    s.coeff = numerator / std::sqrt(bracketX * bracketY);
    // Numbers too large for the product (levels of about 150 digits) would
    // make r exactly 0, and the slope with it: a rate of 0 shown as if it
    // were measured. There is no number for them.
    if (!std::isfinite(bracketX * bracketY))
        s.coeff = std::numeric_limits<double>::quiet_NaN();

    // Slope: r times the ratio of the standard deviations, the ratio first.
    // Both tests look at the values themselves: the standard deviation of
    // times that never change is 0 or a rounding residue, by the luck of the
    // mean, and r and the slope then come out anywhere from 0 to infinity.
    // No time passing gives neither a correlation nor a rate. Readings that
    // never change while time advances lie on a level line: the slope is 0,
    // although r itself is undefined (0/0) for such data.
    if (last >= 1 && !xAdvances) {
        s.coeff = std::numeric_limits<double>::quiet_NaN();
        s.slope = std::numeric_limits<double>::quiet_NaN();
    } else if (last >= 1 && yConstant && std::isfinite(s.stdevX)) {
        s.slope = 0.0;
    } else {
        s.slope = s.coeff * (s.stdevY / s.stdevX);
    }

    s.intercept = (s.sumY - s.slope * s.sumX) / n;
    return s;
}

double LeastSquaresRegression::m_lsqr_Sum_X() const { return m_lsqr_All().sumX; }
double LeastSquaresRegression::m_lsqr_Sum_Y() const { return m_lsqr_All().sumY; }
double LeastSquaresRegression::m_lsqr_Sum_XSquared() const { return m_lsqr_All().sumXSquared; }
double LeastSquaresRegression::m_lsqr_Sum_YSquared() const { return m_lsqr_All().sumYSquared; }
double LeastSquaresRegression::m_lsqr_Sum_XY() const { return m_lsqr_All().sumXY; }
double LeastSquaresRegression::m_lsqr_Mean_X() const { return m_lsqr_All().meanX; }
double LeastSquaresRegression::m_lsqr_Mean_Y() const { return m_lsqr_All().meanY; }
double LeastSquaresRegression::m_lsqr_Stdev_X() const { return m_lsqr_All().stdevX; }
double LeastSquaresRegression::m_lsqr_Stdev_Y() const { return m_lsqr_All().stdevY; }
double LeastSquaresRegression::m_lsqr_Coeff() const { return m_lsqr_All().coeff; }
double LeastSquaresRegression::m_lsqr_Slope() const { return m_lsqr_All().slope; }
double LeastSquaresRegression::m_lsqr_Y_Intercept() const { return m_lsqr_All().intercept; }

void LeastSquaresRegression::m_pub_ComputeLeastSquares() {
    const Statistics stats = m_lsqr_All();
    const double slope = stats.slope;
    const std::int64_t last = m_data_LastIndex();
    const double intercept = stats.intercept;
    const double r = stats.coeff;

    p_data_dst_BestFit_Y.clear();
    p_data_dst_BestFit_Y_Translated.clear();
    const size_t n = static_cast<size_t>(last + 1);
    p_data_dst_BestFit_Y.reserve(n);
    p_data_dst_BestFit_Y_Translated.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        const double x = p_data_src_X[i];
        p_data_dst_BestFit_Y.push_back(slope * x + intercept);
        p_data_dst_BestFit_Y_Translated.push_back(slope * x);
    }
    p_pub_data_R = r;
    m_data_waterLoss_Calculate_PerDay();
}

void LeastSquaresRegression::m_data_waterLoss_Calculate_PerDay() {
    if (p_data_Units.compare(QLatin1StringView("US"), Qt::CaseInsensitive) != 0)
        return;
    p_data_TotalCollectionMinutes = p_data_TotalCollectionSeconds / 60.0;
    const double perDay = 1440.0 / p_data_TotalCollectionMinutes;
    // Without samples there is no last point of the line: the loss is unknown.
    if (p_data_dst_BestFit_Y_Translated.empty()) {
        p_pub_data_tableValue_TotalWaterLoss_IPD = std::numeric_limits<double>::quiet_NaN();
        return;
    }
    const double t = p_data_dst_BestFit_Y_Translated.back();
    p_pub_data_tableValue_TotalWaterLoss_IPD = (t * perDay) / 1000.0;
}

void LeastSquaresRegression::m_pub_ConvertToTargetUnits(double factor) {
    const size_t n = static_cast<size_t>(m_data_LastIndex() + 1);
    for (size_t i = 0; i < n; ++i)
        p_data_src_Y[i] *= factor;
}

void LeastSquaresRegression::m_pub_GetData(std::vector<double>& bestFit, std::vector<double>& translated) const {
    bestFit.assign(p_data_dst_BestFit_Y.begin(), p_data_dst_BestFit_Y.end());
    translated.assign(p_data_dst_BestFit_Y_Translated.begin(), p_data_dst_BestFit_Y_Translated.end());
}

void LeastSquaresRegression::m_pub_GetIntermediateValues(LeastSquaresRegressionValues& values) const {
    const Statistics s = m_lsqr_All();
    values.p_Coeff = s.coeff;
    values.p_Mean_X = s.meanX;
    values.p_Mean_Y = s.meanY;
    values.p_Slope = s.slope;
    values.p_Stdev_X = s.stdevX;
    values.p_Stdev_Y = s.stdevY;
    values.p_Sum_X = s.sumX;
    values.p_Sum_XSquared = s.sumXSquared;
    values.p_Sum_XY = s.sumXY;
    values.p_Sum_Y = s.sumY;
    values.p_Sum_YSquared = s.sumYSquared;
    values.p_Y_Intercept = s.intercept;
}

void LeastSquaresRegression::m_pub_Init(const std::vector<double>& x, const std::vector<double>& y,
                                        std::int64_t totalSeconds, const QString& units) {
    m_data_SetData(x, y);
    p_data_TotalCollectionSeconds = static_cast<double>(totalSeconds);
    p_data_Units = units;
}

void LeastSquaresRegression::m_pub_Reset() {
    // Released, not just emptied: the next data may be far fewer.
    std::vector<double>().swap(p_data_dst_BestFit_Y);
    std::vector<double>().swap(p_data_dst_BestFit_Y_Translated);
    std::vector<double>().swap(p_data_src_X);
    std::vector<double>().swap(p_data_src_Y);
    p_data_TotalCollectionSeconds = 0;
}

void LeastSquaresRegression::m_pub_Stats() const {
    const QString separator = QStringLiteral("--------------------------------------- ");
    const auto line = [this](const char* label, double value) {
        DiagLog::write(QLatin1StringView(label) +
                       m_misc_AlignDecimals(num::FormatMask(value, u"###,###,###.000000"), 10));
    };
    DiagLog::write(separator);
    line("m_lsqr_Coeff:         ", m_lsqr_Coeff());
    line("m_data_LastIndex:     ", static_cast<double>(m_data_LastIndex()));
    line("m_lsqr_Mean_X:        ", m_lsqr_Mean_X());
    line("m_lsqr_Mean_Y:        ", m_lsqr_Mean_Y());
    line("m_lsqr_Slope:         ", m_lsqr_Slope());
    line("m_lsqr_Stdev_X:       ", m_lsqr_Stdev_X());
    line("m_lsqr_Stdev_Y:       ", m_lsqr_Stdev_Y());
    line("m_lsqr_Sum_X:         ", m_lsqr_Sum_X());
    line("m_lsqr_Sum_XSquared:  ", m_lsqr_Sum_XSquared());
    line("m_lsqr_Sum_XY:        ", m_lsqr_Sum_XY());
    line("m_lsqr_Sum_Y:         ", m_lsqr_Sum_Y());
    line("m_lsqr_Sum_YSquared:  ", m_lsqr_Sum_YSquared());
    line("m_lsqr_Y_Intercept:   ", m_lsqr_Y_Intercept());
    DiagLog::write(separator);
}
