#include "plot/figure.h"

#include <cmath>
#include <limits>
#include <stdexcept>

#include "plot/graph.h"
#include "plot/kit_math.h"
#include "plot/trace.h"

namespace plot {

namespace {

int ToPictureSize(std::int64_t v) {
    if (v <= 0) return 0;
    if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    return static_cast<int>(v);
}

}  // namespace

std::shared_ptr<Figure> Figure::Create(FigureHost* host) { return std::make_shared<Figure>(host); }

Figure::Figure(FigureHost* host) : mHost(host) { SetDefaults(); }

Figure::~Figure() { Cleanup(); }

void Figure::SetDefaults() {
    BackGroundColor(0xC0C0C0);
    FrameColor(0x000000);
}

void Figure::Cleanup() {
    // Each graph lets go of its traces and legend before the figure lets go
    // of the graph.
    for (auto& g : mGraphs) {
        if (g) g->Initialize();
        g.reset();
    }
    mGraphs.clear();
    SetDefaults();
}

// ---- grid set-up --------------------------------------------------------------

void Figure::Initialize() { Initialize(0); }

void Figure::Initialize(std::int64_t last) {
    if (last < -1) last = -1;
    Cleanup();
    const double count = static_cast<double>(last) + 1;
    mRows = std::max<std::int64_t>(0, PixelTrunc(std::round(std::sqrt(count)) - 1));
    mColumns = std::max<std::int64_t>(0, PixelTrunc(std::ceil(count / static_cast<double>(mRows + 1)) - 1));
    mGraphs.reserve(static_cast<std::size_t>(last) + 1);
    for (std::int64_t i = 0; i <= last; ++i) mGraphs.push_back(plot::Graph::Create(weak_from_this()));
}

void Figure::Initialize(std::int64_t lastRow, std::int64_t lastColumn) {
    // A grid whose size does not fit an Integer cannot be made: refuse it
    // before anything changes.
    std::int64_t rows = 0, columns = 0, count = 0;
    if (__builtin_add_overflow(lastRow, 1, &rows) || __builtin_add_overflow(lastColumn, 1, &columns) ||
        __builtin_mul_overflow(rows, columns, &count)) {
        throw std::length_error("plot::Figure::Initialize: grid too large");
    }
    mRows = lastRow;
    mColumns = lastColumn;
    Cleanup();
    if (mRows < 0 || mColumns < 0) return;  // an empty grid
    // Row by row: the graph at row i, column j is entry j + i * columns.
    mGraphs.reserve(static_cast<std::size_t>(count));
    for (std::int64_t k = 0; k < count; ++k) mGraphs.push_back(plot::Graph::Create(weak_from_this()));
}

// ---- access -----------------------------------------------------------------------

std::shared_ptr<plot::Graph> Figure::Graph(std::int64_t index) const {
    if (index < 0 || index >= GraphCount()) throw std::out_of_range("plot::Figure::Graph: index out of range");
    return mGraphs[static_cast<std::size_t>(index)];
}

std::shared_ptr<plot::Graph> Figure::Graph(std::int64_t row, std::int64_t column) const {
    std::int64_t index = 0;
    if (__builtin_mul_overflow(row, mColumns + 1, &index) || __builtin_add_overflow(index, column, &index)) {
        throw std::out_of_range("plot::Figure::Graph: index out of range");
    }
    return Graph(index);
}

std::int64_t Figure::GraphCount() const { return static_cast<std::int64_t>(mGraphs.size()); }

std::int64_t Figure::IndexOfGraph(const std::shared_ptr<plot::Graph>& g) const {
    for (std::size_t i = 0; i < mGraphs.size(); ++i) {
        if (mGraphs[i] == g) return static_cast<std::int64_t>(i);
    }
    return -1;
}

// ---- drawing ------------------------------------------------------------------------

void Figure::SetGraphLocations(std::int64_t width, std::int64_t height) {
    const double columns = static_cast<double>(mColumns + 1);
    const double rows = static_cast<double>(mRows + 1);
    for (std::int64_t i = 0; i <= mRows; ++i) {
        // Rows past the last graph hold only empty cells.
        if (i * (mColumns + 1) >= GraphCount()) break;
        for (std::int64_t j = 0; j <= mColumns; ++j) {
            const std::int64_t index = j + i * (mColumns + 1);
            if (index >= GraphCount()) break;  // the rest of the row is empty too
            const auto& g = mGraphs[static_cast<std::size_t>(index)];
            if (!g) continue;
            g->Width(PixelTrunc(static_cast<double>(width) / columns));
            g->Height(PixelTrunc(static_cast<double>(height) / rows));
            g->Left(PixelTrunc(static_cast<double>(j * width) / columns));
            g->Top(PixelTrunc(static_cast<double>(i * height) / rows));
        }
    }
}

void Figure::Draw(Graphics& g, bool fit, bool exportDraw) {
    // Every drawing ends with the scale back at 1, also when it stops early.
    struct ResetScale {
        float& s;
        ~ResetScale() { s = 1; }
    } reset{ScalingFactor};

    // Before any paint or mouse event (or without a window) there is no scale
    // yet: draw at 1, so that pens, texts and margins have their size. An
    // export's picture has the target's size, so it is drawn at 1 too, also
    // when a mouse event has just left the window's scale in ScalingFactor.
    if (exportDraw || !(ScalingFactor > 0) || !std::isfinite(ScalingFactor)) ScalingFactor = 1;

    std::int64_t w = 0, h = 0;
    if (fit) {
        const std::int64_t cw = mHost ? mHost->ControlWidth() : PixelTrunc(g.Width());
        const std::int64_t ch = mHost ? mHost->ControlHeight() : PixelTrunc(g.Height());
        if (ch <= 0 || !(g.Height() > 0)) return;  // no aspect ratio: nothing to draw
        const double r = static_cast<double>(cw) / static_cast<double>(ch);
        if (r > g.Width() / g.Height()) {
            w = PixelTrunc(g.Width());
            h = PixelTrunc(static_cast<double>(w) / r);
        } else {
            h = PixelTrunc(g.Height());
            w = PixelTrunc(static_cast<double>(h) * r);
        }
    } else {
        w = PixelTrunc(g.Width());
        h = PixelTrunc(g.Height());
    }
    if (w <= 0 || h <= 0) return;  // a picture without pixels

    const bool enlarge = ScalingFactor > 1 && !exportDraw;
    const double s = ScalingFactor;
    const int pw = ToPictureSize(enlarge ? PixelTrunc(s * static_cast<double>(w)) : w);
    const int ph = ToPictureSize(enlarge ? PixelTrunc(s * static_cast<double>(h)) : h);
    if (pw <= 0 || ph <= 0) return;
    std::unique_ptr<Picture> picture = g.NewPicture(pw, ph);
    if (!picture) return;
    Graphics& p = picture->G();

    p.SetAntiAlias(AntiAlias);
    p.SetForeColor(BackGroundColor());
    p.FillRect(0, 0, p.Width(), p.Height());
    p.SetPenSize(1.0 * s);
    p.SetForeColor(FrameColor());
    p.DrawRect(0, 0, p.Width(), p.Height());

    SetGraphLocations(PixelTrunc(p.Width()), PixelTrunc(p.Height()));
    for (std::size_t i = 0; i < mGraphs.size(); ++i) {
        const auto graph = mGraphs[i];
        if (graph) graph->Draw(&p);
    }

    // An enlarged picture is scaled down into the w x h area; any other has
    // exactly that size.
    g.DrawPicture(*picture, 0, 0, static_cast<double>(w), static_cast<double>(h));
}

void Figure::DrawToGraphics(Graphics& g, bool fit) { Draw(g, fit, true); }

void Figure::Redraw() {
    if (!mHost) return;
    if (mHost->OnMainThread()) {
        mHost->Invalidate();
        return;
    }
    // Off the main thread only a queued call reaches the control.
    std::weak_ptr<Figure> self = weak_from_this();
    mHost->PostToMainThread([self] {
        if (const auto f = self.lock()) f->RedrawNow();
    });
}

void Figure::RedrawNow() {
    if (mHost) mHost->Invalidate();
}

// ---- the canvas control's events ----------------------------------------------

void Figure::Event_Open() {
    if (Open) Open();
}

void Figure::TakeWindowScale() {
    const std::optional<double> s = mHost ? mHost->WindowScaleFactor() : std::nullopt;
    // Without a window the drawing and the mouse work in points.
    ScalingFactor = s ? static_cast<float>(*s) : 1.0f;
}

void Figure::Event_Paint(Graphics& g) {
    TakeWindowScale();
    Draw(g, false, false);
}

void Figure::PaintAtScale(Graphics& g, float scale) {
    ScalingFactor = scale;
    Draw(g, false, false);
}

// The walk over one graph's traces under (px, py): each trace hit is offered
// to handler; true as soon as one reports it handled.
// Index loop holding its own references: a handler may change the list.
bool Figure::TraceHandled(const GraphPtr& gr, std::int64_t px, std::int64_t py, const TraceHandler& handler) {
    // Nobody listens: the hit test over every point of every trace is skipped.
    if (!handler) return false;
    for (std::size_t ti = 0; ti < gr->Traces().size(); ++ti) {
        const auto t = gr->Traces()[ti];
        std::int64_t index = 0;
        if (!t || !t->Contains(static_cast<double>(px), static_cast<double>(py), index)) continue;
        if (handler && handler(gr, t, px, py, index, gr->Pixel2ValueX(px), gr->Pixel2ValueY(py))) return true;
    }
    return false;
}

void Figure::ScalePoint(std::int64_t x, std::int64_t y, std::int64_t& sx, std::int64_t& sy) const {
    const double s = ScalingFactor;
    sx = PixelTrunc(static_cast<double>(x) * s);
    sy = PixelTrunc(static_cast<double>(y) * s);
}

bool Figure::Event_MouseDown(std::int64_t x, std::int64_t y) {
    TakeWindowScale();
    std::int64_t px = 0, py = 0;
    ScalePoint(x, y, px, py);
    if (!EnableMouseEvents) return false;
    // Index loops holding their own references: a handler may change the lists.
    for (std::size_t gi = 0; gi < mGraphs.size(); ++gi) {
        const auto gr = mGraphs[gi];
        if (!gr || !gr->Contains(px, py)) continue;
        if (gr->BoxContains(px, py)) {
            if (TraceHandled(gr, px, py, MouseDownTrace)) return true;
            if (MouseDownBox && MouseDownBox(gr, px, py, gr->Pixel2ValueX(px), gr->Pixel2ValueY(py))) return true;
        }
        if (MouseDownGraph && MouseDownGraph(gr, px, py)) return true;
    }
    if (MouseDownFigure) MouseDownFigure(px, py);
    return true;
}

void Figure::Event_MouseUp(std::int64_t x, std::int64_t y) {
    TakeWindowScale();
    std::int64_t px = 0, py = 0;
    ScalePoint(x, y, px, py);
    for (std::size_t gi = 0; gi < mGraphs.size(); ++gi) {
        const auto gr = mGraphs[gi];
        if (!gr || !gr->Contains(px, py)) continue;
        if (gr->BoxContains(px, py)) {
            if (TraceHandled(gr, px, py, TraceClick)) return;
            if (BoxClick && BoxClick(gr, px, py, gr->Pixel2ValueX(px), gr->Pixel2ValueY(py))) return;
        }
        if (GraphClick && GraphClick(gr, px, py)) return;
    }
    if (FigureClick) FigureClick(px, py);
}

void Figure::Event_MouseMove(std::int64_t x, std::int64_t y) {
    TakeWindowScale();
    std::int64_t px = 0, py = 0;
    ScalePoint(x, y, px, py);
    if (!EnableMouseEvents) return;
    for (std::size_t gi = 0; gi < mGraphs.size(); ++gi) {
        const auto gr = mGraphs[gi];
        if (!gr || !gr->Contains(px, py)) continue;
        // The first graph under the mouse ends the walk.
        if (gr->BoxContains(px, py)) {
            if (TraceHandled(gr, px, py, MouseOverTrace)) return;
            if (MouseOverBox) MouseOverBox(gr, px, py, gr->Pixel2ValueX(px), gr->Pixel2ValueY(py));
            return;
        }
        if (MouseOverGraph) MouseOverGraph(gr, px, py);
        return;
    }
    if (MouseMove) MouseMove(px, py);
}

void Figure::Event_DoubleClick(std::int64_t x, std::int64_t y) {
    TakeWindowScale();
    std::int64_t px = 0, py = 0;
    ScalePoint(x, y, px, py);
    if (DoubleClick) DoubleClick(px, py);
}

void Figure::Event_MouseDrag(std::int64_t x, std::int64_t y) {
    TakeWindowScale();
    std::int64_t px = 0, py = 0;
    ScalePoint(x, y, px, py);
    if (MouseDrag) MouseDrag(px, py);
}

bool Figure::Event_MouseWheel(std::int64_t x, std::int64_t y, std::int64_t deltaX, std::int64_t deltaY) {
    TakeWindowScale();
    std::int64_t px = 0, py = 0;
    ScalePoint(x, y, px, py);
    return MouseWheel ? MouseWheel(px, py, deltaX, deltaY) : false;
}

void Figure::DeselectAll() {
    for (const auto& g : mGraphs) {
        if (!g) continue;
        for (const auto& t : g->Traces()) {
            if (t) t->Selected = false;
        }
        g->BoxSelected = false;
        g->GraphSelected = false;
    }
}

void Figure::AutoScaleOccured(const std::shared_ptr<plot::Graph>& graph, std::int64_t axis) {
    if (AutoScale) AutoScale(graph, axis);
}

}  // namespace plot
