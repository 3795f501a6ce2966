#pragma once
// The report-period panel: rates per day, per hour or both (buttons 0, 1, 2).
// The choice is recorded in the main window, then reported to it; a click on
// the button already selected reports the period again.
#include "panels/radio_set_panel.h"

class Proto_Container_5_ReportRates : public RadioSetPanel {
    Q_OBJECT
public:
    explicit Proto_Container_5_ReportRates(QWidget* parent = nullptr);

    void RadioButton1_Action(std::int64_t index) override;
};
