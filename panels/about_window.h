#pragma once
// The About window: the program's licence and the notices of the libraries it
// uses. At most one exists; it is not modal.
#include "panels/text_window.h"

class AboutWindow : public BuiltInTextWindow {
    Q_OBJECT
public:
    // The open About window, or a new one when none is open.
    static AboutWindow* Get();
    // The open About window, or nullptr (never creates one).
    static AboutWindow* instance();

    // The licence text as the window shows it.
    static QString LicenceText();

private:
    AboutWindow();
};
