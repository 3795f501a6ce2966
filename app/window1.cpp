/*
 * Builds and runs the program's single main window. Get() creates it on first request: the
 * constructor registers it and builds the layout and controls, then Get runs the controls' opening
 * steps, Event_Open and show. The control accessors look children up by object name on every call,
 * and the menu accessors go through the MainMenuBar set as the window's menu widget. Event_Open
 * puts the window in its no-file state: fresh regressions, U.S. defaults in the panels and fields,
 * and every panel disabled. Closing drops the regressions and lets delete-on-close destroy the
 * window, which clears the registration.
 */
#include "app/window1.h"

#include <QAction>
#include <QCloseEvent>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QTextBrowser>
#include <QTimer>

#include "data/least_squares_regression.h"
#include "panels/main_menu_bar.h"
#include "panels/proto_container_1_title.h"
#include "panels/proto_container_2_subtitle.h"
#include "panels/proto_container_3_estimatedevaprate.h"
#include "panels/proto_container_4_poolarea.h"
#include "panels/proto_container_5_reportrates.h"
#include "panels/proto_container_6_unitsystem.h"
#include "panels/proto_container_7_alldata.h"
#include "platform/figure_widget.h"
#include "platform/last_resort.h"
#include "platform/need.h"
#include "report/table_strings.h"

// The registered window, or nullptr. The constructor sets it before building anything, and the
// destructor or a failing constructor clears it, so Get builds a new window only when none exists.
Window1* Window1::sInstance = nullptr;

Window1* Window1::instance() { return sInstance; }

Window1* Window1::Get() {
    if (sInstance)
        return sInstance;
    // The constructor registers the window before it builds the controls, so
    // that anything reaching the accessor from here on gets this window.
    auto* window = new Window1;
    // The opening steps run before Event_Open, which then writes its defaults into the opened
    // panels and disables them. Show comes last, so the window first appears in its no-file state.
    try {
        window->m_ui_OpenControls();
        window->Event_Open();
        window->show();
    } catch (...) {
        // A half-opened window is of no use; the next request builds afresh.
        delete window;
        // Deleting runs the destructor, which clears sInstance because it still points at this
        // window.
        throw;
    }
    return window;
}

Window1::Window1(QWidget* parent) : QMainWindow(parent) {
    // Registered first, so that anything reaching the window while it is being
    // built finds this one instead of building a second.
    sInstance = this;
    // With delete-on-close, closing destroys the window, and the destructor unregisters it, so the
    // next Get builds a new one.
    setAttribute(Qt::WA_DeleteOnClose);
    try {
        Layout();
        CreateControls();
    } catch (...) {
        // The destructor does not run for a constructor that throws.
        sInstance = nullptr;
        throw;
    }
}

Window1::~Window1() {
    // Only this window's own registration is cleared; a pointer to another window is left as it
    // is.
    if (sInstance == this)
        sInstance = nullptr;
}

// Each accessor searches the window's children by name and type on every call (findChild is
// recursive by default). It returns nullptr when no child matches, for example before
// CreateControls has run.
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

// ---- menu items ----------------------------------------------------------------

namespace {
// qobject_cast gives nullptr when the window has no menu widget or it is not a MainMenuBar, and
// every menu accessor then returns nullptr.
MainMenuBar* barOf(const QMainWindow* w) { return qobject_cast<MainMenuBar*>(w->menuWidget()); }
QMenu* menuOf(const QMainWindow* w, const char* name) {
    MainMenuBar* bar = barOf(w);
    return bar ? bar->menuNamed(QLatin1String(name)) : nullptr;
}
QAction* itemOf(const QMainWindow* w, const char* name) {
    MainMenuBar* bar = barOf(w);
    return bar ? bar->itemNamed(QLatin1String(name)) : nullptr;
}
}  // namespace

QMenu* Window1::FileMenu() const { return menuOf(this, "FileMenu"); }
// The item is returned only when its data, read as a 64-bit integer, equals index. Data that is
// missing or not a number reads as 0, so index 0 matches such an item and any other index returns
// nullptr.
QAction* Window1::FileAboutBasinscope(std::int64_t index) const {
    QAction* item = itemOf(this, "FileAboutBasinscope");
    return item && item->data().toLongLong() == index ? item : nullptr;
}
QAction* Window1::FileQuit() const { return itemOf(this, "FileQuit"); }
QMenu* Window1::EditMenu() const { return menuOf(this, "EditMenu"); }
QAction* Window1::EditUndo() const { return itemOf(this, "EditUndo"); }
QAction* Window1::EditSeparator1() const { return itemOf(this, "EditSeparator1"); }
QAction* Window1::EditCut() const { return itemOf(this, "EditCut"); }
QAction* Window1::EditCopy() const { return itemOf(this, "EditCopy"); }
QAction* Window1::EditPaste() const { return itemOf(this, "EditPaste"); }
QAction* Window1::EditClear() const { return itemOf(this, "EditClear"); }
QAction* Window1::EditSeparator2() const { return itemOf(this, "EditSeparator2"); }
QAction* Window1::EditSelectAll() const { return itemOf(this, "EditSelectAll"); }
QMenu* Window1::HelpMenu() const { return menuOf(this, "HelpMenu"); }
QAction* Window1::HelpManual() const { return itemOf(this, "HelpManual"); }

