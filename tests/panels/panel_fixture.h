#pragma once
// A main window that records what the notification hub does, instead of
// plotting and building tables, and the seven panels inside it.
//
// Every recorded call goes to the system log's memory copy, so one ordered
// timeline holds the recorder's calls and the lines the hub and the unit
// switch write themselves.
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QToolButton>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QtTest/QTest>
#include <QtTest/qtestspontaneevent.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "app/window1.h"
#include "panels/proto_container_1_title.h"
#include "panels/proto_container_2_subtitle.h"
#include "panels/proto_container_3_estimatedevaprate.h"
#include "panels/proto_container_4_poolarea.h"
#include "panels/proto_container_5_reportrates.h"
#include "panels/proto_container_6_unitsystem.h"
#include "panels/proto_container_7_alldata.h"
#include "platform/alerts.h"
#include "platform/diaglog.h"
#include "platform/numbers.h"
#include "platform/up_down_arrows.h"
#include "support/keyboard.h"

namespace paneltest {

inline QString Plain(double v) { return num::PlainText(v); }

class RecorderWindow : public Window1 {
public:
    RecorderWindow() { EnsurePanels(); }

    // Whether the hub is run after a notice is recorded.
    bool forwardNotices = true;
    // Lets a test make one of the report view's steps fail.
    std::function<void()> onPlot;

    double Rate() const { return Container_3_EstimatedEvapRate()->GetEvaporationRateValue(); }
    double Area() const { return Container_4_PoolArea()->GetPoolAreaValue(); }

    void m_pub_misc_NotificationCenter(BasinscopeEnums::Notification kind, const QString& text) override {
        DiagLog::write(QStringLiteral("notice %1 '%2' rate=%3 area=%4")
                           .arg(static_cast<qlonglong>(kind))
                           .arg(text, Plain(Rate()), Plain(Area())));
        if (forwardNotices)
            Window1::m_pub_misc_NotificationCenter(kind, text);
    }
    void m_table_UpdateInputValues() override {
        DiagLog::write(QStringLiteral("inputs rate=%1 area=%2 units=%3")
                           .arg(Plain(Rate()), Plain(Area()))
                           .arg(static_cast<qlonglong>(cp_ui_radiobutton_UnitSystem())));
    }
    void m_plot_Invalidate() override {
        DiagLog::write(QStringLiteral("graph"));
        if (onPlot)
            onPlot();
    }
    void m_table_Invalidate(const QString& reason) override { DiagLog::write(QStringLiteral("table ") + reason); }

private:
    // The shell builds the panels in the window's constructor; should it not,
    // the test builds them here under the names the window looks them up by.
    void EnsurePanels() {
        if (Container_1_Title())
            return;
        auto* column = new QWidget(this);
        auto* layout = new QVBoxLayout(column);
        auto add = [&](QWidget* panel, const char* name, int height) {
            panel->setObjectName(QString::fromLatin1(name));
            panel->setFixedSize(244, height);
            layout->addWidget(panel);
        };
        add(new Proto_Container_1_Title, "Container_1_Title", 65);
        add(new Proto_Container_2_SubTitle, "Container_2_SubTitle", 65);
        add(new Proto_Container_3_EstimatedEvapRate, "Container_3_EstimatedEvapRate", 65);
        add(new Proto_Container_4_PoolArea, "Container_4_PoolArea", 65);
        add(new Proto_Container_5_ReportRates, "Container_5_ReportRates", 65);
        add(new Proto_Container_6_UnitSystem, "Container_6_UnitSystem", 65);
        add(new Proto_Container_7_AllData, "Container_7_AllData", 96);
        setCentralWidget(column);
    }
};

// A window with the opening's defaults, panels enabled and a file marked as
// loaded, so every notice reaches the recorder. The log is cleared last.
class PanelTest : public ::testing::Test {
public:
    Proto_Container_1_Title* title() const { return window->Container_1_Title(); }
    Proto_Container_2_SubTitle* subtitle() const { return window->Container_2_SubTitle(); }
    Proto_Container_3_EstimatedEvapRate* rate() const { return window->Container_3_EstimatedEvapRate(); }
    Proto_Container_4_PoolArea* area() const { return window->Container_4_PoolArea(); }
    Proto_Container_5_ReportRates* periods() const { return window->Container_5_ReportRates(); }
    Proto_Container_6_UnitSystem* units() const { return window->Container_6_UnitSystem(); }
    Proto_Container_7_AllData* options() const { return window->Container_7_AllData(); }

protected:
    void SetUp() override {
        Alerts::setCurrent(&alerts);
        window = std::make_unique<RecorderWindow>();
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        window->p_data_FileLoaded = false;
        title()->SetTitle(QString());
        subtitle()->SetSubtitle(QString());
        rate()->SetEvaporationRateValue(0.1875);
        area()->SetPoolAreaValue(300);
        rate()->SetUnitsLabel(QStringLiteral("in/day"));
        area()->SetUnitsLabel(QStringLiteral("sq ft"));
        window->cp_ui_radiobutton_UnitSystem(BasinscopeEnums::ReportingUnits::US_Standard);
        window->cp_ui_radiobutton_ReportRates(BasinscopeEnums::RatePeriods::Days);
        for (InputPanelFrame* panel : panels()) {
            panel->SetFontSize(11);
            panel->EnableControls(true);
        }
        window->p_data_FileLoaded = true;
        DiagLog::clear();
    }
    void TearDown() override {
        EXPECT_TRUE(alerts.shown.isEmpty()) << alerts.shown.join(QLatin1Char('\n')).toStdString();
        window.reset();
        Alerts::setCurrent(nullptr);
    }

    std::vector<InputPanelFrame*> panels() const {
        return {title(), subtitle(), rate(), area(), periods(), units(), options()};
    }

    // The timeline since the last clear, then cleared.
    static QStringList Take() {
        QStringList lines = DiagLog::lines();
        DiagLog::clear();
        return lines;
    }

    RecordingAlerts alerts;
    std::unique_ptr<RecorderWindow> window;
};

// Sends a wheel event to a widget as if it came from the mouse (Qt passes
// such events on to the parent when the widget does not take them) and
// returns whether it was accepted in the end.
inline bool SendWheel(QWidget* target, QPoint angle, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    const QPointF pos(5, 5);
    QWheelEvent event(pos, target->mapToGlobal(pos), QPoint(), angle, Qt::NoButton, modifiers, Qt::NoScrollPhase,
                      false);
    // Delivered through notify() itself, as the platform delivers it:
    // sendEvent() would mark the event as synthesized, which Qt never passes on.
    QSpontaneKeyEvent::setSpontaneous(&event);
    qApp->notify(target, &event);
    return event.isAccepted();
}

using testsupport::KeyboardTarget;
using testsupport::PressKey;
using testsupport::TypeKeys;

}  // namespace paneltest

// gtest prints QStrings and QStringLists readably.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os) {
    *os << "[\n";
    for (const QString& s : l)
        *os << "  " << s.toStdString() << "\n";
    *os << "]";
}
