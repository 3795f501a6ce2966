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

// Whether a handler can act at this moment (an Edit item on a field with no
// selection cannot). A binding without one can always act.
using CanAct = std::function<bool()>;

// Binds `handler` to the item `itemName` on `owner` (a control, or the
// application object). A later binding of the same name on the same owner
// replaces the earlier one. The binding goes when the owner is destroyed.
void Add(QObject* owner, const QString& itemName, Handler handler, CanAct canAct = {});

// Whether `owner` has a handler for `itemName`.
bool Has(const QObject* owner, const QString& itemName);

// Runs the handler for `itemName`: first on the focused control of the window
// that shows `menuOwner` (the menu bar) and on that control's parents, then on
// the application. A binding that cannot act is passed over. Returns whether
// a handler reported the command handled.
//
// The focused control is never a menu or a menu bar: while the bar holds the
// keyboard focus (its keyboard mode, after Alt), the control that had the
// focus before counts.
bool Dispatch(const QString& itemName, std::int64_t index, const QWidget* menuOwner);

// Whether Dispatch would now find a binding for `itemName` that can act; the
// menu enables its items by it.
bool CanDispatch(const QString& itemName, const QWidget* menuOwner);

}  // namespace MenuHandlers