// ---- opening and closing -------------------------------------------------------

void Window1::Event_Open() {
    // New, empty regressions on each opening; Event_Close releases both.
    p_bestFit_US = std::make_shared<LeastSquaresRegression>();
    p_bestFit_Metric = std::make_shared<LeastSquaresRegression>();
    m_misc_InitProperties();
    // The panels stay disabled until a file is loaded.
    m_ui_EnableWidgets(false);
}

void Window1::Event_Close() {
    p_bestFit_US = nullptr;
    p_bestFit_Metric = nullptr;
}

void Window1::closeEvent(QCloseEvent* event) {
    // Closing asks nothing; the window is destroyed right after (delete on close).
    LastResort::run([this] { Event_Close(); });
    event->accept();
}

void Window1::m_misc_InitProperties() {
    // Closed first: the field settings below raise the panels' change notices,
    // which the hub must ignore until a file is loaded.
    p_data_FileLoaded = false;

    NEED(Container_1_Title()).SetFontSize(11);
    NEED(Container_2_SubTitle()).SetFontSize(11);
    NEED(Container_3_EstimatedEvapRate()).SetFontSize(11);
    NEED(Container_4_PoolArea()).SetFontSize(11);
    NEED(Container_5_ReportRates()).SetFontSize(11);
    NEED(Container_6_UnitSystem()).SetFontSize(11);
    NEED(Container_7_AllData()).SetFontSize(11);

    NEED(Container_1_Title()).SetTitle(QString());
    NEED(Container_2_SubTitle()).SetSubtitle(QString());

    // The defaults are in U.S. units (0.1875 in/day, 300 sq ft), matching the unit labels and the
    // US_Standard reporting units set below.
    NEED(Container_3_EstimatedEvapRate()).SetEvaporationRateValue(0.1875);
    NEED(Container_4_PoolArea()).SetPoolAreaValue(300);

    // The table inputs directly: the panels' values are the same numbers.
    p_table_data_input_US_EER = 0.1875;
    p_table_data_input_US_Area = 300;

    NEED(Container_3_EstimatedEvapRate()).SetUnitsLabel(QStringLiteral("in/day"));
    NEED(Container_4_PoolArea()).SetUnitsLabel(QStringLiteral("sq ft"));

    p_plot_control_RatePeriods = BasinscopeEnums::RatePeriods::Days;
    p_plot_control_ReportingUnits = BasinscopeEnums::ReportingUnits::US_Standard;

    // No reader and empty header fields: nothing of a file is held.
    p_pub_InputFile = nullptr;
    p_data_FileHeader_SavedTimeStamp.clear();
    p_data_FileHeader_SaveSet.clear();
    p_data_FileHeader_Title.clear();

    cp_ui_checkbox_Points(true);
    // Stores the value only: the box was ticked by the panel's own opening.
    cp_ui_checkbox_TranslateIntercept(true);

    // Fresh table-text records. Their header texts are placeholders, which a load replaces with
    // the texts it takes from the file's header.
    p_table_data_Current_2_Column_Table_Contents = std::make_shared<TableStrings_2_Col>();
    p_table_data_Current_4_Column_Table_Contents = std::make_shared<TableStrings_4_Col>();

    TableStrings_2_Col& t2 = *p_table_data_Current_2_Column_Table_Contents;
    t2.header_Title = QStringLiteral("Title (2_col)");
    t2.header_SubTItle = QStringLiteral("Subtitle (2_col)");
    t2.header_Date = QStringLiteral("Date (2_col)");
    TableStrings_4_Col& t4 = *p_table_data_Current_4_Column_Table_Contents;
    t4.header_Title = QStringLiteral("Title (4_col)");
    t4.header_SubTItle = QStringLiteral("Subtitle (4_col)");
    t4.header_Date = QStringLiteral("Date (4_col)");
}

// The same flag goes to all seven panels; no panel is left out or set separately.
void Window1::m_ui_EnableWidgets(bool enable) {
    NEED(Container_1_Title()).EnableControls(enable);
    NEED(Container_2_SubTitle()).EnableControls(enable);
    NEED(Container_3_EstimatedEvapRate()).EnableControls(enable);
    NEED(Container_4_PoolArea()).EnableControls(enable);
    NEED(Container_5_ReportRates()).EnableControls(enable);
    NEED(Container_6_UnitSystem()).EnableControls(enable);
    NEED(Container_7_AllData()).EnableControls(enable);
}

// The timer is never started; were it to fire, it would post a unit-system
// notice without a unit, which the hub treats as an unrecognised request.
void Window1::Timer1_Action() {
    m_pub_misc_NotificationCenter(BasinscopeEnums::Notification::UnitSystemChanged, QString());
}
