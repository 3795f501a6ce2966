// The figure: grids, the drawing pipeline, redraw requests and the mouse walks.
#include <gtest/gtest.h>

#include <limits>
#include <set>
#include <stdexcept>

#include "plot/figure.h"
#include "plot/graph.h"
#include "plot/legend.h"
#include "plot/trace.h"
#include "recording_graphics.h"

using namespace plot;
using plottest::FakeHost;
using plottest::RecordingGraphics;

// Initialize takes the last graph's index, so passing graphs - 1 yields that many graphs. In every
// case of the table the columns are the smallest count whose square holds the graphs, and the rows
// are the graphs divided by the columns, rounded up: 5 graphs give 2 rows of 3, and 10 give 3 rows
// of 4.
TEST(FigureGrid, InitializeChoosesANearSquareGrid) {
    struct Case {
        std::int64_t graphs, rows, columns;
    };
    const Case cases[] = {{1, 1, 1},  {2, 1, 2},  {3, 2, 2},  {4, 2, 2},  {5, 2, 3},  {6, 2, 3},  {7, 3, 3},
                          {8, 3, 3},  {9, 3, 3},  {10, 3, 4}, {12, 3, 4}, {13, 4, 4}, {16, 4, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.graphs);
        auto fig = Figure::Create();
        fig->Initialize(c.graphs - 1);
        EXPECT_EQ(fig->GraphCount(), c.graphs);
        fig->SetGraphLocations(1200, 1200);
        const auto first = fig->Graph(0);
        EXPECT_EQ(first->Width(), 1200 / c.columns);
        EXPECT_EQ(first->Height(), 1200 / c.rows);
        const auto last = fig->Graph(c.graphs - 1);
        // Index i sits in column i % columns and row i / columns. For 10 graphs in 4 columns,
        // index 9 is column 1 and row 2, so Left is 1 * 1200 / 4 = 300 and Top is 2 * 1200 / 3 =
        // 800.
        EXPECT_EQ(last->Left(), ((c.graphs - 1) % c.columns) * 1200 / c.columns);
        EXPECT_EQ(last->Top(), ((c.graphs - 1) / c.columns) * 1200 / c.rows);
    }
    // A negative last index leaves the figure with no graphs and does not throw.
    for (std::int64_t n : {-1, -5}) {
        auto fig = Figure::Create();
        fig->Initialize(n);
        EXPECT_EQ(fig->GraphCount(), 0);
    }
}

