// Trace style strings, the graph model and the links between the kit's objects.
#include <gtest/gtest.h>

#include <stdexcept>

#include "plot/figure.h"
#include "plot/graph.h"
#include "plot/legend.h"
#include "plot/text_label.h"
#include "plot/trace.h"

using namespace plot;

namespace {

// Expected LineColor, LineStyle, MarkerStyle and LineWidth for one style string.
struct StyleCase {
    const char* style;
    Color color;
    std::int64_t line;
    std::int64_t marker;
    std::int64_t width;
};

// The figure comes back through fig so that the caller keeps it alive. Graphs hold their figure
// only by weak_ptr, as Graph::Create's argument shows, and ScalingFactor and AutoScale are reached
// through it.
std::shared_ptr<Graph> NewGraph(std::shared_ptr<Figure>& fig) {
    fig = Figure::Create();
    fig->Initialize();
    return fig->Graph(0);
}

}  // namespace

TEST(TraceStyle, TokensSelectColourLineMarkerAndWidth) {
    const StyleCase cases[] = {
        {"", 0, 0, 8, 1},
        {"o n", 0, 4, 1, 1},
        {"b : o 2", 0x0000FF, 1, 1, 2},
        {"b:o2", 0, 0, 8, 1},              // one token that matches nothing
        {"X", 0, 0, 2, 1},
        {"x", 0, 0, 2, 1},
        {"TRIANGLE", 0, 0, 7, 1},
        {"Red", 0xFF0000, 0, 8, 1},
        {"r b", 0xFF0000, 0, 8, 1},        // the first colour token wins
        {"-- :", 0, 3, 8, 1},
        {"-- r", 0xFF0000, 3, 8, 1},
        {"r  --", 0xFF0000, 3, 8, 1},      // two spaces: an empty token between
        {"r\t--", 0, 0, 8, 1},             // a TAB does not separate
        {"0.5", 0, 0, 8, 0},               // above 0: truncated to 0
        {"1.99", 0, 0, 8, 1},
        {"2.9", 0, 0, 8, 2},
        {"-3", 0, 0, 8, 1},                // not above 0: skipped
        {"-2 3", 0, 0, 8, 3},
        {"- -. + 4", 0, 0, 3, 4},          // keywords are worth 0, never a width
        {"2px", 0, 0, 8, 2},               // the leading number of the token
        {"y dashdot diamond", 0xDDDD00, 2, 6, 1},
        {"magenta none star", 0xFF00FF, 4, 4, 1},
        {"99999999999999999999999", 0, 0, 8, 1},  // does not fit an Integer
        {"9223372036854775807", 0, 0, 8, 1},       // reads as 2^63: does not fit either
        {"9223372036854774784", 0, 0, 8, 9223372036854774784},  // the largest Double below 2^63
    };
    for (const StyleCase& c : cases) {
        SCOPED_TRACE(c.style);
        // An empty weak_ptr is enough because parsing the style needs no graph.
        const Trace t(std::weak_ptr<Graph>{}, {1, 2}, {3, 4}, QString::fromUtf8(c.style));
        EXPECT_EQ(t.LineColor, c.color);
        EXPECT_EQ(t.LineStyle, c.line);
        EXPECT_EQ(t.MarkerStyle, c.marker);
        EXPECT_EQ(t.LineWidth, c.width);
    }
}

