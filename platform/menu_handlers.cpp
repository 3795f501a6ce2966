#include "platform/menu_handlers.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <map>
#include <utility>

namespace {

using Key = std::pair<const QObject*, QString>;

struct Binding {
    MenuHandlers::Handler handler;
    MenuHandlers::CanAct canAct;
};

std::map<Key, Binding>& registry() {
    static std::map<Key, Binding> r;
    return r;
}

void forget(const QObject* owner) {
    auto& r = registry();
    for (auto it = r.begin(); it != r.end();) {
        if (it->first.first == owner)
            it = r.erase(it);
        else
            ++it;
    }
}

bool isMenu(const QWidget* w) { return qobject_cast<const QMenuBar*>(w) || qobject_cast<const QMenu*>(w); }

// The last control that took the keyboard focus other than a menu or a menu
// bar: the bar takes the focus in its keyboard mode and gives it back when a
// menu item is chosen, but a menu that opens meanwhile acts on that control.
QPointer<QWidget>& lastControl() {
    static QPointer<QWidget> w;
    return w;
}

void followFocus() {
    static bool connected = false;
    if (connected || !qApp)
        return;
    connected = true;
    if (QWidget* now = QApplication::focusWidget(); now && !isMenu(now))
        lastControl() = now;
    QObject::connect(qApp, &QApplication::focusChanged, qApp, [](QWidget*, QWidget* now) {
        if (now && !isMenu(now))
            lastControl() = now;
    });
}

QWidget* focusedControl(const QWidget* menuOwner) {
    const QWidget* window = menuOwner ? menuOwner->window() : nullptr;
    QWidget* focus = nullptr;
    if (window && window != menuOwner)
        focus = window->focusWidget();
    if (!focus)
        focus = QApplication::focusWidget();
    if (focus && isMenu(focus)) {
        QWidget* before = lastControl();
        focus = before && (!window || before->window() == window) ? before : nullptr;
    }
    return focus;
}

bool canAct(const Binding& b) { return b.handler && (!b.canAct || b.canAct()); }

// The binding that a command goes to first: on the focused control or one of
// its parents in its window, else on the application. Bindings that cannot
// act are passed over.
template <class Visit>
bool visitBindings(const QString& itemName, const QWidget* menuOwner, Visit visit) {
    auto tryOwner = [&](const QObject* owner) {
        const auto it = registry().find(Key{owner, itemName});
        return it != registry().end() && canAct(it->second) && visit(it->second);
    };
    for (QWidget* w = focusedControl(menuOwner); w; w = w->parentWidget()) {
        if (tryOwner(w))
            return true;
        if (w->isWindow())
            break;
    }
    return tryOwner(QCoreApplication::instance());
}

}  // namespace

namespace MenuHandlers {

void Add(QObject* owner, const QString& itemName, Handler handler, CanAct canAct) {
    if (!owner)
        return;
    followFocus();
    const bool known = [&] {
        for (const auto& entry : registry())
            if (entry.first.first == owner)
                return true;
        return false;
    }();
    registry()[Key{owner, itemName}] = Binding{std::move(handler), std::move(canAct)};
    if (!known)
        QObject::connect(owner, &QObject::destroyed, [owner] { forget(owner); });
}

bool Has(const QObject* owner, const QString& itemName) {
    return registry().count(Key{owner, itemName}) != 0;
}

bool Dispatch(const QString& itemName, std::int64_t index, const QWidget* menuOwner) {
    // Copies the handler out first: it may rebind or destroy its owner.
    return visitBindings(itemName, menuOwner, [index](const Binding& b) {
        const Handler handler = b.handler;
        return handler(index);
    });
}

bool CanDispatch(const QString& itemName, const QWidget* menuOwner) {
    return visitBindings(itemName, menuOwner, [](const Binding&) { return true; });
}

}  // namespace MenuHandlers
