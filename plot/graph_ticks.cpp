// Automatic limits, ticks and tick labels of a Graph.
#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/numbers.h"
#include "plot/figure.h"
#include "plot/graph.h"
#include "plot/kit_math.h"
#include "plot/trace.h"

namespace plot {

bool Graph::IsDecadeBoundary(double v) {
    const double e = Log10(v);
    return std::fabs(e - std::round(e)) < 0.000001;
}

namespace {

// The smallest positive value of one coordinate of every trace that lies
// below upper; upper itself when there is none.
double SmallestAbove0(const std::vector<std::shared_ptr<Trace>>& traces, std::vector<double> Trace::*values,
                      double upper) {
    double r = upper;
    for (const auto& t : traces) {
        if (!t) continue;
        for (double v : (*t).*values) {
            if (r > v && v > 0) r = v;
        }
    }
    return r;
}

}  // namespace

double Graph::SmallestXgt0() const { return SmallestAbove0(mTraces, &Trace::x, mMaxX); }
double Graph::SmallestYgt0() const { return SmallestAbove0(mTraces, &Trace::y, mMaxY); }

void Graph::AutoFit() {
    AutoFitX();
    AutoFitY();
}

void Graph::AutoFitX() { AutoFitAxis(true); }
void Graph::AutoFitY() { AutoFitAxis(false); }

void Graph::AutoTick() {
    AutoTickX();
    AutoTickY();
}

void Graph::AutoTickX() { AutoTickAxis(true); }
void Graph::AutoTickY() { AutoTickAxis(false); }

void Graph::AutoFitAxis(bool xAxis) {
    double& mn = xAxis ? mMinX : mMinY;
    double& mx = xAxis ? mMaxX : mMaxY;
    const bool logAxis = (xAxis ? XScaleType() : YScaleType()) == 1;

    // The scan skips values that are not finite numbers: an infinite reading
    // would make every limit and pixel meaningless. The limits are seeded from
    // the first finite value of any trace; without one the graph fits as if it
    // had no traces.
    std::optional<double> seed;
    for (const auto& t : mTraces) {
        if (!t) continue;
        for (double v : xAxis ? t->x : t->y) {
            if (std::isfinite(v)) {
                seed = v;
                break;
            }
        }
        if (seed) break;
    }
    if (!seed) {
        if (logAxis) {
            mn = 1;
            mx = 10;
        } else {
            mn = -1;
            mx = 1;
        }
        AutoTickAxis(xAxis);
        return;
    }

    mn = *seed;
    mx = *seed;
    for (const auto& t : mTraces) {
        if (!t) continue;
        for (double v : xAxis ? t->x : t->y) {
            if (!std::isfinite(v)) continue;
            if (mn > v) mn = v;
            if (v > mx) mx = v;
        }
    }
    if (mn == mx && !logAxis) {
        mn = mn - 1;
        mx = mx + 1;
    }
    double g = xAxis ? SmallestXgt0() : SmallestYgt0();
    if (logAxis) {
        if (g <= 0) g = 1;
        if (g >= mx) mx = 10 * g;
        mn = std::pow(10.0, std::floor(Log10(g)));
        mx = std::pow(10.0, std::ceil(Log10(mx)));
    } else {
        const double p = std::pow(10.0, std::round(std::log(mx - mn) / std::log(10.0)) - 1);
        mn = p * std::floor(mn / p);
        mx = p * std::ceil(mx / p);
    }
    AutoTickAxis(xAxis);

    const auto f = mFigure.lock();
    if (!f) throw std::logic_error("plot::Graph: the graph has no figure");
    f->AutoScaleOccured(shared_from_this(), xAxis ? 0 : 1);
}

void Graph::AutoTickAxis(bool xAxis) {
    double& mn = xAxis ? mMinX : mMinY;
    const double mx = xAxis ? mMaxX : mMaxY;
    const bool logAxis = (xAxis ? XScaleType() : YScaleType()) == 1;
    std::vector<double>& ticks = xAxis ? mXTick : mYTick;

    // A range without ticks empties the list and keeps the old labels and
    // minor ticks; so do limits that are not finite numbers.
    ticks.clear();
    if (logAxis) {
        if (mn <= 0) mn = xAxis ? SmallestXgt0() : SmallestYgt0();
        if (!(mn > 0) || mn >= mx || !std::isfinite(mn) || !std::isfinite(mx)) return;
        double i0 = 0, i1 = 0;
        if (xAxis) {
            i0 = std::floor(Log10(mn));
            i1 = std::ceil(Log10(mx));
        } else {
            i0 = std::round(Log10(mn));
            i1 = std::round(Log10(mx));
        }
        std::vector<double> next;
        for (double i = i0; i < i1; i += 1) {
            for (int l = 1; l <= 9; ++l) {
                const double v = l * std::pow(10.0, i);
                if (mn <= v && v <= mx) next.push_back(v);
            }
        }
        if (IsDecadeBoundary(mx)) next.push_back(mx);
        StoreTicks(xAxis, std::move(next));
        return;
    }

    if (mn >= mx || !std::isfinite(mn) || !std::isfinite(mx)) return;
    const double range = mx - mn;
    std::vector<double> next;
    next.reserve(11);
    for (int k = 0; k <= 10; ++k) next.push_back(k * range / 10 + mn);
    StoreTicks(xAxis, std::move(next));

    std::vector<double>& minor = xAxis ? XMinorTick : YMinorTick;
    minor.clear();
    for (int j = 0; j <= 50; ++j) {
        if (j % 5 == 0) continue;
        minor.push_back(j * range / 50 + mn);
    }
}

void Graph::StoreTicks(bool xAxis, std::vector<double> ticks) {
    std::vector<double>& list = xAxis ? mXTick : mYTick;
    QStringList& labels = xAxis ? XTickLabel : YTickLabel;
    const QString& mask = xAxis ? XTickLabelFormat : YTickLabelFormat;
    const bool logAxis = (xAxis ? XScaleType() : YScaleType()) == 1;

    list = std::move(ticks);
    labels.clear();

    // Plain labels carry six significant digits: of each value on a
    // logarithmic axis (its ticks span decades), of the largest value on a
    // linear one, so that a residue such as 1e-17 on the tick at zero reads
    // "0" and -0.06999999999999995 reads "-0.07".
    std::optional<int> decimals;
    if (!logAxis) {
        double largest = 0;
        for (double v : list) {
            if (std::isfinite(v) && std::fabs(v) > largest) largest = std::fabs(v);
        }
        decimals = SignificantDecimals(largest);
    }
    // A crowded logarithmic axis labels only its decades.
    const bool decadesOnly = logAxis && list.size() > 11;
    for (double v : list) {
        if (decadesOnly && !IsDecadeBoundary(v)) {
            labels.append(QString());
        } else if (!mask.isEmpty()) {
            labels.append(num::FormatMask(v, mask));
        } else {
            labels.append(PlainTick(v, decimals ? *decimals : SignificantDecimals(std::fabs(v))));
        }
    }
}

int Graph::SignificantDecimals(double magnitude) {
    if (!(magnitude > 0) || !std::isfinite(magnitude)) return 0;
    const int decimals = 5 - static_cast<int>(std::floor(std::log10(magnitude)));
    return std::clamp(decimals, 0, 20);
}

QString Graph::PlainTick(double v, int decimals) {
    // Fixed notation, no exponent, trailing zeros dropped, no "-0".
    if (!std::isfinite(v)) return QString::fromLatin1(num::kNotANumberText);
    QString text = QString::number(v, 'f', decimals);
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0'))) text.chop(1);
        if (text.endsWith(QLatin1Char('.'))) text.chop(1);
    }
    if (text == QLatin1String("-0")) text = QStringLiteral("0");
    return text;
}

}  // namespace plot
