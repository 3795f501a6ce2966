#pragma once
// The real main window, built and opened by its accessor, and destroyed the
// way the user closes it.
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <functional>

#include "app/window1.h"
#include "panels/about_window.h"
#include "panels/manual_window.h"
#include "platform/alerts.h"
#include "platform/diaglog.h"
#include "platform/menu_handlers.h"

namespace shelltest {

// Processes events until `done` holds or about two seconds have passed.
inline bool WaitFor(const std::function<bool()>& done) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > 2000)
            return false;
        QTest::qWait(5);
    }
    return true;
}

// Closes the window as the user does and lets the deferred deletion run.
inline void CloseAndDestroy(Window1* w) {
    QPointer<Window1> p(w);
    if (p)
        p->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    delete p.data();
}

// The About and Manual items are bound by name on the application object
// `app` and open their windows from the window's menu; the windows are
// closed again.
inline void ExpectAboutAndManualOpenFrom(const QObject* app, Window1* w) {
    EXPECT_TRUE(MenuHandlers::Has(app, QStringLiteral("FileAboutBasinscope")));
    EXPECT_TRUE(MenuHandlers::Has(app, QStringLiteral("HelpManual")));
    w->HelpManual()->trigger();
    EXPECT_NE(ManualWindow::instance(), nullptr);
    w->FileAboutBasinscope(1)->trigger();
    EXPECT_NE(AboutWindow::instance(), nullptr);
    delete AboutWindow::instance();
    delete ManualWindow::instance();
}

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        QApplication::setQuitOnLastWindowClosed(false);
        Alerts::setCurrent(&alerts);
        DiagLog::clear();
        ASSERT_EQ(Window1::instance(), nullptr) << "a window survived an earlier test";
        w = Window1::Get();
        ASSERT_NE(w, nullptr);
    }
    void TearDown() override {
        CloseAndDestroy(w);
        EXPECT_EQ(Window1::instance(), nullptr);
        EXPECT_TRUE(alerts.shown.isEmpty()) << alerts.shown.join(QLatin1Char('\n')).toStdString();
        Alerts::setCurrent(nullptr);
    }

    // A control's rectangle in the window's content area.
    QRect InContent(const QWidget* control) const {
        return QRect(control->mapTo(w->centralWidget(), QPoint(0, 0)), control->size());
    }

    RecordingAlerts alerts;
    QPointer<Window1> w;
};

}  // namespace shelltest

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
