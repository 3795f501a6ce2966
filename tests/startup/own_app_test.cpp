// The start-up as the program runs it: no application object exists yet, so
// the start-up makes the App itself. The menu handlers are bound on that
// object, which must therefore exist before they are added. This folder has
// no test main of its own that would make an application object first.
#include <QAction>
#include <QApplication>
#include <QPointer>

#include <gtest/gtest.h>

#include <memory>

#include "app/app.h"
#include "app/window1.h"
#include "data/file_type.h"
#include "panels/about_window.h"
#include "panels/main_menu_bar.h"
#include "panels/manual_window.h"
#include "platform/diaglog.h"
#include "platform/menu_handlers.h"

namespace {

TEST(StartupOwnApp, MakesTheAppBeforeItBindsTheMenuHandlersOnIt) {
    DiagLog::setSyslogEnabled(false);
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    const size_t typesBefore = FileTypeGroup1::AllFileTypes().size();

    int argc = 1;
    char arg0[] = "basinscope-reporter";
    char* argv[] = {arg0, nullptr};
    std::unique_ptr<QApplication> app;
    Startup::Start(argc, argv, app);
    ASSERT_NE(app, nullptr);
    QApplication::setQuitOnLastWindowClosed(false);
    EXPECT_EQ(App::instance(), app.get());
    EXPECT_EQ(FileTypeGroup1::AllFileTypes().size(), typesBefore + 1);
    EXPECT_EQ(App::instance()->menuBar(), MainMenuBar::Get());

    EXPECT_TRUE(MenuHandlers::Has(app.get(), QStringLiteral("FileAboutBasinscope")));
    EXPECT_TRUE(MenuHandlers::Has(app.get(), QStringLiteral("HelpManual")));
    QPointer<Window1> w = Window1::instance();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    w->HelpManual()->trigger();
    EXPECT_NE(ManualWindow::instance(), nullptr);
    w->FileAboutBasinscope(1)->trigger();
    EXPECT_NE(AboutWindow::instance(), nullptr);

    delete AboutWindow::instance();
    delete ManualWindow::instance();
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    delete w.data();
    app.reset();
    EXPECT_EQ(QCoreApplication::instance(), nullptr);
}

}  // namespace
