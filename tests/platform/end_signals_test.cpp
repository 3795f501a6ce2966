// A signal that asks the program to end (SIGTERM, SIGHUP, SIGINT) is handled in
// the event loop, not by the system killing the program on the spot; one that
// was ignored at the start stays ignored; the former handling returns after.
#include "platform/end_signals.h"

#include <QCoreApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <csignal>
#include <string>

namespace {

void (*HandlerOf(int signum))(int) {
    struct sigaction now {};
    ::sigaction(signum, nullptr, &now);
    return now.sa_handler;
}

TEST(EndOnSignalsTest, EachEndSignalRunsTheEndInTheLoopOnce) {
    int argc = 1;
    char name[] = "end_signals_test";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    for (const int signum : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(std::string(::strsignal(signum)));
        // A suite started with the signal ignored (under nohup) would keep it
        // ignored, as it should; this case is the signal at its default.
        const auto started = std::signal(signum, SIG_DFL);
        const auto former = HandlerOf(signum);
        int ended = 0;
        {
            const EndOnSignals ending([&] {
                ++ended;
                QCoreApplication::quit();
            });
            ASSERT_TRUE(ending.active());
            EXPECT_EQ(ending.received(), 0);
            ASSERT_EQ(::raise(signum), 0);  // the process lives on
            EXPECT_EQ(ended, 0) << "the end ran inside the handler";
            QTimer::singleShot(5000, &app, [] { QCoreApplication::exit(1); });
            EXPECT_EQ(QCoreApplication::exec(), 0) << "the signal did not reach the loop";
            EXPECT_EQ(ended, 1);
            EXPECT_EQ(ending.received(), signum);
        }
        EXPECT_EQ(HandlerOf(signum), former);
        std::signal(signum, started);
    }
}

// A program started with a logout's signal ignored (nohup) keeps running
// through a logout.
TEST(EndOnSignalsTest, ASignalIgnoredAtTheStartStaysIgnored) {
    int argc = 1;
    char name[] = "end_signals_test";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    const auto former = std::signal(SIGHUP, SIG_IGN);
    int ended = 0;
    {
        const EndOnSignals ending([&] { ++ended; });
        EXPECT_EQ(HandlerOf(SIGHUP), SIG_IGN);
        ASSERT_EQ(::raise(SIGHUP), 0);
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(ended, 0);
    EXPECT_EQ(HandlerOf(SIGHUP), SIG_IGN);
    std::signal(SIGHUP, former);
}

}  // namespace
