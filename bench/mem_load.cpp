// Peak memory of loading a data file: writes a unit's file of n samples
// (default 1e6; the first argument overrides it), loads it through the Load
// button as a person would (open dialog answered with the file's path), lets
// the window paint the graph, and reports the growth of the peak resident size
// (getrusage max RSS) over the resident size before the load, per sample,
// and what stays resident after a small file is loaded next.
//
//   mem_load [samples]
//
// A plain program rather than a Google Benchmark: the peak of a process can
// only be measured once.
#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "app/window1.h"
#include "platform/alerts.h"
#include "platform/diaglog.h"
#include "platform/file_dialogs.h"

namespace {

// A unit's data file of n samples ten seconds apart: a slow loss with reading
// noise of a few thousandths of an inch. Written in small pieces, so that
// writing it leaves no peak of its own before the load is measured.
bool WriteDataFile(const QString& path, std::int64_t n) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    QByteArray chunk = "Bench Pool\r\nSAVE 01\r\nSaved: 2024-01-02 03:04\r\nUnit 0.001 in\r\nPt\tTime\tLevel\tMark\r\n";
    std::uint32_t noise = 12345;
    for (std::int64_t i = 0; i < n; ++i) {
        const std::int64_t seconds = i * 10;
        noise = noise * 1664525u + 1013904223u;
        const std::int64_t level = 4000 - i / 50 + static_cast<std::int64_t>((noise >> 16) % 7);
        chunk += QByteArray::number(i + 1) + '\t' + QByteArray::number(seconds / 60) + ':' +
                 QByteArray::number(seconds % 60).rightJustified(2, '0') + '\t' + QByteArray::number(level) +
                 '\t' + QByteArray::number(i % 10 == 0 ? 1 : 0) + "\r\n";
        if (chunk.size() > (1 << 16)) {
            if (f.write(chunk) != chunk.size())
                return false;
            chunk.clear();
        }
    }
    return f.write(chunk) == chunk.size() && f.flush();
}

// Resident size now, in bytes.
std::int64_t CurrentRss() {
    std::ifstream statm("/proc/self/statm");
    std::int64_t pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * static_cast<std::int64_t>(sysconf(_SC_PAGESIZE));
}

// The highest resident size so far, in bytes.
std::int64_t PeakRss() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<std::int64_t>(usage.ru_maxrss) * 1024;
}

}  // namespace

int main(int argc, char** argv) {
    const std::int64_t samples = argc > 1 ? std::atoll(argv[1]) : 1000000;
    if (samples <= 0) {
        std::fprintf(stderr, "usage: mem_load [samples]\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    DiagLog::setSyslogEnabled(false);

    QTemporaryDir tmp;
    const QString path = tmp.filePath(QStringLiteral("SAVE01.TXT"));
    if (!WriteDataFile(path, samples)) {
        std::fprintf(stderr, "mem_load: cannot write %s\n", qPrintable(path));
        return 1;
    }
    const std::int64_t fileBytes = QFile(path).size();

    ScriptedFileDialogs dialogs;
    RecordingAlerts alerts;
    FileDialogs::setCurrent(&dialogs);
    Alerts::setCurrent(&alerts);

    // The window as the program shows it, painted once, before the load.
    Window1* w = Window1::Get();
    w->show();
    QCoreApplication::processEvents();
    DiagLog::clear();

    const std::int64_t before = CurrentRss();
    const std::int64_t peakBefore = PeakRss();

    dialogs.answers.push_back(path);
    w->button_LoadDataFile_Action();
    // The graph and the table are painted as after a real load.
    w->repaint();
    QCoreApplication::processEvents();

    const std::int64_t after = CurrentRss();
    const std::int64_t peak = PeakRss();
    const bool loaded = w->p_data_FileLoaded && alerts.shown.isEmpty() &&
                        w->p_data_Values.size() == static_cast<size_t>(samples);

    std::printf("samples                %lld\n", static_cast<long long>(samples));
    std::printf("file bytes             %lld (%.1f per sample)\n", static_cast<long long>(fileBytes),
                static_cast<double>(fileBytes) / static_cast<double>(samples));
    std::printf("RSS before load        %.1f MB (peak so far %.1f MB)\n", static_cast<double>(before) / 1e6,
                static_cast<double>(peakBefore) / 1e6);
    std::printf("peak RSS after load    %.1f MB\n", static_cast<double>(peak) / 1e6);
    std::printf("RSS after load         %.1f MB\n", static_cast<double>(after) / 1e6);
    std::printf("peak growth per sample %.1f bytes\n",
                static_cast<double>(peak - before) / static_cast<double>(samples));
    std::printf("kept per sample        %.1f bytes\n",
                static_cast<double>(after - before) / static_cast<double>(samples));
    if (!loaded)
        std::printf("the load FAILED\n");

    // A small file after the large one: the large one's memory must go back.
    const QString small = tmp.filePath(QStringLiteral("SAVE02.TXT"));
    if (!WriteDataFile(small, 20)) {
        std::fprintf(stderr, "mem_load: cannot write %s\n", qPrintable(small));
        return 1;
    }
    dialogs.answers.push_back(small);
    w->button_LoadDataFile_Action();
    w->repaint();
    QCoreApplication::processEvents();
    std::printf("RSS after a small file %.1f MB (%.1f MB above the RSS before the large load)\n",
                static_cast<double>(CurrentRss()) / 1e6, static_cast<double>(CurrentRss() - before) / 1e6);

    delete w;
    FileDialogs::setCurrent(nullptr);
    Alerts::setCurrent(nullptr);
    return loaded ? 0 : 1;
}
