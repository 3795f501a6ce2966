// Data-to-pixel transforms, their inverses and the hit tests of a graph.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "plot/figure.h"
#include "plot/graph.h"
#include "plot/kit_math.h"
#include "recording_graphics.h"

using namespace plot;

namespace {

// The geometry of the worked examples: columns 60..699, rows 40..439.
std::shared_ptr<Graph> ExampleGraph(std::shared_ptr<Figure>& fig) {
    // The figure is handed back through the reference, so the caller holds it for as long as it
    // uses the graph.
    fig = Figure::Create();
    fig->Initialize();
    auto g = fig->Graph(0);
    g->Left(0);
    g->Width(720);
    g->MarginLeft(60);
    g->MarginRight(20);
    g->Top(0);
    g->Height(490);
    g->MarginTop(40);
    g->MarginBottom(50);
    return g;
}

}  // namespace

TEST(Transforms, WorkedExamples) {
    struct Case {
        const char* name;
        bool xAxis;
        std::int64_t scale;
        double min, max, value;
        std::int64_t pixel;
    };
    // Column span 639 and row span 399. Lin x 30 gives 60 + 30 * 639 / 120 = 219.75, which rounds
    // to 220. Log x 10 gives 60 + 639 / 3 = 273. Lin y 2.5 gives 439 - 99.75 = 339.25, which
    // rounds to 339. Values outside the limits are extrapolated: x = -10 gives 6.75, which rounds
    // to 7.
    const Case cases[] = {
        {"lin x min", true, 0, 0, 120, 0, 60},
        {"lin x max", true, 0, 0, 120, 120, 699},
        {"lin x 219.75", true, 0, 0, 120, 30, 220},
        {"lin x extrapolated", true, 0, 0, 120, -10, 7},
        {"log x 1", true, 1, 1, 1000, 1, 60},
        {"log x 10", true, 1, 1, 1000, 10, 273},
        {"log x 100", true, 1, 1, 1000, 100, 486},
        {"log x 1000", true, 1, 1, 1000, 1000, 699},
        {"lin y min", false, 0, 0, 10, 0, 439},
        {"lin y max", false, 0, 0, 10, 10, 40},
        {"lin y 2.5", false, 0, 0, 10, 2.5, 339},
        {"lin y above", false, 0, 0, 10, 12, -40},
        // -40.5 rounds away from zero.
        {"lin y half", false, 0, 0, 399, 479.5, -41},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::shared_ptr<Figure> fig;
        auto g = ExampleGraph(fig);
        if (c.xAxis) {
            g->XScaleType(c.scale);
            g->MinX(c.min);
            g->MaxX(c.max);
            EXPECT_EQ(g->Value2PixelX(c.value), c.pixel);
        } else {
            g->YScaleType(c.scale);
            g->MinY(c.min);
            g->MaxY(c.max);
            EXPECT_EQ(g->Value2PixelY(c.value), c.pixel);
        }
    }
}

TEST(Transforms, InversesAreNotRounded) {
    std::shared_ptr<Figure> fig;
    auto g = ExampleGraph(fig);
    g->SetLimits(0, 120, 0, 10);
    // Pixel 219 maps back to 159 * 120 / 639, about 29.86, with no rounding to a round value.
    EXPECT_DOUBLE_EQ(g->Pixel2ValueX(219), 159.0 * 120 / 639);
    EXPECT_LT(g->Pixel2ValueX(219), 30);
    EXPECT_DOUBLE_EQ(g->Pixel2ValueX(60), 0);
    EXPECT_DOUBLE_EQ(g->Pixel2ValueX(699), 120);
    // Row 339 maps back to -100 * 10 / -399, about 2.506, just above the 2.5 that drew there.
    EXPECT_DOUBLE_EQ(g->Pixel2ValueY(339), -100.0 * 10 / -399);
    EXPECT_GT(g->Pixel2ValueY(339), 2.5);

    g->XScaleType(1);
    g->MinX(1);
    g->MaxX(1000);
    // Compared exactly, so the log inverse must keep its floating residue for column 273.
    EXPECT_EQ(g->Pixel2ValueX(273), 9.999999999999998);
}

