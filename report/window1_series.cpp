// Graph series preparation: from the loaded time stamps and level readings,
// the plot arrays and both least-squares fits. Both unit systems are prepared
// on every call, the current one last, so the shared plot arrays end in the
// current units; the U.S. fit also gives the rate table its daily loss.
#include "app/window1.h"
#include "data/least_squares_regression.h"
#include "panels/proto_container_3_estimatedevaprate.h"
#include "panels/proto_container_4_poolarea.h"
#include "platform/diaglog.h"
#include "platform/need.h"
#include "platform/numbers.h"
#include "report/time_stamp.h"

namespace {

constexpr double kSecondsPerMinute = 60;
constexpr double kSecondsPerDay = 86400;

// A level reading times this is thousandths of an inch (U.S.) or hundredths of
// a centimetre (metric), the plot units; the evaporation-line factor takes a
// rate in inches or centimetres per day to the same plot units.
constexpr double kUSReadingScale = 0.0793;
constexpr double kMetricReadingScale = 0.02014;
constexpr double kUSEvaporationFactor = 1000;
constexpr double kMetricEvaporationFactor = 100;

// The parts of one kept time stamp, read from its bytes where it has them.
const auto Split = [](auto stamp) { return report::SplitTimeStamp(stamp); };

// What both unit systems' preparations do alike: the time and leak series in
// this system's plot units, then this system's fit over them, which leaves its
// best-fit lines in the plot arrays. The panels' rate and area go into the
// fit's fields of this system.
void PrepareSeriesAndFit(Window1& w, LeastSquaresRegression& fit, double& fitRate, double& fitArea,
                         double readingScale, const QString& unitsText) {
    w.m_graphplot_PrepareTimeData(w.p_data_TimeStamps_Strings, w.p_pub_plotData_X_Minutes);
    w.m_graphplot_PrepareLeakData(w.p_data_Values, w.p_pub_plotData_Y_LeakValues_InTargetUnits, readingScale);
    // The fit gets the raw readings and whole seconds, and scales its own copy.
    fit.m_pub_Init(w.p_pub_plotData_X_Minutes, w.p_data_Values, num::SaturatingToInt64(w.p_pub_data_TotalSeconds),
                   unitsText);
    fitRate = NEED(w.Container_3_EstimatedEvapRate()).GetEvaporationRateValue();
    fitArea = NEED(w.Container_4_PoolArea()).GetPoolAreaValue();
    fit.m_pub_ConvertToTargetUnits(-readingScale);
    fit.m_pub_ComputeLeastSquares();
    fit.m_pub_GetData(w.p_plotData_BestFit, w.p_plotData_TranslatedBestFit);
}

}  // namespace

void Window1::m_graphPlot_PrepareAll() {
    m_graphPlot_PrepareSecondsData(p_data_TimeStamps_Strings, p_data_Seconds);
    switch (cp_ui_radiobutton_UnitSystem()) {
    case BasinscopeEnums::ReportingUnits::US_Standard:
        m_graphplot_Prepare_Metric();
        m_graphplot_Prepare_US();
        break;
    case BasinscopeEnums::ReportingUnits::Metric:
        m_graphplot_Prepare_US();
        m_graphplot_Prepare_Metric();
        break;
    default:
        DiagLog::write(QStringLiteral("Unrecognized unit system:  "));
        break;
    }
    m_graphPlot_PrepareZeroAxis();
}

void Window1::m_graphPlot_PrepareSecondsData(const macroman::TextList& timeStamps,
                                             std::vector<double>& seconds) {
    seconds.clear();
    seconds.reserve(p_data_Values.size());
    for (size_t i = 0; i < p_data_Values.size(); ++i) {
        const report::TimeStampParts t = timeStamps.visit(i, Split);
        seconds.push_back(t.minutes * kSecondsPerMinute + t.seconds);
    }
}

