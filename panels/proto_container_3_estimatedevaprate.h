#pragma once
// The evaporation-rate panel: the estimated evaporation rate of the pool, in
// the units shown beside it (in/day or cm/day; the panel does not know which).
// The stored rate, not the field's text, is what the main window computes
// with. The user types the rate, or steps it with the arrows and the mouse
// wheel (a hundredth of the step with Alt held); each change is reported to
// the main window.
#include <QString>

#include <cstdint>

#include "panels/input_panel_frame.h"

class QLabel;
class QLineEdit;
class UpDownArrows;

class Proto_Container_3_EstimatedEvapRate : public InputPanelFrame {
    Q_OBJECT
public:
    explicit Proto_Container_3_EstimatedEvapRate(QWidget* parent = nullptr);

    // The rate in the units shown; never below 0 after a step of the panel's
    // own, but a negative number typed into the field is kept as typed.
    double p_EstimatedEvaporationRateValue = 0;

    virtual void TextField_EER_KeyUp();
    virtual void TextField_EER_TextChange();
    virtual void UpDownArrows1_Up();
    virtual void UpDownArrows1_Down();
    bool Event_MouseWheel(int x, int y, std::int64_t deltaX, std::int64_t deltaY, bool altKey) override;
    void EnableControls(bool enable) override;
    virtual double GetEvaporationRateValue() const;
    virtual QString GetTextFieldValue() const;
    // Stores the rate and shows it "#.0000"; a change of the text is reported
    // (and handled by the main window) before this returns.
    virtual void SetEvaporationRateValue(double rate);
    void SetFontSize(std::int64_t size) override;
    virtual void SetUnitsLabel(const QString& text);

    QLabel* lbl_Title() const { return mLblTitle; }
    QLineEdit* TextField_EER() const { return mTextField; }
    UpDownArrows* UpDownArrows1() const { return mArrows; }
    QLabel* lbl_Units() const { return mLblUnits; }

    // One arrow click and one wheel notch change the rate by this much.
    static constexpr double kStep = 0.001;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void StepFromText(double delta);

    QLabel* mLblTitle;
    QLineEdit* mTextField;
    UpDownArrows* mArrows;
    QLabel* mLblUnits;
};
