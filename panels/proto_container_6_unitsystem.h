#pragma once
// The unit-system panel: U.S. standard or metric units for the whole report
// (buttons 0, 1). A choice that differs from the unit system the main window
// has recorded is recorded there, then reported to it; choosing the system in
// force does nothing.
#include "panels/radio_set_panel.h"

class Proto_Container_6_UnitSystem : public RadioSetPanel {
    Q_OBJECT
public:
    explicit Proto_Container_6_UnitSystem(QWidget* parent = nullptr);

    void RadioButton1_Action(std::int64_t index) override;
};
