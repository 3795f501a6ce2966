// The QPainter surface: pixel footprints of the kit's primitives, and whole
// figures rendered into real pictures.
#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QImage>

#include <algorithm>
#include <limits>

#include "platform/qt_graphics.h"
#include "plot/figure.h"
#include "plot/graph.h"
#include "plot/trace.h"
#include "support/fitted_line.h"

namespace {

constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kBlack = 0xFF000000;

QImage White(int w, int h) {
    QImage img = QtGraphics::NewImage(w, h);
    img.fill(Qt::white);
    return img;
}

int CountNotWhite(const QImage& img) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) n += img.pixel(x, y) != kWhite;
    }
    return n;
}

}  // namespace

TEST(QtGraphicsPixels, PrimitivesCoverTheKitsCells) {
    struct Probe {
        int x, y;
        QRgb rgb;
    };
    struct Case {
        const char* name;
        double pen;
        bool antiAlias;
        std::function<void(QtGraphics&)> draw;
        std::vector<Probe> probes;
        int painted;  // pixels that are not white, -1: not checked
    };
    const Case cases[] = {
        {"rect outline, pen inside", 1, true, [](QtGraphics& g) { g.DrawRect(10, 10, 20, 20); },
         {{10, 10, kBlack}, {29, 29, kBlack}, {29, 10, kBlack}, {30, 10, kWhite}, {9, 10, kWhite}, {11, 11, kWhite}},
         76},
        {"rect outline, pen 3", 3, false, [](QtGraphics& g) { g.DrawRect(10, 10, 20, 20); },
         {{12, 12, kBlack}, {13, 13, kWhite}, {27, 27, kBlack}, {26, 26, kWhite}, {30, 30, kWhite}}, -1},
        {"fill", 1, true, [](QtGraphics& g) { g.FillRect(5, 5, 3, 2); }, {{5, 5, kBlack}, {7, 6, kBlack}}, 6},
        {"negative fill draws nothing", 1, true, [](QtGraphics& g) { g.FillRect(20, 20, -10, 5); }, {}, 0},
        {"horizontal line, crisp", 1, true, [](QtGraphics& g) { g.DrawLine(5, 5, 15, 5); },
         {{5, 5, kBlack}, {15, 5, kBlack}, {16, 5, kWhite}, {5, 4, kWhite}, {5, 6, kWhite}}, 11},
        {"vertical line, pen 2", 2, true, [](QtGraphics& g) { g.DrawLine(5, 5, 5, 9); },
         {{5, 5, kBlack}, {6, 10, kBlack}, {7, 5, kWhite}, {5, 11, kWhite}}, 12},
        // Qt's width 0 would be a cosmetic pen; the kit's width 0 draws nothing.
        {"pen 0 line", 0, true, [](QtGraphics& g) { g.DrawLine(5, 5, 30, 30); }, {}, 0},
        {"pen 0 outlines", 0, true,
         [](QtGraphics& g) {
             g.DrawRect(1, 1, 30, 30);
             g.DrawOval(1, 1, 9, 9);
             g.DrawPolygon({{2, 2}, {2, 8}, {8, 8}, {8, 2}});
         },
         {}, 0},
        // Fills never depend on the pen.
        {"pen 0 fills", 0, false,
         [](QtGraphics& g) {
             g.FillPolygon({{2, 2}, {2, 8}, {8, 8}, {8, 2}});
             g.FillOval(20, 20, 3, 3);
         },
         {{4, 4, kBlack}, {21, 21, kBlack}}, -1},
        {"no text at size 0", 1, true,
         [](QtGraphics& g) {
             g.SetTextSize(0);
             g.DrawString("Hidden", 5, 20);
             g.DrawStringCondensed("Hidden", 5, 20, 100);
         },
         {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QImage img = White(40, 40);
        {
            QtGraphics g(&img, 40, 40);
            g.SetAntiAlias(c.antiAlias);
            g.SetForeColor(0x000000);
            g.SetPenSize(c.pen);
            EXPECT_EQ(g.PenWidth(), c.pen);
            c.draw(g);
        }
        for (const auto& p : c.probes) EXPECT_EQ(img.pixel(p.x, p.y), p.rgb) << p.x << "," << p.y;
        if (c.painted >= 0) {
            EXPECT_EQ(CountNotWhite(img), c.painted);
        }
    }
}

TEST(QtGraphicsPixels, TextSizesArePixelsOnPicturesAndWidgets) {
    QImage img = White(200, 60);
    QtGraphics g(&img, 200, 60);
    g.SetTextFont("Arial");
    g.SetTextSize(20);
    const double ascent20 = g.TextAscent();
    const double width20 = g.StringWidth("Water Loss");
    g.SetTextSize(40);
    EXPECT_NEAR(g.TextAscent(), 2 * ascent20, 2);
    EXPECT_NEAR(g.StringWidth("Water Loss"), 2 * width20, 4);
    // A text size of 20 is a 20-pixel font, not a third more.
    QFont reference("Arial");
    reference.setPixelSize(20);
    EXPECT_NEAR(ascent20, QFontMetricsF(reference).ascent(), 0.5);
    EXPECT_NEAR(g.StringHeight("Gg", 1000), g.StringHeight("Gg", 20), 0.01);
    EXPECT_GT(g.StringHeight("Water Loss Water Loss", 60), g.StringHeight("Water Loss Water Loss", 1000));
}

// An outline painted again in the same run of bands is skipped when that
// cannot change a pixel. Each scene is drawn twice: on one surface, and with
// every drawing call on a fresh surface of its own (the state set so far
// replayed first), where nothing can be skipped, on a transparent picture. Both must agree to the
// pixel: a skip where partial coverage, another colour or a stroke on top
// would show is a fault.
TEST(QtGraphicsPixels, SkippedRepeatsChangeNoPixel) {
    struct Step {
        bool draws;
        std::function<void(QtGraphics&)> run;
    };
    const auto outline = [](double x, double y, double w, double h) {
        return Step{true, [=](QtGraphics& g) { g.DrawRect(x, y, w, h); }};
    };
    const auto color = [](plot::Color c) { return Step{false, [=](QtGraphics& g) { g.SetForeColor(c); }}; };
    const auto pen = [](double p) { return Step{false, [=](QtGraphics& g) { g.SetPenSize(p); }}; };
    struct Case {
        const char* name;
        int size;   // picture size in points
        qreal dpr;  // device pixels per point
        std::vector<Step> steps;
    };
    std::vector<Step> many;  // more bands than one batch holds, each outline twice
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 3000; ++i) many.push_back(outline(i % 50, (i / 50) % 50, 5, 5));
    }
    const Case cases[] = {
        {"same outline three times", 40, 1, {outline(5, 5, 6, 6), outline(5, 5, 6, 6), outline(5, 5, 6, 6)}},
        {"another colour on top, then the first again", 40, 1,
         {outline(5, 5, 6, 6), color(0x0000FF), outline(5, 5, 6, 6), color(0x008000), outline(5, 5, 6, 6)}},
        {"a stroke on top, then the outline again", 40, 1,
         {outline(5, 5, 6, 6), color(0x0000FF), {true, [](QtGraphics& g) { g.DrawLine(0, 0, 20, 14); }},
          color(0x008000), outline(5, 5, 6, 6)}},
        {"a fill on top, then the outline again", 40, 1,
         {outline(5, 5, 6, 6), color(0x0000FF), {true, [](QtGraphics& g) { g.FillOval(4, 4, 8, 8); }},
          color(0x008000), outline(5, 5, 6, 6)}},
        {"between cells", 40, 1, {outline(5.5, 5.25, 6, 6), outline(5.5, 5.25, 6, 6)}},
        {"fractional pen", 40, 1, {pen(1.5), outline(5, 5, 6, 6), outline(5, 5, 6, 6)}},
        // The raster engine leaves cells along a cut edge slightly uncovered.
        {"cut by the top left edges", 40, 1, {outline(-1, -1, 6, 2), outline(-1, -1, 6, 2)}},
        {"cut by the bottom right edges", 40, 1, {outline(37, 37, 6, 6), outline(37, 37, 6, 6)}},
        {"scaled device", 40, 1.5,
         {outline(5, 5, 6, 6), outline(5, 5, 6, 6), outline(7, 3, 5, 5), outline(7, 3, 5, 5)}},
        {"overlapping outlines of one colour", 40, 1,
         {outline(5, 5, 6, 6), outline(7, 7, 6, 6), outline(5, 5, 6, 6), pen(2), outline(5, 5, 6, 6),
          outline(5, 5, 6, 6)}},
        {"a long run", 60, 1, many},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int pixels = static_cast<int>(c.size * c.dpr);
        const auto blank = [&] {
            QImage img = QtGraphics::NewImage(pixels, pixels);
            img.setDevicePixelRatio(c.dpr);
            return img;  // transparent: partial coverage shows most clearly
        };
        const auto begin = [](QtGraphics& g) {
            g.SetAntiAlias(true);
            g.SetForeColor(0x008000);
            g.SetPenSize(1);
        };
        QImage once = blank();
        {
            QtGraphics g(&once, c.size, c.size);
            begin(g);
            for (const Step& step : c.steps) step.run(g);
        }
        QImage apart = blank();
        for (size_t i = 0; i < c.steps.size(); ++i) {
            if (!c.steps[i].draws) continue;
            QtGraphics g(&apart, c.size, c.size);
            begin(g);
            for (size_t j = 0; j < i; ++j) {
                if (!c.steps[j].draws) c.steps[j].run(g);
            }
            c.steps[i].run(g);
        }
        EXPECT_FALSE(apart == blank());
        EXPECT_TRUE(once == apart);
    }
}

