/*
 * Builds the heading and the buttons from the specs each panel gives, and wires the group's
 * idClicked signal through LastResort::run to the subclass's RadioButton1_Action. It also gives
 * indexed access, selection from code, enabling and font sizing over all the buttons.
 */
#include "panels/radio_set_panel.h"

#include <QButtonGroup>
#include <QLabel>
#include <QRadioButton>

#include <stdexcept>
#include <string>

#include "platform/fonts.h"
#include "platform/last_resort.h"

RadioSetPanel::RadioSetPanel(const QString& heading, const QList<ButtonSpec>& buttons, QWidget* parent)
    : InputPanelFrame(234, 65, parent),
      mLabel1(MakeLabel(this, "Label1", heading, QRect(20, 3, 100, 20))),
      mGroup(new QButtonGroup(this)) {
    mGroup->setExclusive(true);
    for (const ButtonSpec& spec : buttons) {
        auto* button = new QRadioButton(spec.caption, this);
        button->setObjectName(QStringLiteral("RadioButton1"));
        button->setGeometry(spec.geometry);
        button->setFocusPolicy(Qt::StrongFocus);
        // The id is the number of buttons added before this one, so ids run 0, 1, 2 in spec order:
        // for the report-period panel Days is 0 and Both is 2.
        mGroup->addButton(button, static_cast<int>(mButtons.size()));
        mButtons.append(button);
    }
    if (!mButtons.isEmpty())
        mButtons.front()->setChecked(true);
    connect(mGroup, &QButtonGroup::idClicked, this,
            [this](int id) { LastResort::run([&] { RadioButton1_Action(id); }); });
}

QRadioButton* RadioSetPanel::RadioButton1(std::int64_t index) const {
    if (index < 0 || index >= mButtons.size())
        throw std::out_of_range("RadioButton1: no button with index " + std::to_string(index));
    return mButtons.at(static_cast<qsizetype>(index));
}

void RadioSetPanel::EnableControls(bool enable) {
    for (QRadioButton* button : mButtons)
        button->setEnabled(enable);
}

// This goes through RadioButton1, so an index outside the set throws std::out_of_range and the
// selection stays as it was.
void RadioSetPanel::SetButton(std::int64_t index) { RadioButton1(index)->setChecked(true); }

void RadioSetPanel::SetFontSize(std::int64_t size) {
    SetFontPixelSize(mLabel1, size);
    for (QRadioButton* button : mButtons)
        SetFontPixelSize(button, size);
}
