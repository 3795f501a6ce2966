#pragma once
// The program's one menu bar: File, Edit and Help. The bar holds no behaviour:
// choosing an item runs the handler bound to the item's name (see
// platform/menu_handlers.h), except Quit, which quits.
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
