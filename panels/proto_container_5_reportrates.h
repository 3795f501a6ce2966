#pragma once
// The report-period panel: rates per day, per hour or both. The choice is
// recorded in the main window, then reported to it.
#include <QList>
#include <QString>

#include <cstdint>

#include "panels/input_panel_frame.h"

class QButtonGroup;
class QLabel;
class QRadioButton;

class Proto_Container_5_ReportRates : public InputPanelFrame {
    Q_OBJECT
public:
    explicit Proto_Container_5_ReportRates(QWidget* parent = nullptr);

    // Kept for the panel's layout; nothing reads it.
    double RatesButtonSet = 0;

    // The radio button with that index (0 "Days", 1 "Hours", 2 "Both");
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
