#include "platform/menu_handlers.h"

#include <QApplication>
#include <QObject>
#include <QWidget>

#include <map>
#include <utility>

namespace {

using Key = std::pair<const QObject*, QString>;

std::map<Key, MenuHandlers::Handler>& registry() {
    static std::map<Key, MenuHandlers::Handler> r;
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

// Whether a handler is bound on owner and reports the command handled.
// Copies the handler out first: it may rebind or destroy its owner.
bool runIfBound(const QObject* owner, const QString& itemName, std::int64_t index) {
    const auto it = registry().find(Key{owner, itemName});
    if (it == registry().end())
        return false;
    const MenuHandlers::Handler handler = it->second;
    return handler ? handler(index) : false;
}

}  // namespace

namespace MenuHandlers {

void Add(QObject* owner, const QString& itemName, Handler handler) {
    if (!owner)
        return;
    const bool known = [&] {
        for (const auto& entry : registry())
            if (entry.first.first == owner)
                return true;
        return false;
    }();
    registry()[Key{owner, itemName}] = std::move(handler);
    if (!known)
        QObject::connect(owner, &QObject::destroyed, [owner] { forget(owner); });
}

bool Has(const QObject* owner, const QString& itemName) {
    return registry().count(Key{owner, itemName}) != 0;
}

bool Dispatch(const QString& itemName, std::int64_t index, const QWidget* menuOwner) {
    // The focus inside the window that shows the menu: a menu popup or the bar
    // never counts as the focused control.
    QWidget* focus = nullptr;
    if (menuOwner && menuOwner->window() && menuOwner->window() != menuOwner)
        focus = menuOwner->window()->focusWidget();
    if (!focus)
        focus = QApplication::focusWidget();

    for (QWidget* w = focus; w; w = w->parentWidget()) {
        if (runIfBound(w, itemName, index))
            return true;
        if (w->isWindow())
            break;
    }
    return runIfBound(QCoreApplication::instance(), itemName, index);
}

}  // namespace MenuHandlers
