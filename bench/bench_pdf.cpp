// One PDF export as the button runs it, after a test of n samples was loaded:
// the graph drawn into a picture, the picture kept as PNG, the page built and
// saved in memory, and the report written to its file.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cstdint>

#include "app/window1.h"
#include "panels/proto_container_1_title.h"
#include "panels/proto_container_2_subtitle.h"
#include "platform/alerts.h"
#include "platform/diaglog.h"
#include "platform/figure_widget.h"
#include "platform/file_dialogs.h"
#include "platform/folders.h"
#include "bench/support/gui_bench_main.h"

namespace {

// A unit's data file of n samples ten seconds apart: a steady loss with a
// little noise.
bool WriteDataFile(const QString& path, std::int64_t n) {
    QByteArray text = "Bench Pool\nSAVE 01\nSaved: 2024-01-02 03:04\nUnit 0.001 in\nPt\tTime\tLevel\tMark\n";
    std::uint32_t noise = 12345;
    for (std::int64_t i = 0; i < n; ++i) {
        const std::int64_t seconds = i * 10;
        noise = noise * 1664525u + 1013904223u;
        const double level = 1000.0 - static_cast<double>(i) * 0.05 + static_cast<double>(noise >> 24) / 64.0;
        text += QByteArray::number(i + 1) + '\t' + QByteArray::number(seconds / 60) + ':' +
                QByteArray::number(seconds % 60).rightJustified(2, '0') + '\t' + QByteArray::number(level, 'f', 3) +
                "\t1\n";
    }
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(text) == text.size();
}

// The export; a title length above 0 sets the title and subtitle fields to
// that many characters of words after the load.
void RunExport(benchmark::State& state, qsizetype titleLength) {
    QTemporaryDir tmp;
    Folders::setTemporary(tmp.path());
    ScriptedFileDialogs dialogs;
    RecordingAlerts alerts;
    FileDialogs::setCurrent(&dialogs);
    Alerts::setCurrent(&alerts);
    Window1* w = Window1::Get();
    w->Figure1()->resize(700, 490);
    const QString data = tmp.filePath(QStringLiteral("BENCH.TXT"));
    if (!WriteDataFile(data, state.range(0))) {
        state.SkipWithError("cannot write the data file");
        return;
    }
    dialogs.answers.push_back(data);
    w->button_LoadDataFile_Action();
    if (titleLength > 0) {
        QString text;
        text.reserve(titleLength);
        while (text.size() < titleLength) text += QStringLiteral("Backyard ");
        text.truncate(titleLength);
        w->Container_1_Title()->SetTitle(text);
        w->Container_2_SubTitle()->SetSubtitle(text);
    }
    w->cp_ui_radiobutton_ReportRates(static_cast<BasinscopeEnums::RatePeriods>(state.range(1)));
    w->m_pub_misc_NotificationCenter(BasinscopeEnums::Notification::RatePeriodChanged, QString());
    const QString pdf = tmp.filePath(QStringLiteral("report.pdf"));
    for (auto _ : state) {
        dialogs.answers.push_back(pdf);
        w->button_ExportPDF_Action();
        DiagLog::clear();
    }
    if (!alerts.shown.isEmpty() || !QFile::exists(pdf))
        state.SkipWithError("the export failed");
    state.counters["pdf_bytes"] = static_cast<double>(QFile(pdf).size());
    delete w;
    FileDialogs::setCurrent(nullptr);
    Alerts::setCurrent(nullptr);
    Folders::setTemporary(QString());
}
void BM_ExportPdf(benchmark::State& state) { RunExport(state, 0); }
// Arguments: samples, report period (0 days: 2 columns, 2 both: 4 columns).
BENCHMARK(BM_ExportPdf)
    ->Args({10000, 0})
    ->Args({10000, 2})
    ->Args({1000000, 0})
    ->Unit(benchmark::kMillisecond);

// The same with the title and subtitle fields at their longest.
void BM_ExportPdfLongTitles(benchmark::State& state) { RunExport(state, 1'000'000); }
BENCHMARK(BM_ExportPdfLongTitles)->Args({10000, 0})->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return bench::RunWithApplication(argc, argv); }
