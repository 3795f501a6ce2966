#pragma once
// A top-level window that shows one built-in text in an editable text area
// with a 20-pixel margin on every side. Edits are never saved: closing the
// window destroys it, and the next one shows the built-in text again.
// Escape and Ctrl+W close it, as the desktop's own windows close, and give
// the keyboard back to the window it was opened from.
#include <QString>
#include <QWidget>

#include "platform/window_back.h"

class QTextEdit;

class BuiltInTextWindow : public QWidget {
    Q_OBJECT
public:
    // The control accessor: the window's text area, by its name.
    QTextEdit* TextArea1() const;

protected:
    BuiltInTextWindow(const QString& name, const QString& title, int width, int height,
                      const QString& text);

    // The text area's opening step: its font size.
    void TextArea1_Open(QTextEdit* area);
    // Lays out the numbered steps of the text with a hanging indent.
    static void HangNumberedSteps(QTextEdit* area);

    // The UTF-8 text of the named file of the program's resources (empty when
    // it cannot be read).
    static QString ResourceText(const QString& fileName);

private:
    // Closes the window and makes the one it was opened from active again.
    void CloseFromTheKeyboard();

    // The windows most recently active when it was opened.
    WindowBack::Windows mOpenedFrom;
};
