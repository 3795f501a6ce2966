// Graph plotting: the traces, their looks, the limits, the title and labels,
// and when a change re-plots.
#include "report_window_fixture.h"

#include <QImage>

#include <algorithm>

#include "panels/proto_container_1_title.h"
#include "panels/proto_container_2_subtitle.h"
#include "panels/title_field_layout.h"
#include "platform/figure_widget.h"
#include "plot/figure.h"
#include "plot/graph.h"
#include "plot/recording_graphics.h"
#include "plot/trace.h"
#include "support/fitted_line.h"

namespace {

plot::Graph& GraphOf(Window1* w) { return *w->Figure1()->figure().Graph(0); }

QStringList TraceNames(Window1* w) {
    QStringList names;
    for (const auto& t : GraphOf(w).Traces())
        names << t->DisplayName;
    return names;
}

void LoadLine(ReportWindowTest& t) {
    t.SetSamples({QStringLiteral("0:30"), QStringLiteral("60:00"), QStringLiteral("240:00")}, {0, 40, 170});
    t.SetPanels(0.1875, 300);
    t.w->p_pub_InputFileName = QStringLiteral("A.TXT");
    t.w->p_pub_InputFileCreationDateTime = QStringLiteral("2024-01-02 03:04:05");
    t.w->m_graphPlot_PrepareAll();
}

TEST_F(ReportWindowTest, TracesFollowTheGraphOptions) {
    struct Case {
        bool points, bestFit, translate;
        QStringList names;
    };
    const QStringList withTranslated{"trace_LeakData", "trace_TranslatedBestFit", "trace_EvapRateData",
                                     "trace_ZeroAxis"};
    const QStringList withPlain{"trace_LeakData", "trace_BestFit", "trace_EvapRateData", "trace_ZeroAxis"};
    const QStringList withoutFit{"trace_LeakData", "trace_EvapRateData", "trace_ZeroAxis"};
    const Case cases[] = {
        {true, true, true, withTranslated},
        {true, true, false, withPlain},
        {true, false, true, withoutFit},
        {false, false, false, withoutFit},
        {false, true, false, withPlain},
    };
    LoadLine(*this);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.points << c.bestFit << c.translate);
        w->p_ShowAllPoints = c.points;
        SetBoxes(c.bestFit, c.translate);
        w->m_graphplot_PlotData();
        EXPECT_EQ(TraceNames(w), c.names);
        const auto first = GraphOf(w).Trace(0);
        EXPECT_EQ(first->LineColor, 0x0000FFu);
        EXPECT_EQ(first->LineWidth, c.points ? 1 : 0);  // width 0: the squares are not drawn
        if (c.bestFit) {
            EXPECT_EQ(GraphOf(w).Trace(1)->y,
                      c.translate ? w->p_plotData_TranslatedBestFit : w->p_plotData_BestFit);
        }
    }
}

TEST_F(ReportWindowTest, EachTraceHasItsLook) {
    LoadLine(*this);
    SetBoxes(true, false);
    w->m_graphplot_PlotData();
    struct Look {
        std::int64_t lineStyle;
        plot::Color color;
        std::int64_t marker, markerSize;
        bool solid;
        std::int64_t width;
    };
    const Look looks[] = {
        {4, 0x0000FF, 5, 4, false, 1},  // data points: squares, no line
        {0, 0x996633, 8, 2, false, 1},  // best fit
        {0, 0x808080, 5, 2, true, 1},   // evaporation estimate
        {0, 0x000000, 8, 0, false, 1},  // zero line
    };
    plot::Graph& g = GraphOf(w);
    ASSERT_EQ(g.TraceCount(), 4);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const auto t = g.Trace(i);
        EXPECT_EQ(t->LineStyle, looks[i].lineStyle);
        EXPECT_EQ(t->LineColor, looks[i].color);
        EXPECT_EQ(t->MarkerStyle, looks[i].marker);
        EXPECT_EQ(t->MarkerSize, looks[i].markerSize);
        EXPECT_EQ(t->MarkerSolid, looks[i].solid);
        EXPECT_EQ(t->LineWidth, looks[i].width);
    }
    EXPECT_EQ(g.Trace(0)->x, w->p_pub_plotData_X_Minutes);
    EXPECT_EQ(g.Trace(0)->y, w->p_pub_plotData_Y_LeakValues_InTargetUnits);
    EXPECT_EQ(g.Trace(2)->x, w->p_plotData_EstimatedEvaporationRateX);
    EXPECT_EQ(g.Trace(3)->y, w->p_pub_plotData_ZeroAxisYValue);
    EXPECT_TRUE(w->p_DataPlotted);
}

