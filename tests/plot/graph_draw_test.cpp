// Layout and painting order of one graph, on the recording surface.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>

#include "plot/figure.h"
#include "plot/graph.h"
#include "plot/legend.h"
#include "plot/text_label.h"
#include "plot/trace.h"
#include "recording_graphics.h"
#include "support/fitted_line.h"

using namespace plot;
using plottest::Call;
using plottest::RecordingGraphics;

namespace {

struct Scene {
    std::shared_ptr<Figure> fig = Figure::Create();
    std::shared_ptr<Graph> g;
    explicit Scene(float s = 1) {
        fig->Initialize();
        g = fig->Graph(0);
        fig->ScalingFactor = s;
        g->Left(0);
        g->Top(0);
        g->Width(700);
        g->Height(490);
    }
};

int CountLinesAt(const RecordingGraphics& rec, Color c) {
    int n = 0;
    for (const auto& call : rec.calls) n += call.op == "DrawLine" && call.color == c ? 1 : 0;
    return n;
}

}  // namespace

TEST(GraphDraw, PaintsInLayersFromBoxToLabels) {
    Scene sc;
    Graph& g = *sc.g;
    g.Plot({0, 5, 10}, {0, 5, 10}, "r o");
    g.ShowLegend(true);
    g.AddTextLabel("note", 5, 5)->TextColor = 0x000007;
    g.GraphSelected = true;
    g.MinorGrid = true;
    g.Title = "Title";
    g.XLabel = "X";
    g.YLabel = "Y";
    g.SelectColor = 0x000001;
    g.BoxColor = 0x000002;
    g.MinorGridColor = 0x000003;
    g.GridColor = 0x000004;
    g.BoxFrameColor = 0x000005;
    g.TextColor = 0x000006;
    g.Legend()->BoxColor = 0x000008;

    RecordingGraphics rec;
    g.Draw(&rec);
    const int selection = rec.FirstIndex("DrawRect", 0x000001);
    const int fill = rec.FirstIndex("FillRect", 0x000002);
    const int title = rec.FirstIndex("DrawString", 0x000006);
    const int minor = rec.FirstIndex("DrawLine", 0x000003);
    const int major = rec.FirstIndex("DrawLine", 0x000004);
    const int frame = rec.FirstIndex("DrawRect", 0x000005);
    const int marks = rec.FirstIndex("DrawLine", 0x000005);
    const int shape = rec.FirstIndex("DrawTextShape", 0x000006);
    const int trace = rec.FirstIndex("DrawOval", 0xFF0000);
    const int legend = rec.FirstIndex("FillRect", 0x000008);
    const int label = rec.FirstIndex("DrawString", 0x000007);
    const std::vector<int> order{selection, fill, title, minor, major, frame, marks, shape, trace, legend, label};
    for (int i : order) EXPECT_GE(i, 0);
    EXPECT_TRUE(std::is_sorted(order.begin(), order.end())) << testing::PrintToString(order);
    EXPECT_EQ(rec.calls.at(static_cast<std::size_t>(title)).text, "Title");
    EXPECT_EQ(rec.calls.at(static_cast<std::size_t>(selection)).pen, 3.0);
}

