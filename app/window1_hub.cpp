// The notification hub, through which every input panel reports a change, and
// the switch between U.S. and metric units.
//
// A notice is handled in full, synchronously, before the posting panel's
// handler goes on. The hub is re-entrant on purpose: the unit switch sets the
// evaporation rate, whose panel reports that at once; the inner notice is
// handled completely, and the outer one then goes on with its own steps,
// which repair the table the inner one built with the area still in the old
// units. A guard or a deferral here would drop or reorder that inner work.
#include <QCheckBox>

#include "app/window1.h"
#include "panels/proto_container_3_estimatedevaprate.h"
#include "panels/proto_container_4_poolarea.h"
#include "panels/proto_container_7_alldata.h"
#include "platform/diaglog.h"
#include "platform/need.h"
#include "platform/numbers.h"

// A control the hub relies on that is missing ends the notice at that step
// with an exception that goes to the caller.

void Window1::m_pub_misc_NotificationCenter(BasinscopeEnums::Notification kind, const QString& text) {
    using BasinscopeEnums::Notification;
    using BasinscopeEnums::ReportingUnits;

    // Until a data file is loaded every notice is ignored, silently.
    if (!p_data_FileLoaded)
        return;

    // The text is read only to choose the unit system; every value the work
    // needs is taken from the panels themselves.
    switch (kind) {
    case Notification::TitleChanged:
        m_plot_Invalidate();
        m_table_Invalidate(QStringLiteral("Title changed"));
        break;
    case Notification::SubtitleChanged:
        m_plot_Invalidate();
        m_table_Invalidate(QStringLiteral("Subtitle changed"));
        break;
    case Notification::EvaporationRateChanged:
        m_table_UpdateInputValues();
        m_plot_Invalidate();
        // The log and the tests that read it know this reason by its wording.
        m_table_Invalidate(QStringLiteral("reporting units changed"));
        break;
    case Notification::PoolAreaChanged:
        m_table_UpdateInputValues();
        m_plot_Invalidate();
        m_table_Invalidate(QStringLiteral("pool area changed"));
        break;
    case Notification::RatePeriodChanged:
        m_table_UpdateInputValues();
        m_plot_Invalidate();
        m_table_Invalidate(QStringLiteral("rates reporting period changed"));
        break;
    case Notification::UnitSystemChanged:
        if (text == QLatin1String("US_Standard"))
            m_misc_HandleUnitsChange(ReportingUnits::US_Standard);
        else if (text == QLatin1String("Metric"))
            m_misc_HandleUnitsChange(ReportingUnits::Metric);
        else
            DiagLog::write(QStringLiteral("Unrecognized units request:  ") + text);
        m_table_UpdateInputValues();
        m_plot_Invalidate();
        m_table_Invalidate(QStringLiteral("unit system changed"));
        break;
    case Notification::GraphOptionChanged: {
        // Whichever box was toggled, the points follow the Points box. The
        // table does not depend on the graph options.
        auto& panel = NEED(Container_7_AllData());
        p_ShowAllPoints = NEED(panel.cb_Points()).isChecked();
        m_table_UpdateInputValues();
        m_plot_Invalidate();
        break;
    }
    case Notification::TableUpdateRequested:
        m_table_UpdateInputValues();
        m_plot_Invalidate();
        m_table_Invalidate(QStringLiteral("Request_TableUpdate"));
        break;
    default:
        // Not a kind of notice: nothing to do, nothing to log.
        break;
    }
}

void Window1::m_misc_HandleUnitsChange(BasinscopeEnums::ReportingUnits newUnits) {
    using BasinscopeEnums::ReportingUnits;

    if (newUnits != ReportingUnits::US_Standard && newUnits != ReportingUnits::Metric) {
        DiagLog::write(QStringLiteral("Unknown newUnits value"));
        return;
    }
    const bool toUS = newUnits == ReportingUnits::US_Standard;
    auto& ratePanel = NEED(Container_3_EstimatedEvapRate());
    auto& areaPanel = NEED(Container_4_PoolArea());

    ratePanel.SetUnitsLabel(toUS ? QStringLiteral("in/day") : QStringLiteral("cm/day"));
    areaPanel.SetUnitsLabel(toUS ? QStringLiteral("sq ft") : QStringLiteral("sq m"));

    // Recorded before the values are converted, so the rate panel's notice
    // raised by the conversion below already sees the new system.
    cp_ui_radiobutton_UnitSystem(newUnits);

    // The stored values are converted, not the shown texts, so a switch there
    // and back keeps the values the user had.
    const double rate = ratePanel.GetEvaporationRateValue();
    ratePanel.SetEvaporationRateValue(toUS ? m_util_CentimetersToInches(rate) : m_util_InchesToCentimeters(rate));

    const double area = areaPanel.GetPoolAreaValue();
    const double converted = toUS ? m_util_SquareMetersToSquareFeet(area) : m_util_SquareFeetToSquareMeters(area);
    areaPanel.SetPoolAreaValue(converted);

    if (toUS)
        DiagLog::write(QStringLiteral("Area (US)      = ") + num::FormatMask(converted, u"#.00"));
}
