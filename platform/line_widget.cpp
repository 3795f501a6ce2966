/*
 * Paints its whole rectangle in the stored colour.
 */
#include "platform/line_widget.h"

#include <QPainter>

LineWidget::LineWidget(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
    // Every pixel gets painted, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void LineWidget::setLineColor(const QColor& color) {
    mColor = color;
    update();
}

void LineWidget::paintEvent(QPaintEvent*) {
    QPainter g(this);
    g.fillRect(rect(), mColor);
}