TEST_F(ReportWindowTest, BestFitTickedButEmptyDrawsNoFitLine) {
    LoadLine(*this);
    SetBoxes(true, true);
    w->p_plotData_BestFit.clear();  // the translated line alone does not count
    w->m_graphplot_PlotData();
    EXPECT_EQ(TraceNames(w), (QStringList{"trace_LeakData", "trace_EvapRateData", "trace_ZeroAxis"}));
}

TEST_F(ReportWindowTest, ASeriesOfMismatchedLengthsGivesNoTraceAndRestylesNoOther) {
    // Each case shortens one series' Y array, so that series adds no trace;
    // every other trace keeps its own name and colour.
    struct Case {
        std::vector<double> Window1::*y;
        QStringList names;
    };
    const Case cases[] = {
        {&Window1::p_pub_plotData_ZeroAxisYValue, {"trace_LeakData", "trace_EvapRateData"}},
        {&Window1::p_plotData_EstimatedEvaporationRateY, {"trace_LeakData", "trace_ZeroAxis"}},
        {&Window1::p_pub_plotData_Y_LeakValues_InTargetUnits, {"trace_EvapRateData", "trace_ZeroAxis"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.names.join(' ').toStdString());
        LoadLine(*this);
        SetBoxes(false, false);
        (w->*c.y).pop_back();
        w->m_graphplot_PlotData();
        EXPECT_EQ(TraceNames(w), c.names);
        for (const auto& t : GraphOf(w).Traces()) {
            const plot::Color expected = t->DisplayName == "trace_LeakData"       ? 0x0000FF
                                         : t->DisplayName == "trace_EvapRateData" ? 0x808080
                                                                                  : 0x000000;
            EXPECT_EQ(t->LineColor, expected) << t->DisplayName.toStdString();
        }
    }
}

TEST_F(ReportWindowTest, TitleLabelsAndLimits) {
    LoadLine(*this);
    w->m_graphplot_PlotData();
    plot::Graph& g = GraphOf(w);
    // Empty title and subtitle panels.
    EXPECT_EQ(g.Title, QStringLiteral(" - (A.TXT) -  - 2024-01-02 03:04:05"));
    EXPECT_EQ(g.TitleSize, 12);
    EXPECT_EQ(g.AxisLabelSize, 12);
    EXPECT_EQ(g.TextColor, 0u);
    EXPECT_EQ(g.XLabel, QStringLiteral("Time in Minutes"));
    EXPECT_EQ(g.YLabel, QStringLiteral("Water Loss in 1/1000 Inches"));
    // X from the first to the last sample, although the evaporation line starts at 0.
    EXPECT_EQ(g.MinX(), 0.5);
    EXPECT_EQ(g.MaxX(), 240);

    w->Container_1_Title()->SetTitle(QStringLiteral("Backyard Pool"));
    w->Container_2_SubTitle()->SetSubtitle(QStringLiteral("Second test"));
    w->p_pub_InputFileName = QStringLiteral("SAVE03.TXT");
    w->p_pub_InputFileCreationDateTime = QStringLiteral("2024-05-01 10:00:00");
    w->cp_ui_radiobutton_UnitSystem(BasinscopeEnums::ReportingUnits::Metric);
    w->m_graphplot_PlotData();
    EXPECT_EQ(GraphOf(w).Title, QStringLiteral("Backyard Pool - (SAVE03.TXT) - Second test - 2024-05-01 10:00:00"));
    EXPECT_EQ(GraphOf(w).YLabel, QStringLiteral("Water Loss in 1/100 CM"));
    EXPECT_EQ(GraphOf(w).XLabel, QStringLiteral("Time in Minutes"));

    w->p_plot_control_ReportingUnits = static_cast<BasinscopeEnums::ReportingUnits>(2);
    w->m_graphplot_PlotData();
    EXPECT_EQ(GraphOf(w).YLabel, QString());
}

// The fields take titles of any length, but the graph shows only the
// beginning of a long one: drawing megabytes of title on every refresh took
// minutes and gigabytes. The field keeps the whole text.
TEST_F(ReportWindowTest, AVeryLongTitleReachesTheGraphCut) {
    LoadLine(*this);
    const QString longTitle(panels::kTitleFieldMaxLength, QLatin1Char('T'));
    // A character outside the basic plane straddling the cut is never halved.
    const QString longSubtitle = QString(999, QLatin1Char('s')) + QString::fromUcs4(U"\U0001F30A") + QStringLiteral("tail");
    w->Container_1_Title()->SetTitle(longTitle);
    w->Container_2_SubTitle()->SetSubtitle(longSubtitle);
    w->p_pub_InputFileName = QStringLiteral("SAVE03.TXT");
    w->p_pub_InputFileCreationDateTime = QStringLiteral("2024-05-01 10:00:00");
    w->m_graphplot_PlotData();
    EXPECT_EQ(GraphOf(w).Title, QString(1000, QLatin1Char('T')) + QChar(0x2026) + QStringLiteral(" - (SAVE03.TXT) - ") +
                                    QString(999, QLatin1Char('s')) + QChar(0x2026) +
                                    QStringLiteral(" - 2024-05-01 10:00:00"));
    EXPECT_EQ(w->Container_1_Title()->GetTextFieldValue(), longTitle);
    const QImage picture = w->Figure1()->RenderToImage();
    EXPECT_FALSE(picture.isNull());
}

// The cap at its edge: a part of up to 1,000 characters reaches the graph
// whole, a longer one as its first 1,000 and "…". Only what was cut says so.
TEST_F(ReportWindowTest, TitlePartsAtTheCapGetAnEllipsisOnlyWhenCut) {
    LoadLine(*this);
    const struct {
        qsizetype length;
        QString shown;  // how the part reaches the graph
    } cases[] = {
        {999, QString(999, QLatin1Char('t'))},
        {1000, QString(1000, QLatin1Char('t'))},
        {1001, QString(1000, QLatin1Char('t')) + QChar(0x2026)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        const QString part(c.length, QLatin1Char('t'));
        w->Container_1_Title()->SetTitle(part);
        w->Container_2_SubTitle()->SetSubtitle(part);
        w->m_graphplot_PlotData();
        EXPECT_EQ(GraphOf(w).Title,
                  c.shown + QStringLiteral(" - (A.TXT) - ") + c.shown + QStringLiteral(" - 2024-01-02 03:04:05"));
    }
}

// Painted, the window's title line keeps its beginning inside the picture:
// whole words of the title panel's text, then "…".
TEST_F(ReportWindowTest, LongTitleLineShowsItsBeginningInThePicture) {
    LoadLine(*this);
    QString title;
    while (title.size() < panels::kTitleFieldMaxLength)
        title += QStringLiteral("Backyard pool leak test ");
    title.truncate(panels::kTitleFieldMaxLength);
    w->Container_1_Title()->SetTitle(title);
    w->m_graphplot_PlotData();
    plottest::RecordingGraphics rec(700, 490);
    w->Figure1()->figure().PaintAtScale(rec, 1);
    // The figure paints into a picture of its own, then shows it.
    ASSERT_EQ(rec.pictures.size(), 1u);
    const auto strings = rec.pictures.front()->Of("DrawString");
    const auto drawn = std::find_if(strings.begin(), strings.end(), [](const plottest::Call& c) {
        return c.text.startsWith(QStringLiteral("Backyard"));
    });
    ASSERT_NE(drawn, strings.end());
    const QString line = drawn->text;
    EXPECT_TRUE(line.startsWith(QStringLiteral("Backyard pool leak test Backyard"))) << line.toStdString();
    EXPECT_TRUE(title.startsWith(line.chopped(1)));
    // The graph's title line, of which the panel's text is the beginning, in
    // the graph's cell at the size it was drawn.
    const double size = drawn->size;
    EXPECT_TRUE(testsupport::EndsWithTheLastWholeWordThatFits(
        GraphOf(w).Title, line, [size](const QString& s) { return 0.5 * size * static_cast<double>(s.size()); },
        static_cast<double>(GraphOf(w).Width())));
    EXPECT_GE(drawn->a[0], 0);
    EXPECT_LE(drawn->a[0] + rec.StringWidth(line), 700);
}

TEST_F(ReportWindowTest, LimitsStayAutomaticUnlessFirstIsBelowLast) {
    const struct {
        const char* name;
        std::vector<QString> stamps;
        double inside;  // a time the automatic limits must span
    } cases[] = {
        // A blank last line reads as 0:00: the graph must not be mirrored.
        {"last below first", {QStringLiteral("10:00"), QStringLiteral("20:00"), QString()}, 20},
        // Equal ends would make an empty X range.
        {"all stamps equal", {QStringLiteral("5:00"), QStringLiteral("5:00"), QStringLiteral("5:00")}, 5},
        {"one sample", {QStringLiteral("5:00")}, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetSamples(c.stamps, std::vector<double>(c.stamps.size(), 10.0));
        SetPanels(0.1875, 300);
        w->m_graphPlot_PrepareAll();
        w->m_graphplot_PlotData();
        plot::Graph& g = GraphOf(w);
        EXPECT_LT(g.MinX(), g.MaxX());
        EXPECT_LE(g.MinX(), c.inside);
        EXPECT_GE(g.MaxX(), c.inside);
    }
}

TEST_F(ReportWindowTest, NoSamplesPlotAndPaintWithoutFailing) {
    SetPanels(0.1875, 300);
    SetBoxes(true, true);
    w->m_graphPlot_PrepareAll();
    w->m_graphplot_PlotData();
    EXPECT_EQ(TraceNames(w), (QStringList{"trace_LeakData", "trace_EvapRateData", "trace_ZeroAxis"}));
    EXPECT_LT(GraphOf(w).MinX(), GraphOf(w).MaxX());
    w->Figure1()->resize(700, 490);
    const QImage picture = w->Figure1()->RenderToImage();
    EXPECT_FALSE(picture.isNull());
}

TEST_F(ReportWindowTest, ReplotOnlyAfterAFirstPlotAndNotWhileLoading) {
    LoadLine(*this);
    const std::vector<double> prepared = w->p_pub_plotData_X_Minutes;
    w->p_pub_plotData_X_Minutes.clear();

    // Before the first plot: nothing is prepared or plotted.
    w->m_plot_Invalidate();
    EXPECT_TRUE(w->p_pub_plotData_X_Minutes.empty());
    EXPECT_FALSE(w->p_DataPlotted);

    // While a load runs: nothing either.
    w->p_DataPlotted = true;
    w->p_pub_InputFile_IsLoading = true;
    w->m_plot_Invalidate();
    EXPECT_TRUE(w->p_pub_plotData_X_Minutes.empty());

    // Afterwards: prepared again and plotted.
    w->p_pub_InputFile_IsLoading = false;
    SetBoxes(false, false);
    w->m_plot_Invalidate();
    EXPECT_EQ(w->p_pub_plotData_X_Minutes, prepared);
    EXPECT_EQ(TraceNames(w), (QStringList{"trace_LeakData", "trace_EvapRateData", "trace_ZeroAxis"}));
}

}  // namespace
