#include "panels/main_menu_bar.h"

#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOptionMenuItem>
#include <QWheelEvent>

#include <functional>

#include "platform/last_resort.h"
#include "platform/menu_handlers.h"
#include "platform/window_back.h"

namespace {
QPointer<MainMenuBar>& theBar() {
    static QPointer<MainMenuBar> bar;
    return bar;
}

// Marks the items whose command goes to a bound handler (all but Quit).
constexpr const char* kDispatches = "dispatchesByName";

// Runs `escape` instead of the Escape key's own handling in the menus it
// watches. Tab and Backtab do nothing there: Qt's menu hands them on to the
// bar, which moved the keyboard focus to the next control behind the open
// menu, ending the edit there, and the keys typed after the menu closed went
// to that control.
class EscapeKey : public QObject {
public:
    EscapeKey(QObject* parent, std::function<void(QMenu*)> escape) : QObject(parent), mEscape(std::move(escape)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* menu = qobject_cast<QMenu*>(watched);
        if (!menu || event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
            return true;
        if (!key->matches(QKeySequence::Cancel))
            return false;
        LastResort::run([&] { mEscape(menu); });
        return true;
    }

private:
    std::function<void(QMenu*)> mEscape;
};

// Draws the title the bar's keyboard mode has chosen as an open menu's title
// is drawn. Some styles draw a title chosen without an open menu like any
// other, so after Alt alone nothing on screen showed that the bar held the
// keyboard.
class KeyboardModeShown : public QProxyStyle {
public:
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        if (element == CE_MenuBarItem && widget && widget->hasFocus() && (option->state & State_Selected)) {
            if (const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option)) {
                QStyleOptionMenuItem chosen(*item);
                chosen.state |= State_Sunken;
                QProxyStyle::drawControl(element, &chosen, painter, widget);
                return;
            }
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }
};
}  // namespace

MainMenuBar* MainMenuBar::Get() {
    if (!theBar())
        theBar() = new MainMenuBar;
    return theBar();
}

MainMenuBar::MainMenuBar(QWidget* parent) : QMenuBar(parent) {
    setObjectName(QStringLiteral("MainMenuBar"));
    // On platforms with a global menu bar this still shows inside the window,
    // like on the others.
    setNativeMenuBar(false);
    mEscapeKey = new EscapeKey(this, [this](QMenu* menu) { EscapeFrom(menu); });
    // Without a base style of its own the proxy draws with the one the
    // application would use.
    auto* shown = new KeyboardModeShown;
    shown->setParent(this);
    setStyle(shown);
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget* old, QWidget* now) { LastResort::run([&] { FollowKeyboard(old, now); }); });
    FileMenu();
    EditMenu();
    HelpMenu();
}

QMenu* MainMenuBar::menuNamed(const QString& name) const {
    return findChild<QMenu*>(name, Qt::FindDirectChildrenOnly);
}

QAction* MainMenuBar::itemNamed(const QString& name) const {
    for (QMenu* menu : findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly))
        for (QAction* item : menu->actions())
            if (item->objectName() == name)
                return item;
    return nullptr;
}

QMenu* MainMenuBar::addNamedMenu(const QString& name, const QString& caption) {
    auto* menu = new QMenu(caption, this);
    menu->setObjectName(name);
    menu->menuAction()->setObjectName(name);
    addMenu(menu);
    menu->installEventFilter(mEscapeKey);
    // An item shows disabled while its menu is open if nothing under the
    // focus can act on it. Closed, every item is enabled again: its shortcut
    // then reaches whatever control has the focus by the time it is pressed,
    // and a command that finds no handler does nothing.
    connect(menu, &QMenu::aboutToShow, this, [this, menu] { LastResort::run([&] { EnableItems(menu, true); }); });
    connect(menu, &QMenu::aboutToHide, this, [this, menu] { LastResort::run([&] { EnableItems(menu, false); }); });
    return menu;
}

QAction* MainMenuBar::addItem(QMenu* menu, const QString& name, const QString& caption,
                              const QString& shortcut) {
    auto* item = new QAction(caption, menu);
    item->setObjectName(name);
    if (!shortcut.isEmpty())
        item->setShortcut(QKeySequence(shortcut));
    menu->addAction(item);
    item->setProperty(kDispatches, true);
    connect(item, &QAction::triggered, this, [this, item] {
        LastResort::run([&] {
            const std::int64_t index = item->data().isValid() ? item->data().toLongLong() : 0;
            MenuHandlers::Dispatch(item->objectName(), index, this);
        });
    });
    return item;
}

