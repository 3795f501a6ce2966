#pragma once
// Menu items carry no behaviour of their own: a handler is bound to an item's
// name, either on a control (it answers while that control has the focus) or
// on the application (it answers otherwise). Choosing an item asks the focused
// control first, then its parents, then the application.
#include <QString>

#include <cstdint>
#include <functional>

class QObject;
class QWidget;

namespace MenuHandlers {

// A handler gets the item's index (0 when the item has none) and returns
// whether it handled the command.
using Handler = std::function<bool(std::int64_t index)>;

// Binds `handler` to the item `itemName` on `owner` (a control, or the
// application object). A later binding of the same name on the same owner
// replaces the earlier one. The binding goes when the owner is destroyed.
void Add(QObject* owner, const QString& itemName, Handler handler);

// Whether `owner` has a handler for `itemName`.
bool Has(const QObject* owner, const QString& itemName);

// Runs the handler for `itemName`: first on the focused control of the window
// that shows `menuOwner` (the menu bar) and on that control's parents, then on
// the application. Returns whether a handler reported the command handled.
bool Dispatch(const QString& itemName, std::int64_t index, const QWidget* menuOwner);

}  // namespace MenuHandlers
