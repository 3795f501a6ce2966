// Legend layout and text-label placement, on the recording surface (fixed
// metrics: width 0.5 x size per character, height 1.2 x size).
#include <gtest/gtest.h>

#include "plot/figure.h"
#include "plot/graph.h"
#include "plot/legend.h"
#include "plot/text_label.h"
#include "plot/trace.h"
#include "recording_graphics.h"

using namespace plot;
using plottest::Call;
using plottest::RecordingGraphics;

namespace {

// Builds a figure whose first graph holds the given number of "o" traces and a shown legend, with
// the plot box given as left, top, width and height. Draw renders only the legend onto a fresh
// recorder, so every recorded call comes from the legend.
struct LegendScene {
    std::shared_ptr<Figure> fig = Figure::Create();
    std::shared_ptr<Graph> g;
    explicit LegendScene(int traces, std::vector<std::int64_t> box = {80, 30, 600, 400}, float s = 1) {
        fig->Initialize();
        g = fig->Graph(0);
        fig->ScalingFactor = s;
        for (int i = 0; i < traces; ++i) {
            // Style "o" gives marker style 1 with line style 0, so each legend row's sample
            // records one DrawOval and one DrawLine.
            auto t = g->Plot({0, 1}, {0, 1}, "o");
            // Eleven characters at size 11: 60.5 wide.
            t->DisplayName = QStringLiteral("trace_%1____").arg(i).left(11);
        }
        g->BoxDimensions = std::move(box);
        g->ShowLegend(true);
    }
    RecordingGraphics Draw() {
        RecordingGraphics rec;
        g->Legend()->Draw(&rec);
        return rec;
    }
};

}  // namespace

// Codes 0 to 7 put the box top right, top left, bottom right, bottom left, top centre, bottom
// centre, right middle and left middle, 5 inside the plot box. Code 0 gives x = 80 + 600 - 112 - 5
// = 563, code 4 gives x = 80 + (600 - 112) / 2 = 324, and code 6 gives y = 30 + (400 - 49) / 2 =
// 205.5, which is expected as 206.
TEST(LegendDraw, PlacementCodes) {
    // F = 60, row height Trunc(13.2) = 13, three rows: w = 15 + 61 + 36 = 112,
    // h = 39 + 10 = 49.
    struct Case {
        std::int64_t location;
        double x, y;
    };
    const Case cases[] = {{0, 563, 35},  {1, 85, 35},   {2, 563, 376}, {3, 85, 376}, {4, 324, 35},
                          {5, 324, 376}, {6, 563, 206}, {7, 85, 206}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.location);
        LegendScene sc(3);
        sc.g->Legend()->Location(c.location);
        const auto rec = sc.Draw();
        const auto fills = rec.Of("FillRect");
        ASSERT_EQ(fills.size(), 1u);
        EXPECT_EQ(fills[0].a, (std::vector<double>{c.x, c.y, 112, 49}));
        EXPECT_EQ(rec.Of("DrawRect").at(0).a, fills[0].a);
        EXPECT_EQ(rec.Of("DrawStringCondensed").size(), 3u);
    }
}