void MainMenuBar::EnableItems(QMenu* menu, bool shown) {
    for (QAction* item : menu->actions())
        if (item->property(kDispatches).toBool())
            item->setEnabled(!shown || MenuHandlers::CanDispatch(item->objectName(), this));
}

bool MainMenuBar::eventFilter(QObject* watched, QEvent* event) {
    // Alt pressed and released alone puts the bar into its keyboard mode, and
    // a mouse click while Alt is down cancels that, because Alt then served as
    // a modifier. A wheel turn with Alt held (a fine step in a numeric panel)
    // is the same kind of use, but Qt's bar does not count it: the release of
    // Alt would take the keyboard focus from the field into the bar. So the
    // bar is told of the wheel as of a click.
    if (event->type() == QEvent::Wheel &&
        static_cast<QWheelEvent*>(event)->modifiers().testFlag(Qt::AltModifier)) {
        QEvent click(QEvent::MouseButtonPress);
        return QMenuBar::eventFilter(watched, &click);
    }
    return QMenuBar::eventFilter(watched, event);
}

// Qt's menu, closed with Escape, leaves the bar in its keyboard mode,
// whichever way the menu was opened: the bar holds the keyboard with no title
// highlighted, so the next key and a Tab are lost and it takes a second
// Escape to type on. One Escape closes the menu and gives the keyboard back
// to the control that had it, as closing the menu with the mouse does.
void MainMenuBar::EscapeFrom(QMenu* menu) {
    menu->hide();
    LeaveKeyboardMode();
}

// A menu opened from the keyboard (Alt+E) and closed with a click on its
// title leaves the bar holding the keyboard with no title highlighted, as
// Escape did: the next key would be lost with nothing on screen to show it.
// A click that closes the menu gives the keyboard back, as the same click
// does on a menu opened with the mouse.
void MainMenuBar::mousePressEvent(QMouseEvent* event) {
    QMenuBar::mousePressEvent(event);
    if (!activeAction() && !QApplication::activePopupWidget())
        LastResort::run([&] { LeaveKeyboardMode(); });
}

// In its keyboard mode (after Alt alone), the bar takes only the keys that
// move among its titles, open a menu or leave it; Qt's bar ignores any other
// key, which was then lost. The bar gives the keyboard back to the control
// that had it, and a key that is no letter with it: such a key was meant for
// that control ("39.", Alt, "5" gives 39.5; a Tab moves on from the field). A
// letter is a title's key that no title has (Help has none), and types
// nothing, as a letter held with Alt does.
void MainMenuBar::keyPressEvent(QKeyEvent* event) {
    bool first = false;
    if (TakesKey(*event) || !hasFocus() || !KeyboardBackTo(first)) {
        QMenuBar::keyPressEvent(event);
        // Escape or Alt again: Qt's bar gives the keyboard back only to the
        // control it took it from, and keeps it where that one is gone.
        if (hasFocus() && !activeAction() && !QApplication::activePopupWidget())
            LastResort::run([&] { LeaveKeyboardMode(); });
        return;
    }
    event->accept();
    LastResort::run([&] {
        const QPointer<QWidget> to = KeyboardBackTo(first);
        LeaveKeyboardMode();
        const QString text = event->text();
        const bool letter = text.size() == 1 && text.front().isLetter();
        if (to && to->hasFocus() && !letter) {
            QKeyEvent again(event->type(), event->key(), event->modifiers(), event->nativeScanCode(),
                            event->nativeVirtualKey(), event->nativeModifiers(), event->text(),
                            event->isAutoRepeat(), static_cast<quint16>(event->count()), event->device());
            QCoreApplication::sendEvent(to, &again);
        }
    });
}

// A key bound to a command (Ctrl+V) would run it for the bar, which has
// nothing to paste into: the bar asks for the key itself, to give it back
// to the control with the keyboard, where it runs.
bool MainMenuBar::event(QEvent* event) {
    bool first = false;
    if (event->type() == QEvent::ShortcutOverride && hasFocus() && !QApplication::activePopupWidget() &&
        !TakesKey(*static_cast<QKeyEvent*>(event)) && KeyboardBackTo(first)) {
        event->accept();
        return true;
    }
    return QMenuBar::event(event);
}

bool MainMenuBar::TakesKey(const QKeyEvent& key) const {
    switch (key.key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    // Alt again leaves the bar; Shift and the others only ready the next key.
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
        return true;
    default:
        break;
    }
    // A title's mnemonic opens its menu.
    const QString text = key.text();
    if (text.size() != 1)
        return false;
    for (const QAction* title : actions()) {
        const QString caption = title->text();
        const qsizetype amp = caption.indexOf(u'&');
        if (title->isVisible() && amp >= 0 && amp + 1 < caption.size() &&
            caption.at(amp + 1).toUpper() == text.at(0).toUpper())
            return true;
    }
    return false;
}

