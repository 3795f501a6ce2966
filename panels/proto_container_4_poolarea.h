#pragma once
// The pool-area panel: the water surface area of the pool, in the units shown
// beside it (sq ft or sq m; the panel does not know which). The stored area,
// not the field's text, is what the main window computes with. The user types
// the area (each key-up stores it as read and leaves the text as typed; the
// end of the edit shows the number in use where the text is no plain number),
// or steps it with the arrows and the mouse wheel (a hundredth of the wheel
// step with Alt held); each change is reported to the main window. Setting the
// area from code reports nothing.
#include <QString>

#include <cstdint>

#include "panels/input_panel_frame.h"

class QLabel;
class QLineEdit;
class UpDownArrows;

class Proto_Container_4_PoolArea : public InputPanelFrame {
    Q_OBJECT
public:
    explicit Proto_Container_4_PoolArea(QWidget* parent = nullptr);

    // The area in the units shown; never below 0 after a step of the panel's
    // own, but a negative number typed into the field is kept as read.
    double p_PoolAreaValue = 0;

    virtual void TextField1_KeyUp();
    virtual void UpDownArrows1_Up();
    virtual void UpDownArrows1_Down();
    bool Event_MouseWheel(int x, int y, std::int64_t deltaX, std::int64_t deltaY, bool altKey) override;
    void EnableControls(bool enable) override;
    virtual QString GetPoolAreaString() const;
    virtual double GetPoolAreaValue() const;
    void SetFontSize(std::int64_t size) override;
    // Stores the area and shows it "#.0"; posts nothing.
    virtual void SetPoolAreaValue(double area);
    virtual void SetUnitsLabel(const QString& text);

    QLabel* lbl_Title() const { return mLblTitle; }
    QLineEdit* TextField1() const { return mTextField; }
    UpDownArrows* UpDownArrows1() const { return mArrows; }
    QLabel* lbl_Units() const { return mLblUnits; }

    static constexpr double kArrowStep = 1;
    static constexpr double kWheelStep = 0.01;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void StepFromText(double delta, const QString& prefix);
    void ShowPlain(double v);

    QLabel* mLblTitle;
    QLineEdit* mTextField;
    UpDownArrows* mArrows;
    QLabel* mLblUnits;
};