TEST(LegendDraw, RowsNamesAndSamples) {
    LegendScene sc(3);
    sc.g->Trace(1)->LineWidth = 2;
    const auto rec = sc.Draw();
    const auto names = rec.Of("DrawStringCondensed");
    ASSERT_EQ(names.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        // Right-aligned on the column's right edge xn = 563 + 5 + 61 = 629.
        EXPECT_DOUBLE_EQ(names[i].a[0], 629 - 60.5);
        // Baselines step by the row height from 35 + 13 = 48, giving 48, 61 and 74, and the
        // condensing width passed is the whole box width 112.
        EXPECT_DOUBLE_EQ(names[i].a[1], 35 + 13 + i * 13);
        EXPECT_DOUBLE_EQ(names[i].a[2], 112);
        EXPECT_EQ(names[i].color, 0u);
    }
    // The sample: marker first, then the line over it, in the trace's colour
    // and pen; xs = 629 + 5, c = baseline - 6.
    const auto ovals = rec.Of("DrawOval");
    const auto lines = rec.Of("DrawLine");
    ASSERT_EQ(ovals.size(), 3u);
    ASSERT_EQ(lines.size(), 3u);
    // The oval is the size-7 marker centred on the 36-wide sample: 634 + 18 - 3 = 649 across and
    // 48 - 6 - 3 = 39 down.
    EXPECT_DOUBLE_EQ(ovals[0].a[0], 634 + 18 - 3);
    EXPECT_DOUBLE_EQ(ovals[0].a[1], 48 - 6 - 3);
    EXPECT_EQ(lines[0].a, (std::vector<double>{634, 42, 670, 42}));
    // Trace 1 gets the second automatic colour, and its width 2 moves both ends back by 1 in x and
    // in y: row baseline 61 gives 61 - 6 - 1 = 54.
    EXPECT_EQ(lines[1].color, 0x00CC00u);
    EXPECT_DOUBLE_EQ(lines[1].pen, 2);
    EXPECT_EQ(lines[1].a, (std::vector<double>{633, 54, 669, 54}));  // pen offset 1
}

