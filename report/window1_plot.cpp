// Graph plotting: puts the prepared series on the main window's graph canvas
// and re-plots after a change of an input.
#include <QCheckBox>

#include "app/window1.h"
#include "panels/proto_container_1_title.h"
#include "panels/proto_container_2_subtitle.h"
#include "panels/proto_container_7_alldata.h"
#include "platform/figure_widget.h"
#include "platform/need.h"
#include "plot/figure.h"
#include "plot/graph.h"
#include "plot/trace.h"

#include <optional>

namespace {

constexpr plot::Color kBlue = 0x0000FF;
constexpr plot::Color kBrown = 0x996633;  // (153, 102, 51)
constexpr plot::Color kGrey = 0x808080;
constexpr plot::Color kBlack = 0x000000;

// The graph is a few hundred pixels wide, so a title or subtitle of thousands
// of characters cannot show there, and shaping all of it would take seconds
// and gigabytes on every refresh. The graph gets the beginning and a "…" (and
// fits the whole title line to its picture when it draws); the field, the
// saved file and the report keep the text whole.
constexpr qsizetype kGraphTitlePartMost = 1000;

QString ForGraphTitle(const QString& text) {
    if (text.size() <= kGraphTitlePartMost)
        return text;
    qsizetype keep = kGraphTitlePartMost;
    if (text.at(keep - 1).isHighSurrogate())
        --keep;  // never half a character
    return text.left(keep) + QChar(0x2026);
}

// How one trace is drawn; a colour of nullopt keeps the automatic colour.
struct TraceLook {
    const char* displayName;
    std::int64_t lineStyle;
    std::optional<plot::Color> lineColor;
    std::int64_t markerStyle;
    std::int64_t markerSize;
    bool markerSolid;
    std::int64_t lineWidth;
};

// Plots x against y with the empty style and styles the trace just added.
// Arrays of different lengths add no trace, and then nothing is styled: the
// graph's last trace would be another series, which would take this look.
std::shared_ptr<plot::Trace> AddTrace(plot::Graph& graph, const std::vector<double>& x,
                                      const std::vector<double>& y, const TraceLook& look) {
    const std::shared_ptr<plot::Trace> t = graph.Plot(x, y, QString());
    if (!t)
        return nullptr;
    t->DisplayName = QString::fromLatin1(look.displayName);
    t->LineStyle = look.lineStyle;
    if (look.lineColor)
        t->LineColor = *look.lineColor;
    t->MarkerStyle = look.markerStyle;
    t->MarkerSize = look.markerSize;
    t->MarkerSolid = look.markerSolid;
    t->LineWidth = look.lineWidth;
    return t;
}

}  // namespace

void Window1::m_graphplot_PlotData() {
    plot::Figure& figure = NEED(Figure1()).figure();
    auto& options = NEED(Container_7_AllData());
    const bool bestFit = NEED(options.cb_BestFit()).isChecked();
    const bool translate = NEED(options.cb_TranslateIntercept()).isChecked();

    figure.Initialize();
    plot::Graph& graph = *figure.Graph(0);

    // Width 0 hides the data points' squares: a zero pen draws nothing.
    const std::shared_ptr<plot::Trace> points =
        AddTrace(graph, p_pub_plotData_X_Minutes, p_pub_plotData_Y_LeakValues_InTargetUnits,
                 {"trace_LeakData", plot::Trace::kNoLine, std::nullopt, plot::Trace::kSquare, 4, false,
                  p_ShowAllPoints ? 1 : 0});
    // The emptiness test looks at the plain line also when the translated one is drawn.
    if (bestFit && !p_plotData_BestFit.empty()) {
        if (translate)
            AddTrace(graph, p_pub_plotData_X_Minutes, p_plotData_TranslatedBestFit,
                     {"trace_TranslatedBestFit", plot::Trace::kSolid, kBrown, plot::Trace::kNoMarker, 2, false, 1});
        else
            AddTrace(graph, p_pub_plotData_X_Minutes, p_plotData_BestFit,
                     {"trace_BestFit", plot::Trace::kSolid, kBrown, plot::Trace::kNoMarker, 2, false, 1});
    }
    AddTrace(graph, p_plotData_EstimatedEvaporationRateX, p_plotData_EstimatedEvaporationRateY,
             {"trace_EvapRateData", plot::Trace::kSolid, kGrey, plot::Trace::kSquare, 2, true, 1});
    AddTrace(graph, p_pub_plotData_X_Minutes, p_pub_plotData_ZeroAxisYValue,
             {"trace_ZeroAxis", plot::Trace::kSolid, kBlack, plot::Trace::kNoMarker, 0, false, 1});
    if (points)
        points->LineColor = kBlue;

    // X runs from the first to the last sample (the evaporation line starts at
    // 0 and may be cut). Only a proper interval is applied: without samples, or
    // with a malformed last time stamp, the automatic limits stay so the graph
    // is neither blank nor mirrored. Y keeps the automatic fit over all traces.
    if (!p_pub_plotData_X_Minutes.empty()) {
        const double first = p_pub_plotData_X_Minutes.front();
        const double last = p_pub_plotData_X_Minutes.back();
        if (first < last) {
            graph.MinX(first);
            graph.MaxX(last);
        }
    }

    graph.TextColor = kBlack;
    graph.TitleSize = 12;
    graph.Title = ForGraphTitle(NEED(Container_1_Title()).GetTextFieldValue()) +
                  QStringLiteral(" - ") + QStringLiteral("(") + p_pub_InputFileName + QStringLiteral(") - ") +
                  ForGraphTitle(NEED(Container_2_SubTitle()).GetTextFieldValue()) +
                  QStringLiteral(" - ") + p_pub_InputFileCreationDateTime;
    graph.AxisLabelSize = 12;
    graph.XLabel = QStringLiteral("Time in Minutes");
    switch (cp_ui_radiobutton_UnitSystem()) {
    case BasinscopeEnums::ReportingUnits::US_Standard:
        graph.YLabel = QStringLiteral("Water Loss in 1/1000 Inches");
        break;
    case BasinscopeEnums::ReportingUnits::Metric:
        graph.YLabel = QStringLiteral("Water Loss in 1/100 CM");
        break;
    default:
        break;
    }

    figure.Redraw();
    p_DataPlotted = true;
}

void Window1::m_plot_Invalidate() {
    // The first graph comes only from a load; changes that the load itself
    // causes in the panels re-plot nothing while it runs.
    if (p_pub_InputFile_IsLoading || !p_DataPlotted)
        return;
    m_graphPlot_PrepareAll();
    m_graphplot_PlotData();
}
