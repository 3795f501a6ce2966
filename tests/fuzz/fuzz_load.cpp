// Fuzz target: any bytes as a data file, through the main window's real load
// path (the reader, both least-squares fits, the graph series and the rate
// table in U.S. units per day), then the switch to metric units and to both
// periods (the fits again and the 4-column table), the graph drawn into a
// picture, and a save whose lines must be the file's own.
//
// A finding is a crash, a sanitizer report, a hang, or an exception that the
// program's last-resort handler had to catch (shown through Alerts): every
// such exception on this path is a bug, so it aborts here.
#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QRadioButton>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "app/window1.h"
#include "panels/proto_container_3_estimatedevaprate.h"
#include "panels/proto_container_4_poolarea.h"
#include "panels/proto_container_5_reportrates.h"
#include "panels/proto_container_6_unitsystem.h"
#include "platform/alerts.h"
#include "platform/diaglog.h"
#include "platform/figure_widget.h"
#include "platform/file_dialogs.h"
#include "platform/folders.h"
#include "support/data_file_lines.h"
#include "support/remove_when_process_ends.h"

namespace {

struct Harness {
    QApplication* app = nullptr;
    QTemporaryDir* dir = nullptr;
    ScriptedFileDialogs dialogs;
    RecordingAlerts alerts;
    Window1* window = nullptr;
    QString input;
    QString saved;
};

Harness& H() {
    static Harness h;
    return h;
}

[[noreturn]] void Finding(const char* what, const QString& detail = QString()) {
    std::fprintf(stderr, "fuzz_load: %s %s\n", what, detail.toLocal8Bit().constData());
    std::abort();
}

void CheckNoAlerts(const char* step) {
    if (!H().alerts.shown.isEmpty())
        Finding(step, H().alerts.shown.join(QLatin1String(" / ")));
}

void Click(QRadioButton* b) {
    if (!b)
        Finding("missing radio button");
    b->click();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int qtArgc = 1;
    static char* qtArgv[] = {(*argv)[0], nullptr};
    (void)argc;
    Harness& h = H();
    // Every file of the run, the program's private folder among them, lies in
    // one folder that goes with the process: libFuzzer ends a run with exit()
    // or, on a finding, with _Exit().
    h.dir = new QTemporaryDir(QDir::tempPath() + QStringLiteral("/basinscope-fuzz-XXXXXX"));
    if (!h.dir->isValid())
        Finding("no temporary folder");
    h.dir->setAutoRemove(false);
    testsupport::RemoveWhenProcessEnds(QFile::encodeName(h.dir->path()).toStdString());
    Folders::setTemporary(h.dir->path());
    // Without a session's runtime folder Qt makes one in the temporary folder
    // and leaves it there; the run's own folder (0700) serves instead.
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(h.dir->path()));
    h.app = new QApplication(qtArgc, qtArgv);
    DiagLog::setSyslogEnabled(false);
    h.input = h.dir->filePath(QStringLiteral("unit.txt"));
    h.saved = h.dir->filePath(QStringLiteral("saved.txt"));
    FileDialogs::setCurrent(&h.dialogs);
    Alerts::setCurrent(&h.alerts);
    h.window = Window1::Get();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    Harness& h = H();
    Window1& w = *h.window;
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    {
        QFile f(h.input);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
            Finding("cannot write the input file");
    }

    // The same starting point for every input, the one the program starts
    // with: U.S. units, days, rate 0.1875 in/day and area 300 sq ft. A saved
    // file's header sets rate and area, and the previous input left metric
    // units and both periods. The gate is closed first, so that putting the
    // controls back re-plots and converts nothing.
    w.p_data_FileLoaded = false;
    Click(w.Container_6_UnitSystem()->RadioButton1(0));
    Click(w.Container_5_ReportRates()->RadioButton1(0));
    w.Container_3_EstimatedEvapRate()->SetUnitsLabel(QStringLiteral("in/day"));
    w.Container_4_PoolArea()->SetUnitsLabel(QStringLiteral("sq ft"));
    w.Container_3_EstimatedEvapRate()->SetEvaporationRateValue(0.1875);
    w.Container_4_PoolArea()->SetPoolAreaValue(300);

    h.dialogs.answers.push_back(h.input);
    w.button_LoadDataFile_Action();
    // The load may tell, in one box under any of its headlines, what of the
    // file it could not use or what may need a look.
    if (!h.alerts.shown.isEmpty()) {
        if (h.alerts.shown.size() != 1 || !h.alerts.shown.at(0).startsWith(QLatin1String("The data file was loaded")))
            Finding("load:", h.alerts.shown.join(QLatin1String(" / ")));
        h.alerts.shown.clear();
    }
    if (!w.p_data_FileLoaded)
        Finding("a readable file did not load");

    const std::vector<QByteArray> kept = testsupport::KeptLines(bytes);
    const size_t header = testsupport::HeaderLineCount(kept);
    if (w.p_data_file_InputFile.size() != kept.size())
        Finding("kept lines differ from the file's lines");
    (void)header;
    const size_t samples = testsupport::PlainReadings(bytes).size();
    if (w.p_data_Values.size() != samples || w.p_data_TimeStamps_Strings.size() != samples ||
        w.p_data_PointNumbers_LUnits.size() != samples || w.p_data_MarkNumbers_LUnits.size() != samples)
        Finding("sample columns differ from the data lines");

    // Both fits again in metric units, the 4-column table, the graph drawn.
    Click(w.Container_6_UnitSystem()->RadioButton1(1));
    Click(w.Container_5_ReportRates()->RadioButton1(2));
    CheckNoAlerts("metric, both periods:");
    if (w.Figure1()->RenderToImage().isNull())
        Finding("no graph picture");

    // The save writes every line it read, unchanged.
    h.dialogs.answers.push_back(h.saved);
    w.button_SaveDataFile_Action();
    CheckNoAlerts("save:");
    QFile s(h.saved);
    if (!s.open(QIODevice::ReadOnly))
        Finding("no saved file");
    const QByteArray out = s.readAll();
    const qsizetype body = testsupport::AfterLines(out, 4);
    if (body < 0)
        Finding("saved file lacks its header lines");
    if (out.mid(body) != testsupport::ExpectedSavedBody(kept, testsupport::LastLineWrittenAsRead(bytes)))
        Finding("the save did not write back the file's lines");

    DiagLog::clear();
    return 0;
}