TEST(LegendDraw, RowsThatDoNotFitEndInEllipsis) {
    struct Case {
        std::int64_t boxHeight;
        QStringList drawn;
    };
    // Five rows need 5 x 13 + 10 = 75, but the height is clipped to the plot box height minus 10.
    // A box of 60 leaves 40 inside the padding, room for three rows, and the third becomes "...".
    // A box of 40 leaves room for one row, which is "...".
    const Case cases[] = {
        {60, {"trace_0____", "trace_1____", "..."}},
        {40, {"..."}},
        {400, {"trace_0____", "trace_1____", "trace_2____", "trace_3____", "trace_4____"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.boxHeight);
        LegendScene sc(5, {80, 30, 600, c.boxHeight});
        const auto rec = sc.Draw();
        QStringList drawn;
        for (const auto& call : rec.Of("DrawStringCondensed")) drawn << call.text;
        EXPECT_EQ(drawn, c.drawn);
        // "..." starts where that row's name would have started.
        if (drawn.back() == "...") {
            EXPECT_DOUBLE_EQ(rec.Of("DrawStringCondensed").back().a[0], 563 + 5 + 61 - 60.5);
        }
        EXPECT_DOUBLE_EQ(rec.Of("FillRect").at(0).a[3], std::min<double>(75, c.boxHeight - 10));
    }
    // A single row is drawn even where it does not fit.
    LegendScene one(1, {80, 30, 600, 5});
    EXPECT_EQ(one.Draw().Of("DrawStringCondensed").at(0).text, "trace_0____");
}

TEST(LegendDraw, HiddenTracesWidenTheColumnButGetNoRow) {
    LegendScene sc(3);
    sc.g->Trace(0)->DisplayName = "a much longer name";  // 18 chars: 99 wide
    sc.g->Trace(0)->Visible = false;
    const auto rec = sc.Draw();
    EXPECT_EQ(rec.Of("DrawStringCondensed").size(), 2u);
    // The hidden name measures 18 x 5.5 = 99, so the column is 99 + 1 = 100 wide, while the height
    // counts only the two visible rows.
    EXPECT_DOUBLE_EQ(rec.Of("FillRect").at(0).a[2], 15 + 100 + 36);
    EXPECT_DOUBLE_EQ(rec.Of("FillRect").at(0).a[3], 2 * 13 + 10);
}

TEST(LegendDraw, EmptyNarrowScaledAndHidden) {
    LegendScene empty(0);
    // With no traces the name column is 1 wide, giving 15 + 1 + 36 = 52, and the height is only
    // the 10 of padding.
    EXPECT_EQ(empty.Draw().Of("FillRect").at(0).a, (std::vector<double>{80 + 600 - 52 - 5, 35, 52, 10}));

    // The place uses the unclipped width: the box starts left of the plot box.
    LegendScene narrow(3, {80, 30, 100, 400});
    // The place comes from the full width 112, so x = 80 + 100 - 112 - 5 = 63, while the fill is
    // clipped to the plot box width minus 10, which is 90.
    EXPECT_EQ(narrow.Draw().Of("FillRect").at(0).a, (std::vector<double>{80 - 17, 35, 90, 49}));

    // At s = 2: p = 10, a = 72, name width 121 -> F + 1 = 122, row height 26.
    LegendScene scaled(1, {0, 0, 1000, 1000}, 2);
    // The margin doubles to 10 on both sides, and the height is one row of 26 plus 2 x 10.
    EXPECT_EQ(scaled.Draw().Of("FillRect").at(0).a, (std::vector<double>{1000 - 224 - 10, 10, 224, 46}));

    LegendScene hidden(3);
    hidden.g->ShowLegend(false);
    EXPECT_TRUE(hidden.Draw().calls.empty());
}

TEST(TextLabelDraw, AnchorAndAlignment) {
    struct Case {
        std::int64_t horizontal, vertical;
        double dx, dy;
    };
    // "Leaks" at 11: 27.5 wide -> W 27; 13.2 high -> H 13.
    const Case cases[] = {{0, 0, 0, 0},    {1, 0, -13, 0}, {2, 0, -27, 0}, {3, 0, 0, 0},
                          {-1, 0, 0, 0},   {0, 1, 0, 6},   {0, 2, 0, 13},  {0, 5, 0, 0}};
    // Horizontal 1 moves left by half the width, truncated to 13, and horizontal 2 moves left by
    // the whole width of 27. Vertical 1 adds 6 (half of 13, truncated) to the baseline and
    // vertical 2 adds 13. Codes 3, -1 and 5 act as 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.horizontal << "/" << c.vertical);
        auto fig = Figure::Create();
        fig->Initialize();
        auto g = fig->Graph(0);
        fig->ScalingFactor = 1;
        g->Left(0);
        g->Width(720);
        g->MarginLeft(60);
        g->MarginRight(20);
        g->Top(0);
        g->Height(490);
        g->MarginTop(40);
        g->MarginBottom(50);
        g->SetLimits(0, 120, 0, 10);
        g->TextFont = "Graph Font";
        auto label = g->AddTextLabel("Leaks", 30, 2.5);
        label->TextSize = 11;
        label->TextColor = 0x112233;
        label->TextFont = "Ignored";
        label->HorizontalAlignment = c.horizontal;
        label->VerticalAlignment = c.vertical;
        RecordingGraphics rec;
        label->Draw(&rec);
        const auto strings = rec.Of("DrawString");
        ASSERT_EQ(strings.size(), 1u);
        // x = 60 + 30 x (720 - 60 - 20) / 120 = 220 maps the data point across the area inside the
        // margins.
        EXPECT_EQ(strings[0].a, (std::vector<double>{220 + c.dx, 339 + c.dy}));
        EXPECT_EQ(strings[0].font, "Graph Font");
        EXPECT_EQ(strings[0].color, 0x112233u);
        EXPECT_EQ(strings[0].size, 11.0f);
    }
}

TEST(TextLabelDraw, HiddenLabelsKeepTheirPlace) {
    auto fig = Figure::Create();
    fig->Initialize();
    auto g = fig->Graph(0);
    fig->ScalingFactor = 2;
    auto first = g->AddTextLabel("a", 0, 0);
    auto second = g->AddTextLabel("b", 0, 0);
    first->Visible = false;
    RecordingGraphics rec;
    first->Draw(&rec);
    EXPECT_TRUE(rec.calls.empty());
    second->Draw(&rec);
    // The visible label is drawn at its default size 12 times the figure's ScalingFactor of 2.
    EXPECT_EQ(rec.Of("DrawString").at(0).size, 24.0f);
    EXPECT_EQ(g->TextLabel(0), first);
}