namespace {

// The report view's graph: data points as hidden squares, a grey line, the zero line.
struct ReportFigure {
    std::shared_ptr<plot::Figure> fig = plot::Figure::Create();
    std::shared_ptr<plot::Graph> g;
    // points: 0 none drawn (invisible), else the data points' LineWidth + 1.
    explicit ReportFigure(int points) {
        fig->Initialize();
        g = fig->Graph(0);
        std::vector<double> x, y, zero;
        for (int i = 0; i < 40; ++i) {
            x.push_back(i * 6.0);
            y.push_back(i * 0.3 + (i % 3) * 0.5);
            zero.push_back(0);
        }
        auto t = g->Plot(x, y, "");
        t->LineStyle = 4;
        t->MarkerStyle = 5;
        t->MarkerSize = 4;
        t->LineWidth = points > 0 ? points - 1 : 1;
        t->Visible = points > 0;
        t->LineColor = 0x0000FF;
        auto evap = g->Plot({0, 240}, {0, 8}, "");
        evap->LineColor = 0x808080;
        auto axis = g->Plot(x, zero, "");
        axis->LineColor = 0x000000;
        g->MinX(0);
        g->MaxX(234);
        g->Title = "Backyard Pool - (SAVE03.TXT) - Second test - 2024-05-01 10:00:00";
        g->TitleSize = 12;
        g->AxisLabelSize = 12;
        g->XLabel = "Time in Minutes";
        g->YLabel = "Water Loss in 1/1000 Inches";
    }
    QImage Render(float scale, qreal dpr = 1) {
        QImage img = QtGraphics::NewImage(static_cast<int>(700 * dpr), static_cast<int>(490 * dpr));
        img.setDevicePixelRatio(dpr);
        QtGraphics g(&img, 700, 490);
        fig->PaintAtScale(g, scale);
        g.finish();
        return img;
    }
};

int CountRgb(const QImage& img, QRgb rgb) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) n += img.pixel(x, y) == rgb;
    }
    return n;
}

}  // namespace

