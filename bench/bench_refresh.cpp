// One full refresh after a panel change, as the notification hub runs it for
// an evaporation-rate edit: the table inputs, both unit systems' series and
// fits, the graph rebuilt and painted into a 700 x 490 picture, and the rate
// table recalculated, filled and shown as HTML.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QString>

#include <cstdint>
#include <vector>

#include "app/window1.h"
#include "panels/proto_container_1_title.h"
#include "panels/proto_container_2_subtitle.h"
#include "panels/proto_container_3_estimatedevaprate.h"
#include "platform/diaglog.h"
#include "platform/figure_widget.h"
#include "bench/support/gui_bench_main.h"

namespace {

// How the readings of a benchmark test run.
enum class Shape {
    // A steady loss with a little noise: the points lie close to one line.
    Steady,
    // A covered pool (no evaporation entered) that barely loses water, read
    // with a noise of a few counts: the points spread over the whole height
    // of the graph, so nearly every one of them is drawn as its own marker.
    Noisy,
};

// A test of n samples ten seconds apart.
void LoadSamples(Window1& w, std::int64_t n, Shape shape = Shape::Steady) {
    w.p_data_TimeStamps_Strings.clear();
    w.p_data_Values.clear();
    w.p_data_TimeStamps_Strings.reserve(static_cast<size_t>(n));
    w.p_data_Values.reserve(static_cast<size_t>(n));
    std::uint32_t noise = 12345;
    for (std::int64_t i = 0; i < n; ++i) {
        const std::int64_t seconds = i * 10;
        w.p_data_TimeStamps_Strings.push_back(QString::number(seconds / 60) + QLatin1Char(':') +
                                              QString::number(seconds % 60).rightJustified(2, u'0'));
        noise = noise * 1664525u + 1013904223u;
        if (shape == Shape::Steady)
            w.p_data_Values.push_back(static_cast<double>(i) * 0.05 + static_cast<double>(noise >> 24) / 64.0);
        else
            w.p_data_Values.push_back(
                static_cast<double>((i * 10) / n + static_cast<std::int64_t>((noise >> 16) % 7)));
    }
    w.p_pub_InputFileName = QStringLiteral("BENCH.TXT");
    w.p_pub_InputFileCreationDateTime = QStringLiteral("2024-01-02 03:04:05");
    w.p_data_FileLoaded = true;
    w.m_graphPlot_PrepareAll();
    w.m_graphplot_PlotData();
    w.m_table_Invalidate(QStringLiteral("data file loading"));
}

// The refresh that an evaporation-rate edit starts, and the graph painted.
void RunFullRefresh(benchmark::State& state, Shape shape) {
    Window1* w = Window1::Get();
    w->Figure1()->resize(700, 490);
    if (shape == Shape::Noisy)
        w->Container_3_EstimatedEvapRate()->SetEvaporationRateValue(0);
    LoadSamples(*w, state.range(0), shape);
    for (auto _ : state) {
        w->m_pub_misc_NotificationCenter(BasinscopeEnums::Notification::EvaporationRateChanged,
                                         QStringLiteral(".1875"));
        const QImage picture = w->Figure1()->RenderToImage();
        benchmark::DoNotOptimize(picture.constBits());
        DiagLog::clear();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    delete w;
}

void BM_FullRefresh(benchmark::State& state) { RunFullRefresh(state, Shape::Steady); }
BENCHMARK(BM_FullRefresh)->Arg(1000)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The same refresh with noisy readings: a marker for nearly every sample.
void BM_FullRefreshNoisy(benchmark::State& state) { RunFullRefresh(state, Shape::Noisy); }
BENCHMARK(BM_FullRefreshNoisy)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The same refresh with the title and subtitle fields at their longest
// (1,000,000 characters of words each): the refresh must stay instant.
void BM_FullRefreshLongTitles(benchmark::State& state) {
    Window1* w = Window1::Get();
    QString text;
    text.reserve(1'000'000);
    while (text.size() < 1'000'000) text += QStringLiteral("Backyard ");
    text.truncate(1'000'000);
    w->Container_1_Title()->SetTitle(text);
    w->Container_2_SubTitle()->SetSubtitle(text);
    RunFullRefresh(state, Shape::Steady);
}
BENCHMARK(BM_FullRefreshLongTitles)->Arg(1000)->Unit(benchmark::kMillisecond);

// The computations alone (no drawing): series and fits of both unit systems,
// then the table.
void BM_PrepareAndTable(benchmark::State& state) {
    Window1* w = Window1::Get();
    LoadSamples(*w, state.range(0));
    for (auto _ : state) {
        w->m_graphPlot_PrepareAll();
        w->m_table_Invalidate(QStringLiteral("bench"));
        DiagLog::clear();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    delete w;
}
BENCHMARK(BM_PrepareAndTable)->Arg(1000)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return bench::RunWithApplication(argc, argv); }
