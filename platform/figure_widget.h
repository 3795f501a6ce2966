#pragma once
// The canvas control of the plotting kit: a thin QWidget shell that owns a
// plot::Figure, forwards paint and mouse events to it and offers drawing the
// figure into a picture (for the PDF report).
#include <QImage>
#include <QWidget>

#include <memory>

#include "plot/figure.h"
#include "plot/graphics.h"

class FigureWidget : public QWidget, public plot::FigureHost {
    Q_OBJECT
public:
    explicit FigureWidget(QWidget* parent = nullptr);
    ~FigureWidget() override;

    plot::Figure& figure() { return *mFigure; }
    const plot::Figure& figure() const { return *mFigure; }
    const std::shared_ptr<plot::Figure>& figurePtr() const { return mFigure; }

    // The figure drawn at scale 1 into a new picture of the control's size
    // (points): the screen's layout, without the window's enlargement.
    QImage RenderToImage();
    // The screen path at scale 1 onto any surface.
    void RenderInto(plot::Graphics& target);

    // The window that holds the control (its scale factor is the figure's
    // device scale); asked anew each time, so reparenting is followed.
    QWidget* ParentWindow() const { return window(); }

    // plot::FigureHost
    std::optional<double> WindowScaleFactor() const override;
    int ControlWidth() const override;
    int ControlHeight() const override;
    void Invalidate() override;
    bool OnMainThread() const override;
    void PostToMainThread(std::function<void()> f) override;

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;

private:
    std::shared_ptr<plot::Figure> mFigure;
    bool mPressAccepted = false;
};
