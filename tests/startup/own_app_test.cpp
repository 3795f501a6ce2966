// The start-up as the program runs it: no application object exists yet, so
// the start-up makes the App itself. The menu handlers are bound on that
// object, which must therefore exist before they are added. This folder has
// no test main of its own that would make an application object first.
#include <QApplication>

#include <gtest/gtest.h>

#include <memory>

#include "app/app.h"
#include "app/window1.h"
#include "data/file_type.h"
#include "panels/main_menu_bar.h"
#include "shell/shell_fixture.h"

namespace {

TEST(StartupOwnApp, MakesTheAppBeforeItBindsTheMenuHandlersOnIt) {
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
    // The name message boxes and the window manager show, not the executable's.
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), QStringLiteral("Basinscope Reporter"));

    Window1* w = Window1::instance();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    shelltest::ExpectAboutAndManualOpenFrom(app.get(), w);
    shelltest::CloseAndDestroy(w);
    app.reset();
    EXPECT_EQ(QCoreApplication::instance(), nullptr);
}

}  // namespace
