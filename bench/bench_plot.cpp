// Painting the report view's graph (one graph, four traces of N points) into
// a 700 x 490 picture at scale 1 and 2, and building that graph from arrays.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>

#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/qt_graphics.h"
#include "plot/figure.h"
#include "plot/graph.h"
#include "plot/trace.h"

namespace {

struct Series {
    std::vector<double> x, y, fit, evap, zero;
};

// A test of N readings over 240 minutes: a slow loss with reading noise
// quantised to 1/1000 inch, as the handheld unit logs it.
Series MakeSeries(std::int64_t n) {
    Series s;
    std::uint32_t state = 12345;
    for (std::int64_t i = 0; i < n; ++i) {
        const double t = 240.0 * static_cast<double>(i) / static_cast<double>(n);
        state = state * 1664525u + 1013904223u;
        const double noise = static_cast<double>((state >> 16) % 7) - 3.0;
        s.x.push_back(t);
        s.y.push_back(std::round(0.05 * t + noise));
        s.fit.push_back(0.05 * t);
        s.evap.push_back(0.03 * t);
        s.zero.push_back(0);
    }
    return s;
}

void Build(plot::Figure& fig, const Series& s) {
    fig.Initialize();
    auto g = fig.Graph(0);
    auto points = g->Plot(s.x, s.y, "");
    auto fit = g->Plot(s.x, s.fit, "");
    auto evap = g->Plot(s.x, s.evap, "");
    auto zero = g->Plot(s.x, s.zero, "");
    points->LineStyle = 4;
    points->MarkerStyle = 5;
    points->MarkerSize = 4;
    points->LineColor = 0x0000FF;
    fit->LineColor = 0x996633;
    evap->LineColor = 0x808080;
    evap->MarkerStyle = 5;
    evap->MarkerSize = 2;
    evap->MarkerSolid = true;
    zero->LineColor = 0x000000;
    g->MinX(s.x.front());
    g->MaxX(s.x.back());
    g->TitleSize = 12;
    g->Title = "Backyard Pool - (SAVE03.TXT) - Second test - 2024-05-01 10:00:00";
    g->AxisLabelSize = 12;
    g->XLabel = "Time in Minutes";
    g->YLabel = "Water Loss in 1/1000 Inches";
}

void BM_Paint(benchmark::State& state) {
    const std::int64_t n = state.range(0);
    const float scale = static_cast<float>(state.range(1));
    const Series s = MakeSeries(n);
    auto fig = plot::Figure::Create();
    Build(*fig, s);
    for (auto _ : state) {
        QImage img = QtGraphics::NewImage(static_cast<int>(700 * scale), static_cast<int>(490 * scale));
        img.setDevicePixelRatio(scale);
        QtGraphics g(&img, 700, 490);
        fig->PaintAtScale(g, scale);
        g.finish();
        benchmark::DoNotOptimize(img.constBits());
    }
    state.SetItemsProcessed(state.iterations() * 4 * n);
}
BENCHMARK(BM_Paint)
    ->ArgsProduct({{1000, 100000, 1000000}, {1, 2}})
    ->Unit(benchmark::kMillisecond);

void BM_BuildGraph(benchmark::State& state) {
    const std::int64_t n = state.range(0);
    const Series s = MakeSeries(n);
    auto fig = plot::Figure::Create();
    for (auto _ : state) {
        Build(*fig, s);
        benchmark::DoNotOptimize(fig->Graph(0)->MaxY());
    }
    state.SetItemsProcessed(state.iterations() * 4 * n);
}
BENCHMARK(BM_BuildGraph)->Arg(1000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The paint with the longest title the report view hands the graph: two
// parts of 1,000 characters of words (the view's cap) around the file name,
// far wider than the picture, so the title line is fitted on every paint.
void BM_PaintLongTitle(benchmark::State& state) {
    const Series s = MakeSeries(state.range(0));
    auto fig = plot::Figure::Create();
    Build(*fig, s);
    QString part;
    while (part.size() < 1000) part += QStringLiteral("Backyard ");
    part.truncate(1000);
    fig->Graph(0)->Title = part + QChar(0x2026) + QStringLiteral(" - (SAVE03.TXT) - ") + part + QChar(0x2026) +
                           QStringLiteral(" - 2024-05-01 10:00:00");
    for (auto _ : state) {
        QImage img = QtGraphics::NewImage(700, 490);
        QtGraphics g(&img, 700, 490);
        fig->PaintAtScale(g, 1);
        g.finish();
        benchmark::DoNotOptimize(img.constBits());
    }
}
BENCHMARK(BM_PaintLongTitle)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
