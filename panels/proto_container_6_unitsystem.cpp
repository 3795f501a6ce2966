#include "panels/proto_container_6_unitsystem.h"

#include <QButtonGroup>
#include <QLabel>
#include <QRadioButton>

#include "app/window1.h"
#include "panels/radio_set.h"
#include "platform/fonts.h"
#include "platform/last_resort.h"

Proto_Container_6_UnitSystem::Proto_Container_6_UnitSystem(QWidget* parent)
    : InputPanelFrame(234, 65, parent),
      mLabel1(MakeLabel(this, "Label1", QStringLiteral("Unit System:"), QRect(20, 3, 100, 20))),
      mGroup(new QButtonGroup(this)) {
    setObjectName(QStringLiteral("Proto_Container_6_UnitSystem"));
    mButtons = panels::MakeRadioSet(this, mGroup, "RadioButton1",
                                    {{QStringLiteral("U.S. Standard"), QRect(20, 35, 107, 20)},
                                     {QStringLiteral("Metric"), QRect(132, 35, 66, 20)}});
    // Clicks only: a selection set from code reports nothing.
    connect(mGroup, &QButtonGroup::idClicked, this, [this](int id) { LastResort::run([&] { RadioButton1_Action(id); }); });
}

QRadioButton* Proto_Container_6_UnitSystem::RadioButton1(std::int64_t index) const {
    return panels::RadioAt(mButtons, index);
}

void Proto_Container_6_UnitSystem::RadioButton1_Action(std::int64_t index) {
    using BasinscopeEnums::ReportingUnits;
    ReportingUnits units;
    QString text;
    switch (index) {
    case 0:
        units = ReportingUnits::US_Standard;
        text = QStringLiteral("US_Standard");
        break;
    case 1:
        units = ReportingUnits::Metric;
        text = QStringLiteral("Metric");
        break;
    default:
        return;
    }
    Window1* window = Window1::instance();
    if (!window)
        return;
    // Only a change of the recorded system is reported: one conversion per
    // real change. The system is recorded before the notice.
    if (window->cp_ui_radiobutton_UnitSystem() == units)
        return;
    window->cp_ui_radiobutton_UnitSystem(units);
    PostNotice(BasinscopeEnums::Notification::UnitSystemChanged, text);
}

void Proto_Container_6_UnitSystem::EnableControls(bool enable) {
    for (QRadioButton* button : mButtons)
        button->setEnabled(enable);
}

void Proto_Container_6_UnitSystem::SetButton(std::int64_t index) { RadioButton1(index)->setChecked(true); }

void Proto_Container_6_UnitSystem::SetFontSize(std::int64_t size) {
    SetFontPixelSize(mLabel1, size);
    for (QRadioButton* button : mButtons)
        SetFontPixelSize(button, size);
}