TEST(FigureGrid, CellsAddressesAndTheLiveList) {
    auto fig = Figure::Create();
    // Two arguments give the last row and last column index, so (1, 2) makes 2 rows of 3 columns.
    // Each cell is 700 / 3 = 233 wide (truncated) and 490 / 2 = 245 high.
    fig->Initialize(1, 2);
    ASSERT_EQ(fig->GraphCount(), 6);
    fig->SetGraphLocations(700, 490);
    for (std::int64_t i = 0; i < 6; ++i) {
        const auto g = fig->Graph(i);
        EXPECT_EQ(g->Width(), 233);
        EXPECT_EQ(g->Height(), 245);
        EXPECT_EQ(g->Left(), (std::vector<std::int64_t>{0, 233, 466}).at(i % 3));
        EXPECT_EQ(g->Top(), i < 3 ? 0 : 245);
    }
    // A row and column address maps to row * columns + column, here 1 * 3 + 2 = 5.
    EXPECT_EQ(fig->Graph(1, 2), fig->Graph(5));

    fig->Initialize(3);
    // Three as a last index gives 4 graphs in 2 columns, so (0, 2) maps to 0 * 2 + 2 = 2; the
    // column is not checked against the grid width.
    EXPECT_EQ(fig->Graph(0, 2), fig->Graph(2));  // a column past the grid: the next row
    fig->Initialize(1);
    // Initialize(1) gives 2 graphs in one row of 2, so (1, 0) maps to index 2, one past the end.
    EXPECT_THROW(fig->Graph(1, 0), std::out_of_range);
    EXPECT_THROW(fig->Graph(-1), std::out_of_range);

    auto other = Figure::Create();
    other->Initialize();
    // A graph owned by another figure is not found, and IndexOfGraph answers -1 rather than
    // throwing.
    EXPECT_EQ(fig->IndexOfGraph(other->Graph(0)), -1);
    EXPECT_EQ(fig->IndexOfGraph(fig->Graph(1)), 1);
    // Graphs() hands out the figure's own list, so removing from it shrinks GraphCount.
    fig->Graphs().pop_back();
    EXPECT_EQ(fig->GraphCount(), 1);

    // Grids that cannot exist: refused, or empty, never a long walk.
    constexpr std::int64_t kHuge = std::numeric_limits<std::int64_t>::max();
    // Here row * columns would overflow std::int64_t. The address must be refused with
    // out_of_range rather than wrapping to some small index.
    EXPECT_THROW(fig->Graph(kHuge, 3), std::out_of_range);
    // kHuge + 1 graphs cannot be counted. The throw must come before the old list is touched,
    // which is why the count is still 1 afterwards.
    EXPECT_THROW(fig->Initialize(kHuge, 0), std::length_error);
    EXPECT_EQ(fig->GraphCount(), 1);
    // A last column index of -1 means zero columns, so even a huge row count yields no graphs and
    // allocates nothing.
    fig->Initialize(kHuge - 1, -1);
    EXPECT_EQ(fig->GraphCount(), 0);
    RecordingGraphics target(700, 490);
    fig->Draw(target, false, false);
    // With no graphs the picture still receives its background fill and frame: exactly two calls.
    EXPECT_EQ(target.pictures.at(0)->calls.size(), 2u);
}

// Cells of a size that does not divide evenly: each edge is truncated from
// its own product (j * width / columns), not built from the truncated cell
// size, so the last cells reach as far right and down as they can.
TEST(FigureGrid, CellsOfAnUnevenSizeTruncateEachEdgeOnItsOwn) {
    auto fig = Figure::Create();
    fig->Initialize(2, 2);
    // Each edge is j * 701 / 3 truncated. Column 2 starts at 1402 / 3 = 467, not at 2 * 233 = 466;
    // likewise row 2 starts at 1000 / 3 = 333.
    fig->SetGraphLocations(701, 500);  // 233.67 x 166.67
    for (std::int64_t i = 0; i < 9; ++i) {
        SCOPED_TRACE(i);
        const auto g = fig->Graph(i);
        EXPECT_EQ(g->Width(), 233);
        EXPECT_EQ(g->Height(), 166);
        EXPECT_EQ(g->Left(), (std::vector<std::int64_t>{0, 233, 467}).at(i % 3));
        EXPECT_EQ(g->Top(), (std::vector<std::int64_t>{0, 166, 333}).at(i / 3));
    }
}

// A second Initialize restores the default background 0xC0C0C0 and frame 0. It also empties the
// old graph (no traces, no legend), so anyone still holding it sees a cleared graph, and the
// figure's cell 0 is a new object.
TEST(FigureGrid, InitializeReleasesTheOldGraphsAndRestoresColours) {
    auto fig = Figure::Create();
    fig->Initialize();
    auto old = fig->Graph(0);
    old->Plot({1, 2}, {1, 2}, "");
    fig->BackGroundColor(0x123456);
    fig->FrameColor(0x654321);
    fig->Initialize();
    EXPECT_EQ(fig->BackGroundColor(), 0xC0C0C0u);
    EXPECT_EQ(fig->FrameColor(), 0u);
    EXPECT_EQ(old->TraceCount(), 0);
    EXPECT_EQ(old->Legend(), nullptr);
    EXPECT_NE(fig->Graph(0), old);
}

