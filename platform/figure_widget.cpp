#include "platform/figure_widget.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QThread>
#include <QWheelEvent>

#include "platform/last_resort.h"
#include "platform/qt_graphics.h"
#include "plot/kit_math.h"

FigureWidget::FigureWidget(QWidget* parent) : QWidget(parent), mFigure(plot::Figure::Create(this)) {
    // The figure paints every pixel itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Moves without a button pressed reach the figure's move walk.
    setMouseTracking(true);
    // Qt has no "open" event for a control: the control is open once built.
    // (Qt's backing store already double-buffers the paint.)
    LastResort::run([&] { mFigure->Event_Open(); });
}

FigureWidget::~FigureWidget() { mFigure->DetachHost(); }

std::optional<double> FigureWidget::WindowScaleFactor() const {
    const QWidget* w = ParentWindow();
    if (!w) return std::nullopt;
    return static_cast<double>(static_cast<float>(w->devicePixelRatioF()));
}

int FigureWidget::ControlWidth() const { return width(); }
int FigureWidget::ControlHeight() const { return height(); }

void FigureWidget::Invalidate() { update(); }

bool FigureWidget::OnMainThread() const {
    const QCoreApplication* app = QCoreApplication::instance();
    return !app || QThread::currentThread() == app->thread();
}

void FigureWidget::PostToMainThread(std::function<void()> f) {
    // Queued to this control's (the main) thread; dropped if the control is
    // gone by then.
    QMetaObject::invokeMethod(
        this, [f = std::move(f)] { LastResort::run([&] { f(); }); }, Qt::QueuedConnection);
}

void FigureWidget::paintEvent(QPaintEvent*) {
    LastResort::run([&] {
        QtGraphics g(this, width(), height());
        mFigure->Event_Paint(g);
    });
}

void FigureWidget::RenderInto(plot::Graphics& target) {
    LastResort::run([&] { mFigure->PaintAtScale(target, 1.0f); });
}

QImage FigureWidget::RenderToImage() {
    QImage image = QtGraphics::NewImage(width(), height());
    if (image.isNull()) return image;
    {
        QtGraphics g(&image, width(), height());
        RenderInto(g);
    }
    return image;
}

namespace {
std::int64_t Points(double v) { return plot::PixelTrunc(v); }
}  // namespace

void FigureWidget::mousePressEvent(QMouseEvent* e) {
    bool accepted = false;
    LastResort::run([&] { accepted = mFigure->Event_MouseDown(Points(e->position().x()), Points(e->position().y())); });
    mPressAccepted = accepted;
    e->setAccepted(accepted);
}

void FigureWidget::mouseReleaseEvent(QMouseEvent* e) {
    if (mPressAccepted) {
        LastResort::run([&] { mFigure->Event_MouseUp(Points(e->position().x()), Points(e->position().y())); });
    }
    mPressAccepted = false;
    e->accept();
}

void FigureWidget::mouseMoveEvent(QMouseEvent* e) {
    const std::int64_t x = Points(e->position().x()), y = Points(e->position().y());
    if (e->buttons() != Qt::NoButton) {
        if (mPressAccepted) LastResort::run([&] { mFigure->Event_MouseDrag(x, y); });
    } else {
        LastResort::run([&] { mFigure->Event_MouseMove(x, y); });
    }
    e->accept();
}

void FigureWidget::mouseDoubleClickEvent(QMouseEvent* e) {
    // Qt delivers the second press of a double click here: run the press
    // walk for it, then raise the double click.
    const std::int64_t x = Points(e->position().x()), y = Points(e->position().y());
    bool accepted = false;
    LastResort::run([&] {
        accepted = mFigure->Event_MouseDown(x, y);
        mFigure->Event_DoubleClick(x, y);
    });
    mPressAccepted = accepted;
    e->setAccepted(accepted);
}

void FigureWidget::wheelEvent(QWheelEvent* e) {
    bool handled = false;
    LastResort::run([&] {
        handled = mFigure->Event_MouseWheel(Points(e->position().x()), Points(e->position().y()),
                                            e->angleDelta().x(), e->angleDelta().y());
    });
    // An unhandled wheel goes on to the parent.
    e->setAccepted(handled);
}
