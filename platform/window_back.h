#pragma once
// The window a modal dialog was opened over is made active again when the
// dialog closes. A window manager does that by itself; without one (a bare X
// server, a kiosk session) the keyboard went to no window at all once the
// dialog was gone, and every key after it was lost until the user clicked.
#include <QPointer>
#include <QWidget>

class WindowBack {
public:
    // Remembers the window active now.
    WindowBack();
    // Makes it active again where it is still shown; its own focus widget,
    // the control that had the keyboard, then has it again.
    ~WindowBack();

    WindowBack(const WindowBack&) = delete;
    WindowBack& operator=(const WindowBack&) = delete;

private:
    QPointer<QWidget> mWindow;
};