// The control to give the keyboard back to is the last control of the bar's
// own window that had it, whatever took it next: the bar, one of its menus
// (once a menu has had the focus, Qt gives it to that menu straight from the
// field) or any other popup. Neither the bar nor a menu is ever kept: the
// bar would then give the keyboard to no control, and every key after it was
// lost. A focus cleared inside the window, which stays active, leaves no
// control to go back to.
void MainMenuBar::FollowKeyboard(QWidget* old, QWidget* now) {
    QWidget* own = window();
    if (now && now != this && now->window() == own)
        mKeyboardFrom = now;
    else if (!now && old && old->window() == own && QApplication::activeWindow() == own)
        mKeyboardFrom = nullptr;
}

// The last control that had the keyboard while it can take it again; where
// it is gone (hidden, disabled, deleted) or there was none, the first control
// of the window's Tab order that takes it.
QWidget* MainMenuBar::KeyboardBackTo(bool& first) const {
    QWidget* own = window();
    first = false;
    if (mKeyboardFrom && mKeyboardFrom->window() == own && WindowBack::CanTakeKeyboard(mKeyboardFrom))
        return mKeyboardFrom;
    if (own == this)
        return nullptr;
    first = true;
    return WindowBack::FirstOfTabOrder(own, this);
}

void MainMenuBar::LeaveKeyboardMode() {
    if (!hasFocus())
        return;
    // Its focus-out takes the bar out of its keyboard mode.
    bool first = false;
    QWidget* to = KeyboardBackTo(first);
    if (!to) {
        clearFocus();
        return;
    }
    if (first)
        WindowBack::FocusFirst(to, Qt::MenuBarFocusReason);
    else
        to->setFocus(Qt::MenuBarFocusReason);
}

QAction* MainMenuBar::addSeparatorItem(QMenu* menu, const QString& name) {
    QAction* separator = menu->addSeparator();
    separator->setObjectName(name);
    return separator;
}

void MainMenuBar::FileMenu() {
    QMenu* menu = addNamedMenu(QStringLiteral("FileMenu"), QStringLiteral("&File"));

    QAction* about = addItem(menu, QStringLiteral("FileAboutBasinscope"), QStringLiteral("About Basinscope"), QString());
    about->setData(QVariant::fromValue<qlonglong>(1));
    about->setMenuRole(QAction::AboutRole);

    // The quit item has no handler of the program's: it closes every window
    // (so each runs its close handling) and ends the event loop.
    QAction* quit = new QAction(QStringLiteral("&Quit"), menu);
    quit->setObjectName(QStringLiteral("FileQuit"));
    quit->setShortcut(QKeySequence(QStringLiteral("Ctrl+Q")));
    quit->setMenuRole(QAction::QuitRole);
    menu->addAction(quit);
    connect(quit, &QAction::triggered, this, [] {
        LastResort::run([] {
            QApplication::closeAllWindows();
            QCoreApplication::quit();
        });
    });
}

void MainMenuBar::EditMenu() {
    QMenu* menu = addNamedMenu(QStringLiteral("EditMenu"), QStringLiteral("&Edit"));
    addItem(menu, QStringLiteral("EditUndo"), QStringLiteral("&Undo"), QStringLiteral("Ctrl+Z"));
    addSeparatorItem(menu, QStringLiteral("EditSeparator1"));
    addItem(menu, QStringLiteral("EditCut"), QStringLiteral("Cu&t"), QStringLiteral("Ctrl+X"));
    addItem(menu, QStringLiteral("EditCopy"), QStringLiteral("&Copy"), QStringLiteral("Ctrl+C"));
    addItem(menu, QStringLiteral("EditPaste"), QStringLiteral("&Paste"), QStringLiteral("Ctrl+V"));
    addItem(menu, QStringLiteral("EditClear"), QStringLiteral("&Delete"), QString());
    addSeparatorItem(menu, QStringLiteral("EditSeparator2"));
    addItem(menu, QStringLiteral("EditSelectAll"), QStringLiteral("Select &All"), QStringLiteral("Ctrl+A"));
}

void MainMenuBar::HelpMenu() {
    QMenu* menu = addNamedMenu(QStringLiteral("HelpMenu"), QStringLiteral("Help"));
    addItem(menu, QStringLiteral("HelpManual"), QStringLiteral("Basinscope Manual"), QString());
}
