#include "app/app.h"

#include <QIcon>

#include <csignal>
#include <cstdio>
#include <exception>

#include "app/window1.h"
#include "data/file_type.h"
#include "panels/about_window.h"
#include "panels/main_menu_bar.h"
#include "panels/manual_window.h"
#include "platform/diaglog.h"
#include "platform/end_signals.h"
#include "platform/folders.h"
#include "platform/last_resort.h"
#include "platform/menu_handlers.h"
#include "platform/program_name.h"
#include "platform/window_back.h"
#include "report/table_html.h"

App::App(int& argc, char** argv) : QApplication(argc, argv) {}

App::~App() {
    // Before the main window takes the bar it has no parent and is ours.
    if (mMenuBar && !mMenuBar->parent())
        delete mMenuBar.data();
}

App* App::instance() { return qobject_cast<App*>(QCoreApplication::instance()); }

bool App::notify(QObject* receiver, QEvent* event) {
    bool result = false;
    LastResort::run([&] { result = QApplication::notify(receiver, event); });
    return result;
}

namespace {
void showWindow(QWidget* w) {
    w->show();
    w->raise();
    w->activateWindow();
}
}  // namespace

bool App::_FileAboutBasinscope_Action(std::int64_t) {
    showWindow(AboutWindow::Get());
    return true;
}

bool App::_HelpManual_Action() {
    showWindow(ManualWindow::Get());
    return true;
}

namespace Startup {

std::unique_ptr<QApplication> NewApp(int& argc, char** argv) { return std::make_unique<App>(argc, argv); }

void _InitFileTypes() { FileTypeGroup1::_Initialize(); }

void _NewAppInstance(int& argc, char** argv, std::unique_ptr<QApplication>& app, const AppFactory& newApp) {
    if (newApp)
        app = newApp(argc, argv);
    if (!QCoreApplication::instance())
        throw std::runtime_error("no application object");
    QCoreApplication::setApplicationVersion(QStringLiteral("1.0.0"));
    // Message boxes and the window manager show this rather than the executable's name.
    QGuiApplication::setApplicationDisplayName(QString(kProgramDisplayName));
    QApplication::setWindowIcon(QIcon(Folders::resources() + QStringLiteral("/basinscope-reporter.png")));
    // From the first window on, so that the keyboard always goes back to
    // the window the user was working in.
    WindowBack::Follow();
    MainMenuBar* bar = MainMenuBar::Get();
    if (App* a = App::instance())
        a->setMenuBar(bar);
}

void _ApplicationAddMenuHandlers() {
    QObject* app = QCoreApplication::instance();
    MenuHandlers::Add(app, QStringLiteral("FileAboutBasinscope"),
                      [](std::int64_t index) { return App::_FileAboutBasinscope_Action(index); });
    MenuHandlers::Add(app, QStringLiteral("HelpManual"), [](std::int64_t) { return App::_HelpManual_Action(); });
}

void _MakeDefaultView() {
    // The accessor builds, opens and shows the window; it stays open without
    // a reference held here. A window manager makes a new window active, and
    // Qt gives the first control of its Tab order the keyboard; without one
    // no control had it until a click.
    WindowBack::GiveKeyboardTo(Window1::Get());
}

void Start(int& argc, char** argv, std::unique_ptr<QApplication>& app, const AppFactory& newApp) {
    // A write beyond the user's file-size limit then fails with "File too
    // large", which the save reports, instead of killing the program.
    std::signal(SIGXFSZ, SIG_IGN);
    // Qt 6 always draws at the screen's scale; pass fractional factors through
    // unrounded (only possible before an application object exists).
    if (!QCoreApplication::instance())
        QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
    _InitFileTypes();
    _NewAppInstance(argc, argv, app, newApp);
    _ApplicationAddMenuHandlers();
    // What runs that ended without closing left (killed, crashed) would pile
    // up in the private folder; a copy still running keeps its own.
    report::ClearLeftTableFiles();
    _MakeDefaultView();
}

int Run(std::unique_ptr<QApplication>& app) {
    int status = 0;
    int endedBy = 0;
    {
        // A logout or `kill` ends the program as its Quit does: every window
        // closed, so that nothing it made outlives it.
        const EndOnSignals ending([] {
            QApplication::closeAllWindows();
            QCoreApplication::quit();
        });
        status = QApplication::exec();
        endedBy = ending.received();
    }
    if (endedBy == 0)
        return status;
    // Everything a return would clean up, then the end the signal asked for,
    // so that a script that sent it, or ran the program under `timeout`,
    // does not read success.
    app.reset();
    EndOnSignals::EndAsBy(endedBy);
}

void ReportFailure(std::exception_ptr failure) noexcept {
    if (QCoreApplication::instance()) {
        LastResort::run([&] { std::rethrow_exception(failure); });
        return;
    }
    // No application object yet: no message box can be shown.
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        DiagLog::write(QStringLiteral("Start-up failed: ") + QString::fromLocal8Bit(e.what()));
        std::fprintf(stderr, "basinscope-reporter: start-up failed: %s\n", e.what());
    } catch (...) {
        DiagLog::write(QStringLiteral("Start-up failed: unknown exception"));
        std::fprintf(stderr, "basinscope-reporter: start-up failed: unknown exception\n");
    }
}

}  // namespace Startup