TEST(FigurePixels, HiddenPointsDrawNothing) {
    for (float s : {1.0f, 2.0f}) {
        SCOPED_TRACE(s);
        const QImage without = ReportFigure(0).Render(s);
        const QImage hidden = ReportFigure(1).Render(s);
        const QImage shown = ReportFigure(2).Render(s);
        EXPECT_EQ(hidden, without);
        EXPECT_NE(shown, without);
        EXPECT_GT(CountRgb(shown, 0xFF0000FF), 40);
        EXPECT_EQ(CountRgb(hidden, 0xFF0000FF), 0);
    }
}

TEST(FigurePixels, FrameBackgroundAndBox) {
    ReportFigure rf(2);
    const QImage img = rf.Render(1);
    ASSERT_EQ(img.size(), QSize(700, 490));
    EXPECT_EQ(img.pixel(0, 0), kBlack);
    EXPECT_EQ(img.pixel(699, 489), kBlack);
    EXPECT_EQ(img.pixel(1, 1), 0xFFC0C0C0);
    EXPECT_EQ(img.pixel(350, 1), 0xFFC0C0C0);
    const auto& box = rf.g->BoxDimensions;
    const int x0 = static_cast<int>(box[0]), y0 = static_cast<int>(box[1]);
    const int xr = x0 + static_cast<int>(box[2]) - 1, yb = y0 + static_cast<int>(box[3]) - 1;
    // The one-pixel frame lies on the box's own edge cells.
    EXPECT_EQ(img.pixel(x0, y0 + 3), kBlack);
    EXPECT_EQ(img.pixel(xr, y0 + 3), kBlack);
    EXPECT_EQ(img.pixel(x0 + 100, y0), kBlack);
    EXPECT_EQ(img.pixel(x0 - 1, y0 + 3), 0xFFC0C0C0);
    EXPECT_EQ(img.pixel(xr + 1, y0 + 3), 0xFFC0C0C0);
    EXPECT_EQ(img.pixel(x0 + 1, y0 + 1), kWhite);
    EXPECT_EQ(rf.g->Value2PixelY(rf.g->MinY()), yb);
    EXPECT_EQ(rf.fig->ScalingFactor, 1.0f);
}

