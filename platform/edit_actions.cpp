#include "platform/edit_actions.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <functional>

#include "platform/menu_handlers.h"

namespace {

bool clipboardHasText() {
    const QClipboard* clipboard = QGuiApplication::clipboard();
    return clipboard && !clipboard->text().isEmpty();
}

// Binds one item: `act` runs the control's action, `can` tells whether it
// would do something now. Both see the control only while it exists.
template <class Control>
void bindItem(Control* control, const char* item, std::function<bool(Control&)> can,
              std::function<void(Control&)> act) {
    QPointer<Control> c(control);
    MenuHandlers::Add(
        control, QLatin1String(item),
        [c, can, act](std::int64_t) {
            if (!c || !can(*c))
                return false;
            act(*c);
            return true;
        },
        [c, can] { return c && can(*c); });
}

// A menu opened with the mouse takes the keyboard focus as a popup, and the
// control it leaves keeps its selection. Opened from the keyboard (Alt, or
// Alt with the menu's letter), the menu bar takes the focus for its keyboard
// mode, and a text field told of that drops its selection: Cut, Copy and
// Delete would then find nothing to act on although the menu showed them
// enabled. The bar's keyboard mode is therefore told to the control as the
// popup it is about to open.
class MenuBarFocusAsPopup : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::FocusOut || static_cast<QFocusEvent*>(event)->reason() != Qt::MenuBarFocusReason)
            return false;
        QFocusEvent asPopup(QEvent::FocusOut, Qt::PopupFocusReason);
        QCoreApplication::sendEvent(watched, &asPopup);
        return true;
    }
};

void KeepSelectionForTheMenuBar(QLineEdit* control) { control->installEventFilter(new MenuBarFocusAsPopup(control)); }

}  // namespace

namespace EditActions {

void Bind(QLineEdit* field) {
    using F = QLineEdit;
    // A password field never gives its text away.
    auto shows = [](F& f) { return f.echoMode() == QLineEdit::Normal; };
    auto editable = [](F& f) { return f.isEnabled() && !f.isReadOnly(); };
    bindItem<F>(field, "EditUndo", [=](F& f) { return editable(f) && f.isUndoAvailable(); }, [](F& f) { f.undo(); });
    bindItem<F>(field, "EditCut", [=](F& f) { return editable(f) && shows(f) && f.hasSelectedText(); },
                [](F& f) { f.cut(); });
    bindItem<F>(field, "EditCopy", [=](F& f) { return shows(f) && f.hasSelectedText(); }, [](F& f) { f.copy(); });
    bindItem<F>(field, "EditPaste", [=](F& f) { return editable(f) && clipboardHasText(); }, [](F& f) { f.paste(); });
    bindItem<F>(field, "EditClear", [=](F& f) { return editable(f) && f.hasSelectedText(); }, [](F& f) { f.del(); });
    bindItem<F>(field, "EditSelectAll", [](F& f) { return !f.text().isEmpty(); }, [](F& f) { f.selectAll(); });
    KeepSelectionForTheMenuBar(field);
}

void Bind(QTextEdit* area) {
    using A = QTextEdit;
    auto editable = [](A& a) { return a.isEnabled() && !a.isReadOnly(); };
    auto selected = [](A& a) { return a.textCursor().hasSelection(); };
    bindItem<A>(area, "EditUndo", [=](A& a) { return editable(a) && a.document()->isUndoAvailable(); },
                [](A& a) { a.undo(); });
    bindItem<A>(area, "EditCut", [=](A& a) { return editable(a) && selected(a); }, [](A& a) { a.cut(); });
    bindItem<A>(area, "EditCopy", selected, [](A& a) { a.copy(); });
    bindItem<A>(area, "EditPaste", [=](A& a) { return editable(a) && a.canPaste(); }, [](A& a) { a.paste(); });
    bindItem<A>(area, "EditClear", [=](A& a) { return editable(a) && selected(a); }, [](A& a) {
        QTextCursor c = a.textCursor();
        c.removeSelectedText();
        a.setTextCursor(c);
    });
    bindItem<A>(area, "EditSelectAll", [](A& a) { return !a.document()->isEmpty(); }, [](A& a) { a.selectAll(); });
}

}  // namespace EditActions
