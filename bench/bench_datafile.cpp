// Loading a data file of n samples as the Load button runs it (read, header,
// panels, both fits, graph and table), and saving it again as the Save button
// runs it (header lines, Mac Roman, written atomically).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cstdint>

#include "app/window1.h"
#include "platform/alerts.h"
#include "platform/diaglog.h"
#include "platform/file_dialogs.h"
#include "bench/support/gui_bench_main.h"

namespace {

// A unit's data file of n samples ten seconds apart.
bool WriteDataFile(const QString& path, std::int64_t n) {
    // Five header lines come first, then one row per sample: point, m:ss time, a level that falls
    // from 1000 to 301 and repeats every 700 samples, and mark 1. For example, i = 6 gives
    // "7\t1:00\t994\t1".
    QByteArray text = "Bench Pool\nSAVE 01\nSaved: 2024-01-02 03:04\nUnit 0.001 in\nPt\tTime\tLevel\tMark\n";
    // Reserves about 24 bytes a row so that building a million rows seldom reallocates.
    text.reserve(static_cast<qsizetype>(n) * 24 + text.size());
    for (std::int64_t i = 0; i < n; ++i) {
        const std::int64_t seconds = i * 10;
        text += QByteArray::number(i + 1) + '\t' + QByteArray::number(seconds / 60) + ':' +
                QByteArray::number(seconds % 60).rightJustified(2, '0') + '\t' +
                QByteArray::number(1000 - (i % 700)) + "\t1\n";
    }
    QFile f(path);
    // A failed open or a short write returns false, and the caller treats that as an unwritten
    // file.
    return f.open(QIODevice::WriteOnly) && f.write(text) == text.size();
}

// Installs the scripted dialogs and the recording alerts before the window is created. The
// destructor deletes the window before uninstalling them, so the window never outlives the objects
// it was given.
struct Session {
    QTemporaryDir tmp;
    ScriptedFileDialogs dialogs;
    RecordingAlerts alerts;
    Window1* w = nullptr;
    QString data;

    explicit Session(std::int64_t n) {
        FileDialogs::setCurrent(&dialogs);
        Alerts::setCurrent(&alerts);
        w = Window1::Get();
        data = tmp.filePath(QStringLiteral("BENCH.TXT"));
        // An empty path tells each benchmark to skip, because there is no file to load.
        if (!WriteDataFile(data, n))
            data.clear();
    }
    ~Session() {
        delete w;
        FileDialogs::setCurrent(nullptr);
        Alerts::setCurrent(nullptr);
    }
    void load() {
        // Queues one answer for the file dialog that the Load action opens, so every call needs a
        // fresh push.
        dialogs.answers.push_back(data);
        w->button_LoadDataFile_Action();
        // Clearing the log keeps it from growing across timed iterations.
        DiagLog::clear();
    }
};

void BM_LoadDataFile(benchmark::State& state) {
    Session s(state.range(0));
    if (s.data.isEmpty()) {
        state.SkipWithError("cannot write the data file");
        return;
    }
    for (auto _ : state)
        s.load();
    // Checked once after the loop, so an alert from any iteration fails the run.
    if (!s.alerts.shown.isEmpty() || !s.w->p_data_FileLoaded)
        state.SkipWithError("the load failed");
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LoadDataFile)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_SaveDataFile(benchmark::State& state) {
    Session s(state.range(0));
    if (s.data.isEmpty()) {
        state.SkipWithError("cannot write the data file");
        return;
    }
    // One load happens outside the timed loop, so only saving is measured.
    s.load();
    const QString out = s.tmp.filePath(QStringLiteral("saved.txt"));
    for (auto _ : state) {
        // Each save consumes one queued answer, so one is pushed per iteration.
        s.dialogs.answers.push_back(out);
        s.w->button_SaveDataFile_Action();
    }
    if (!s.alerts.shown.isEmpty() || !QFile::exists(out))
        state.SkipWithError("the save failed");
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SaveDataFile)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return bench::RunWithApplication(argc, argv); }
