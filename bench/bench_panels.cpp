// What the user's own gestures cost on large tests: one wheel notch over the
// evaporation-rate panel (two notices, each re-preparing both unit systems
// and rebuilding the table) and a switch to metric units and back (each
// switch handles the rate panel's nested notice, then its own).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QRadioButton>
#include <QString>
#include <QWheelEvent>
#include <QtTest/qtestspontaneevent.h>

#include <cstdint>

#include "app/window1.h"
#include "panels/proto_container_3_estimatedevaprate.h"
#include "panels/proto_container_6_unitsystem.h"
#include "platform/diaglog.h"
#include "bench/support/gui_bench_main.h"

namespace {

// A test of n samples ten seconds apart: a steady loss with a little noise.
Window1* LoadedWindow(std::int64_t n) {
    Window1* w = Window1::Get();
    std::uint32_t noise = 12345;
    for (std::int64_t i = 0; i < n; ++i) {
        const std::int64_t seconds = i * 10;
        w->p_data_TimeStamps_Strings.push_back(QString::number(seconds / 60) + QLatin1Char(':') +
                                               QString::number(seconds % 60).rightJustified(2, u'0'));
        noise = noise * 1664525u + 1013904223u;
        w->p_data_Values.push_back(static_cast<double>(i) * 0.05 + static_cast<double>(noise >> 24) / 64.0);
    }
    w->p_data_FileLoaded = true;
    w->m_ui_EnableWidgets(true);
    w->m_graphPlot_PrepareAll();
    w->m_graphplot_PlotData();
    w->m_table_Invalidate(QStringLiteral("data file loading"));
    return w;
}

void BM_WheelNotchOverRatePanel(benchmark::State& state) {
    Window1* w = LoadedWindow(state.range(0));
    auto* panel = w->Container_3_EstimatedEvapRate();
    int sign = 1;
    for (auto _ : state) {
        QWheelEvent event(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, 120 * sign), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QSpontaneKeyEvent::setSpontaneous(&event);
        qApp->notify(panel, &event);
        sign = -sign;
        DiagLog::clear();
    }
    delete w;
}
BENCHMARK(BM_WheelNotchOverRatePanel)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_UnitSwitchThereAndBack(benchmark::State& state) {
    Window1* w = LoadedWindow(state.range(0));
    auto* units = w->Container_6_UnitSystem();
    for (auto _ : state) {
        units->RadioButton1(1)->click();
        units->RadioButton1(0)->click();
        DiagLog::clear();
    }
    delete w;
}
BENCHMARK(BM_UnitSwitchThereAndBack)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return bench::RunWithApplication(argc, argv); }