TEST(Transforms, HitTestsIncludeTheFarEdges) {
    std::shared_ptr<Figure> fig;
    auto g = ExampleGraph(fig);
    // The box test reaches one column past MaxX's pixel and one row below MinY's. Contains covers
    // the whole 0..720 by 0..490 cell, including both far edges.
    EXPECT_TRUE(g->BoxContains(700, 100));   // one column past the pixel of MaxX
    EXPECT_FALSE(g->BoxContains(701, 100));
    EXPECT_TRUE(g->BoxContains(60, 440));    // one row below the pixel of MinY
    EXPECT_FALSE(g->BoxContains(59, 100));
    EXPECT_TRUE(g->Contains(720, 0));
    EXPECT_TRUE(g->Contains(0, 490));
    EXPECT_FALSE(g->Contains(721, 0));
    EXPECT_FALSE(g->Contains(-1, 0));
}

TEST(Transforms, DegenerateLimitsGivePixelsFarOffTheSurface) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    std::shared_ptr<Figure> fig;
    auto g = ExampleGraph(fig);
    struct Case {
        double min, max, value;
        std::int64_t scale;
    };
    // The cases cover equal limits, infinite and NaN values, values at or below zero on a log
    // axis, a negative log minimum, and a 1e300 value over a 1e-300 range. Every resulting pixel
    // must stay within kPixelLimit.
    const Case cases[] = {{5, 5, 5, 0}, {5, 5, 7, 0}, {5, 5, 3, 0}, {0, 10, inf, 0},
                          {0, 10, nan, 0}, {1, 10, 0, 1}, {1, 10, -3, 1}, {-1, 10, 5, 1}, {0, 1e-300, 1e300, 0}};
    for (const Case& c : cases) {
        g->XScaleType(c.scale);
        g->MinX(c.min);
        g->MaxX(c.max);
        const std::int64_t px = g->Value2PixelX(c.value);
        EXPECT_LE(std::llabs(px), kPixelLimit) << c.min << " " << c.max << " " << c.value;
    }
    // Before the first drawing the cell is 0 x 0 (span -1); transforms still work.
    auto fresh = Figure::Create();
    fresh->Initialize();
    // The default limits are -1..1 over a span of -1. So -1 maps to 0 and 1 maps to 0 + 2 / 2 * -1
    // = -1.
    EXPECT_EQ(fresh->Graph(0)->Value2PixelX(-1), 0);
    EXPECT_EQ(fresh->Graph(0)->Value2PixelX(1), -1);
}

TEST(Transforms, FollowTheDrawnBoxAtScaleOneAndTwo) {
    // A graph without texts: the box is the cell inset by 20 x s on every side.
    for (float s : {1.0f, 2.0f}) {
        SCOPED_TRACE(s);
        auto fig = Figure::Create();
        fig->Initialize();
        auto g = fig->Graph(0);
        // The tick lists are emptied so the graph has no texts, and its margins are decided by the
        // 20 * s inset alone. The scale is set before Draw, which lays out the margins and
        // BoxDimensions.
        g->SetLimits(0, 120, 0, 10);
        g->XTick(std::vector<double>{});
        g->YTick(std::vector<double>{});
        fig->ScalingFactor = s;
        g->Left(0);
        g->Top(0);
        g->Width(static_cast<std::int64_t>(700 * s));
        g->Height(static_cast<std::int64_t>(490 * s));
        plottest::RecordingGraphics rec(700 * s, 490 * s);
        g->Draw(&rec);
        const std::int64_t m = static_cast<std::int64_t>(20 * s);
        EXPECT_EQ(g->MarginLeft(), m);
        EXPECT_EQ(g->MarginRight(), m);
        EXPECT_EQ(g->MarginTop(), m);
        EXPECT_EQ(g->MarginBottom(), m);
        // At s = 2: m = 40, w = 1400 - 80 = 1320, h = 980 - 80 = 900. MaxX then maps to the box's
        // last column, m + w - 1.
        const std::int64_t w = static_cast<std::int64_t>(700 * s) - 2 * m;
        const std::int64_t h = static_cast<std::int64_t>(490 * s) - 2 * m;
        EXPECT_EQ(g->BoxDimensions, (std::vector<std::int64_t>{m, m, w, h}));
        EXPECT_EQ(g->Value2PixelX(0), m);
        EXPECT_EQ(g->Value2PixelX(120), m + w - 1);
        EXPECT_EQ(g->Value2PixelY(0), m + h - 1);
        EXPECT_EQ(g->Value2PixelY(10), m);
        EXPECT_DOUBLE_EQ(g->Pixel2ValueX(m + w - 1), 120);
    }
}
