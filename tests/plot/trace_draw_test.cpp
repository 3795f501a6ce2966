// Trace drawing (markers, stems, clipping, line patterns) and hit tests.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "plot/figure.h"
#include "plot/graph.h"
#include "plot/trace.h"
#include "recording_graphics.h"

using namespace plot;
using plottest::Call;
using plottest::RecordingGraphics;

namespace {

// Limits 0..120 across columns 60..699 and 0..10 across rows 439..40.
struct Scene {
    std::shared_ptr<Figure> fig = Figure::Create();
    std::shared_ptr<Graph> g;
    // Cell width 720 minus margins 60 and 20 leaves 640 columns, from 60 to 699. Height 490 minus
    // margins 40 and 50 leaves 400 rows, from 40 to 439. ScalingFactor is stored on the figure
    // before the geometry is set.
    explicit Scene(float s = 1) {
        fig->Initialize();
        g = fig->Graph(0);
        fig->ScalingFactor = s;
        g->Left(0);
        g->Width(720);
        g->MarginLeft(60);
        g->MarginRight(20);
        g->Top(0);
        g->Height(490);
        g->MarginTop(40);
        g->MarginBottom(50);
    }
    // The limits are fixed after Plot, overriding whatever Plot fitted. Every case therefore maps
    // data through the same 0..120 by 0..10 box, whatever its points are.
    std::shared_ptr<Trace> Add(std::vector<double> x, std::vector<double> y, const char* style) {
        auto t = g->Plot(x, y, style);
        g->MinX(0);
        g->MaxX(120);
        g->MinY(0);
        g->MaxY(10);
        return t;
    }
};

// Flattens calls into one string so that a failing EXPECT_EQ shows the whole sequence. Each value
// in a is rounded to hundredths with llround(v * 100) / 100. This lets doubles computed by the
// drawing match the literals in the tables.
std::string Describe(const std::vector<Call>& calls) {
    std::string out;
    for (const Call& c : calls) {
        out += c.op + "(";
        for (double v : c.a) out += std::to_string(static_cast<long long>(std::llround(v * 100)) / 100.0) + " ";
        for (const auto& p : c.points) out += "[" + std::to_string(p.x) + "," + std::to_string(p.y) + "]";
        out += ") ";
    }
    return out;
}

}  // namespace

