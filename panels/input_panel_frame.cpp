#include "panels/input_panel_frame.h"

#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QSignalBlocker>
#include <QWheelEvent>

#include "app/window1.h"
#include "platform/edit_actions.h"
#include "platform/last_resort.h"

namespace {
constexpr std::int64_t kAnglePerNotch = 120;

// Takes the whole notches out of an accumulated wheel amount, keeping the rest.
std::int64_t takeNotches(std::int64_t& remainder, std::int64_t amount) {
    remainder += amount;
    const std::int64_t notches = remainder / kAnglePerNotch;  // toward zero
    remainder -= notches * kAnglePerNotch;
    return notches;
}

// Black text in the active and inactive states; disabled controls keep the
// style's dimmed colours.
void setActiveColor(QWidget* widget, QPalette::ColorRole role, const QColor& color) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Active, role, color);
    palette.setColor(QPalette::Inactive, role, color);
    widget->setPalette(palette);
}
}  // namespace

InputPanelFrame::InputPanelFrame(int width, int height, QWidget* parent) : QWidget(parent) {
    resize(width, height);
    // Transparent: the window's background shows through. The panel passes the
    // focus on to its controls and never holds it itself.
    setAutoFillBackground(false);
    setFocusPolicy(Qt::NoFocus);
}

void InputPanelFrame::Event_Paint(QPainter& g) {
    const int h = height();
    const int w = width();
    g.setPen(QPen(QColor(128, 128, 128), 1));
    g.drawLine(20, h - 2, w - 20, h - 2);
}

bool InputPanelFrame::Event_MouseWheel(int, int, std::int64_t, std::int64_t, bool) { return false; }

void InputPanelFrame::PostNotice(BasinscopeEnums::Notification kind, const QString& text) {
    if (Window1* window = Window1::instance())
        window->m_pub_misc_NotificationCenter(kind, text);
}

bool InputPanelFrame::SetTextQuietly(QLineEdit* field, const QString& text) {
    const QString before = field->text();
    {
        const QSignalBlocker blocker(field);
        field->setText(text);
    }
    return field->text() != before;
}

QLabel* InputPanelFrame::MakeLabel(QWidget* parent, const char* name, const QString& text, const QRect& geometry) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(geometry);
    label->setWordWrap(false);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    setActiveColor(label, QPalette::WindowText, Qt::black);
    return label;
}

QLineEdit* InputPanelFrame::MakeTextField(QWidget* parent, const char* name, const QString& text, const QRect& geometry) {
    auto* field = new QLineEdit(text, parent);
    field->setObjectName(QString::fromLatin1(name));
    field->setGeometry(geometry);
    field->setFrame(true);
    setActiveColor(field, QPalette::Base, Qt::white);
    setActiveColor(field, QPalette::Text, Qt::black);
    EditActions::Bind(field);
    return field;
}

void InputPanelFrame::paintEvent(QPaintEvent*) {
    LastResort::run([&] {
        QPainter g(this);
        Event_Paint(g);
    });
}

void InputPanelFrame::wheelEvent(QWheelEvent* event) {
    const QPoint angle = event->angleDelta();
    if (angle.isNull()) {
        // A scroll-phase marker without any movement: no wheel turned.
        event->ignore();
        return;
    }
    const bool alt = event->modifiers().testFlag(Qt::AltModifier);
    std::int64_t rawX = angle.x();
    std::int64_t rawY = angle.y();
    // On X11 Qt delivers the vertical wheel in the horizontal amount while Alt
    // is held; the panel's vertical amount is then that one.
    if (alt && rawY == 0) {
        rawY = rawX;
        rawX = 0;
    }
    const std::int64_t dx = takeNotches(mWheelRemainderX, rawX);
    const std::int64_t dy = takeNotches(mWheelRemainderY, rawY);
    if (dx == 0 && dy == 0) {
        // A touchpad or a high-resolution wheel moved by less than a notch:
        // the amount waits in the remainder, and until it makes a whole notch
        // the panel sees nothing, so nothing is shown again or reported.
        event->ignore();
        return;
    }
    const QPoint pos = event->position().toPoint();
    bool handled = false;
    LastResort::run([&] { handled = Event_MouseWheel(pos.x(), pos.y(), dx, dy, alt); });
    event->setAccepted(handled);
}
