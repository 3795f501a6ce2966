// The start-up sequence, run on the test's own application object.
#include <QPushButton>

#include <memory>
#include <stdexcept>

#include "app/app.h"
#include "data/file_type.h"
#include "panels/main_menu_bar.h"
#include "shell_fixture.h"

using namespace shelltest;

TEST(StartupTest, RegistersTheFileTypeFirstAndOpensTheWindowLast) {
    QApplication::setQuitOnLastWindowClosed(false);
    ASSERT_EQ(Window1::instance(), nullptr);
    // Each start-up registers the file type once (a repeated run finds the
    // earlier run's).
    const size_t typesBefore = FileTypeGroup1::AllFileTypes().size();

    bool factoryCalled = false;
    int argc = 1;
    char arg0[] = "basinscope-reporter";
    char* argv[] = {arg0, nullptr};
    std::unique_ptr<QApplication> app;
    Startup::Start(argc, argv, app, [&](int&, char**) -> std::unique_ptr<QApplication> {
        factoryCalled = true;
        // The application object comes after the file type and before the window.
        EXPECT_EQ(FileTypeGroup1::AllFileTypes().size(), typesBefore + 1);
        EXPECT_EQ(Window1::instance(), nullptr);
        return nullptr;  // keep the test's own application object
    });
    EXPECT_TRUE(factoryCalled);
    EXPECT_EQ(app, nullptr);

    ASSERT_NE(FileTypeGroup1::TextXml(), nullptr);
    EXPECT_EQ(FileTypeGroup1::TextXml()->UTI, QStringLiteral("com.basinscope.xml"));
    EXPECT_EQ(QCoreApplication::applicationVersion(), QStringLiteral("1.0.0"));

    Window1* w = Window1::instance();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->menuWidget(), MainMenuBar::Get());
    EXPECT_FALSE(w->p_data_FileLoaded);
    EXPECT_FALSE(w->button_SaveDataFile()->isEnabled());

    ExpectAboutAndManualOpenFrom(qApp, w);
    CloseAndDestroy(w);
}

TEST(StartupTest, AFailureBeforeTheEventLoopIsReportedNotThrown) {
    RecordingAlerts alerts;
    Alerts::setCurrent(&alerts);
    DiagLog::clear();
    Startup::ReportFailure(std::make_exception_ptr(std::runtime_error("no display")));
    Alerts::setCurrent(nullptr);
    ASSERT_EQ(alerts.shown.size(), 1);
    EXPECT_TRUE(alerts.shown.at(0).contains(QStringLiteral("no display")));
    EXPECT_TRUE(DiagLog::lines().join(QLatin1Char('\n')).contains(QStringLiteral("no display")));
}
