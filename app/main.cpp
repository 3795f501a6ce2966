// The program's entry point: the start-up sequence, then the event loop.
#include <QApplication>

#include <cstdlib>
#include <exception>
#include <memory>

#include "app/app.h"

int main(int argc, char** argv) {
    // Declared first, so it outlives the report of a start-up failure.
    std::unique_ptr<QApplication> app;
    try {
        Startup::Start(argc, argv, app);
    } catch (...) {
        Startup::ReportFailure(std::current_exception());
        return EXIT_FAILURE;
    }
    return Startup::Run(app);
}