TEST(TraceDraw, MarkersAtScaleOneAndTwo) {
    struct Case {
        std::int64_t marker;
        bool solid;
        float s;
        std::vector<Call> expected;
    };
    // Builds expected DrawLine calls from four values; poly builds polygon calls from points only.
    auto line = [](double a, double b, double c, double d) { return Call{"DrawLine", {a, b, c, d}}; };
    auto poly = [](const char* op, std::vector<IPoint> p) { return Call{op, {}, std::move(p)}; };
    // The point (30, 2.5) lies on pixel (220, 339). At s = 2 the pen is 2
    // wide, so offset markers move by h = 1 to (219, 338).
    const Case cases[] = {
        {Trace::kPoint, false, 1, {{"FillOval", {219, 338, 3, 3}}}},
        {Trace::kCircle, false, 1, {{"DrawOval", {217, 336, 7, 7}}}},
        {Trace::kCircle, true, 1, {{"FillOval", {217, 336, 7, 7}}}},
        {Trace::kX, false, 1, {line(217, 336, 223, 342), line(217, 342, 223, 336)}},
        {Trace::kPlus, false, 1, {line(220, 336, 220, 342), line(217, 339, 223, 339)}},
        {Trace::kStar, false, 1,
         {line(217, 336, 223, 342), line(217, 342, 223, 336), line(220, 336, 220, 342), line(217, 339, 223, 339)}},
        {Trace::kSquare, false, 1, {poly("DrawPolygon", {{217, 336}, {217, 342}, {223, 342}, {223, 336}})}},
        {Trace::kDiamond, true, 1, {poly("FillPolygon", {{220, 342}, {223, 339}, {220, 336}, {217, 339}})}},
        {Trace::kTriangle, false, 1, {poly("DrawPolygon", {{220, 335}, {223, 341}, {217, 341}})}},
        {Trace::kPoint, false, 2, {{"FillOval", {219, 338, 6, 6}}}},
        {Trace::kCircle, false, 2, {{"DrawOval", {214, 333, 14, 14}}}},
        {Trace::kSquare, false, 2, {poly("DrawPolygon", {{213, 332}, {213, 344}, {225, 344}, {225, 332}})}},
        {Trace::kSquare, true, 2, {poly("FillPolygon", {{214, 333}, {214, 345}, {226, 345}, {226, 333}})}},
        {Trace::kX, false, 2, {line(213, 332, 225, 344), line(213, 344, 225, 332)}},
        {Trace::kTriangle, false, 2, {poly("DrawPolygon", {{219, 330}, {225, 342}, {213, 342}})}},
        {Trace::kNoMarker, false, 1, {}},
    };
    // Every marker style is drawn alone at (30, 2.5), at scales 1 and 2. The outline and filled
    // squares at s = 2 are pinned one pixel apart: 213..225 versus 214..226.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "marker " << c.marker << " solid " << c.solid << " s " << c.s);
        Scene sc(c.s);
        auto t = sc.Add({30}, {2.5}, "n");
        t->MarkerStyle = c.marker;
        t->MarkerSolid = c.solid;
        RecordingGraphics rec;
        t->Draw(&rec);
        EXPECT_EQ(Describe(rec.calls), Describe(c.expected));
        // Every recorded call must carry a pen of 1 * s, so marker outlines widen with the scale.
        for (const Call& call : rec.calls) EXPECT_EQ(call.pen, 1.0 * c.s);
    }
}

// The report view puts the first and last readings exactly on the X limits:
// a marker on a limit is drawn, one a hair beyond it is not.
TEST(TraceDraw, MarkersOnTheLimitsAreDrawnAndBeyondThemAreNot) {
    // Corners (0, 0), (120, 10), (0, 10) and (120, 0) land on columns 60 and 699 and rows 439 and
    // 40. Each oval starts 3 pixels up and left, for example 57, 436. The four points 0.001
    // outside a limit must draw nothing.
    Scene sc;
    auto t = sc.Add({0, 120, 0, 120, -0.001, 120.001, 60, 60}, {0, 10, 10, 0, 5, 5, -0.001, 10.001}, "o n");
    RecordingGraphics rec;
    t->Draw(&rec);
    EXPECT_EQ(Describe(rec.calls), Describe({{"DrawOval", {57, 436, 7, 7}},
                                             {"DrawOval", {696, 37, 7, 7}},
                                             {"DrawOval", {57, 37, 7, 7}},
                                             {"DrawOval", {696, 436, 7, 7}}}));
}

TEST(TraceDraw, PenColourAndSelection) {
    struct Case {
        std::int64_t width;
        bool selected;
        float s;
        double pen;
        Color color;
    };
    // The table fits pen = (LineWidth, plus 2 when selected) * s. For example, width 3 at s = 2
    // gives 6, and width 0 selected at s = 2 gives 4. Selection also switches the colour from
    // 0x0000FF to 0x9FCFFF.
    const Case cases[] = {{1, false, 1, 1, 0x0000FF}, {3, false, 2, 6, 0x0000FF},
                          {1, true, 2, 6, 0x9FCFFF}, {0, false, 2, 0, 0x0000FF}, {0, true, 2, 4, 0x9FCFFF}};
    for (const Case& c : cases) {
        Scene sc(c.s);
        // Hidden data points of the report view: outlined squares, no line.
        auto t = sc.Add({30}, {2.5}, "s n");
        t->LineWidth = c.width;
        t->Selected = c.selected;
        RecordingGraphics rec;
        t->Draw(&rec);
        ASSERT_EQ(rec.calls.size(), 1u);
        EXPECT_EQ(rec.calls[0].op, "DrawPolygon");
        EXPECT_DOUBLE_EQ(rec.calls[0].pen, c.pen);
        EXPECT_EQ(rec.calls[0].color, c.color);
        // Draw leaves its pen set.
        EXPECT_DOUBLE_EQ(rec.PenWidth(), c.pen);
    }
}

