#pragma once
// The Edit menu's items bound on a text control, so that the menu acts on
// whichever field or text area has the keyboard focus, through the control's
// own editing actions. Each item can act only when the action would do
// something there (Copy needs a selection, Paste an editable control and text
// on the clipboard, Undo an edit to undo), so the menu shows it disabled
// otherwise.
class QLineEdit;
class QTextEdit;

namespace EditActions {

void Bind(QLineEdit* field);
void Bind(QTextEdit* area);

}  // namespace EditActions
