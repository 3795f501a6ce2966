#include "panels/proto_container_5_reportrates.h"

#include <QButtonGroup>
#include <QLabel>
#include <QRadioButton>

#include "app/window1.h"
#include "panels/radio_set.h"
#include "platform/fonts.h"
#include "platform/last_resort.h"

Proto_Container_5_ReportRates::Proto_Container_5_ReportRates(QWidget* parent)
    : InputPanelFrame(234, 65, parent),
      mLabel1(MakeLabel(this, "Label1", QStringLiteral("Report Rates in:"), QRect(20, 3, 100, 20))),
      mGroup(new QButtonGroup(this)) {
    setObjectName(QStringLiteral("Proto_Container_5_ReportRates"));
    mButtons = panels::MakeRadioSet(this, mGroup, "RadioButton1",
                                    {{QStringLiteral("Days"), QRect(20, 35, 60, 20)},
                                     {QStringLiteral("Hours"), QRect(92, 35, 60, 20)},
                                     {QStringLiteral("Both"), QRect(164, 35, 62, 20)}});
    // Clicks only: a selection set from code reports nothing, and a click on
    // the button already selected reports the period again.
    connect(mGroup, &QButtonGroup::idClicked, this, [this](int id) { LastResort::run([&] { RadioButton1_Action(id); }); });
}

QRadioButton* Proto_Container_5_ReportRates::RadioButton1(std::int64_t index) const {
    return panels::RadioAt(mButtons, index);
}

void Proto_Container_5_ReportRates::RadioButton1_Action(std::int64_t index) {
    using BasinscopeEnums::RatePeriods;
    RatePeriods period;
    QString text;
    switch (index) {
    case 0:
        period = RatePeriods::Days;
        text = QStringLiteral("Days");
        break;
    case 1:
        period = RatePeriods::Hours;
        text = QStringLiteral("Hours");
        break;
    case 2:
        period = RatePeriods::Both;
        text = QStringLiteral("Both");
        break;
    default:
        return;
    }
    // The period is recorded before the notice, so the main window finds it.
    if (Window1* window = Window1::instance())
        window->cp_ui_radiobutton_ReportRates(period);
    PostNotice(BasinscopeEnums::Notification::RatePeriodChanged, text);
}

void Proto_Container_5_ReportRates::EnableControls(bool enable) {
    for (QRadioButton* button : mButtons)
        button->setEnabled(enable);
}

void Proto_Container_5_ReportRates::SetButton(std::int64_t index) { RadioButton1(index)->setChecked(true); }

void Proto_Container_5_ReportRates::SetFontSize(std::int64_t size) {
    SetFontPixelSize(mLabel1, size);
    for (QRadioButton* button : mButtons)
        SetFontPixelSize(button, size);
}