// One recorder takes every Draw call. A hidden trace, a trace with neither line nor marker (even
// with Stem set), and a null graphics pointer must all leave it empty.
TEST(TraceDraw, NothingForHiddenTracesOrTracesWithoutLineAndMarker) {
    Scene sc;
    auto t = sc.Add({10, 30}, {1, 3}, "o");
    t->Visible = false;
    RecordingGraphics rec;
    t->Draw(&rec);
    t->Visible = true;
    t->MarkerStyle = Trace::kNoMarker;
    t->LineStyle = Trace::kNoLine;
    t->Stem = true;
    t->Draw(&rec);
    // A null graphics pointer must be accepted without drawing.
    t->Draw(nullptr);
    EXPECT_TRUE(rec.calls.empty());
}

TEST(TraceDraw, PointsOnTheSamePixelDrawOnce) {
    Scene sc;
    // 30.01 maps to 60 + 30.01 * 639 / 120 = 219.8, which rounds to column 220, the same as 30. So
    // only two markers appear, and the segment runs from 220, 339 to 380, 240.
    auto t = sc.Add({30, 30.01, 60}, {2.5, 2.5, 5}, "o");
    RecordingGraphics rec;
    t->Draw(&rec);
    // Marker, marker, then the segment from the skipped point's data.
    EXPECT_EQ(Describe(rec.calls),
              Describe({{"DrawOval", {217, 336, 7, 7}}, {"DrawOval", {377, 237, 7, 7}}, {"DrawLine", {220, 339, 380, 240}}}));
}

TEST(TraceDraw, SegmentsAreClippedToTheLimits) {
    struct Case {
        const char* name;
        std::vector<double> x, y;
        std::vector<Call> lines;
    };
    // Worked example for "inside to above": the segment from (60, 5) to (90, 15) meets y = 10 at x
    // = 75. That is column 60 + 75 * 5.325 = 459.4, so 459 on row 40. For "from the left", the
    // segment meets x = 0 at y = 5, which is row 240. For "vertical up", x = 50 gives column
    // 326.25, which rounds to 326.
    const Case cases[] = {
        {"inside", {30, 60}, {2.5, 5}, {{"DrawLine", {220, 339, 380, 240}}}},
        // From inside to above MaxY: ends on the top limit, drawn from there.
        {"inside to above", {60, 90}, {5, 15}, {{"DrawLine", {459, 40, 380, 240}}}},
        {"both left", {-20, -10}, {1, 5}, {}},
        {"both above", {10, 50}, {11, 12}, {}},
        {"past the corner", {-10, 10}, {8, 30}, {}},
        {"from the left", {-60, 60}, {0, 10}, {{"DrawLine", {60, 240, 380, 40}}}},
        // Vertical segments meet the limits on their own column.
        {"vertical up", {50, 50}, {5, 20}, {{"DrawLine", {326, 40, 326, 240}}}},
        {"vertical through", {50, 50}, {-5, 20}, {{"DrawLine", {326, 40, 326, 439}}}},
        {"vertical outside", {130, 130}, {-5, 20}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene sc;
        auto t = sc.Add(c.x, c.y, "");
        RecordingGraphics rec;
        t->Draw(&rec);
        EXPECT_EQ(Describe(rec.Of("DrawLine")), Describe(c.lines));
    }
}

// Of five points, three are finite: (10, 1), (30, 3) and (50, 5). Each of them borders a point
// with NaN or infinity, so no segment is drawn. Only their three markers and three stems remain.
TEST(TraceDraw, NonFinitePointsAreLeftOut) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    Scene sc;
    auto t = sc.Add({10, nan, 30, 40, 50}, {1, 2, 3, inf, 5}, "o");
    t->Stem = true;
    RecordingGraphics rec;
    t->Draw(&rec);
    EXPECT_EQ(rec.Of("DrawOval").size(), 3u);
    // Stems of the three finite points; no segment touches a missing point.
    EXPECT_EQ(rec.Of("DrawLine").size(), 3u);
    // The index is given a value other than -1 before the call; only the false result is checked.
    std::int64_t index = 7;
    EXPECT_FALSE(t->Contains(1e6, 1e6, index));
}

