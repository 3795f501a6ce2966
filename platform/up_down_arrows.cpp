#include "platform/up_down_arrows.h"

#include <QResizeEvent>
#include <QToolButton>

namespace {
QToolButton* makeArrow(QWidget* parent, Qt::ArrowType arrow, const char* name) {
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setArrowType(arrow);
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoRepeat(false);
    // The buttons are far smaller than a tool button's own size hint.
    button->setMinimumSize(1, 1);
    button->setIconSize(QSize(8, 6));
    return button;
}
}  // namespace

UpDownArrows::UpDownArrows(QWidget* parent)
    : QWidget(parent),
      mUp(makeArrow(this, Qt::UpArrow, "Up")),
      mDown(makeArrow(this, Qt::DownArrow, "Down")) {
    setFocusPolicy(Qt::NoFocus);
    connect(mUp, &QToolButton::clicked, this, &UpDownArrows::Up);
    connect(mDown, &QToolButton::clicked, this, &UpDownArrows::Down);
    resize(20, 23);
}

QSize UpDownArrows::sizeHint() const { return {20, 23}; }

void UpDownArrows::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The upper button takes the upper half (rounded down), the lower one the rest.
    const int w = width();
    const int upper = height() / 2;
    mUp->setGeometry(0, 0, w, upper);
    mDown->setGeometry(0, upper, w, height() - upper);
}
