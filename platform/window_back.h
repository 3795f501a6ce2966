#pragma once
// The keyboard goes back to the window the user was working in. A window
// manager gives it back when a dialog, a message box or a window of the
// program closes; without one (a bare X server, a kiosk session) no window
// was active once it was gone, and every key after it was lost until the
// user clicked.
//
// The program's top-level windows are followed as they become active, most
// recent first. A box that follows a dialog is made while no window is
// active (the dialog has closed, and the window under it is not active again
// yet): the window it belongs to is the one most recently active and still
// shown, which skips the closed dialog.
#include <QList>
#include <QPointer>
#include <QWidget>

class WindowBack {
public:
    // Remembers the program's windows most recently active, as they are now.
    WindowBack();
    // Gives the keyboard back to window() where one is still shown.
    ~WindowBack();

    WindowBack(const WindowBack&) = delete;
    WindowBack& operator=(const WindowBack&) = delete;

    // The window most recently active before this was made that is still
    // shown; none where there is none. A box or a dialog opens over it.
    QWidget* window() const { return FirstShown(mBefore); }

    using Windows = QList<QPointer<QWidget>>;
    // The program's top-level windows, most recently active first.
    static Windows MostRecentlyActive();
    // The first of `windows` still shown, other than `except`.
    static QWidget* FirstShown(const Windows& windows, const QWidget* except = nullptr);

    // Starts following the windows' activation (it keeps on until the
    // application object goes). The start-up calls it before any window
    // shows; anything that gives the keyboard back calls it too.
    static void Follow();

    // Makes `window` active, with its last control that had the keyboard,
    // else the first control of its Tab order, having it.
    static void GiveKeyboardTo(QWidget* window);

    // Whether a control can take the keyboard now: shown, enabled and taking
    // the focus in some way.
    static bool CanTakeKeyboard(const QWidget* control);
    // The first control of the window's Tab order that can take the keyboard,
    // other than `except`; none where there is none.
    static QWidget* FirstOfTabOrder(QWidget* window, const QWidget* except = nullptr);
    // Gives the keyboard to the first control of its window's Tab order as
    // to a control the user did not leave: nothing of it selected, the cursor
    // at the end, where typing goes on. The view stays where it was.
    static void FocusFirst(QWidget* control, Qt::FocusReason reason);

private:
    Windows mBefore;
};
