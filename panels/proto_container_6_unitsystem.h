#pragma once
// The unit-system panel: U.S. standard or metric units for the whole report.
// A choice that differs from the unit system the main window has recorded is
// recorded there, then reported to it; choosing the system in force does
// nothing.
#include <QList>
#include <QString>

#include <cstdint>

#include "panels/input_panel_frame.h"

class QButtonGroup;
class QLabel;
class QRadioButton;

class Proto_Container_6_UnitSystem : public InputPanelFrame {
    Q_OBJECT
public:
    explicit Proto_Container_6_UnitSystem(QWidget* parent = nullptr);

    // Kept for the panel's layout; nothing reads it.
    double RatesButtonSet = 0;

    // The radio button with that index (0 "U.S. Standard", 1 "Metric");
    // throws std::out_of_range for any other index.
    virtual QRadioButton* RadioButton1(std::int64_t index) const;
    virtual void RadioButton1_Action(std::int64_t index);
    void EnableControls(bool enable) override;
    // Selects the button with that index without reporting anything.
    virtual void SetButton(std::int64_t index);
    void SetFontSize(std::int64_t size) override;

    QLabel* Label1() const { return mLabel1; }
    QButtonGroup* RadioButton1Group() const { return mGroup; }

private:
    QLabel* mLabel1;
    QList<QRadioButton*> mButtons;
    QButtonGroup* mGroup;
};