// Draw's second argument is false here (no fitting). The picture is the target's size times
// ScalingFactor, e.g. 700 x 1.5 = 1050 by 490 x 1.5 = 735. It is then copied back into the
// target's own 700x490 rectangle.
TEST(FigureDraw, BackgroundFrameAndPictureSize) {
    struct Case {
        const char* name;
        float scale;
        bool exportDraw;
        int pictureW, pictureH;
        std::vector<double> copy;  // DrawPicture x, y, w, h
    };
    const Case cases[] = {
        {"s=1", 1, false, 700, 490, {0, 0, 700, 490}},
        {"s=2 screen", 2, false, 1400, 980, {0, 0, 700, 490}},
        {"s=1.5 screen", 1.5f, false, 1050, 735, {0, 0, 700, 490}},
        // An export is drawn at 1 whatever the scale.
        {"s=2 export", 2, true, 700, 490, {0, 0, 700, 490}},
        // No scale yet (before the first paint): drawn at 1.
        {"s=0", 0, false, 700, 490, {0, 0, 700, 490}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto fig = Figure::Create();
        fig->ScalingFactor = c.scale;
        RecordingGraphics target(700, 490);
        fig->Draw(target, false, c.exportDraw);
        ASSERT_EQ(target.pictureSizes.size(), 1u);
        EXPECT_EQ(target.pictureSizes[0], std::make_pair(c.pictureW, c.pictureH));
        const auto copies = target.Of("DrawPicture");
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_EQ(std::vector<double>(copies[0].a.begin(), copies[0].a.begin() + 4), c.copy);
        // Background and frame only: no Initialize was ever called.
        const auto& p = *target.pictures[0];
        ASSERT_EQ(p.calls.size(), 2u);
        EXPECT_EQ(p.calls[0].op, "FillRect");
        EXPECT_EQ(p.calls[0].color, 0xC0C0C0u);
        // The background fill covers the whole picture in picture pixels, not in target points.
        EXPECT_EQ(p.calls[0].a, (std::vector<double>{0, 0, double(c.pictureW), double(c.pictureH)}));
        EXPECT_EQ(p.calls[1].op, "DrawRect");
        EXPECT_EQ(p.calls[1].color, 0u);
        // The frame's pen follows the scale only on screen draws; an export or an unset scale (0)
        // draws it 1 wide.
        EXPECT_DOUBLE_EQ(p.calls[1].pen, c.scale > 0 && !c.exportDraw ? c.scale : 1);
        EXPECT_TRUE(p.antiAlias);
        // Every Draw leaves ScalingFactor at 1 afterwards, whatever it was set to beforehand.
        EXPECT_EQ(fig->ScalingFactor, 1.0f);
    }
}

// One graph with one line from (0, 0) to (10, 10), on `host`.
std::shared_ptr<Figure> OneLineFigure(FakeHost& host) {
    auto fig = Figure::Create(&host);
    fig->Initialize();
    fig->Graph(0)->Plot({0, 10}, {0, 10}, "");
    return fig;
}

TEST(FigureDraw, GraphsFillThePictureAtItsResolution) {
    FakeHost host;
    host.scale = 2;
    auto fig = OneLineFigure(host);
    auto g = fig->Graph(0);
    RecordingGraphics target(700, 490);
    // Event_Paint takes its scale from the host (2 here). The single graph is therefore laid out
    // at 1400x980 picture pixels, and the right margin doubles from 20 to 40.
    fig->Event_Paint(target);
    EXPECT_EQ(g->Width(), 1400);
    EXPECT_EQ(g->Height(), 980);
    EXPECT_EQ(g->MarginRight(), 40);
    EXPECT_EQ(fig->ScalingFactor, 1.0f);
    // The trace was drawn into the picture with the scaled pen.
    const auto lines = target.pictures.at(0)->Of("DrawLine");
    ASSERT_FALSE(lines.empty());
    EXPECT_DOUBLE_EQ(lines.back().pen, 2);

    // Without a window the paint works in points.
    host.scale.reset();
    RecordingGraphics plain(700, 490);
    fig->Event_Paint(plain);
    EXPECT_EQ(g->Width(), 700);
}

// An export is drawn at scale 1 whatever the last paint or mouse event left
// in ScalingFactor: its picture has the target's size, so a pen or a margin
// at the window's scale would come out too large.
TEST(FigureDraw, AnExportAfterAMouseEventDrawsAtScaleOne) {
    FakeHost host;
    host.scale = 2;
    auto fig = OneLineFigure(host);
    auto g = fig->Graph(0);
    // A mouse event copies the host's scale into ScalingFactor and leaves it there, which the
    // export below must ignore.
    fig->Event_MouseMove(5, 5);
    ASSERT_EQ(fig->ScalingFactor, 2.0f);
    RecordingGraphics target(700, 490);
    // The false argument means no fitting. The export's picture, frame pen, right margin (20, not
    // 40) and trace pen all come out at scale 1.
    fig->DrawToGraphics(target, false);
    ASSERT_EQ(target.pictureSizes.size(), 1u);
    EXPECT_EQ(target.pictureSizes[0], std::make_pair(700, 490));
    const auto& p = *target.pictures.at(0);
    EXPECT_DOUBLE_EQ(p.Of("DrawRect").at(0).pen, 1);  // the figure's frame
    EXPECT_EQ(g->MarginRight(), 20);
    EXPECT_DOUBLE_EQ(p.Of("DrawLine").back().pen, 1);
    EXPECT_EQ(fig->ScalingFactor, 1.0f);
}

TEST(FigureDraw, FitKeepsTheControlsAspectRatio) {
    struct Case {
        double surfaceW, surfaceH;
        int w, h;
    };
    // With fitting on, the picture keeps the control's 10:7 ratio implied by these cases and is as
    // large as the surface allows. For 500x500 the width limits it to 500 x 350; for 600x300 the
    // height limits it to 300 * 10 / 7 = 428.57, truncated to 428.
    const Case cases[] = {{500, 500, 500, 350}, {600, 300, 428, 300}, {700, 490, 700, 490}};
    for (const Case& c : cases) {
        FakeHost host;
        auto fig = Figure::Create(&host);
        fig->ScalingFactor = 1;
        RecordingGraphics target(c.surfaceW, c.surfaceH);
        fig->DrawToGraphics(target, true);
        ASSERT_EQ(target.pictureSizes.size(), 1u);
        EXPECT_EQ(target.pictureSizes[0], std::make_pair(c.w, c.h));
    }
}

TEST(FigureDraw, SurfacesWithoutPixelsDrawNothing) {
    FakeHost host;
    auto fig = Figure::Create(&host);
    fig->Initialize();
    // A zero or negative side, or a height under one pixel (0.4), records no call at all, not even
    // the picture.
    for (auto size : {std::make_pair(0.0, 490.0), std::make_pair(700.0, 0.4), std::make_pair(-5.0, -5.0)}) {
        RecordingGraphics target(size.first, size.second);
        fig->Draw(target, false, false);
        EXPECT_TRUE(target.calls.empty());
        EXPECT_TRUE(target.pictureSizes.empty());
    }
    // When fitting against a host of height 0, no picture is made either, and ScalingFactor is
    // still left at 1.
    host.height = 0;
    RecordingGraphics target(700, 490);
    fig->Draw(target, true, false);
    EXPECT_TRUE(target.pictureSizes.empty());
    EXPECT_EQ(fig->ScalingFactor, 1.0f);
}

TEST(FigureRedraw, InvalidatesOnTheMainThreadAndPostsFromOthers) {
    FakeHost host;
    auto fig = Figure::Create(&host);
    // On the main thread Redraw invalidates the host at once and posts nothing.
    fig->Redraw();
    EXPECT_EQ(host.invalidations, 1);
    EXPECT_TRUE(host.posted.empty());

    // From any other thread each Redraw posts one call, and nothing is invalidated until that call
    // runs.
    host.mainThread = false;
    fig->Redraw();
    fig->Redraw();
    EXPECT_EQ(host.invalidations, 1);
    ASSERT_EQ(host.posted.size(), 2u);
    host.posted[0]();
    EXPECT_EQ(host.invalidations, 2);

    // A figure gone before the posted call runs: nothing happens.
    auto posted = host.posted[1];
    // Once the last owner drops the figure, the posted call must find it gone and invalidate
    // nothing.
    fig.reset();
    posted();
    EXPECT_EQ(host.invalidations, 2);
}

namespace {

// Two graphs side by side (cells 0..350 and 350..700), a trace in the first.
struct MouseScene {
    FakeHost host;
    std::shared_ptr<Figure> fig = Figure::Create(&host);
    // Each handler appends its name, graph index and position (and the trace point index for a
    // press on a trace) to log.
    std::vector<std::string> log;
    // Names here, without the position, are the handlers that answer true and so end their walk.
    std::set<std::string> answerTrue;

    MouseScene() {
        fig->Initialize(1);
        fig->Graph(0)->Plot({0, 10}, {0, 10}, "o");
        RecordingGraphics target(700, 490);
        // Painting at 700x490 splits the two cells at x = 350, which the cases below use as the
        // shared edge.
        fig->Event_Paint(target);  // lays out the cells
        auto name = [this](const std::shared_ptr<Graph>& g) { return std::to_string(fig->IndexOfGraph(g)); };
        auto note = [this](const std::string& what) {
            log.push_back(what);
            // The key drops everything from '@' on, so "DownGraph0@5,5" matches an entry
            // "DownGraph0".
            return answerTrue.count(what.substr(0, what.find('@'))) > 0;
        };
        auto at = [](std::int64_t x, std::int64_t y) { return "@" + std::to_string(x) + "," + std::to_string(y); };
        fig->MouseDownTrace = [=](const std::shared_ptr<Graph>& g, const std::shared_ptr<Trace>&, std::int64_t x,
                                  std::int64_t y, std::int64_t index, double, double) {
            return note("DownTrace" + name(g) + "#" + std::to_string(index) + at(x, y));
        };
        fig->MouseDownBox = [=](const std::shared_ptr<Graph>& g, std::int64_t x, std::int64_t y, double, double) {
            return note("DownBox" + name(g) + at(x, y));
        };
        fig->MouseDownGraph = [=](const std::shared_ptr<Graph>& g, std::int64_t x, std::int64_t y) {
            return note("DownGraph" + name(g) + at(x, y));
        };
        // Figure-level and free handlers return nothing, so their note result is dropped and they
        // cannot stop a walk.
        fig->MouseDownFigure = [=](std::int64_t x, std::int64_t y) { note("DownFigure" + at(x, y)); };
        fig->MouseOverTrace = [=](const std::shared_ptr<Graph>& g, const std::shared_ptr<Trace>&, std::int64_t x,
                                  std::int64_t y, std::int64_t, double, double) {
            return note("OverTrace" + name(g) + at(x, y));
        };
        fig->MouseOverBox = [=](const std::shared_ptr<Graph>& g, std::int64_t x, std::int64_t y, double, double) {
            return note("OverBox" + name(g) + at(x, y));
        };
        fig->MouseOverGraph = [=](const std::shared_ptr<Graph>& g, std::int64_t x, std::int64_t y) {
            return note("OverGraph" + name(g) + at(x, y));
        };
        fig->MouseMove = [=](std::int64_t x, std::int64_t y) { note("Move" + at(x, y)); };
        fig->TraceClick = [=](const std::shared_ptr<Graph>& g, const std::shared_ptr<Trace>&, std::int64_t x,
                              std::int64_t y, std::int64_t, double, double) {
            return note("TraceClick" + name(g) + at(x, y));
        };
        fig->BoxClick = [=](const std::shared_ptr<Graph>& g, std::int64_t x, std::int64_t y, double, double) {
            return note("BoxClick" + name(g) + at(x, y));
        };
        fig->GraphClick = [=](const std::shared_ptr<Graph>& g, std::int64_t x, std::int64_t y) {
            return note("GraphClick" + name(g) + at(x, y));
        };
        fig->FigureClick = [=](std::int64_t x, std::int64_t y) { note("FigureClick" + at(x, y)); };
        fig->DoubleClick = [=](std::int64_t x, std::int64_t y) { note("DoubleClick" + at(x, y)); };
        fig->MouseDrag = [=](std::int64_t x, std::int64_t y) { note("Drag" + at(x, y)); };
        fig->MouseWheel = [=](std::int64_t x, std::int64_t y, std::int64_t dx, std::int64_t dy) {
            return note("Wheel" + at(x, y) + " " + std::to_string(dx) + "/" + std::to_string(dy));
        };
    }
    // The pixel of the first trace's first point (0, 0).
    std::pair<std::int64_t, std::int64_t> FirstPoint() const {
        auto g = fig->Graph(0);
        // Value2PixelX and Value2PixelY give the pixel of the data point (0, 0), which is where
        // the trace's hit test succeeds.
        return {g->Value2PixelX(0), g->Value2PixelY(0)};
    }
};

}  // namespace

TEST(FigureMouse, WalksRaiseEventsInOrder) {
    // A separate scene only finds the trace's pixel. Each case then builds a fresh scene so that
    // logs and answers never carry over.
    MouseScene probe;
    const auto [tx, ty] = probe.FirstPoint();
    const std::string onTrace = "@" + std::to_string(tx) + "," + std::to_string(ty);

    struct Case {
        const char* name;
        const char* action;  // down, up, move
        std::int64_t x, y;
        std::set<std::string> answerTrue;
        std::vector<std::string> expected;
        bool result;
    };
    // A press walks trace, box, graph, then the next graph and the figure, until a handler answers
    // true. A pixel on x = 350 lies in both cells. A move instead stops after one graph, and after
    // the box whatever the box says.
    const Case cases[] = {
        {"press on a trace walks on to both graphs and the figure", "down", tx, ty, {},
         {"DownTrace0#0" + onTrace, "DownBox0" + onTrace, "DownGraph0" + onTrace, "DownFigure" + onTrace}, true},
        {"a trace handler saying True ends the press", "down", tx, ty, {"DownTrace0#0"},
         {"DownTrace0#0" + onTrace}, true},
        {"press in a cell outside its box", "down", 5, 5, {}, {"DownGraph0@5,5", "DownFigure@5,5"}, true},
        {"press on the shared edge visits both graphs", "down", 350, 5, {},
         {"DownGraph0@350,5", "DownGraph1@350,5", "DownFigure@350,5"}, true},
        {"graph handler saying True stops before the next graph", "down", 350, 5, {"DownGraph0"},
         {"DownGraph0@350,5"}, true},
        {"release mirrors the press", "up", tx, ty, {"BoxClick0"},
         {"TraceClick0" + onTrace, "BoxClick0" + onTrace}, true},
        {"release outside every cell", "up", 800, 800, {}, {"FigureClick@800,800"}, true},
        {"move over a trace ends after the box whatever it says", "move", tx, ty, {},
         {"OverTrace0" + onTrace, "OverBox0" + onTrace}, true},
        {"move over a trace that says True", "move", tx, ty, {"OverTrace0"}, {"OverTrace0" + onTrace}, true},
        {"move in a cell outside its box", "move", 5, 5, {}, {"OverGraph0@5,5"}, true},
        {"move on the shared edge stops at the first graph", "move", 350, 5, {}, {"OverGraph0@350,5"}, true},
        {"move away from every graph", "move", 800, 800, {}, {"Move@800,800"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MouseScene sc;
        sc.answerTrue = c.answerTrue;
        const std::string action = c.action;
        // Only a press returns a value; for the other actions result stays true so the same check
        // covers them.
        bool result = true;
        if (action == "down") result = sc.fig->Event_MouseDown(c.x, c.y);
        if (action == "up") sc.fig->Event_MouseUp(c.x, c.y);
        if (action == "move") sc.fig->Event_MouseMove(c.x, c.y);
        EXPECT_EQ(sc.log, c.expected);
        EXPECT_EQ(result, c.result);
    }
}

TEST(FigureMouse, PositionsAreScaledAndWheelDeltasAreNot) {
    struct Case {
        double scale;
        std::int64_t x, y;
        const char* expected;
    };
    // Positions are multiplied by the host's scale and truncated: 11 * 1.5 = 16.5 becomes 16, and
    // 21 * 1.5 = 31.5 becomes 31.
    const Case cases[] = {{2, 10, 20, "DoubleClick@20,40"}, {1.5, 11, 21, "DoubleClick@16,31"},
                          {1, 11, 21, "DoubleClick@11,21"}};
    for (const Case& c : cases) {
        MouseScene sc;
        sc.host.scale = c.scale;
        sc.fig->Event_DoubleClick(c.x, c.y);
        EXPECT_EQ(sc.log, std::vector<std::string>{c.expected});
        // A mouse event leaves the window's scale in force.
        EXPECT_EQ(sc.fig->ScalingFactor, static_cast<float>(c.scale));
    }
    MouseScene wheel;
    wheel.host.scale = 2;
    // Wheel deltas pass through unscaled. The return value is the handler's answer, and it is
    // false once the handler is removed.
    EXPECT_FALSE(wheel.fig->Event_MouseWheel(5, 6, -120, 240));
    EXPECT_EQ(wheel.log, std::vector<std::string>{"Wheel@10,12 -120/240"});
    wheel.answerTrue = {"Wheel"};
    EXPECT_TRUE(wheel.fig->Event_MouseWheel(5, 6, 0, 120));
    wheel.fig->MouseWheel = nullptr;
    EXPECT_FALSE(wheel.fig->Event_MouseWheel(5, 6, 0, 120));
}

TEST(FigureMouse, DisabledEventsAndMissingHandlers) {
    MouseScene sc;
    sc.fig->EnableMouseEvents = false;
    // With mouse events off, a press is refused (false) and neither a press nor a move reaches any
    // handler.
    EXPECT_FALSE(sc.fig->Event_MouseDown(5, 5));
    sc.fig->Event_MouseMove(5, 5);
    EXPECT_TRUE(sc.log.empty());
    sc.fig->Event_DoubleClick(5, 5);
    sc.fig->Event_MouseDrag(6, 6);
    sc.fig->Event_MouseWheel(7, 7, 0, 120);
    EXPECT_EQ(sc.log, (std::vector<std::string>{"DoubleClick@5,5", "Drag@6,6", "Wheel@7,7 0/120"}));

    // No handlers at all: a press is still taken.
    FakeHost host;
    auto bare = Figure::Create(&host);
    bare->Initialize();
    // A press is accepted even when no handler is set, both with one graph and with a figure that
    // was never initialized.
    EXPECT_TRUE(bare->Event_MouseDown(5, 5));
    auto empty = Figure::Create(&host);
    EXPECT_TRUE(empty->Event_MouseDown(5, 5));
}

// EnableMouseEvents gates the press and the move walks, and nothing else:
// the release of a press taken before the switch, a double click, a drag and
// the wheel still reach their handlers. Every walk still takes the window's
// scale first.
TEST(FigureMouse, EnableMouseEventsGatesOnlyThePressAndTheMove) {
    MouseScene probe;
    const auto [tx, ty] = probe.FirstPoint();
    // At window scale 2 the event at (x, y) reaches the walks as (2x, 2y).
    const std::int64_t x = tx / 2, y = ty / 2;
    const std::string onTrace = "@" + std::to_string(2 * x) + "," + std::to_string(2 * y);
    struct Case {
        const char* action;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"down", {}},
        {"move", {}},
        {"up", {"TraceClick0" + onTrace, "BoxClick0" + onTrace, "GraphClick0" + onTrace, "FigureClick" + onTrace}},
        {"double", {"DoubleClick" + onTrace}},
        {"drag", {"Drag" + onTrace}},
        {"wheel", {"Wheel" + onTrace + " 0/120"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        for (const bool enabled : {false, true}) {
            MouseScene sc;
            sc.fig->EnableMouseEvents = enabled;
            sc.host.scale = 2;
            const std::string action = c.action;
            // Starting from 1 makes the check below prove that every action, gated or not, took
            // the host's scale 2.
            sc.fig->ScalingFactor = 1;
            bool result = true;
            if (action == "down") result = sc.fig->Event_MouseDown(x, y);
            if (action == "move") sc.fig->Event_MouseMove(x, y);
            if (action == "up") sc.fig->Event_MouseUp(x, y);
            if (action == "double") sc.fig->Event_DoubleClick(x, y);
            if (action == "drag") sc.fig->Event_MouseDrag(x, y);
            if (action == "wheel") sc.fig->Event_MouseWheel(x, y, 0, 120);
            EXPECT_EQ(sc.fig->ScalingFactor, 2.0f);
            // When enabled, every action reaches some handler and a press is accepted; the exact
            // walks are covered in WalksRaiseEventsInOrder.
            if (enabled) {
                EXPECT_FALSE(sc.log.empty());
                EXPECT_TRUE(result);
            } else {
                EXPECT_EQ(sc.log, c.expected);
                EXPECT_EQ(result, action != "down");
            }
        }
    }
}

// DeselectAll must clear the box and graph flags on every graph, as well as the selected flag of
// the trace.
TEST(FigureMouse, DeselectAllClearsEveryFlag) {
    MouseScene sc;
    for (const auto& g : sc.fig->Graphs()) {
        g->BoxSelected = true;
        g->GraphSelected = true;
    }
    sc.fig->Graph(0)->Trace(0)->Selected = true;
    sc.fig->DeselectAll();
    for (const auto& g : sc.fig->Graphs()) {
        EXPECT_FALSE(g->BoxSelected);
        EXPECT_FALSE(g->GraphSelected);
    }
    EXPECT_FALSE(sc.fig->Graph(0)->Trace(0)->Selected);
}

// Nobody listens for traces: the mouse hit-tests no trace at all, which would
// walk every point of a large series on every move. A trace that cannot be
// hit-tested (fewer y than x values) shows whether the walk happens.
TEST(FigureMouse, WithoutATraceHandlerNoTraceIsHitTested) {
    MouseScene sc;
    const auto [tx, ty] = sc.FirstPoint();
    const std::string on = "@" + std::to_string(tx) + "," + std::to_string(ty);
    // Dropping one y value leaves two x values over one y. Any hit test of this trace then reads
    // past the end of y.
    sc.fig->Graph(0)->Traces()[0]->y.pop_back();
    sc.fig->MouseOverTrace = nullptr;
    sc.fig->MouseDownTrace = nullptr;
    sc.fig->TraceClick = nullptr;
    EXPECT_NO_THROW(sc.fig->Event_MouseMove(tx, ty));
    EXPECT_NO_THROW(sc.fig->Event_MouseDown(tx, ty));
    EXPECT_NO_THROW(sc.fig->Event_MouseUp(tx, ty));
    // With no trace handler the trace step is skipped outright: the box, graph and figure handlers
    // still run in their usual order, and nothing throws.
    EXPECT_EQ(sc.log, (std::vector<std::string>{"OverBox0" + on, "DownBox0" + on, "DownGraph0" + on, "DownFigure" + on,
                                                "BoxClick0" + on, "GraphClick0" + on, "FigureClick" + on}));
    sc.fig->MouseOverTrace = [](const std::shared_ptr<Graph>&, const std::shared_ptr<Trace>&, std::int64_t,
                                std::int64_t, std::int64_t, double, double) { return false; };
    // One trace handler is enough to bring the hit test back, and it reaches the missing y value
    // and throws std::out_of_range.
    EXPECT_THROW(sc.fig->Event_MouseMove(tx, ty), std::out_of_range);
}
