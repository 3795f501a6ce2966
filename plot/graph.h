#pragma once
// One plot area of a Figure: its cell and margins, axis limits and scale
// types, ticks and tick labels, what graph drawing reads, and its traces,
// legend and text labels. Made only through Graph::Create (it hands out
// references to itself to its children).
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

#include "plot/graphics.h"

namespace plot {

class Figure;
class Trace;
class Legend;
class TextLabel;

class Graph : public std::enable_shared_from_this<Graph> {
public:
    // A new graph owned by figure (which may be empty in tests: drawing and
    // fitting of an empty graph work without one, the scaling factor and the
    // notice after a fit of real data do not).
    static std::shared_ptr<Graph> Create(const std::shared_ptr<Figure>& figure);
    static std::shared_ptr<Graph> Create(std::weak_ptr<Figure> figure);
    ~Graph();
    Graph(const Graph&) = delete;
    Graph& operator=(const Graph&) = delete;

    // ---- public data ------------------------------------------------------
    std::int64_t AxisLabelSize = 14;
    bool Box = true;
    Color BoxColor = 0xFFFFFF;
    // The plot box as last drawn: left, top, width, height (device pixels).
    std::vector<std::int64_t> BoxDimensions{0, 0, 0, 0};
    bool BoxFrame = true;
    Color BoxFrameColor = 0x000000;
    bool BoxSelected = false;
    bool GraphSelected = false;
    bool Grid = true;
    Color GridColor = 0xC0C0C0;
    bool MinorGrid = false;
    Color MinorGridColor = 0xDFDFDF;
    Color SelectColor = 0x9FCFFF;
    Color TextColor = 0x000000;
    QString TextFont = QStringLiteral("Arial");
    std::int64_t TickLabelSize = 12;
    QString Title;
    std::int64_t TitleSize = 18;
    QString XLabel;
    std::vector<double> XMinorTick;
    QStringList XTickLabel;
    QString XTickLabelFormat;
    QString YLabel;
    std::vector<double> YMinorTick;
    QStringList YTickLabel;
    QString YTickLabelFormat;

    // ---- model ------------------------------------------------------------
    // Drops the legend and every trace, restores the defaults and re-fits the
    // empty graph. Keeps text labels, scale types, MinorGrid, label formats,
    // cell, margins and BoxDimensions.
    void Initialize();

    // Adds a trace of copies of x and y styled by the style string, gives it
    // the next automatic colour when the style names none, and re-fits both
    // axes. Returns none (and changes nothing) when x and y differ in size.
    std::shared_ptr<plot::Trace> Plot(const std::vector<double>& xv, const std::vector<double>& yv,
                                      const QString& style);
    // Plots y against 0, 1, 2, ... with the empty style.
    std::shared_ptr<plot::Trace> Plot(const std::vector<double>& yv);
    // Circle markers with stems from Y = 0; the Y range is widened to hold 0.
    std::shared_ptr<plot::Trace> StemPlot(const std::vector<double>& xv, const std::vector<double>& yv);
    std::shared_ptr<plot::Trace> StemPlot(const std::vector<double>& yv);

    std::shared_ptr<plot::TextLabel> AddTextLabel(const QString& text, double xv, double yv);

    // Entries by index; an index out of range throws std::out_of_range.
    std::shared_ptr<plot::Trace> Trace(std::int64_t i) const;
    std::int64_t TraceCount() const;
    // The graph's own list (not a copy).
    std::vector<std::shared_ptr<plot::Trace>>& Traces() { return mTraces; }
    const std::vector<std::shared_ptr<plot::Trace>>& Traces() const { return mTraces; }
    std::int64_t IndexOfTrace(const std::shared_ptr<plot::Trace>& t) const;

    std::shared_ptr<plot::TextLabel> TextLabel(std::int64_t i) const;
    std::int64_t TextLabelCount() const;
    std::vector<std::shared_ptr<plot::TextLabel>>& TextLabels() { return mTextLabels; }
    const std::vector<std::shared_ptr<plot::TextLabel>>& TextLabels() const { return mTextLabels; }

    // The legend, or none after Initialize until ShowLegend is set.
    std::shared_ptr<plot::Legend> Legend() const { return mLegend; }
    bool ShowLegend() const;
    // Makes a legend first when the graph has none.
    void ShowLegend(bool b);

    // Device pixels per point: the figure's ScalingFactor, read anew.
    // Throws std::logic_error when the graph has no figure.
    float ScalingFactor() const;

