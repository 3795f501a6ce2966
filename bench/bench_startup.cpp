// Start-up: from launching a process to the main window shown with its graph
// painted, and the main window alone built, shown, painted and closed in a
// running application.
//
// The process start runs this benchmark's own executable again with the
// argument --start-child: the child goes through the program's start-up
// sequence (application object, menu bar, menu handlers, main window), waits
// for the graph's first paint and exits. The parent times launch to exit, so
// loading the libraries, fonts and styles is included. The platform plug-in is
// offscreen unless QT_QPA_PLATFORM says otherwise (run under xvfb-run with
// QT_QPA_PLATFORM=xcb for an X server).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QObject>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <memory>

#include "app/app.h"
#include "app/window1.h"
#include "platform/diaglog.h"
#include "platform/figure_widget.h"
#include "bench/support/gui_bench_main.h"

extern char** environ;

namespace {

constexpr const char* kChildArgument = "--start-child";

// Notes the first paint of a widget.
class PaintWatch : public QObject {
public:
    bool painted = false;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            painted = true;
        return QObject::eventFilter(watched, event);
    }
};

// Runs the event loop until the window's graph has been painted once.
bool WaitForFirstPaint(Window1& w) {
    FigureWidget* graph = w.Figure1();
    if (!graph)
        return false;
    PaintWatch watch;
    graph->installEventFilter(&watch);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!watch.painted && std::chrono::steady_clock::now() < deadline)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    graph->removeEventFilter(&watch);
    return watch.painted;
}

// The child: the program's start-up, then exit once the window is on screen.
int StartChild(int argc, char** argv) {
    // The diagnostic lines stay out of the machine's log.
    DiagLog::setSyslogEnabled(false);
    std::unique_ptr<QApplication> app;
    Startup::Start(argc, argv, app);
    Window1* w = Window1::instance();
    return w && WaitForFirstPaint(*w) ? 0 : 1;
}

void BM_ProcessStartToWindowShown(benchmark::State& state) {
    char self[4096] = {};
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) {
        state.SkipWithError("cannot find this executable");
        return;
    }
    char argument[32];
    std::strncpy(argument, kChildArgument, sizeof argument - 1);
    argument[sizeof argument - 1] = '\0';
    char* childArgv[] = {self, argument, nullptr};
    for (auto _ : state) {
        pid_t pid = 0;
        if (posix_spawn(&pid, self, nullptr, nullptr, childArgv, environ) != 0) {
            state.SkipWithError("cannot start the child");
            return;
        }
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the child did not show its window");
            return;
        }
    }
}
BENCHMARK(BM_ProcessStartToWindowShown)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

// The main window alone, in an application that is already running.
void BM_WindowBuildShowAndPaint(benchmark::State& state) {
    for (auto _ : state) {
        Window1* w = Window1::Get();
        if (!WaitForFirstPaint(*w)) {
            state.SkipWithError("the window was not painted");
            delete w;
            return;
        }
        delete w;
        DiagLog::clear();
    }
}
BENCHMARK(BM_WindowBuildShowAndPaint)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc == 2 && std::strcmp(argv[1], kChildArgument) == 0) {
        int childArgc = 1;
        return StartChild(childArgc, argv);
    }
    return bench::RunWithApplication(argc, argv);
}
