#pragma once
// The entry point of every benchmark that needs a Qt application object:
// offscreen unless a platform was chosen, and no benchmark fills the system log.
#include <QApplication>
#include <benchmark/benchmark.h>

#include "platform/diaglog.h"

namespace bench {

inline int RunWithApplication(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    DiagLog::setSyslogEnabled(false);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace bench
