/*
 * One plot area of a Figure: it holds traces, text labels and an optional legend, axis limits and
 * scale types, and converts between data values and pixels inside its cell. Graphs are made
 * through Create, reach their figure through a weak pointer, and read the current device scale
 * from it. Adding traces and changing limits or scale types refit or retick the axes straight
 * away.
 */
#include "plot/graph.h"

#include <cmath>
#include <stdexcept>

#include "platform/numbers.h"
#include "plot/figure.h"
#include "plot/kit_math.h"
#include "plot/legend.h"
#include "plot/text_label.h"
#include "plot/trace.h"

namespace plot {

namespace {

// Line colours handed out by trace index in AddTrace; the seventh trace gets the first colour
// again.
constexpr Color kCycle[6] = {0x0000FF, 0x00CC00, 0xFF0000, 0x00CCCC, 0xFF00FF, 0xDDDD00};

// X values for plots given only y values: n = 3 gives 0, 1, 2.
std::vector<double> Counting(std::size_t n) {
    std::vector<double> v(n);
    for (std::size_t i = 0; i < n; ++i) v[i] = static_cast<double>(i);
    return v;
}

}  // namespace

std::shared_ptr<Graph> Graph::Create(const std::shared_ptr<Figure>& figure) {
    return Create(std::weak_ptr<Figure>(figure));
}

std::shared_ptr<Graph> Graph::Create(std::weak_ptr<Figure> figure) {
    // The legend is attached only after the shared pointer exists, because it is built from the
    // graph's own shared pointer, which the constructor cannot hand out yet.
    std::shared_ptr<Graph> g(new Graph(std::move(figure)));
    g->mLegend = std::make_shared<plot::Legend>(g);
    return g;
}

Graph::Graph(std::weak_ptr<Figure> figure) : mFigure(std::move(figure)) { Initialize(); }

Graph::~Graph() = default;

// Text labels are kept; only the legend and the traces go.
void Graph::Cleanup() {
    mLegend.reset();
    for (auto& t : mTraces) t.reset();
    mTraces.clear();
}

void Graph::Initialize() {
    // This drops the legend, so after a later Initialize the legend stays absent until
    // ShowLegend(bool) makes a new one.
    Cleanup();
    mColors.assign(std::begin(kCycle), std::end(kCycle));
    AxisLabelSize = 14;
    Box = true;
    BoxColor = 0xFFFFFF;
    BoxFrame = true;
    BoxFrameColor = 0x000000;
    BoxSelected = false;
    GraphSelected = false;
    Grid = true;
    GridColor = 0xC0C0C0;
    MinorGridColor = 0xDFDFDF;
    TextFont = QStringLiteral("Arial");
    TickLabelSize = 12;
    Title.clear();
    TitleSize = 18;
    XLabel.clear();
    YLabel.clear();
    TextColor = 0x000000;
    SelectColor = 0x9FCFFF;
    AutoFit();
}

float Graph::ScalingFactor() const {
    const auto f = mFigure.lock();
    // A graph whose figure has gone cannot tell its scale, so it throws instead of guessing 1.
    if (!f) throw std::logic_error("plot::Graph: the graph has no figure");
    return f->ScalingFactor;
}

// ---- traces and labels ------------------------------------------------------

std::shared_ptr<plot::Trace> Graph::AddTrace(const std::vector<double>& xv, const std::vector<double>& yv,
                                             const QString& style, bool stem) {
    // Lists of different lengths add nothing and give a null trace.
    if (xv.size() != yv.size()) return nullptr;
    auto t = std::make_shared<plot::Trace>(weak_from_this(), xv, yv, style);
    if (stem) {
        t->Stem = true;
        t->MarkerSolid = true;
    }
    // A colour is picked only when the style left LineColor at 0. The index is the count before
    // the push, so the third trace (two already present) gets kCycle[2].
    if (t->LineColor == 0 && !mColors.empty()) t->LineColor = mColors.at(mTraces.size() % mColors.size());
    mTraces.push_back(t);
    AutoFit();
    return t;
}

std::shared_ptr<plot::Trace> Graph::Plot(const std::vector<double>& xv, const std::vector<double>& yv,
                                         const QString& style) {
    return AddTrace(xv, yv, style, false);
}

std::shared_ptr<plot::Trace> Graph::Plot(const std::vector<double>& yv) {
    return Plot(Counting(yv.size()), yv, QString());
}

std::shared_ptr<plot::Trace> Graph::StemPlot(const std::vector<double>& xv, const std::vector<double>& yv) {
    auto t = AddTrace(xv, yv, QStringLiteral("o n"), true);
    if (!t) return nullptr;
    // Stems start at zero, so the y-limits are widened to include it. For data from 3 to 5, mMinY
    // becomes 0 and mMaxY stays 5.
    if (mMaxY < 0 || mMinY > 0) {
        if (mMaxY < 0) mMaxY = 0;
        if (mMinY > 0) mMinY = 0;
        AutoTickY();
    }
    return t;
}

std::shared_ptr<plot::Trace> Graph::StemPlot(const std::vector<double>& yv) {
    return StemPlot(Counting(yv.size()), yv);
}

std::shared_ptr<plot::TextLabel> Graph::AddTextLabel(const QString& text, double xv, double yv) {
    auto label = std::make_shared<plot::TextLabel>(weak_from_this(), text, xv, yv);
    mTextLabels.push_back(label);
    return label;
}

std::shared_ptr<plot::Trace> Graph::Trace(std::int64_t i) const {
    if (i < 0 || i >= TraceCount()) throw std::out_of_range("plot::Graph::Trace: index out of range");
    return mTraces[static_cast<std::size_t>(i)];
}

std::int64_t Graph::TraceCount() const { return static_cast<std::int64_t>(mTraces.size()); }

std::int64_t Graph::IndexOfTrace(const std::shared_ptr<plot::Trace>& t) const {
    for (std::size_t i = 0; i < mTraces.size(); ++i) {
        if (mTraces[i] == t) return static_cast<std::int64_t>(i);
    }
    return -1;
}

std::shared_ptr<plot::TextLabel> Graph::TextLabel(std::int64_t i) const {
    if (i < 0 || i >= TextLabelCount()) throw std::out_of_range("plot::Graph::TextLabel: index out of range");
    return mTextLabels[static_cast<std::size_t>(i)];
}

std::int64_t Graph::TextLabelCount() const { return static_cast<std::int64_t>(mTextLabels.size()); }

bool Graph::ShowLegend() const { return mLegend ? mLegend->Visible : false; }

void Graph::ShowLegend(bool b) {
    if (!mLegend) mLegend = std::make_shared<plot::Legend>(weak_from_this());
    mLegend->Visible = b;
}

// ---- limits and scale types -------------------------------------------------

std::vector<double> Graph::Limits() const { return {mMinX, mMaxX, mMinY, mMaxY}; }

void Graph::Limits(const std::vector<double>& v) {
    // A list of any other length is ignored, leaving the limits unchanged.
    if (v.size() != 4) return;
    mMinX = v[0];
    mMaxX = v[1];
    mMinY = v[2];
    mMaxY = v[3];
    AutoTick();
}

void Graph::SetLimits(double minX, double maxX, double minY, double maxY) {
    mMinX = minX;
    mMaxX = maxX;
    mMinY = minY;
    mMaxY = maxY;
    AutoTick();
}

void Graph::XScaleType(std::int64_t v) {
    // Only 0 and 1 are kept, and 1 selects the Log10 mapping. Any other value becomes 0, then the
    // axis is refit.
    mXScaleType = (v >= 0 && v <= 1) ? v : 0;
    AutoFitX();
}

void Graph::YScaleType(std::int64_t v) {
    mYScaleType = (v >= 0 && v <= 1) ? v : 0;
    AutoFitY();
}

double Graph::XTick(std::int64_t i) const {
    // A negative index gives 0. An index past the end throws out_of_range through at().
    if (i < 0) return 0.0;
    return mXTick.at(static_cast<std::size_t>(i));
}

double Graph::YTick(std::int64_t i) const {
    if (i < 0) return 0.0;
    return mYTick.at(static_cast<std::size_t>(i));
}

void Graph::XTick(std::vector<double> ticks) { StoreTicks(true, std::move(ticks)); }
void Graph::YTick(std::vector<double> ticks) { StoreTicks(false, std::move(ticks)); }

// ---- transforms -------------------------------------------------------------

std::int64_t Graph::Value2PixelX(double v) const {
    const double x0 = static_cast<double>(mLeft + mMarginLeft);
    // With left 0, margins 10 and 0, and width 111, span is 100. For limits 0..10, v = 5 maps to
    // 10 + 10 × 5 = 60.
    const double span = static_cast<double>(mWidth - mMarginLeft - mMarginRight - 1);
    if (XScaleType() == 1) {
        const double lo = Log10(mMinX);
        return PixelRound(x0 + (span / (Log10(mMaxX) - lo)) * (Log10(v) - lo));
    }
    return PixelRound(x0 + (span / (mMaxX - mMinX)) * (v - mMinX));
}

std::int64_t Graph::Value2PixelY(double v) const {
    // Pixel y grows downward: yb is the box's bottom row, where mMinY lands, and mMaxY lands spanY
    // rows above it. With top 0, no margins, and height 101, v = mMaxY gives 100 − 100 = 0.
    const std::int64_t spanY = mHeight - mMarginTop - mMarginBottom - 1;
    const double yb = static_cast<double>(mTop + mMarginTop + spanY);
    const double negSpan = -static_cast<double>(spanY);
    if (YScaleType() == 1) {
        const double lo = Log10(mMinY);
        return PixelRound(yb + (negSpan / (Log10(mMaxY) - lo)) * (Log10(v) - lo));
    }
    return PixelRound(yb + (negSpan / (mMaxY - mMinY)) * (v - mMinY));
}

double Graph::Pixel2ValueX(std::int64_t px) const {
    const double f = static_cast<double>(px - mMarginLeft - mLeft);
    const double span = static_cast<double>(mWidth - mMarginLeft - mMarginRight - 1);
    if (XScaleType() == 1) {
        const double lo = Log10(mMinX);
        const double g = span / (Log10(mMaxX) - lo);
        // The inverse of the log mapping: the offset is turned back into a Log10 value, then
        // raised to a power of 10.
        return std::pow(10.0, (f + g * lo) / g);
    }
    const double g = span / (mMaxX - mMinX);
    // (f + g·min)/g equals min + f/g. Reversing the Value2PixelX example, px 60 gives f 50 and g
    // 10, so the value is 5.
    return (f + g * mMinX) / g;
}

double Graph::Pixel2ValueY(std::int64_t py) const {
    const std::int64_t spanY = mHeight - mMarginTop - mMarginBottom - 1;
    // f is measured from the bottom row of the box, so it is negative above that row.
    const double f = static_cast<double>(py - mMarginTop - mTop - spanY);
    const double negSpan = -static_cast<double>(spanY);
    if (YScaleType() == 1) {
        const double lo = Log10(mMinY);
        const double g = negSpan / (Log10(mMaxY) - lo);
        return std::pow(10.0, (f + g * lo) / g);
    }
    const double g = negSpan / (mMaxY - mMinY);
    return (f + g * mMinY) / g;
}

bool Graph::Contains(std::int64_t px, std::int64_t py) const {
    // Both edges are inclusive, so a point on the border between two neighbouring cells lies in
    // both. The figure's mouse walks take the earlier graph.
    return Left() <= px && px <= Left() + Width() && Top() <= py && py <= Top() + Height();
}

bool Graph::BoxContains(std::int64_t px, std::int64_t py) const {
    // The inner box excludes the margins and is inclusive on all four sides, which the trace and
    // box handlers rely on.
    return mLeft + mMarginLeft <= px && px <= mLeft + mWidth - mMarginRight && mTop + mMarginTop <= py &&
           py <= mTop + mHeight - mMarginBottom;
}

}  // namespace plot
