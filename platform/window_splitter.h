#pragma once
// A splitter whose bar face is painted by its owner and whose mouse presses
// are offered to its owner first. The bar takes no keyboard focus.
#include <QSplitter>
#include <QSplitterHandle>

#include <functional>

class QPainter;

class WindowSplitter : public QSplitter {
    Q_OBJECT
public:
    // Paints the whole face of a bar of width w and height h (logical pixels).
    using PaintHook = std::function<void(QPainter& g, double w, double h)>;
    // Gets a press at (x, y) on the bar; true means handled (no drag follows).
    using MouseDownHook = std::function<bool(int x, int y)>;

    explicit WindowSplitter(Qt::Orientation orientation, QWidget* parent = nullptr);

    void setPaintHook(PaintHook hook);
    void setMouseDownHook(MouseDownHook hook);
    const PaintHook& paintHook() const { return mPaint; }
    const MouseDownHook& mouseDownHook() const { return mMouseDown; }

protected:
    QSplitterHandle* createHandle() override;

private:
    PaintHook mPaint;
    MouseDownHook mMouseDown;
};

class WindowSplitterHandle : public QSplitterHandle {
    Q_OBJECT
public:
    WindowSplitterHandle(Qt::Orientation orientation, WindowSplitter* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    WindowSplitter* mOwner;
};
