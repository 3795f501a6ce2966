// The program's entry point: the start-up sequence, then the event loop.
#include <QApplication>

#include <cstdlib>
#include <exception>
#include <memory>

#include "app/app.h"
#include "platform/end_signals.h"

int main(int argc, char** argv) {
    // Declared first, so it outlives the report of a start-up failure.
    std::unique_ptr<QApplication> app;
    try {
        Startup::Start(argc, argv, app);
    } catch (...) {
        Startup::ReportFailure(std::current_exception());
        return EXIT_FAILURE;
    }
    // A logout or `kill` ends the program as its Quit does: every window
    // closed, so that nothing it made outlives it.
    const EndOnSignals ending([] {
        QApplication::closeAllWindows();
        QCoreApplication::quit();
    });
    return app->exec();
}
