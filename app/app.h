#pragma once
// The application object and the program's start-up sequence.
#include <QApplication>
#include <QPointer>

#include <cstdint>
#include <functional>
#include <memory>

#include "panels/main_menu_bar.h"

class App : public QApplication {
    Q_OBJECT
public:
    App(int& argc, char** argv);
    ~App() override;

    // The program's application object, or nullptr when the running
    // application object is not an App (the tests use a plain one).
    static App* instance();

    // Second net behind the guarded entry points: an exception that escapes
    // an event handler is reported here instead of unwinding through Qt.
    bool notify(QObject* receiver, QEvent* event) override;

    // The application's menu bar (owned by the main window once it shows it).
    MainMenuBar* menuBar() const { return mMenuBar; }
    void setMenuBar(MainMenuBar* bar) { mMenuBar = bar; }

    // Menu handlers bound by item name at start-up. Each shows its window,
    // without making it modal, and reports the command handled.
    static bool _FileAboutBasinscope_Action(std::int64_t index);
    static bool _HelpManual_Action();

    void Event_Open() {}

private:
    QPointer<MainMenuBar> mMenuBar;
};

namespace Startup {

// Creates the application object; the real one builds an App. A factory that
// returns nothing means "use the application object that already exists".
using AppFactory = std::function<std::unique_ptr<QApplication>(int& argc, char** argv)>;

std::unique_ptr<QApplication> NewApp(int& argc, char** argv);

// The start-up sequence up to the event loop, in order: high-resolution
// drawing, the data-file type, the application object with its version and
// menu bar, the menu handlers, the clearing of files that ended runs left,
// then the main window. The application object
// ends in `app` (argc must outlive it).
void Start(int& argc, char** argv, std::unique_ptr<QApplication>& app, const AppFactory& newApp = NewApp);

// The steps, for the sequence above.
void _InitFileTypes();
void _NewAppInstance(int& argc, char** argv, std::unique_ptr<QApplication>& app, const AppFactory& newApp);
void _ApplicationAddMenuHandlers();
void _MakeDefaultView();

// The event loop of a started program, until its Quit or a signal that asks
// it to end (SIGTERM, SIGHUP, SIGINT; one ignored at the start stays
// ignored), which closes every window as Quit does. After Quit, the loop's
// status. After such a signal, `app` is destroyed and the process then ends
// as by that signal: the call does not return.
int Run(std::unique_ptr<QApplication>& app);

// Reports a failure of the start-up itself: through the last-resort handler
// once an application object exists, else to the log and stderr.
void ReportFailure(std::exception_ptr failure) noexcept;

}  // namespace Startup
