// The canvas widget: painting, drawing into a picture, mouse events and
// redraw requests from other threads.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QThread>

#include <atomic>

#include "platform/figure_widget.h"
#include "plot/graph.h"
#include "plot/trace.h"

namespace {

// Pumps the event loop until ms milliseconds pass, each pass waiting at most 10 ms. This gives
// queued calls and mouse events time to arrive.
void ProcessEventsFor(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

}  // namespace

// ScalingFactor starts at 0 and is expected to be 1 after the first render into a picture with
// pixel ratio 1. The graph then takes the widget's width, with the 20-pixel right margin of scale
// 1.
TEST(FigureWidget, RendersIntoAPictureOfItsSizeAtScaleOne) {
    FigureWidget w;
    w.resize(700, 490);
    auto& fig = w.figure();
    EXPECT_TRUE(fig.AntiAlias);
    EXPECT_TRUE(fig.EnableMouseEvents);
    EXPECT_EQ(fig.ScalingFactor, 0.0f);
    fig.Initialize();
    fig.Graph(0)->Plot({0, 10}, {0, 10}, "");
    const QImage img = w.RenderToImage();
    ASSERT_EQ(img.size(), QSize(700, 490));
    EXPECT_EQ(img.devicePixelRatio(), 1.0);
    EXPECT_EQ(img.pixel(0, 0), 0xFF000000u);
    EXPECT_EQ(img.pixel(2, 2), 0xFFC0C0C0u);
    EXPECT_EQ(fig.Graph(0)->Width(), 700);
    EXPECT_EQ(fig.Graph(0)->MarginRight(), 20);
    EXPECT_EQ(fig.ScalingFactor, 1.0f);

    // A widget of size 0 by 0 gives a null image rather than an empty picture.
    FigureWidget empty;
    empty.resize(0, 0);
    EXPECT_TRUE(empty.RenderToImage().isNull());
}

TEST(FigureWidget, PaintsOnScreen) {
    FigureWidget w;
    w.resize(300, 200);
    w.figure().Initialize();
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    // The on-screen grab is expected to show the same black corner and grey pixel at 2, 2 as the
    // offscreen picture.
    const QImage shot = w.grab().toImage();
    EXPECT_EQ(shot.pixel(0, 0), 0xFF000000u);
    EXPECT_EQ(shot.pixel(2, 2), 0xFFC0C0C0u);
    EXPECT_EQ(w.figure().ScalingFactor, 1.0f);
}

TEST(FigureWidget, MouseEventsReachTheFiguresWalks) {
    FigureWidget w;
    w.resize(400, 300);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    auto& fig = w.figure();
    fig.Initialize();
    w.RenderToImage();  // lays out the cell
    std::vector<std::string> log;
    auto at = [](std::int64_t x, std::int64_t y) { return "@" + std::to_string(x) + "," + std::to_string(y); };
    fig.MouseDownGraph = [&](const std::shared_ptr<plot::Graph>&, std::int64_t x, std::int64_t y) {
        log.push_back("DownGraph" + at(x, y));
        return false;
    };
    fig.MouseDownFigure = [&](std::int64_t x, std::int64_t y) { log.push_back("DownFigure" + at(x, y)); };
    fig.MouseDrag = [&](std::int64_t x, std::int64_t y) { log.push_back("Drag" + at(x, y)); };
    fig.FigureClick = [&](std::int64_t x, std::int64_t y) { log.push_back("FigureClick" + at(x, y)); };
    fig.MouseOverGraph = [&](const std::shared_ptr<plot::Graph>&, std::int64_t x, std::int64_t y) {
        log.push_back("OverGraph" + at(x, y));
        return false;
    };
    // The figure receives positions multiplied by the device pixel ratio and truncated. sx applies
    // the same conversion to the expected coordinates.
    const double scale = w.devicePixelRatioF();
    auto sx = [&](int v) { return static_cast<std::int64_t>(v * scale); };

    // Qt carries the pointer's state over from an earlier window (a repeated
    // run's), which can swallow the first move over this one: move once
    // elsewhere first.
    QTest::mouseMove(&w, QPoint(300, 200));
    ProcessEventsFor(20);
    log.clear();
    QTest::mouseMove(&w, QPoint(5, 6));
    QTest::mousePress(&w, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseMove(&w, QPoint(7, 8));
    QTest::mouseRelease(&w, Qt::LeftButton, {}, QPoint(7, 8));
    ProcessEventsFor(20);
    // Both graph handlers return false. The expected order is a move, then the press reaching
    // DownGraph and then DownFigure, then the drag, and then the click at the release point.
    const std::vector<std::string> expected{"OverGraph" + at(sx(5), sx(6)), "DownGraph" + at(sx(5), sx(5)),
                                            "DownFigure" + at(sx(5), sx(5)), "Drag" + at(sx(7), sx(8)),
                                            "FigureClick" + at(sx(7), sx(8))};
    EXPECT_EQ(log, expected);

    // A refused press is passed on: no release walk follows.
    log.clear();
    // With mouse events off, the press must be refused and neither press nor release may reach any
    // handler.
    fig.EnableMouseEvents = false;
    QTest::mousePress(&w, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(&w, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(log.empty());
}

TEST(FigureWidget, PostsToTheMainThreadFromOthers) {
    FigureWidget w;
    EXPECT_TRUE(w.OnMainThread());
    std::atomic<bool> offThreadAnswer{true};
    std::atomic<bool> ranOnMain{false};
    // The worker checks OnMainThread, posts a call and requests a redraw. It is joined with wait
    // before deletion, so the lambda's references to w and to the flags stay valid.
    QThread* worker = QThread::create([&] {
        offThreadAnswer = w.OnMainThread();
        w.PostToMainThread([&] { ranOnMain = QThread::currentThread() == QCoreApplication::instance()->thread(); });
        // A redraw from here only queues a call; it must not touch the widget.
        w.figure().Redraw();
    });
    worker->start();
    worker->wait();
    delete worker;
    EXPECT_FALSE(offThreadAnswer);
    // The posted call runs only once the main thread processes events. It records whether it ran
    // on the application's own thread.
    ProcessEventsFor(20);
    EXPECT_TRUE(ranOnMain);
}