TEST(TraceStyle, KeepsCopiesOfTheCallersValues) {
    std::vector<double> xs{1, 2, 3}, ys{4, 5, 6};
    const Trace t(std::weak_ptr<Graph>{}, xs, ys, QString());
    xs[0] = 100;
    ys[2] = -100;
    EXPECT_EQ(t.x, (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(t.y, (std::vector<double>{4, 5, 6}));

    const Trace bare(std::weak_ptr<Graph>{});
    EXPECT_TRUE(bare.x.empty());
    EXPECT_EQ(bare.MarkerSize, 7);
    EXPECT_TRUE(bare.Visible);
    EXPECT_THROW(bare.ScalingFactor(), std::logic_error);
}

TEST(GraphModel, NewGraphDefaults) {
    std::shared_ptr<Figure> fig;
    const auto g = NewGraph(fig);
    EXPECT_EQ(g->TraceCount(), 0);
    EXPECT_FALSE(g->ShowLegend());
    // A new graph already carries a Legend object, hidden, even though ShowLegend reports false.
    ASSERT_NE(g->Legend(), nullptr);
    EXPECT_EQ(g->Limits(), (std::vector<double>{-1, 1, -1, 1}));
    EXPECT_EQ(g->TextFont, "Arial");
    EXPECT_EQ(g->TitleSize, 18);
    EXPECT_EQ(g->AxisLabelSize, 14);
    EXPECT_EQ(g->TickLabelSize, 12);
    EXPECT_EQ(g->SelectColor, 0x9FCFFFu);
    EXPECT_EQ(g->XTick().size(), 11u);
    EXPECT_EQ(g->BoxDimensions, (std::vector<std::int64_t>{0, 0, 0, 0}));

    const auto legend = g->Legend();
    EXPECT_EQ(legend->Location(), 0);
    EXPECT_EQ(legend->TextSize, 11);
    EXPECT_FALSE(legend->Visible);
    EXPECT_EQ(legend->BoxColor, 0xFFFFFFu);
    EXPECT_EQ(legend->BoxFrameColor, 0u);
    EXPECT_EQ(legend->TextColor, 0u);
}

TEST(GraphModel, AutomaticColoursCountEveryEarlierTrace) {
    std::shared_ptr<Figure> fig;
    auto g = NewGraph(fig);
    // Automatic colours cycle through six values by the count of traces already on the graph, so
    // the seventh repeats the first. In the second graph the explicit "r" trace still counts, so
    // the next automatic colour is the second one.
    const Color expected[] = {0x0000FF, 0x00CC00, 0xFF0000, 0x00CCCC, 0xFF00FF, 0xDDDD00, 0x0000FF};
    for (Color c : expected) {
        const auto t = g->Plot({0, 1}, {0, 1}, QString());
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->LineColor, c);
    }

    g = NewGraph(fig);
    EXPECT_EQ(g->Plot({0, 1}, {0, 1}, "r")->LineColor, 0xFF0000u);
    EXPECT_EQ(g->Plot({0, 1}, {0, 1}, "")->LineColor, 0x00CC00u);  // one trace was there already
}

TEST(GraphModel, PlotRefusesMismatchedListsAndNumbersALoneY) {
    std::shared_ptr<Figure> fig;
    const auto g = NewGraph(fig);
    g->Plot({0, 10}, {0, 5}, "");
    const auto before = g->Limits();
    // Lists of 5 and 4 values are refused with nullptr before anything changes: the trace count
    // and the limits stay as they were.
    EXPECT_EQ(g->Plot({1, 2, 3, 4, 5}, {1, 2, 3, 4}, ""), nullptr);
    EXPECT_EQ(g->TraceCount(), 1);
    EXPECT_EQ(g->Limits(), before);

    // With y alone, x is the index 0, 1, 2, and the style defaults match an empty string.
    const auto t = g->Plot({3, 5, 4});
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->x, (std::vector<double>{0, 1, 2}));
    EXPECT_EQ(t->LineStyle, 0);
    EXPECT_EQ(t->MarkerStyle, 8);
}

TEST(GraphModel, StemPlotKeepsZeroInTheYRange) {
    struct Case {
        std::vector<double> y;
        double minY, maxY;
    };
    // The y limits are stretched to take in 0: data 2..8 gives 0..8, data -8..-2 gives -8..0, and
    // data already spanning 0 stays -3..4. The ticks start and end on those limits.
    const Case cases[] = {{{2, 5, 8}, 0, 8}, {{-8, -5, -2}, -8, 0}, {{-3, 4}, -3, 4}};
    for (const Case& c : cases) {
        std::shared_ptr<Figure> fig;
        const auto g = NewGraph(fig);
        const auto t = g->StemPlot(c.y);
        ASSERT_NE(t, nullptr);
        EXPECT_TRUE(t->Stem);
        EXPECT_TRUE(t->MarkerSolid);
        EXPECT_EQ(t->MarkerStyle, 1);
        EXPECT_EQ(t->LineStyle, 4);
        EXPECT_DOUBLE_EQ(g->MinY(), c.minY);
        EXPECT_DOUBLE_EQ(g->MaxY(), c.maxY);
        EXPECT_DOUBLE_EQ(g->YTick().front(), c.minY);
        EXPECT_DOUBLE_EQ(g->YTick().back(), c.maxY);
    }
}