TEST(GraphDraw, MarginsMakeRoomForTheTexts) {
    struct Case {
        const char* name;
        float s;
        QString title, xLabel, yLabel;
        bool tickLabels;
        std::int64_t left, top, bottom;
    };
    // Fake metrics: ascent 0.75 x size, width 0.5 x size per character.
    // Y tick labels of the limits 0..1: "0", "0.1", ..., "1": widest 3 chars
    // at 12 -> 18.
    const Case cases[] = {
        {"bare s=1", 1, "", "", "", false, 20, 20, 20},
        {"bare s=2", 2, "", "", "", false, 40, 40, 40},
        // 30 + 0.75 x 27 + 15 = 65.25
        {"title s=1.5", 1.5f, "T", "", "", false, 30, 65, 30},
        // 20 + 10.5 + 10 = 40.5 for each axis label at 14
        {"axis labels", 1, "", "x", "y", false, 40, 20, 40},
        // bottom 20 + 9 + 3 = 32; left 20 + 18 + 4 = 42
        {"tick labels", 1, "", "", "", true, 42, 20, 32},
        {"everything s=2", 2, "T", "x", "y", true, 40 + 21 + 20 + 36 + 8, 40 + 27 + 20, 40 + 21 + 20 + 18 + 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene sc(c.s);
        Graph& g = *sc.g;
        g.SetLimits(0, 1, 0, 1);
        if (!c.tickLabels) {
            g.XTickLabel.clear();
            g.YTickLabel.clear();
        }
        g.Title = c.title;
        g.XLabel = c.xLabel;
        g.YLabel = c.yLabel;
        RecordingGraphics rec;
        g.Draw(&rec);
        EXPECT_EQ(g.MarginLeft(), c.left);
        EXPECT_EQ(g.MarginTop(), c.top);
        EXPECT_EQ(g.MarginBottom(), c.bottom);
        EXPECT_EQ(g.MarginRight(), static_cast<std::int64_t>(20 * c.s));
        EXPECT_EQ(g.BoxDimensions, (std::vector<std::int64_t>{c.left, c.top, 700 - c.left - g.MarginRight(),
                                                              490 - c.top - c.bottom}));
    }
}

TEST(GraphDraw, OneTickLabelIsDrawnButGetsNoRoom) {
    Scene sc;
    Graph& g = *sc.g;
    g.SetLimits(0, 10, 0, 10);
    g.XTick(std::vector<double>{5});
    g.YTick(std::vector<double>{});
    RecordingGraphics rec;
    g.Draw(&rec);
    EXPECT_EQ(g.MarginBottom(), 20);
    const auto strings = rec.Of("DrawString");
    ASSERT_EQ(strings.size(), 1u);
    EXPECT_EQ(strings[0].text, "5");
}

TEST(GraphDraw, TicksAtTheLimitsGetLabelsButNoMarksAndTicksOutsideAreSkipped) {
    Scene sc;
    Graph& g = *sc.g;
    g.SetLimits(0, 10, 0, 10);
    g.YTick(std::vector<double>{});
    g.YTickLabel.clear();
    // After the ticks: MinX moved inwards without re-ticking.
    g.MinX(1);
    g.XTick(std::vector<double>{0, 1, 5, 10});
    g.MinX(1);
    g.Grid = true;
    RecordingGraphics rec;
    g.Draw(&rec);
    QStringList drawn;
    for (const auto& c : rec.Of("DrawString")) drawn << c.text;
    EXPECT_EQ(drawn, (QStringList{"1", "5", "10"}));
    // Only the tick at 5 lies strictly inside: one grid line, two marks.
    EXPECT_EQ(CountLinesAt(rec, g.GridColor), 1);
    EXPECT_EQ(CountLinesAt(rec, g.BoxFrameColor), 2);
}

TEST(GraphDraw, GridsFramesAndFill) {
    struct Case {
        const char* name;
        bool grid, minor, box, frame, boxSelected;
        bool logX;
        int majorLines, minorLines, fills, frames, selectFrames;
    };
    // Limits 0..1 on both axes: 9 inner major ticks and 40 minor ticks each.
    const Case cases[] = {
        {"default", true, false, true, true, false, false, 18, 0, 1, 1, 0},
        {"minor too", true, true, true, true, false, false, 18, 80, 1, 1, 0},
        {"minor without grid", false, true, true, true, false, false, 0, 0, 1, 1, 0},
        {"no box fill", true, false, false, true, false, false, 18, 0, 0, 1, 0},
        {"selected box replaces frame", true, false, true, true, true, false, 18, 0, 1, 0, 1},
        {"selected box without frame", true, false, true, false, true, false, 18, 0, 1, 0, 1},
        // Log X 1..10: 8 inner ticks; no vertical minor lines.
        {"log x", true, true, true, true, false, true, 17, 40, 1, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene sc;
        Graph& g = *sc.g;
        g.SetLimits(0, 1, 0, 1);
        if (c.logX) {
            g.XScaleType(1);
            ASSERT_FALSE(g.XMinorTick.empty());  // kept from the linear axis
        }
        g.Grid = c.grid;
        g.MinorGrid = c.minor;
        g.Box = c.box;
        g.BoxFrame = c.frame;
        g.BoxSelected = c.boxSelected;
        g.GridColor = 0x0000A1;
        g.MinorGridColor = 0x0000A2;
        g.BoxColor = 0x0000A3;
        g.BoxFrameColor = 0x0000A4;
        g.SelectColor = 0x0000A5;
        RecordingGraphics rec;
        g.Draw(&rec);
        EXPECT_EQ(CountLinesAt(rec, 0x0000A1), c.majorLines);
        EXPECT_EQ(CountLinesAt(rec, 0x0000A2), c.minorLines);
        int fills = 0, frames = 0, selectFrames = 0;
        for (const auto& call : rec.calls) {
            fills += call.op == "FillRect" && call.color == 0x0000A3;
            frames += call.op == "DrawRect" && call.color == 0x0000A4;
            selectFrames += call.op == "DrawRect" && call.color == 0x0000A5 && call.pen == 3.0;
        }
        EXPECT_EQ(fills, c.fills);
        EXPECT_EQ(frames, c.frames);
        EXPECT_EQ(selectFrames, c.selectFrames);
        // Recorded whether or not the box is filled.
        EXPECT_GT(g.BoxDimensions.at(2), 0);
    }
}

TEST(GraphDraw, TitleCentredOnTheCellAndLabelsOnTheBox) {
    Scene sc(2);
    Graph& g = *sc.g;
    g.Width(1400);
    g.Height(980);
    g.SetLimits(0, 1, 0, 1000000);  // wide Y labels move the box right
    g.Title = "Title";
    g.XLabel = "Time";
    g.YLabel = "Loss";
    RecordingGraphics rec;
    g.Draw(&rec);
    const auto& box = g.BoxDimensions;
    const double s = 2;
    for (const auto& c : rec.Of("DrawString")) {
        if (c.text == "Title") {
            EXPECT_DOUBLE_EQ(c.a[0], 700 - 0.5 * 36 * 5 / 2);
            EXPECT_DOUBLE_EQ(c.a[1], box[1] - 10 * s);
            EXPECT_EQ(c.size, 36.0f);
        }
        if (c.text == "Time") {
            EXPECT_DOUBLE_EQ(c.a[0], box[0] + (box[2] - 1) / 2.0 - 0.5 * 28 * 4 / 2);
            EXPECT_DOUBLE_EQ(c.a[1], 980 - 40);
        }
    }
    const auto shapes = rec.Of("DrawTextShape");
    ASSERT_EQ(shapes.size(), 1u);
    EXPECT_EQ(shapes[0].text, "Loss");
    EXPECT_DOUBLE_EQ(shapes[0].a[0], 40 + 0.75 * 28 / 2);
    EXPECT_DOUBLE_EQ(shapes[0].a[1], (box[1] + box[3] - 1) - (box[3] - 1) / 2.0);
    EXPECT_DOUBLE_EQ(shapes[0].a[2], 28);
    EXPECT_DOUBLE_EQ(shapes[0].a[3], -1.5707963268);
    EXPECT_EQ(shapes[0].font, "Arial");
}

// Centring on odd and even extents: the cell, the box and the texts each
// round on their own, so a half pixel must survive where the widths differ in
// parity. The recording surface's texts are 0.5 x size wide per character and
// 0.75 x size high. Margins: left 20 + 10.5 + 10 -> 40, + 12 + 4 -> 56;
// top 20 + 13.5 + 10 -> 43; bottom 20 + 10.5 + 10 -> 40, + 9 + 3 -> 52.
TEST(GraphDraw, TextsCentredToTheHalfPixelAndTickLabelsBesideTheirTicks) {
    struct Case {
        std::int64_t width, height;
        double titleX, xLabelX, yLabelY, xTickBaseline;
    };
    const Case cases[] = {
        {701, 490, 350.5 - 13.5, 56 + 624 / 2.0 - 14, 437 - 394 / 2.0, 437 + 12},
        {702, 491, 351 - 13.5, 56 + 625 / 2.0 - 14, 438 - 395 / 2.0, 438 + 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        Scene sc;
        Graph& g = *sc.g;
        g.Width(c.width);
        g.Height(c.height);
        g.SetLimits(0, 10, 0, 10);
        g.XTick(std::vector<double>{0, 5, 10});
        g.YTick(std::vector<double>{0, 5, 10});
        g.Title = "Tit";
        g.XLabel = "Time";
        g.YLabel = "Loss";
        RecordingGraphics rec;
        g.Draw(&rec);
        ASSERT_EQ(g.BoxDimensions.at(0), 56);
        ASSERT_EQ(g.BoxDimensions.at(1), 43);
        std::map<QString, std::vector<double>> at;
        for (const auto& call : rec.Of("DrawString")) {
            if (at.count(call.text) == 0)
                at[call.text] = call.a;
            else
                at[call.text + "'"] = call.a;  // the Y axis's copy of a label
        }
        EXPECT_EQ(at["Tit"], (std::vector<double>{c.titleX, 43 - 10}));
        EXPECT_EQ(at["Time"], (std::vector<double>{c.xLabelX, double(c.height - 20)}));
        const auto shapes = rec.Of("DrawTextShape");
        ASSERT_EQ(shapes.size(), 1u);
        EXPECT_EQ(shapes[0].a.at(1), c.yLabelY);
        // X tick labels centred under the tick ("5" is 6 wide, "10" 12),
        // Y tick labels right-aligned 4 left of the box, half an ascent low.
        const double x5 = double(g.Value2PixelX(5)), x10 = double(g.Value2PixelX(10));
        const double y5 = double(g.Value2PixelY(5)), y10 = double(g.Value2PixelY(10));
        EXPECT_EQ(at["5"], (std::vector<double>{x5 - 3, c.xTickBaseline}));
        EXPECT_EQ(at["10"], (std::vector<double>{x10 - 6, c.xTickBaseline}));
        EXPECT_EQ(at["5'"], (std::vector<double>{56 - 6 - 4, y5 + 4.5}));
        EXPECT_EQ(at["10'"], (std::vector<double>{56 - 12 - 4, y10 + 4.5}));
    }
}

TEST(GraphDraw, NothingWithoutASurface) {
    Scene sc;
    sc.g->MarginLeft(7);
    sc.g->Draw(nullptr);
    EXPECT_EQ(sc.g->MarginLeft(), 7);
}

namespace {

// The title as drawn: its text and where it starts; none when no title was drawn.
// The tick labels share the title's colour, not its size.
std::optional<Call> DrawnTitle(Graph& g, double width) {
    g.TitleSize = 12;
    g.TickLabelSize = 11;
    RecordingGraphics rec(width, 490);
    g.Draw(&rec);
    for (const Call& c : rec.calls) {
        if (c.op == "DrawString" && c.size == 12.0f) return c;
    }
    return std::nullopt;
}

}  // namespace

// A title wider than its cell keeps its beginning, whole words, then "…",
// centred on the cell, whatever the distance from the last word that fits to
// the cell's edge: the cell grows a pixel at a time across more than the
// widest word (the recording surface's characters are 6 pixels wide at size
// 12, the ellipsis too).
TEST(GraphDraw, OverlongTitleEndsWithAWholeWordAtEverySlack) {
    const QString title =
        QStringLiteral("Backyard Pool - (SAVE03.TXT) - Second leak test, east skimmer - 2024-05-01 10:00:00");
    for (int width = 150; width < 250; ++width) {
        SCOPED_TRACE(width);
        Scene sc;
        Graph& g = *sc.g;
        g.Width(width);
        g.Title = title;
        const std::optional<Call> drawn = DrawnTitle(g, width);
        ASSERT_TRUE(drawn.has_value());
        const QString& line = drawn->text;
        const auto widthOf = [](const QString& s) { return 6.0 * static_cast<double>(s.size()); };
        EXPECT_TRUE(testsupport::EndsWithTheLastWholeWordThatFits(title, line, widthOf, width));
        EXPECT_DOUBLE_EQ(drawn->a[0], width / 2.0 - 6.0 * line.size() / 2);
    }
}

TEST(GraphDraw, TitleThatFitsIsWholeAndAWordTooLongIsCut) {
    struct Case {
        const char* label;
        QString title;
        int width;
        std::optional<QString> drawn;  // none: no title drawn
    };
    const Case cases[] = {
        {"exactly as wide as the cell", "Backyard Pool", 78, "Backyard Pool"},
        {"one pixel too wide", "Backyard Pool", 77, QStringLiteral("Backyard…")},
        // No whole word fits: the one word is cut inside, with the ellipsis.
        {"one word wider than the cell", QString(100, QLatin1Char('W')), 300, QString(49, QLatin1Char('W')) + "…"},
        {"first word wider than the cell", "Backyardpoolleaktest east", 60, QStringLiteral("Backyardp…")},
        {"not even the ellipsis fits", "Backyard Pool", 5, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Scene sc;
        Graph& g = *sc.g;
        g.Width(c.width);
        g.Title = c.title;
        const std::optional<Call> drawn = DrawnTitle(g, c.width);
        ASSERT_EQ(drawn.has_value(), c.drawn.has_value());
        if (drawn) {
            EXPECT_EQ(drawn->text, *c.drawn);
        }
    }
}
