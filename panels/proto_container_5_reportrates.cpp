/*
 * Maps a click on one of the three radio buttons to a report period and the name posted with it,
 * records the period in the main window when there is one, then posts the period-changed notice.
 * The buttons are listed left to right in the constructor, so a button's index is its position in
 * that list.
 */
#include "panels/proto_container_5_reportrates.h"

#include "app/window1.h"

Proto_Container_5_ReportRates::Proto_Container_5_ReportRates(QWidget* parent)
    : RadioSetPanel(QStringLiteral("Report Rates in:"),
                    {{QStringLiteral("Days"), QRect(20, 35, 60, 20)},
                     {QStringLiteral("Hours"), QRect(92, 35, 60, 20)},
                     {QStringLiteral("Both"), QRect(164, 35, 62, 20)}},
                    parent) {
    setObjectName(QStringLiteral("Proto_Container_5_ReportRates"));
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
    // Any index other than 0, 1 or 2 records nothing and posts nothing.
    default:
        return;
    }
    // The period is recorded before the notice, so the main window finds it.
    if (Window1* window = Window1::instance())
        window->cp_ui_radiobutton_ReportRates(period);
    PostNotice(BasinscopeEnums::Notification::RatePeriodChanged, text);
}