TEST(GraphModel, InitializeDropsLegendAndTracesButKeepsLabelsAndScaleTypes) {
    std::shared_ptr<Figure> fig;
    const auto g = NewGraph(fig);
    g->Plot({1, 2}, {3, 4}, "");
    g->AddTextLabel("note", 1, 2);
    g->YScaleType(1);
    g->MinorGrid = true;
    g->Title = "T";
    g->BoxColor = 0x123456;
    const auto oldTrace = g->Trace(0);

    // Initialize destroys the legend object, so Legend() stays null until ShowLegend(true) builds
    // a new one at location 0. With YScaleType 1 kept, the reset y range reads 1..10 instead of
    // -1..1.
    g->Initialize();
    EXPECT_EQ(g->Legend(), nullptr);
    EXPECT_FALSE(g->ShowLegend());
    EXPECT_EQ(g->TraceCount(), 0);
    EXPECT_EQ(g->TextLabelCount(), 1);
    EXPECT_EQ(g->YScaleType(), 1);
    EXPECT_TRUE(g->MinorGrid);
    EXPECT_TRUE(g->Title.isEmpty());
    EXPECT_EQ(g->BoxColor, 0xFFFFFFu);
    EXPECT_EQ(g->Limits(), (std::vector<double>{-1, 1, 1, 10}));

    g->ShowLegend(true);
    ASSERT_NE(g->Legend(), nullptr);
    EXPECT_TRUE(g->ShowLegend());
    EXPECT_EQ(g->Legend()->Location(), 0);
    // The dropped trace still knows its graph; the graph no longer holds it.
    EXPECT_EQ(g->IndexOfTrace(oldTrace), -1);
}

TEST(GraphModel, AccessorsCheckTheirIndex) {
    std::shared_ptr<Figure> fig;
    const auto g = NewGraph(fig);
    g->Plot({1, 2}, {3, 4}, "");
    // A negative tick index reads 0.0 instead of throwing, while an index past the last of the
    // eleven ticks throws out_of_range. Trace and TextLabel throw for any index outside their
    // lists.
    EXPECT_DOUBLE_EQ(g->XTick(std::int64_t{-1}), 0.0);
    EXPECT_DOUBLE_EQ(g->XTick(std::int64_t{0}), g->MinX());
    EXPECT_THROW(g->XTick(std::int64_t{11}), std::out_of_range);
    EXPECT_THROW(g->YTick(std::int64_t{11}), std::out_of_range);
    EXPECT_THROW(g->Trace(-1), std::out_of_range);
    EXPECT_THROW(g->Trace(1), std::out_of_range);
    EXPECT_THROW(g->TextLabel(0), std::out_of_range);
    EXPECT_EQ(g->IndexOfTrace(g->Trace(0)), 0);

    // Traces() is the live list: an entry removed there is gone from the graph.
    g->Traces().clear();
    EXPECT_EQ(g->TraceCount(), 0);
    // Limits() is a copy.
    auto limits = g->Limits();
    limits[0] = 99;
    EXPECT_NE(g->MinX(), 99);
}

TEST(GraphModel, LimitSettersAndScaleTypes) {
    std::shared_ptr<Figure> fig;
    const auto g = NewGraph(fig);
    g->Plot({0, 100}, {0, 10}, "");

    // A limits vector of other than four entries is ignored. A vector of four sets the limits and
    // recomputes the ticks, as SetLimits does.
    g->Limits(std::vector<double>{1, 2, 3});
    EXPECT_EQ(g->Limits(), (std::vector<double>{0, 100, 0, 10}));
    g->SetLimits(0, 10, -5, 5);
    EXPECT_EQ(g->Limits(), (std::vector<double>{0, 10, -5, 5}));
    EXPECT_DOUBLE_EQ(g->XTick().back(), 10);
    EXPECT_DOUBLE_EQ(g->YTick().front(), -5);
    g->Limits(std::vector<double>{0, 20, 0, 40});
    EXPECT_DOUBLE_EQ(g->XTick().back(), 20);
    EXPECT_DOUBLE_EQ(g->YTick().back(), 40);

    // Plain limit setters neither re-fit nor re-tick.
    g->MinX(5);
    EXPECT_DOUBLE_EQ(g->XTick().front(), 0);

    // A scale-type setter always re-fits; values outside 0..1 store 0.
    g->SetLimits(3, 7, 0, 10);
    // Scale type 5 is out of range and stores 0, and the setter re-fits to the data, so the limits
    // 3..7 set just before become the data's 0..100.
    g->XScaleType(5);
    EXPECT_EQ(g->XScaleType(), 0);
    EXPECT_DOUBLE_EQ(g->MinX(), 0);
    EXPECT_DOUBLE_EQ(g->MaxX(), 100);
}

