#pragma once
// The plotting kit's canvas: a grid of Graph plot areas drawn through an
// offscreen picture at the device's resolution, with hit-testing mouse walks.
// The platform's canvas control (platform/figure_widget.h) owns a Figure,
// implements FigureHost and forwards its paint and mouse events here.
// A Figure must be owned by a std::shared_ptr (use Figure::Create): its graphs
// keep a weak reference back to it.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "plot/graphics.h"

namespace plot {

class Graph;
class Trace;

class Figure : public std::enable_shared_from_this<Figure> {
public:
    static std::shared_ptr<Figure> Create(FigureHost* host = nullptr);
    explicit Figure(FigureHost* host = nullptr);
    ~Figure();
    Figure(const Figure&) = delete;
    Figure& operator=(const Figure&) = delete;

    // ---- public data ------------------------------------------------------
    bool AntiAlias = true;
    bool EnableMouseEvents = true;
    // Device pixels per point of the drawing or mouse event under way: set
    // from the window at every paint and mouse event, 1 after every drawing.
    float ScalingFactor = 0;

    // ---- events (optional handlers; a Boolean event without one is False) --
    using GraphPtr = std::shared_ptr<plot::Graph>;
    using TracePtr = std::shared_ptr<plot::Trace>;
    using TraceHandler = std::function<bool(const GraphPtr&, const TracePtr&, std::int64_t x, std::int64_t y,
                                            std::int64_t index, double xValue, double yValue)>;
    std::function<void(const GraphPtr&, std::int64_t axis)> AutoScale;
    std::function<void()> Open;
    TraceHandler MouseDownTrace;
    std::function<bool(const GraphPtr&, std::int64_t x, std::int64_t y, double xValue, double yValue)>
        MouseDownBox;
    std::function<bool(const GraphPtr&, std::int64_t x, std::int64_t y)> MouseDownGraph;
    std::function<void(std::int64_t x, std::int64_t y)> MouseDownFigure;
    TraceHandler MouseOverTrace;
    std::function<bool(const GraphPtr&, std::int64_t x, std::int64_t y, double xValue, double yValue)>
        MouseOverBox;
    std::function<bool(const GraphPtr&, std::int64_t x, std::int64_t y)> MouseOverGraph;
    std::function<void(std::int64_t x, std::int64_t y)> MouseMove;
    TraceHandler TraceClick;
    std::function<bool(const GraphPtr&, std::int64_t x, std::int64_t y, double xValue, double yValue)> BoxClick;
    std::function<bool(const GraphPtr&, std::int64_t x, std::int64_t y)> GraphClick;
    std::function<void(std::int64_t x, std::int64_t y)> FigureClick;
    std::function<void(std::int64_t x, std::int64_t y)> DoubleClick;
    std::function<void(std::int64_t x, std::int64_t y)> MouseDrag;
    std::function<bool(std::int64_t x, std::int64_t y, std::int64_t deltaX, std::int64_t deltaY)> MouseWheel;

    // ---- grid set-up --------------------------------------------------------
    // One graph in a 1 x 1 grid.
    void Initialize();
    // last + 1 new graphs in a near-square grid (last < -1 counts as -1).
    void Initialize(std::int64_t last);
    // A full grid of lastRow + 1 rows and lastColumn + 1 columns.
    void Initialize(std::int64_t lastRow, std::int64_t lastColumn);

    // ---- access (nothing is copied) -----------------------------------------
    // Throws std::out_of_range for an index outside the list.
    std::shared_ptr<plot::Graph> Graph(std::int64_t index) const;
    // The entry at column + row * (columns); row and column are not checked
    // against the grid, only the resulting index against the list.
    std::shared_ptr<plot::Graph> Graph(std::int64_t row, std::int64_t column) const;
    std::int64_t GraphCount() const;
    std::vector<std::shared_ptr<plot::Graph>>& Graphs() { return mGraphs; }
    const std::vector<std::shared_ptr<plot::Graph>>& Graphs() const { return mGraphs; }
    std::int64_t IndexOfGraph(const std::shared_ptr<plot::Graph>& g) const;

    Color BackGroundColor() const { return mBackGroundColor; }
    void BackGroundColor(Color c) { mBackGroundColor = c; }
    Color FrameColor() const { return mFrameColor; }
    void FrameColor(Color c) { mFrameColor = c; }
    // Always false: the device scale comes from the window.
    bool IsRetina_() const { return false; }
    FigureHost* Host() const { return mHost; }
    // The control is going away: no more invalidation or window scale.
    void DetachHost() { mHost = nullptr; }

    // ---- drawing --------------------------------------------------------------
    // Renders the whole figure onto g. fit keeps the control's aspect ratio
    // inside g; exportDraw draws at scale 1, without the device enlargement.
    void Draw(Graphics& g, bool fit, bool exportDraw);
    // Draw(g, fit, true).
    void DrawToGraphics(Graphics& g, bool fit);
    // Gives every graph its cell of a width x height area.
    void SetGraphLocations(std::int64_t width, std::int64_t height);
    // Asks for a repaint of the control (from any thread).
    void Redraw();
    void RedrawNow();
    void SetDefaults();

    // ---- the canvas control's events ----------------------------------------
    void Event_Open();
    // The screen path: ScalingFactor from the window, then Draw(g, false, false).
    void Event_Paint(Graphics& g);
    // The screen path at a scale given by the paint device instead of the
    // window (a picture for a report is drawn at 1).
    void PaintAtScale(Graphics& g, float scale);
    // x, y: integer points relative to the control.
    bool Event_MouseDown(std::int64_t x, std::int64_t y);
    void Event_MouseMove(std::int64_t x, std::int64_t y);
    void Event_MouseUp(std::int64_t x, std::int64_t y);
    void Event_DoubleClick(std::int64_t x, std::int64_t y);
    void Event_MouseDrag(std::int64_t x, std::int64_t y);
    bool Event_MouseWheel(std::int64_t x, std::int64_t y, std::int64_t deltaX, std::int64_t deltaY);

    // Clears Selected of every trace and BoxSelected/GraphSelected of every graph.
    void DeselectAll();
    // Raises AutoScale; graphs call it after fitting an axis to their data.
    void AutoScaleOccured(const std::shared_ptr<plot::Graph>& graph, std::int64_t axis);

private:
    void Cleanup();
    void TakeWindowScale();
    void ScalePoint(std::int64_t x, std::int64_t y, std::int64_t& sx, std::int64_t& sy) const;
    static bool TraceHandled(const GraphPtr& gr, std::int64_t px, std::int64_t py, const TraceHandler& handler);

    FigureHost* mHost = nullptr;
    std::vector<std::shared_ptr<plot::Graph>> mGraphs;
    std::int64_t mRows = 0;
    std::int64_t mColumns = 0;
    Color mBackGroundColor = 0xC0C0C0;
    Color mFrameColor = 0x000000;
};

}  // namespace plot
