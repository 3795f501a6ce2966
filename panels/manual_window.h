#pragma once
// The Manual window: the built-in user manual. At most one exists; it is not
// modal.
#include "panels/text_window.h"

class ManualWindow : public BuiltInTextWindow {
    Q_OBJECT
public:
    // The open Manual window, or a new one when none is open.
    static ManualWindow* Get();
    // The open Manual window, or nullptr (never creates one).
    static ManualWindow* instance();

    // The user manual as the window shows it.
    static QString ManualText();

private:
    ManualWindow();
};
