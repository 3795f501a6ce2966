#pragma once
// The program's one menu bar: File, Edit and Help. Choosing an item runs the
// handler bound to the item's name (see platform/menu_handlers.h), except
// Quit, which quits. What the bar changes of Qt's bar, and why:
// - It shows inside the window on every platform, never in a global menu bar.
// - While a menu is open, an item that no handler can act on shows disabled;
//   closed, every item is enabled, so its shortcut reaches the focused control.
// - One Escape closes a menu and gives the keyboard back; Qt's bar kept it,
//   with no title shown, and the next key was lost.
// - Tab and Shift+Tab do nothing in an open menu; Qt's moved the keyboard on to
//   the next control behind the menu, which ended the edit of a field.
// - In its keyboard mode (Alt alone) the chosen title is drawn as chosen; some
//   styles drew it as any other, and nothing showed where the keys went.
// - Alt held while the wheel turns counts as Alt used with the mouse, as a
//   click does; Qt's bar took the keyboard from the field when Alt was released.
// - A click on the bar that closes a menu opened from the keyboard gives the
//   keyboard back; Qt's bar kept it, with no title shown.
// - In its keyboard mode a key the bar does not take gives the keyboard back,
//   with the key unless it is a letter; Qt's bar dropped the key.
// - In its keyboard mode a command key (Ctrl+V) runs in the control that had
//   the keyboard; Qt's ran it for the bar, which has nothing to act on.
// - The keyboard goes back to the last control of the bar's window that had
//   it, whatever took it in between (the bar, a menu, a popup), or to the
//   first control of the Tab order where that one is gone; Qt's bar gave it
//   back to whatever had it last, a menu included, which left it nowhere.
#include <QMenuBar>
#include <QPointer>

class QAction;
class QMenu;
class QKeyEvent;
class QMouseEvent;

class MainMenuBar : public QMenuBar {
    Q_OBJECT
public:
    // The single instance: built on the first call, the same bar afterwards
    // (until the window that shows it is destroyed with it).
    static MainMenuBar* Get();

    // The menu, or the item, of that name (nullptr when there is none).
    QMenu* menuNamed(const QString& name) const;
    QAction* itemNamed(const QString& name) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;

private:
    explicit MainMenuBar(QWidget* parent = nullptr);

    // While `menu` is shown, enables each item that has a handler able to act
    // now and disables the others; once it is hidden, enables every item.
    void EnableItems(QMenu* menu, bool shown);

    // Closes a menu of the bar on Escape and leaves the bar.
    void EscapeFrom(QMenu* menu);
    // Keeps the last control of the bar's window that had the keyboard.
    void FollowKeyboard(QWidget* old, QWidget* now);
    // The control to give the keyboard back to (`first`: the first of the
    // window's Tab order, the one that had it being gone); nullptr when the
    // window has no control that takes the keyboard.
    QWidget* KeyboardBackTo(bool& first) const;
    // Gives the keyboard back to that control, if the bar still holds it.
    void LeaveKeyboardMode();
    // Whether the bar, in its keyboard mode, acts on the key.
    bool TakesKey(const QKeyEvent& key) const;

    // Each builds one menu and appends it to the bar.
    void FileMenu();
    void EditMenu();
    void HelpMenu();

    QMenu* addNamedMenu(const QString& name, const QString& caption);
    QAction* addItem(QMenu* menu, const QString& name, const QString& caption, const QString& shortcut);
    QAction* addSeparatorItem(QMenu* menu, const QString& name);

    QObject* mEscapeKey = nullptr;
    QPointer<QWidget> mKeyboardFrom;
};
