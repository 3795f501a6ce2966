#include "platform/window_back.h"

#include <QApplication>
#include <QLineEdit>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextEdit>
#include <QWindow>

namespace {

// The program's top-level windows in the order they were last active, most
// recent first; menus and tooltips are none of them.
class ActiveWindows : public QObject {
public:
    explicit ActiveWindows(QObject* parent) : QObject(parent) {
        connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* now) { Became(now); });
        if (QWidget* active = QApplication::activeWindow())
            mOrder.append(active);
    }

    QList<QPointer<QWidget>> order() {
        mOrder.removeAll(QPointer<QWidget>());
        // Followed from later on than this window became active.
        if (QWidget* active = QApplication::activeWindow(); active && (mOrder.isEmpty() || mOrder.front() != active))
            Put(active);
        return mOrder;
    }

private:
    void Became(QWindow* now) {
        if (!now)
            return;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->windowHandle() == now)
                Put(w);
    }
    void Put(QWidget* w) {
        if (w->windowType() == Qt::Popup || w->windowType() == Qt::ToolTip)
            return;
        mOrder.removeAll(QPointer<QWidget>(w));
        mOrder.prepend(w);
    }

    QList<QPointer<QWidget>> mOrder;
};

ActiveWindows* Followed() {
    static QPointer<ActiveWindows> followed;
    if (!followed && qApp)
        followed = new ActiveWindows(qApp);
    return followed;
}

}  // namespace

void WindowBack::Follow() { Followed(); }

WindowBack::Windows WindowBack::MostRecentlyActive() {
    ActiveWindows* followed = Followed();
    return followed ? followed->order() : Windows();
}

WindowBack::WindowBack() : mBefore(MostRecentlyActive()) {}

WindowBack::~WindowBack() {
    if (QWidget* back = window())
        GiveKeyboardTo(back);
}

QWidget* WindowBack::FirstShown(const Windows& windows, const QWidget* except) {
    for (const QPointer<QWidget>& w : windows)
        if (w && w != except && w->isVisible())
            return w;
    return nullptr;
}

bool WindowBack::CanTakeKeyboard(const QWidget* control) {
    return control->isVisible() && control->isEnabled() && control->focusPolicy() != Qt::NoFocus;
}

QWidget* WindowBack::FirstOfTabOrder(QWidget* window, const QWidget* except) {
    for (QWidget* w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain())
        if (w != except && w->window() == window && (w->focusPolicy() & Qt::TabFocus) && CanTakeKeyboard(w))
            return w;
    return nullptr;
}

void WindowBack::FocusFirst(QWidget* control, Qt::FocusReason reason) {
    control->setFocus(reason);
    if (auto* line = qobject_cast<QLineEdit*>(control)) {
        line->deselect();
        line->end(false);
    } else if (auto* text = qobject_cast<QTextEdit*>(control)) {
        const int across = text->horizontalScrollBar()->value();
        const int down = text->verticalScrollBar()->value();
        QTextCursor cursor = text->textCursor();
        cursor.movePosition(QTextCursor::End);
        text->setTextCursor(cursor);
        text->horizontalScrollBar()->setValue(across);
        text->verticalScrollBar()->setValue(down);
    }
}

// The control is given the keyboard before the window is active: Qt gives
// an inactive window's focus widget the keyboard once the window is active,
// which without a window manager happens only when the X server says so.
void WindowBack::GiveKeyboardTo(QWidget* window) {
    Follow();
    QWidget* control = window->focusWidget();
    if (!control || !CanTakeKeyboard(control)) {
        if (QWidget* first = FirstOfTabOrder(window))
            FocusFirst(first, Qt::ActiveWindowFocusReason);
    }
    window->raise();
    window->activateWindow();
}