void Window1::m_graphplot_Prepare_US() {
    LeastSquaresRegression& fit = NEED(p_bestFit_US);
    PrepareSeriesAndFit(*this, fit, fit.p_pub_data_tableValue_EER_IPD, fit.p_pub_data_tableValue_Area_SquareFeet,
                        kUSReadingScale, QStringLiteral("US"));
    p_table_data_input_US_TWL = fit.p_pub_data_tableValue_TotalWaterLoss_IPD;
    m_graphPlot_PrepareEstimatedEvaporationRateData(kUSEvaporationFactor);
}

void Window1::m_graphplot_Prepare_Metric() {
    LeastSquaresRegression& fit = NEED(p_bestFit_Metric);
    PrepareSeriesAndFit(*this, fit, fit.p_pub_data_tableValue_EER_CPD, fit.p_pub_data_tableValue_Area_SquareMeters,
                        kMetricReadingScale, QStringLiteral("Metric"));
    m_graphPlot_PrepareEstimatedEvaporationRateData(kMetricEvaporationFactor);
}

void Window1::m_graphplot_PrepareTimeData(const macroman::TextList& timeStamps,
                                          std::vector<double>& minutes) {
    minutes.clear();
    minutes.reserve(timeStamps.size());
    const size_t n = timeStamps.size();
    // Without samples no time has passed; nothing of a previous file stays.
    p_pub_data_TotalSeconds = 0;
    for (size_t i = 0; i < n; ++i) {
        const report::TimeStampParts t = timeStamps.visit(i, Split);
        if (i + 1 == n)
            p_pub_data_TotalSeconds = t.minutes * kSecondsPerMinute + t.seconds;
        minutes.push_back(t.minutes + t.seconds / kSecondsPerMinute);
    }
}

void Window1::m_graphplot_PrepareLeakData(const std::vector<double>& readings, std::vector<double>& leakValues,
                                          double scale) {
    leakValues.clear();
    leakValues.reserve(readings.size());
    // Loss is drawn downward.
    for (const double r : readings)
        leakValues.push_back(-(r * scale));
}

void Window1::m_graphPlot_PrepareEstimatedEvaporationRateData(double factor) {
    p_plotData_EstimatedEvaporationRateX.clear();
    p_plotData_EstimatedEvaporationRateY.clear();
    const double minutes = p_pub_data_TotalSeconds / kSecondsPerMinute;
    const double days = p_pub_data_TotalSeconds / kSecondsPerDay;
    // The panel's rate in the current units; the other system's line built from
    // it is overwritten by the current system's preparation that follows.
    const double rate = NEED(Container_3_EstimatedEvapRate()).GetEvaporationRateValue();
    p_plotData_EstimatedEvaporationRateX.push_back(0);
    p_plotData_EstimatedEvaporationRateX.push_back(minutes);
    p_plotData_EstimatedEvaporationRateY.push_back(0);
    p_plotData_EstimatedEvaporationRateY.push_back(days * (-rate) * factor);
}

void Window1::m_graphPlot_PrepareZeroAxis() {
    p_pub_plotData_ZeroAxisYValue.assign(p_data_Values.size(), 0.0);
}

void Window1::m_graphplot_ConvertValues(const std::vector<double>& source, std::vector<double>& destination,
                                        double scale) {
    // The same conversion as the leak series.
    m_graphplot_PrepareLeakData(source, destination, scale);
}

void Window1::m_graphplot_PrepareLeakData_BasinskopeUnits(const macroman::TextList& timeStamps,
                                                          std::vector<double>& minutes,
                                                          std::vector<double>& leakValues, double scale) {
    minutes.clear();
    leakValues.clear();
    const size_t n = p_data_Values.size();
    minutes.reserve(n);
    leakValues.reserve(n);
    p_pub_data_TotalSeconds = 0;
    for (size_t i = 0; i < n; ++i) {
        leakValues.push_back(-(p_data_Values[i] * scale));
        const report::TimeStampParts t = timeStamps.visit(i, Split);
        if (i + 1 == n)
            p_pub_data_TotalSeconds = t.minutes * kSecondsPerMinute + t.seconds;
        minutes.push_back(t.minutes + t.seconds / kSecondsPerMinute);
    }
}