TEST(TraceDraw, StemsRunFromZeroClampedToTheLimits) {
    Scene sc;
    // Stem bases sit on y = 0, which is row 439. 15 is clamped to row 40. -4 at column 60 + 90 *
    // 5.325 = 539 clamps to row 439, leaving a stem of zero length.
    auto t = sc.Add({30, 60, 90}, {2.5, 15, -4}, "o n");
    t->Stem = true;
    RecordingGraphics rec;
    t->Draw(&rec);
    EXPECT_EQ(Describe(rec.Of("DrawLine")),
              Describe({{"DrawLine", {220, 439, 220, 339}}, {"DrawLine", {380, 439, 380, 40}},
                        {"DrawLine", {539, 439, 539, 439}}}));
    // With MinY at 1, the base y = 0 lies below the lower limit.
    sc.g->MinY(1);
    RecordingGraphics above;
    t->Draw(&above);
    EXPECT_EQ(above.Of("DrawLine").size(), 2u);  // 0 and -4 both lie below MinY
}

TEST(TraceDraw, LinePatterns) {
    struct Case {
        const char* name;
        std::int64_t style, width;
        float s;
        double pen;
        std::int64_t x2;
        std::vector<Call> lines;
    };
    // DrawLine is called directly on the horizontal run from (0, 0) to (x2, 0), so the expected
    // pieces lie on row 0. For example, "dotted 20" draws 2-pixel dots every 7 pixels. At width 3
    // they come every 9.
    auto seg = [](double a, double b) { return Call{"DrawLine", {a, 0, b, 0}}; };
    const Case cases[] = {
        {"solid", 0, 1, 1, 1, 20, {seg(0, 20)}},
        {"dotted 20", 1, 1, 1, 1, 20, {seg(0, 2), seg(7, 9), seg(14, 16)}},
        {"dotted 7 is solid", 1, 1, 1, 1, 7, {seg(0, 7)}},
        {"dashed 40", 3, 1, 1, 1, 40, {seg(0, 8), seg(17, 25)}},
        // Period 38, dash 16, a gap of 4 at every scale, dot 4; the last
        // repeat reaches past the end.
        {"dash-dot s=2", 2, 1, 2, 1, 100,
         {seg(0, 16), seg(20, 24), seg(38, 54), seg(58, 62), seg(76, 92), seg(96, 100)}},
        {"wide pen offset", 0, 1, 1, 6, 20, {{"DrawLine", {-3, -3, 17, -3}}}},
        // The period uses LineWidth, not the pen.
        {"dotted width 3", 1, 3, 1, 1, 20, {seg(0, 2), seg(9, 11)}},
        // No positive period (a scale far below 1): one plain line, never a loop.
        {"no period", 1, 1, 0.1f, 1, 20, {seg(0, 20)}},
        {"no line", 4, 1, 1, 1, 20, {}},
        // Only degenerate limits produce such a segment: drawn plain.
        {"far longer than any surface", 1, 1, 1, 1, std::int64_t{1} << 30, {seg(0, 1 << 30)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene sc(c.s);
        auto t = sc.Add({0}, {0}, "");
        t->LineStyle = c.style;
        t->LineWidth = c.width;
        RecordingGraphics rec;
        // DrawLine reads the recorder's current pen. With pen 6 the solid run moves by 3 on both
        // axes: from -3, -3 to 17, -3.
        rec.SetPenSize(c.pen);
        t->DrawLine(&rec, 0, 0, c.x2, 0);
        EXPECT_EQ(Describe(rec.calls), Describe(c.lines));
    }
}

TEST(TraceDraw, PatternsStartOnTheCurrentPointsSideWhenItIsClipped) {
    Scene sc;
    // The segment from (0, 5) to (0, 15) leaves the box through the top.
    auto t = sc.Add({0, 0}, {5, 15}, ":");
    RecordingGraphics rec;
    t->Draw(&rec);
    // From the top limit (row 40) down towards the previous point (row 240).
    const auto lines = rec.Of("DrawLine");
    ASSERT_FALSE(lines.empty());
    // The first dot starts on row 40, where the segment is clipped, and is 2 rows long.
    EXPECT_DOUBLE_EQ(lines.front().a[1], 40);
    EXPECT_DOUBLE_EQ(lines.front().a[3], 42);
}

TEST(TraceHit, MarkersSegmentsAndStems) {
    struct Case {
        const char* name;
        double px, py;
        bool hit;
        std::int64_t index;
    };
    // Points map to 220, 339 and 380, 240. At column 300 the segment is at row 339 - 80 * 99 / 160
    // = 289.5, so 290 hits and 295 misses. Hits on a segment and every miss set the index to -1,
    // replacing the 99.
    const Case cases[] = {
        {"on the first marker", 221, 340, true, 0},
        {"marker box edge", 223, 342, true, 0},
        {"on the second marker", 380, 240, true, 1},
        {"on the segment", 300, 290, true, -1},
        {"beside the segment", 300, 295, false, -1},
        {"far away", 600, 100, false, -1},
    };
    Scene sc;
    auto t = sc.Add({30, 60}, {2.5, 5}, "o");
    t->Visible = false;  // hidden traces are still hit
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::int64_t index = 99;
        EXPECT_EQ(t->Contains(c.px, c.py, index), c.hit);
        EXPECT_EQ(index, c.index);
    }

    // Marker boxes: 3 pixels without a marker, else MarkerSize \ 2 (at least 3).
    struct Box {
        std::int64_t marker, size;
        double reach;
    };
    // Each Add puts a new single-point trace on the same graph, and only that trace is tested. For
    // example, MarkerSize 12 reaches 6, so (226, 333) hits and (227, 339) misses.
    for (const Box& b : {Box{Trace::kCircle, 7, 3}, Box{Trace::kCircle, 12, 6}, Box{Trace::kNoMarker, 12, 3},
                         Box{Trace::kCircle, 2, 3}}) {
        auto single = sc.Add({30}, {2.5}, "n");
        single->MarkerStyle = b.marker;
        single->MarkerSize = b.size;
        std::int64_t index = 0;
        EXPECT_TRUE(single->Contains(220 + b.reach, 339 - b.reach, index));
        EXPECT_FALSE(single->Contains(220 + b.reach + 1, 339, index));
    }

    // The stem runs from row 339 down to the zero line at row 439. A point one column beside it,
    // at row 400, hits with index -1.
    auto stem = sc.Add({30}, {2.5}, "n");
    stem->Stem = true;
    std::int64_t index = 0;
    EXPECT_TRUE(stem->Contains(221, 400, index));
    EXPECT_EQ(index, -1);

    // A trace with no points misses and leaves the index as it was, unlike a miss on a trace with
    // points, which sets it to -1.
    auto empty = sc.Add({}, {}, "");
    index = 42;
    EXPECT_FALSE(empty->Contains(0, 0, index));
    EXPECT_EQ(index, 42);
}
