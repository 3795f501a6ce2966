#pragma once
// The program's own start-up, as its main() runs it, in a test process that
// has no application object yet: the dialogs and message boxes answered by
// the test's scripted seams.
#include <QApplication>

#include <memory>

#include "app/app.h"
#include "app/window1.h"
#include "platform/alerts.h"
#include "platform/file_dialogs.h"

namespace testsupport {

// Installs `dialogs` and `alerts`, starts the program into `app` with no
// argument but its name, and gives its main window.
inline Window1* StartTheProgram(std::unique_ptr<QApplication>& app, FileDialogs& dialogs, Alerts& alerts) {
    FileDialogs::setCurrent(&dialogs);
    Alerts::setCurrent(&alerts);
    // The application keeps a reference to argc and argv: they outlive it.
    static int argc = 1;
    static char arg0[] = "basinscope-reporter";
    static char* argv[] = {arg0, nullptr};
    Startup::Start(argc, argv, app);
    return Window1::instance();
}

}  // namespace testsupport