TEST(FigurePixels, LegendBoxSitsTopRightInsideThePlotBox) {
    ReportFigure rf(2);
    const QImage plain = rf.Render(1);
    rf.g->ShowLegend(true);
    rf.g->Trace(0)->DisplayName = "trace_LeakData";
    const QImage withLegend = rf.Render(1);
    const auto& box = rf.g->BoxDimensions;
    // Its right edge lies 5 px inside the box whatever the font metrics.
    const int right = static_cast<int>(box[0] + box[2] - 5 - 1);
    const int top = static_cast<int>(box[1] + 5);
    EXPECT_EQ(withLegend.pixel(right, top + 4), kBlack);
    EXPECT_EQ(withLegend.pixel(right - 3, top), kBlack);
    EXPECT_EQ(withLegend.pixel(right - 3, top + 3), kWhite);
    EXPECT_NE(plain.pixel(right, top + 4), kBlack);
    EXPECT_NE(withLegend, plain);
}

TEST(FigurePixels, EnlargedPictureIsNotScaledTwice) {
    // A high-density picture (device-pixel ratio 2) drawn at scale 2: the
    // figure's picture maps one to one onto the device pixels, so the 2-px
    // frame covers exactly device columns 0 and 1.
    ReportFigure rf(2);
    const QImage img = rf.Render(2, 2);
    ASSERT_EQ(img.size(), QSize(1400, 980));
    EXPECT_EQ(img.pixel(0, 500), kBlack);
    EXPECT_EQ(img.pixel(1, 500), kBlack);
    EXPECT_EQ(img.pixel(2, 500), 0xFFC0C0C0);
    EXPECT_EQ(img.pixel(1399, 500), kBlack);
    EXPECT_EQ(img.pixel(1397, 500), 0xFFC0C0C0);
}

TEST(FigurePixels, DegenerateDataDrawsOnlyWhatHasAPlace) {
    // A file with one reading: equal X limits, a best-fit line of NaN, a
    // dotted evaporation line; at scale 1 and 2 the drawing ends and keeps
    // its frame and background.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (float s : {1.0f, 2.0f}) {
        auto fig = plot::Figure::Create();
        fig->Initialize();
        auto g = fig->Graph(0);
        g->Plot({5}, {3}, "s n");
        g->Plot({5}, {nan}, "");
        g->Plot({0, 1e300}, {0, -1e300}, ":");
        g->MinX(5);
        g->MaxX(5);
        QImage img = QtGraphics::NewImage(700, 490);
        {
            QtGraphics qg(&img, 700, 490);
            fig->PaintAtScale(qg, s);
        }
        EXPECT_EQ(img.pixel(0, 0), kBlack);
        EXPECT_EQ(img.pixel(2, 2), 0xFFC0C0C0);
    }
}

namespace {

// The real surface, noting each text drawn with its size.
class TextNotingGraphics : public QtGraphics {
public:
    using QtGraphics::QtGraphics;
    struct Text {
        QString text;
        double x;
        float size;
    };
    std::vector<Text> texts;
    void SetTextSize(float s) override {
        mSize = s;
        QtGraphics::SetTextSize(s);
    }
    void DrawString(const QString& s, double x, double baseline) override {
        texts.push_back({s, x, mSize});
        QtGraphics::DrawString(s, x, baseline);
    }

private:
    float mSize = 0;
};

}  // namespace

// With the real font's uneven widths and kerning, a title wider than its
// cell shows whole words and "…" inside the cell at every distance from the
// last word that fits to the edge: the cell grows a pixel at a time across
// more than the widest word. The next word would not have fitted.
TEST(FigurePixels, OverlongTitleEndsWithAWholeWordAtEverySlack) {
    const QString title = QStringLiteral(
        "Backyard Pool - (SAVE03.TXT) - Second leak test, east skimmer, Wednesday afternoon - 2024-05-01 10:00:00");
    auto fig = plot::Figure::Create();
    fig->Initialize();
    fig->ScalingFactor = 1;
    auto g = fig->Graph(0);
    g->Title = title;
    g->TitleSize = 12;
    g->TickLabelSize = 11;
    for (int width = 300; width < 400; ++width) {
        SCOPED_TRACE(width);
        g->Left(0);
        g->Top(0);
        g->Width(width);
        g->Height(490);
        QImage img = White(width, 490);
        TextNotingGraphics surface(&img, width, 490);
        g->Draw(&surface);
        const auto drawn = std::find_if(surface.texts.begin(), surface.texts.end(),
                                        [](const TextNotingGraphics::Text& t) { return t.size == 12.0f; });
        ASSERT_NE(drawn, surface.texts.end());
        const QString& line = drawn->text;
        surface.SetTextFont(g->TextFont);
        surface.SetTextSize(12);
        const auto widthOf = [&](const QString& s) { return surface.StringWidth(s); };
        ASSERT_LT(widthOf(line), widthOf(title));
        EXPECT_TRUE(testsupport::EndsWithTheLastWholeWordThatFits(title, line, widthOf, width));
        EXPECT_GE(drawn->x, 0);
        EXPECT_LE(drawn->x + widthOf(line), width);
        surface.finish();
    }
}
