/*
 * Bars of a splitter hand their painting and mouse presses to two hooks stored on the splitter.
 * Each handle keeps a pointer to the splitter that made it and reads the hooks from it at every
 * event, so changing a hook needs no new handles.
 */
#include "platform/window_splitter.h"

#include <QMouseEvent>
#include <QPainter>

#include "platform/last_resort.h"

WindowSplitter::WindowSplitter(Qt::Orientation orientation, QWidget* parent)
    : QSplitter(orientation, parent) {
    setFocusPolicy(Qt::NoFocus);
}

void WindowSplitter::setPaintHook(PaintHook hook) {
    mPaint = std::move(hook);
    // Bars that already exist are repainted, so a new paint hook shows at once rather than at
    // their next paint.
    for (int i = 0; i < count(); ++i)
        if (QSplitterHandle* h = handle(i))
            h->update();
}

void WindowSplitter::setMouseDownHook(MouseDownHook hook) { mMouseDown = std::move(hook); }

QSplitterHandle* WindowSplitter::createHandle() { return new WindowSplitterHandle(orientation(), this); }

WindowSplitterHandle::WindowSplitterHandle(Qt::Orientation orientation, WindowSplitter* parent)
    : QSplitterHandle(orientation, parent), mOwner(parent) {
    setFocusPolicy(Qt::NoFocus);
}

void WindowSplitterHandle::paintEvent(QPaintEvent* event) {
    if (!mOwner || !mOwner->paintHook()) {
        QSplitterHandle::paintEvent(event);
        return;
    }
    QPainter g(this);
    LastResort::run([&] { mOwner->paintHook()(g, width(), height()); });
}

void WindowSplitterHandle::mousePressEvent(QMouseEvent* event) {
    bool handled = false;
    if (mOwner && mOwner->mouseDownHook()) {
        const QPoint p = event->position().toPoint();
        LastResort::run([&] { handled = mOwner->mouseDownHook()(p.x(), p.y()); });
    }
    if (handled) {
        event->accept();
        return;
    }
    // A press that no hook took, or that no hook was offered, starts the splitter's usual drag.
    QSplitterHandle::mousePressEvent(event);
}
