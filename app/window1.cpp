#include "app/window1.h"

Window1* Window1::sInstance = nullptr;

Window1* Window1::instance() { return sInstance; }

// Placeholder until the shell builds and opens the window here.
Window1* Window1::Get() { return sInstance ? sInstance : new Window1; }

Window1::Window1(QWidget* parent) : QMainWindow(parent) {
    // Registered first, so that anything reaching the window while it is being
    // built finds this one instead of building a second.
    sInstance = this;
}

Window1::~Window1() {
    if (sInstance == this)
        sInstance = nullptr;
}

#include <QPushButton>
#include <QSplitter>
#include <QTextBrowser>
#include <QTimer>

#include "panels/proto_container_1_title.h"
#include "panels/proto_container_2_subtitle.h"
#include "panels/proto_container_3_estimatedevaprate.h"
#include "panels/proto_container_4_poolarea.h"
#include "panels/proto_container_5_reportrates.h"
#include "panels/proto_container_6_unitsystem.h"
#include "panels/proto_container_7_alldata.h"
#include "platform/figure_widget.h"

QSplitter* Window1::WindowSplitter1() const { return findChild<QSplitter*>(QStringLiteral("WindowSplitter1")); }
QSplitter* Window1::WindowSplitter2() const { return findChild<QSplitter*>(QStringLiteral("WindowSplitter2")); }
QWidget* Window1::Line1() const { return findChild<QWidget*>(QStringLiteral("Line1")); }
FigureWidget* Window1::Figure1() const { return findChild<FigureWidget*>(QStringLiteral("Figure1")); }
QTextBrowser* Window1::HTMLViewer1() const { return findChild<QTextBrowser*>(QStringLiteral("HTMLViewer1")); }
QTimer* Window1::Timer1() const { return findChild<QTimer*>(QStringLiteral("Timer1")); }
QPushButton* Window1::button_LoadDataFile() const { return findChild<QPushButton*>(QStringLiteral("button_LoadDataFile")); }
QPushButton* Window1::button_ExportPDF() const { return findChild<QPushButton*>(QStringLiteral("button_ExportPDF")); }
QPushButton* Window1::button_SaveDataFile() const { return findChild<QPushButton*>(QStringLiteral("button_SaveDataFile")); }
QPushButton* Window1::button_Test() const { return findChild<QPushButton*>(QStringLiteral("button_Test")); }
Proto_Container_1_Title* Window1::Container_1_Title() const { return findChild<Proto_Container_1_Title*>(QStringLiteral("Container_1_Title")); }
Proto_Container_2_SubTitle* Window1::Container_2_SubTitle() const { return findChild<Proto_Container_2_SubTitle*>(QStringLiteral("Container_2_SubTitle")); }
Proto_Container_3_EstimatedEvapRate* Window1::Container_3_EstimatedEvapRate() const { return findChild<Proto_Container_3_EstimatedEvapRate*>(QStringLiteral("Container_3_EstimatedEvapRate")); }
Proto_Container_4_PoolArea* Window1::Container_4_PoolArea() const { return findChild<Proto_Container_4_PoolArea*>(QStringLiteral("Container_4_PoolArea")); }
Proto_Container_5_ReportRates* Window1::Container_5_ReportRates() const { return findChild<Proto_Container_5_ReportRates*>(QStringLiteral("Container_5_ReportRates")); }
Proto_Container_6_UnitSystem* Window1::Container_6_UnitSystem() const { return findChild<Proto_Container_6_UnitSystem*>(QStringLiteral("Container_6_UnitSystem")); }
Proto_Container_7_AllData* Window1::Container_7_AllData() const { return findChild<Proto_Container_7_AllData*>(QStringLiteral("Container_7_AllData")); }

// Placeholders until the shell is built.
void Window1::Event_Open() {}
void Window1::Event_Close() {}
void Window1::m_misc_InitProperties() {}
void Window1::m_ui_EnableWidgets(bool) {}