TEST(KitLinks, LegendAndLabelRecords) {
    struct Case {
        std::int64_t set, stored;
    };
    // Location codes outside 0..7 store 0, both through the setter and through the two-argument
    // constructor, which also leaves Visible false.
    const Case locations[] = {{7, 7}, {8, 0}, {-1, 0}, {3, 3}};
    for (const Case& c : locations) {
        Legend l(std::weak_ptr<Graph>{});
        l.Location(c.set);
        EXPECT_EQ(l.Location(), c.stored);
    }
    EXPECT_EQ(Legend(std::weak_ptr<Graph>{}, 9).Location(), 0);
    EXPECT_EQ(Legend(std::weak_ptr<Graph>{}, 5).Location(), 5);
    EXPECT_FALSE(Legend(std::weak_ptr<Graph>{}, 5).Visible);

    std::shared_ptr<Figure> fig;
    const auto g = NewGraph(fig);
    const auto label = g->AddTextLabel("Leak", 30, 2.5);
    EXPECT_EQ(label->Text, "Leak");
    EXPECT_DOUBLE_EQ(label->x, 30);
    EXPECT_DOUBLE_EQ(label->y, 2.5);
    EXPECT_EQ(label->TextSize, 12);
    EXPECT_EQ(label->TextColor, 0u);
    EXPECT_EQ(label->TextFont, "Arial");
    EXPECT_TRUE(label->Visible);
    EXPECT_EQ(label->HorizontalAlignment, 0);
    EXPECT_EQ(label->VerticalAlignment, 0);
    EXPECT_EQ(g->TextLabel(0), label);
}

TEST(KitLinks, ScalingFactorIsReadThroughTheOwners) {
    std::shared_ptr<Figure> fig;
    const auto g = NewGraph(fig);
    const auto t = g->Plot({1, 2}, {1, 2}, "");
    g->ShowLegend(true);
    const auto label = g->AddTextLabel("a", 0, 0);
    // Zero is included to show that the value is passed through unchanged.
    for (float s : {0.0f, 2.0f, 1.5f}) {
        fig->ScalingFactor = s;
        EXPECT_EQ(g->ScalingFactor(), s);
        EXPECT_EQ(t->ScalingFactor(), s);
        EXPECT_EQ(g->Legend()->ScalingFactor(), s);
        EXPECT_EQ(label->ScalingFactor(), s);
    }

    // Orphans: reading the scale fails, drawing returns early.
    const auto orphan = Graph::Create(std::weak_ptr<Figure>{});
    EXPECT_THROW(orphan->ScalingFactor(), std::logic_error);
    const Legend loose(std::weak_ptr<Graph>{});
    EXPECT_THROW(loose.ScalingFactor(), std::logic_error);
    const TextLabel looseLabel(std::weak_ptr<Graph>{});
    EXPECT_THROW(looseLabel.ScalingFactor(), std::logic_error);
}

TEST(KitLinks, AutoScaleIsRaisedPerFittedAxisOnlyWithTraces) {
    std::shared_ptr<Figure> fig;
    const auto g = NewGraph(fig);
    std::vector<std::int64_t> axes;
    // The hook receives the graph and the axis index: 0 for x and 1 for y.
    fig->AutoScale = [&](const std::shared_ptr<Graph>& who, std::int64_t axis) {
        EXPECT_EQ(who, g);
        axes.push_back(axis);
    };
    // AutoFit with no traces raises nothing, and a Plot call re-fits and raises x and then y.
    // Changing only the y scale type raises only axis 1.
    g->AutoFit();
    EXPECT_TRUE(axes.empty());
    g->Plot({1, 2}, {1, 2}, "");
    EXPECT_EQ(axes, (std::vector<std::int64_t>{0, 1}));
    axes.clear();
    g->YScaleType(1);
    EXPECT_EQ(axes, (std::vector<std::int64_t>{1}));
}