    // ---- cell and margins (device pixels; plain stores) -------------------
    std::int64_t Left() const { return mLeft; }
    void Left(std::int64_t v) { mLeft = v; }
    std::int64_t Top() const { return mTop; }
    void Top(std::int64_t v) { mTop = v; }
    std::int64_t Width() const { return mWidth; }
    void Width(std::int64_t v) { mWidth = v; }
    std::int64_t Height() const { return mHeight; }
    void Height(std::int64_t v) { mHeight = v; }
    std::int64_t MarginBottom() const { return mMarginBottom; }
    void MarginBottom(std::int64_t v) { mMarginBottom = v; }
    std::int64_t MarginLeft() const { return mMarginLeft; }
    void MarginLeft(std::int64_t v) { mMarginLeft = v; }
    std::int64_t MarginRight() const { return mMarginRight; }
    void MarginRight(std::int64_t v) { mMarginRight = v; }
    std::int64_t MarginTop() const { return mMarginTop; }
    void MarginTop(std::int64_t v) { mMarginTop = v; }

    // ---- limits -----------------------------------------------------------
    // Plain stores: no re-fit, no re-tick.
    double MaxX() const { return mMaxX; }
    void MaxX(double v) { mMaxX = v; }
    double MaxY() const { return mMaxY; }
    void MaxY(double v) { mMaxY = v; }
    double MinX() const { return mMinX; }
    void MinX(double v) { mMinX = v; }
    double MinY() const { return mMinY; }
    void MinY(double v) { mMinY = v; }
    // [MinX, MaxX, MinY, MaxY], a copy.
    std::vector<double> Limits() const;
    // Exactly four values: stores them and re-ticks; any other length is ignored.
    void Limits(const std::vector<double>& v);
    void SetLimits(double minX, double maxX, double minY, double maxY);

    // 0 linear, 1 base-10 logarithmic; other values store 0. Setting re-fits
    // the axis (hand-set limits are lost).
    std::int64_t XScaleType() const { return mXScaleType; }
    void XScaleType(std::int64_t v);
    std::int64_t YScaleType() const { return mYScaleType; }
    void YScaleType(std::int64_t v);

    // ---- ticks ------------------------------------------------------------
    // The graph's own major tick lists.
    std::vector<double>& XTick() { return mXTick; }
    const std::vector<double>& XTick() const { return mXTick; }
    // Stores the ticks and rebuilds the labels.
    void XTick(std::vector<double> ticks);
    // 0.0 for i < 0; throws std::out_of_range beyond the last tick.
    double XTick(std::int64_t i) const;
    std::vector<double>& YTick() { return mYTick; }
    const std::vector<double>& YTick() const { return mYTick; }
    void YTick(std::vector<double> ticks);
    double YTick(std::int64_t i) const;

    // Limits from the traces, then ticks; the figure is told per axis.
    void AutoFit();
    void AutoFitX();
    void AutoFitY();
    // Ticks for the limits as they stand.
    void AutoTick();
    void AutoTickX();
    void AutoTickY();

    // ---- transforms and hit tests (device pixels) -------------------------
    std::int64_t Value2PixelX(double v) const;
    std::int64_t Value2PixelY(double v) const;
    double Pixel2ValueX(std::int64_t px) const;
    double Pixel2ValueY(std::int64_t py) const;
    // In the cell, all four edges included.
    bool Contains(std::int64_t px, std::int64_t py) const;
    // In the plot box, all four edges included.
    bool BoxContains(std::int64_t px, std::int64_t py) const;

    // Lays out the plot box and draws the whole graph (nothing without g).
    void Draw(Graphics* g);

    // Whether the exponent of v is a whole number to within 1e-6.
    static bool IsDecadeBoundary(double v);

private:
    explicit Graph(std::weak_ptr<Figure> figure);
    void Cleanup();
    double SmallestXgt0() const;
    double SmallestYgt0() const;
    void AutoFitAxis(bool xAxis);
    void AutoTickAxis(bool xAxis);
    void StoreTicks(bool xAxis, std::vector<double> ticks);
    std::shared_ptr<plot::Trace> AddTrace(const std::vector<double>& xv, const std::vector<double>& yv,
                                          const QString& style, bool stem);
    static int SignificantDecimals(double magnitude);
    static QString PlainTick(double v, int decimals);

    std::vector<Color> mColors;
    std::weak_ptr<Figure> mFigure;
    std::int64_t mHeight = 0;
    std::int64_t mLeft = 0;
    std::shared_ptr<plot::Legend> mLegend;
    std::int64_t mMarginBottom = 0;
    std::int64_t mMarginLeft = 0;
    std::int64_t mMarginRight = 0;
    std::int64_t mMarginTop = 0;
    double mMaxX = 1;
    double mMaxY = 1;
    double mMinX = -1;
    double mMinY = -1;
    std::vector<std::shared_ptr<plot::TextLabel>> mTextLabels;
    std::int64_t mTop = 0;
    std::vector<std::shared_ptr<plot::Trace>> mTraces;
    std::int64_t mWidth = 0;
    std::int64_t mXScaleType = 0;
    std::vector<double> mXTick;
    std::int64_t mYScaleType = 0;
    std::vector<double> mYTick;
};

}  // namespace plot
