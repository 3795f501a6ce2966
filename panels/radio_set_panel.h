#pragma once
// The frame of the report-period and unit-system panels: a heading label and a
// set of radio buttons that share one name, told apart by their index in
// creation order, in one exclusive group whose clicks carry that index. Each
// panel says what a choice means in RadioButton1_Action.
#include <QList>
#include <QRect>
#include <QString>

#include <cstdint>

#include "panels/input_panel_frame.h"

class QButtonGroup;
class QLabel;
class QRadioButton;

class RadioSetPanel : public InputPanelFrame {
    Q_OBJECT
public:
    struct ButtonSpec {
        QString caption;
        QRect geometry;
    };

    // Kept for the panel's layout; nothing reads it.
    double RatesButtonSet = 0;

    // The radio button with that index; throws std::out_of_range for any
    // index the set does not hold.
    virtual QRadioButton* RadioButton1(std::int64_t index) const;
    // A click on the button with that index (also on the one already selected).
    virtual void RadioButton1_Action(std::int64_t index) = 0;
    void EnableControls(bool enable) override;
    // Selects the button with that index without reporting anything.
    virtual void SetButton(std::int64_t index);
    void SetFontSize(std::int64_t size) override;

    QLabel* Label1() const { return mLabel1; }
    QButtonGroup* RadioButton1Group() const { return mGroup; }

protected:
    // The first button starts selected. Only clicks reach RadioButton1_Action:
    // a selection set from code reports nothing.
    RadioSetPanel(const QString& heading, const QList<ButtonSpec>& buttons, QWidget* parent);

private:
    QLabel* mLabel1;
    QButtonGroup* mGroup;
    QList<QRadioButton*> mButtons;
};
