// The main window after it opens: defaults, enabled states, geometry, the
// splitters, the keyboard order, and what closing releases.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QSplitterHandle>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>

#include <cmath>
#include <memory>

#include "data/least_squares_regression.h"
#include "panels/about_window.h"
#include "panels/main_menu_bar.h"
#include "panels/proto_container_1_title.h"
#include "panels/proto_container_2_subtitle.h"
#include "panels/proto_container_3_estimatedevaprate.h"
#include "panels/proto_container_4_poolarea.h"
#include "panels/proto_container_5_reportrates.h"
#include "panels/proto_container_6_unitsystem.h"
#include "panels/proto_container_7_alldata.h"
#include "platform/figure_widget.h"
#include "report/table_strings.h"
#include "shell_fixture.h"

using namespace shelltest;

namespace {

const char* const kPanels[] = {"Container_1_Title",    "Container_2_SubTitle",    "Container_3_EstimatedEvapRate",
                               "Container_4_PoolArea", "Container_5_ReportRates", "Container_6_UnitSystem",
                               "Container_7_AllData"};

QWidget* Panel(Window1* w, const char* name) { return w->findChild<QWidget*>(QLatin1String(name)); }

template <class T>
T* Child(QWidget* parent, const char* name) {
    return parent ? parent->findChild<T*>(QLatin1String(name)) : nullptr;
}

// Drags a splitter's bar by (dx, dy) with the left button held, as a user does.
void DragBar(QSplitterHandle* handle, QPoint delta) {
    const QPoint from(handle->width() / 2, handle->height() / 2);
    const QPoint to = from + delta;
    QMouseEvent press(QEvent::MouseButtonPress, from, handle->mapToGlobal(from), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(handle, &press);
    // A drag reports no button change on the move: button is NoButton while the held buttons still
    // include Left.
    QMouseEvent move(QEvent::MouseMove, to, handle->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(handle, &move);
    // The release changes Left back to up, so the held buttons become NoButton and the drag ends.
    QMouseEvent release(QEvent::MouseButtonRelease, to, handle->mapToGlobal(to), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(handle, &release);
}

}  // namespace

using WindowOpenTest = ShellTest;

// Get and instance must both return the fixture's window. Counting the top-level Window1 objects
// catches a Get that builds a second window: that count would be 2.
TEST_F(WindowOpenTest, AccessorReturnsTheOpenWindowAndBuildsNoSecond) {
    EXPECT_EQ(Window1::Get(), w.data());
    EXPECT_EQ(Window1::instance(), w.data());
    EXPECT_TRUE(w->isVisible());
    int windows = 0;
    for (QWidget* top : QApplication::topLevelWidgets())
        windows += qobject_cast<Window1*>(top) != nullptr;
    EXPECT_EQ(windows, 1);
}

TEST_F(WindowOpenTest, OpeningSetsTheDefaults) {
    auto* title = w->Container_1_Title();
    auto* subtitle = w->Container_2_SubTitle();
    auto* rate = w->Container_3_EstimatedEvapRate();
    auto* area = w->Container_4_PoolArea();
    EXPECT_EQ(title->GetTextFieldValue(), QString());
    EXPECT_EQ(subtitle->GetTextFieldValue(), QString());
    // The field text ".1875" parses to 0.1875. That is 3/16, exactly representable as a double, so
    // the exact EXPECT_EQ on the value below is sound. The same holds for 300.0.
    EXPECT_EQ(Child<QLineEdit>(rate, "TextField_EER")->text(), QStringLiteral(".1875"));
    EXPECT_EQ(rate->GetEvaporationRateValue(), 0.1875);
    EXPECT_EQ(Child<QLabel>(rate, "lbl_Units")->text(), QStringLiteral("in/day"));
    EXPECT_EQ(Child<QLineEdit>(area, "TextField1")->text(), QStringLiteral("300.0"));
    EXPECT_EQ(area->GetPoolAreaValue(), 300.0);
    EXPECT_EQ(Child<QLabel>(area, "lbl_Units")->text(), QStringLiteral("sq ft"));

    EXPECT_EQ(w->cp_ui_radiobutton_ReportRates(), BasinscopeEnums::RatePeriods::Days);
    EXPECT_EQ(w->cp_ui_radiobutton_UnitSystem(), BasinscopeEnums::ReportingUnits::US_Standard);
    // The stored US inputs must match what the two panels show at start.
    EXPECT_EQ(w->p_table_data_input_US_EER, 0.1875);
    EXPECT_EQ(w->p_table_data_input_US_Area, 300.0);
    for (const char* box : {"cb_Points", "cb_BestFit", "cb_TranslateIntercept"})
        EXPECT_TRUE(Child<QCheckBox>(w->Container_7_AllData(), box)->isChecked()) << box;
    EXPECT_TRUE(w->p_plot_control_AllData_Points);
    EXPECT_TRUE(w->p_plot_control_AllData_TranslateIntercept);
    // Its box is ticked, but only the panel's own action would store it.
    EXPECT_FALSE(w->p_plot_control_AllData_BestFit);

    EXPECT_FALSE(w->p_data_FileLoaded);
    EXPECT_FALSE(w->p_pub_InputFile_IsLoading);
    EXPECT_EQ(w->p_pub_InputFile, nullptr);
    // Opening builds two distinct regression objects, one per unit system, before any file is
    // loaded.
    EXPECT_NE(w->p_bestFit_US, nullptr);
    EXPECT_NE(w->p_bestFit_Metric, nullptr);
    EXPECT_NE(w->p_bestFit_US, w->p_bestFit_Metric);

    // ASSERT rather than EXPECT, so that a null table stops the test before the dereferences
    // below.
    ASSERT_NE(w->p_table_data_Current_2_Column_Table_Contents, nullptr);
    ASSERT_NE(w->p_table_data_Current_4_Column_Table_Contents, nullptr);
    const TableStrings_2_Col& t2 = *w->p_table_data_Current_2_Column_Table_Contents;
    const TableStrings_4_Col& t4 = *w->p_table_data_Current_4_Column_Table_Contents;
    EXPECT_EQ(t2.header_Title, QStringLiteral("Title (2_col)"));
    EXPECT_EQ(t2.header_SubTItle, QStringLiteral("Subtitle (2_col)"));
    EXPECT_EQ(t2.header_Date, QStringLiteral("Date (2_col)"));
    EXPECT_EQ(t4.header_Title, QStringLiteral("Title (4_col)"));
    EXPECT_EQ(t4.header_SubTItle, QStringLiteral("Subtitle (4_col)"));
    EXPECT_EQ(t4.header_Date, QStringLiteral("Date (4_col)"));
    // The body cells start empty, unlike the headers.
    EXPECT_EQ(t2.c1_r1, QString());
}

TEST_F(WindowOpenTest, TheOpeningsNoticesDrawAndBuildNothing) {
    // The panels' change notices reached a closed hub: no table, no graph.
    const QStringList log = DiagLog::lines();
    // A log line beginning with "m_table_" would mean a table was built during opening.
    for (const QString& line : log)
        EXPECT_FALSE(line.startsWith(QStringLiteral("m_table_"))) << line.toStdString();
    EXPECT_FALSE(w->p_DataPlotted);
    EXPECT_TRUE(w->HTMLViewer1()->toPlainText().isEmpty());
}

// Each of the seven panels is checked for disabled inputs, then all of them are enabled again
// through m_ui_EnableWidgets.
TEST_F(WindowOpenTest, BeforeALoadThePanelsAreDisabledAndOnlyLoadCanBePressed) {
    for (const char* name : kPanels) {
        QWidget* panel = Panel(w, name);
        ASSERT_NE(panel, nullptr) << name;
        const auto inputs = panel->findChildren<QWidget*>();
        int checked = 0;
        for (QWidget* input : inputs) {
            // Only line edits and buttons count as inputs. QAbstractButton covers push, radio,
            // check and tool buttons, while labels and containers are skipped.
            if (!qobject_cast<QLineEdit*>(input) && !qobject_cast<QAbstractButton*>(input))
                continue;
            ++checked;
            EXPECT_FALSE(input->isEnabled()) << name << " " << input->objectName().toStdString();
        }
        // Each panel must have at least one input, so the disabled check cannot pass vacuously.
        EXPECT_GT(checked, 0) << name;
    }
    EXPECT_TRUE(w->button_LoadDataFile()->isEnabled());
    EXPECT_FALSE(w->button_SaveDataFile()->isEnabled());
    EXPECT_FALSE(w->button_ExportPDF()->isEnabled());
    // The Test button is enabled but hidden, so it can never be pressed by a user.
    EXPECT_TRUE(w->button_Test()->isEnabled());
    EXPECT_FALSE(w->button_Test()->isVisible());
    // The timer is configured for one-second ticks but is not running before a load.
    EXPECT_FALSE(w->Timer1()->isActive());
    EXPECT_EQ(w->Timer1()->interval(), 1000);

    // Enabling turns on every panel's line edits, which shows that the disabled state comes from
    // this call rather than being fixed.
    w->m_ui_EnableWidgets(true);
    for (const char* name : kPanels)
        for (QLineEdit* field : Panel(w, name)->findChildren<QLineEdit*>())
            EXPECT_TRUE(field->isEnabled()) << name;
}

// Before a load every panel input is disabled, so its caption or text must
// stay readable on the window's grey: a contrast of at least 3:1 against RGB
// 199, yet lighter than the black of an enabled control.
TEST_F(WindowOpenTest, DisabledCaptionsAndFieldTextsStayLegibleOnTheGrey) {
    // Each sRGB channel is linearised and then weighted into a relative luminance. RGB 199 gives
    // 199/255 = 0.780, which becomes ((0.780+0.055)/1.055)^2.4 ≈ 0.571.
    auto luminance = [](const QColor& c) {
        auto lin = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * lin(c.redF()) + 0.7152 * lin(c.greenF()) + 0.0722 * lin(c.blueF());
    };
    const double grey = luminance(QColor(199, 199, 199));
    // The ratio puts the grey on top, so a value of 3 or more needs (0.571+0.05)/(L+0.05) ≥ 3,
    // meaning a text luminance L of about 0.157 or less. For a neutral grey that is roughly RGB
    // 110 or darker.
    auto contrast = [&](const QColor& c) { return (grey + 0.05) / (luminance(c) + 0.05); };

    int checked = 0;
    for (const char* name : kPanels) {
        for (QWidget* input : Panel(w, name)->findChildren<QWidget*>()) {
            // Inputs are filtered the same way as in the disabled-state test, so both tests look
            // at the same widgets.
            if (!qobject_cast<QLineEdit*>(input) && !qobject_cast<QAbstractButton*>(input))
                continue;
            if (qobject_cast<QToolButton*>(input))
                continue;  // the arrows show no text
            // The check reads the Disabled colour group, so the input must really be disabled for
            // that to be the colour shown.
            ASSERT_FALSE(input->isEnabled());
            // A line edit draws its text in the Text role, while buttons draw their captions in
            // their foreground role.
            const QPalette::ColorRole role =
                qobject_cast<QLineEdit*>(input) ? QPalette::Text : input->foregroundRole();
            const QColor text = input->palette().color(QPalette::Disabled, role);
            SCOPED_TRACE(input->objectName().toStdString() + " in " + name);
            EXPECT_GE(contrast(text), 3.0) << text.name().toStdString();
            // The text must be lighter than pure black, whose luminance is 0, so a disabled
            // caption cannot look like an enabled one.
            EXPECT_GT(luminance(text), luminance(Qt::black));
            ++checked;
        }
    }
    // At least 12 inputs must be measured in total, so the filtering cannot empty the loop.
    EXPECT_GE(checked, 12);

    // As drawn: the darkest pixel of the "Metric" caption is that dark too.
    QRadioButton* metric = nullptr;
    // The Metric caption is found by its text. If several buttons matched, the last match would be
    // the one used.
    for (QRadioButton* b : w->Container_6_UnitSystem()->findChildren<QRadioButton*>())
        if (b->text() == QStringLiteral("Metric"))
            metric = b;
    ASSERT_NE(metric, nullptr);
    // grab renders the widget as actually painted, so this measures what the style draws and not
    // only the palette entry.
    const QImage image = metric->grab().toImage();
    QColor darkest(255, 255, 255);
    // The darkest pixel is picked by qGray across the right two thirds of the image, where the
    // caption lies.
    for (int y = 0; y < image.height(); ++y)
        for (int x = image.width() / 3; x < image.width(); ++x)  // the caption, right of the round button
            if (qGray(image.pixel(x, y)) < qGray(darkest.rgb()))
                darkest = QColor(image.pixel(x, y));
    EXPECT_GE(contrast(darkest), 3.0) << darkest.name().toStdString();
}

TEST_F(WindowOpenTest, EveryControlIsFoundByItsName) {
    EXPECT_NE(w->WindowSplitter1(), nullptr);
    EXPECT_NE(w->WindowSplitter2(), nullptr);
    EXPECT_NE(w->Line1(), nullptr);
    EXPECT_NE(w->Figure1(), nullptr);
    EXPECT_NE(w->HTMLViewer1(), nullptr);
    EXPECT_NE(w->Timer1(), nullptr);
    EXPECT_NE(w->button_LoadDataFile(), nullptr);
    EXPECT_NE(w->button_ExportPDF(), nullptr);
    EXPECT_NE(w->button_SaveDataFile(), nullptr);
    EXPECT_NE(w->button_Test(), nullptr);
    EXPECT_NE(w->Container_1_Title(), nullptr);
    EXPECT_NE(w->Container_2_SubTitle(), nullptr);
    EXPECT_NE(w->Container_3_EstimatedEvapRate(), nullptr);
    EXPECT_NE(w->Container_4_PoolArea(), nullptr);
    EXPECT_NE(w->Container_5_ReportRates(), nullptr);
    EXPECT_NE(w->Container_6_UnitSystem(), nullptr);
    EXPECT_NE(w->Container_7_AllData(), nullptr);
    // Every named control resolves through its accessor, and the title is fixed.
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Basinscope 2"));
}

using WindowLayoutTest = ShellTest;

TEST_F(WindowLayoutTest, ControlsStandAtTheirDesignPlaces) {
    // This is the content size at opening; the later geometry checks rely on it, and 880 equals
    // the table's bottom edge, 571 + 309.
    EXPECT_EQ(w->centralWidget()->size(), QSize(958, 880));
    // The window's menu widget is the same object as the menu bar's own singleton.
    EXPECT_EQ(w->menuWidget(), MainMenuBar::Get());

    // Each case pairs an object name with the rectangle it must occupy in the coordinates
    // InContent reports.
    struct Case {
        const char* name;
        QRect rect;
    };
    // The split area's panes start where the bars end: the right-hand area at
    // x 259 and the table at y 571 (the bars are 10 wide).
    const Case cases[] = {
        {"button_LoadDataFile", {20, 20, 142, 20}},
        {"button_SaveDataFile", {174, 20, 142, 20}},
        {"button_ExportPDF", {328, 20, 142, 20}},
        {"button_Test", {482, 20, 142, 20}},
        {"Line1", {0, 70, 958, 1}},
        {"Figure1", {259, 71, 699, 490}},
        {"HTMLViewer1", {259, 571, 699, 309}},
        {"Container_1_Title", {0, 70, 244, 65}},
        {"Container_2_SubTitle", {0, 134, 244, 65}},
        {"Container_3_EstimatedEvapRate", {0, 198, 244, 65}},
        {"Container_4_PoolArea", {0, 262, 244, 65}},
        {"Container_5_ReportRates", {0, 326, 244, 65}},
        {"Container_6_UnitSystem", {0, 390, 244, 65}},
        {"Container_7_AllData", {0, 454, 244, 96}},
    };
    // Each panel starts 64 pixels below the previous one. The panels are 65 high, and
    // Container_7_AllData is 96.
    for (const Case& c : cases) {
        QWidget* control = w->findChild<QWidget*>(QLatin1String(c.name));
        ASSERT_NE(control, nullptr) << c.name;
        EXPECT_EQ(InContent(control), c.rect) << c.name;
    }
    // The vertical bar runs from y 71 to the bottom of the content, 880 − 71 = 809 pixels. The
    // horizontal bar sits at y 561, where the graph's 490 pixels starting at y 71 end.
    EXPECT_EQ(InContent(w->WindowSplitter1()->handle(1)), QRect(249, 71, 10, 809));
    EXPECT_EQ(InContent(w->WindowSplitter2()->handle(1)), QRect(259, 561, 699, 10));
    EXPECT_EQ(w->Figure1()->focusPolicy(), Qt::NoFocus);
    // The viewer does not follow links itself. Tab leaves the viewer instead of being typed into
    // it.
    EXPECT_FALSE(w->HTMLViewer1()->openLinks());
    EXPECT_TRUE(w->HTMLViewer1()->tabChangesFocus());
    EXPECT_FALSE(w->button_LoadDataFile()->autoDefault());
}

TEST_F(WindowLayoutTest, LineAndBarsPaintTheirExactColours) {
    // The line is 958 pixels wide, so pixel 957 is its last one, and both ends must carry the same
    // colour.
    const QImage line = w->Line1()->grab().toImage();
    EXPECT_EQ(QColor(line.pixel(0, 0)), QColor(137, 136, 137));
    EXPECT_EQ(QColor(line.pixel(957, 0)), QColor(137, 136, 137));

    const QColor grey(140, 140, 140), white(255, 255, 255);
    // Vertical bar 10 x 809: white lines at x 5 and 4 from y 20 to 789.
    const QImage v = w->WindowSplitter1()->handle(1)->grab().toImage();
    ASSERT_EQ(v.size(), QSize(10, 809));
    EXPECT_EQ(QColor(v.pixel(0, 0)), grey);
    EXPECT_EQ(QColor(v.pixel(5, 19)), grey);
    EXPECT_EQ(QColor(v.pixel(5, 20)), white);
    EXPECT_EQ(QColor(v.pixel(4, 400)), white);
    EXPECT_EQ(QColor(v.pixel(3, 400)), grey);
    EXPECT_EQ(QColor(v.pixel(6, 400)), grey);
    EXPECT_EQ(QColor(v.pixel(5, 788)), white);
    // y 795 lies past the white run, which ends at 789, so it must be the bar's grey.
    EXPECT_EQ(QColor(v.pixel(5, 795)), grey);
    // Horizontal bar 699 x 10: white lines at y 5 and 4 from x 20 to 679.
    const QImage h = w->WindowSplitter2()->handle(1)->grab().toImage();
    ASSERT_EQ(h.size(), QSize(699, 10));
    EXPECT_EQ(QColor(h.pixel(19, 5)), grey);
    EXPECT_EQ(QColor(h.pixel(20, 5)), white);
    EXPECT_EQ(QColor(h.pixel(300, 4)), white);
    EXPECT_EQ(QColor(h.pixel(300, 3)), grey);
    EXPECT_EQ(QColor(h.pixel(300, 6)), grey);
    // x 690 lies past the white run, which ends at 679.
    EXPECT_EQ(QColor(h.pixel(690, 5)), grey);
}

// Growing the window by 100 × 120 turns the 958 × 880 content into 1058 × 1000. The graph takes
// all of the extra width (699 → 799) but keeps its 490 height. The table takes all of the extra
// height (309 → 429).
TEST_F(WindowLayoutTest, ResizingMovesOnlyTheLockedEdges) {
    const QSize before = w->size();
    w->resize(before + QSize(100, 120));
    // Geometry is checked only after the central widget reports its new size, so the layout has
    // already been applied.
    ASSERT_TRUE(WaitFor([&] { return w->centralWidget()->size() == QSize(1058, 1000); }));

    EXPECT_EQ(InContent(w->Figure1()), QRect(259, 71, 799, 490));
    EXPECT_EQ(InContent(w->HTMLViewer1()), QRect(259, 571, 799, 429));
    EXPECT_EQ(InContent(w->WindowSplitter2()->handle(1)), QRect(259, 561, 799, 10));
    EXPECT_EQ(InContent(w->WindowSplitter1()->handle(1)), QRect(249, 71, 10, 929));
    // The line and the left column keep their size and place; only the right-hand area stretches.
    EXPECT_EQ(InContent(w->Line1()), QRect(0, 70, 958, 1));
    EXPECT_EQ(InContent(w->Container_1_Title()), QRect(0, 70, 244, 65));
    EXPECT_EQ(InContent(w->button_ExportPDF()), QRect(328, 20, 142, 20));
}

TEST_F(WindowLayoutTest, SizeLimits) {
    QWidget* content = w->centralWidget();
    EXPECT_EQ(content->minimumSize(), QSize(850, 548));
    EXPECT_EQ(content->maximumSize(), QSize(32000, 32000));
    // A request below the minimum is clamped to 850 × 548 rather than shrinking the content
    // further.
    w->resize(400, 300);
    ASSERT_TRUE(WaitFor([&] { return content->size() == QSize(850, 548); }));
}

using SplitterTest = ShellTest;

// Dragging the bar 50 to the right moves it from x 249 to 299. The graph then starts at 299 + 10 =
// 309 and narrows to 699 − 50 = 649.
TEST_F(SplitterTest, VerticalBarCarriesTheRightHandAreaAndStopsAtTheLeastColumnWidth) {
    QSplitter* outer = w->WindowSplitter1();
    QSplitterHandle* bar = outer->handle(1);

    DragBar(bar, QPoint(50, 0));
    EXPECT_EQ(InContent(bar).x(), 299);
    EXPECT_EQ(InContent(w->Figure1()), QRect(309, 71, 649, 490));
    EXPECT_EQ(InContent(w->HTMLViewer1()), QRect(309, 571, 649, 309));
    EXPECT_EQ(InContent(w->WindowSplitter2()->handle(1)), QRect(309, 561, 649, 10));
    // The panels widen with their column, keeping 5 pixels to the bar.
    EXPECT_EQ(w->Container_1_Title()->width(), 294);

    // A drag of −400 would move the bar far past the left edge. It stops at x 234 instead, which
    // leaves the panels 234 − 5 = 229 wide and puts the graph at 234 + 10 = 244.
    DragBar(bar, QPoint(-400, 0));
    EXPECT_EQ(InContent(bar).x(), 234);
    EXPECT_EQ(w->Container_7_AllData()->width(), 229);
    EXPECT_EQ(InContent(w->Figure1()).x(), 244);
}

// Dragging up by 90 shortens the graph from 490 to 400. The table then starts 90 higher, at 481,
// and grows from 309 to 399, while the left column and the vertical bar stay put.
TEST_F(SplitterTest, HorizontalBarChangesOnlyGraphAndTableHeights) {
    QSplitterHandle* bar = w->WindowSplitter2()->handle(1);
    DragBar(bar, QPoint(0, -90));
    EXPECT_EQ(InContent(w->Figure1()), QRect(259, 71, 699, 400));
    EXPECT_EQ(InContent(w->HTMLViewer1()), QRect(259, 481, 699, 399));
    EXPECT_EQ(InContent(w->Container_1_Title()), QRect(0, 70, 244, 65));
    EXPECT_EQ(InContent(w->WindowSplitter1()->handle(1)).x(), 249);
}

// Each splitter has 10-pixel bars that never take focus, and neither pane can be dragged shut.
TEST_F(SplitterTest, BarsTakeNoFocusAndPanesCannotCollapse) {
    for (QSplitter* s : {w->WindowSplitter1(), w->WindowSplitter2()}) {
        EXPECT_FALSE(s->childrenCollapsible());
        EXPECT_EQ(s->handleWidth(), 10);
        EXPECT_EQ(s->handle(1)->focusPolicy(), Qt::NoFocus);
    }
    // The outer splitter's second pane is the inner splitter, which holds the graph above the
    // table.
    EXPECT_EQ(w->WindowSplitter1()->widget(1), w->WindowSplitter2());
    EXPECT_EQ(w->WindowSplitter2()->widget(0), w->Figure1());
    EXPECT_EQ(w->WindowSplitter2()->widget(1), w->HTMLViewer1());
    EXPECT_EQ(w->Line1()->focusPolicy(), Qt::NoFocus);
}

// The focus chain is walked from the table viewer. It must run through Load, Export and each
// panel's first input in turn, and end at Save.
TEST_F(WindowOpenTest, TabOrderRunsFromTheTableThroughTheRowAndPanelsToSave) {
    // The focus chain, reduced to the widgets that take Tab.
    std::vector<QWidget*> chain;
    QWidget* start = w->HTMLViewer1();
    QWidget* x = start;
    // The walk follows nextInFocusChain and keeps only widgets whose policy includes Tab. Disabled
    // widgets still count here. It stops on returning to the start, on a null, or after 200
    // entries.
    do {
        if (x->focusPolicy() & Qt::TabFocus)
            chain.push_back(x);
        x = x->nextInFocusChain();
    } while (x && x != start && chain.size() < 200);

    // indexOf returns −1 for a widget that is not in the chain.
    auto indexOf = [&](QWidget* v) {
        for (std::size_t i = 0; i < chain.size(); ++i)
            if (chain[i] == v)
                return static_cast<int>(i);
        return -1;
    };
    ASSERT_EQ(indexOf(w->HTMLViewer1()), 0);
    EXPECT_EQ(indexOf(w->button_LoadDataFile()), 1);
    EXPECT_EQ(indexOf(w->button_ExportPDF()), 2);
    // Starting at Export's index 2 means each panel's first input must come after Export and after
    // the previous panel's input.
    int last = 2;
    for (const char* name : kPanels) {
        QWidget* panel = Panel(w, name);
        QLineEdit* field = panel->findChild<QLineEdit*>();
        // A panel's first input is its line edit if it has one, otherwise its first button.
        QWidget* first = field ? static_cast<QWidget*>(field) : panel->findChild<QAbstractButton*>();
        ASSERT_NE(first, nullptr) << name;
        EXPECT_GT(indexOf(first), last) << name;
        last = indexOf(first);
    }
    EXPECT_GT(indexOf(w->button_SaveDataFile()), last);
    // The graph has NoFocus, so it never enters the reduced chain.
    EXPECT_EQ(indexOf(w->Figure1()), -1);

    // With everything enabled, Tab from Export passes the hidden Test button.
    w->button_ExportPDF()->setEnabled(true);
    w->button_SaveDataFile()->setEnabled(true);
    w->m_ui_EnableWidgets(true);
    // The key press goes to the focused widget, so the window is activated and the wait confirms
    // that Export really holds focus.
    w->activateWindow();
    w->button_ExportPDF()->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(WaitFor([&] { return w->focusWidget() == w->button_ExportPDF(); }));
    QTest::keyClick(w->button_ExportPDF(), Qt::Key_Tab);
    EXPECT_EQ(w->focusWidget(), w->Container_1_Title()->findChild<QLineEdit*>());
}

// The table viewer holds the keyboard at start and after a Tab reaches it;
// it shows that it does: the viewer with the keyboard looks different from
// the viewer without it (the application's style drew it alike, pixel for
// pixel), and the same again once the keyboard is back.
TEST_F(WindowOpenTest, TheTableViewerShowsWhenItHasTheKeyboard) {
    // The viewer is grabbed with focus and again without it, then compared, both as a whole and
    // for the inside of the frame.
    QTextBrowser* viewer = w->HTMLViewer1();
    w->activateWindow();
    // Focus is only reported for an active window, so the test waits for activation before reading
    // it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    ASSERT_EQ(QApplication::focusWidget(), viewer);  // at start
    const QImage with = viewer->grab().toImage();
    w->button_LoadDataFile()->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(WaitFor([&] { return QApplication::focusWidget() == w->button_LoadDataFile(); }));
    const QImage without = viewer->grab().toImage();
    EXPECT_NE(with, without);
    // Only the frame differs: the table inside it is drawn alike.
    const int frame = viewer->frameWidth();
    // The frame width is trimmed from each side, leaving only the area inside the frame for
    // comparison.
    const QRect inside = viewer->rect().adjusted(frame, frame, -frame, -frame);
    EXPECT_EQ(with.copy(inside), without.copy(inside));
    // Backtab from Load returns to the viewer, because the viewer stands just before Load in the
    // chain (indexes 0 and 1).
    QTest::keyClick(w->button_LoadDataFile(), Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(QApplication::focusWidget(), viewer);
    // The refocused viewer must match the first grab exactly, so the focus look can be reproduced.
    EXPECT_EQ(viewer->grab().toImage(), with);
}

using WindowCloseTest = ShellTest;

// The weak pointers watch the regressions without keeping them alive. Expiry right after close
// therefore means that no shared_ptr owns them any longer.
TEST_F(WindowCloseTest, ClosingReleasesTheRegressionsAndTheWindow) {
    std::weak_ptr<LeastSquaresRegression> us = w->p_bestFit_US;
    std::weak_ptr<LeastSquaresRegression> metric = w->p_bestFit_Metric;
    // A QPointer turns null when its object is deleted, which shows whether the viewer and the
    // menu bar go along with the window.
    QPointer<QTextBrowser> viewer = w->HTMLViewer1();
    QPointer<MainMenuBar> bar = MainMenuBar::Get();
    ASSERT_FALSE(us.expired());

    w->close();
    EXPECT_TRUE(us.expired());
    EXPECT_TRUE(metric.expired());
    // The window's deletion is deferred. Flushing the pending DeferredDelete events carries it out
    // here, since no event loop runs.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
    EXPECT_TRUE(viewer.isNull());
    EXPECT_TRUE(bar.isNull());
    EXPECT_EQ(Window1::instance(), nullptr);

    // A new request builds a fresh, opened window with its own menu bar.
    w = Window1::Get();
    EXPECT_NE(w->p_bestFit_US, nullptr);
    EXPECT_EQ(w->menuWidget(), MainMenuBar::Get());
    EXPECT_EQ(w->Container_3_EstimatedEvapRate()->GetEvaporationRateValue(), 0.1875);
}

TEST_F(WindowCloseTest, TheTestButtonWithoutRegressionsReportsInsteadOfCrashing) {
    // Event_Close releases the regressions but leaves the window alive, so button_Test_Action runs
    // against null regression pointers.
    w->Event_Close();  // the regressions are gone, the window is still there
    ASSERT_EQ(w->p_bestFit_US, nullptr);
    // The action must write "Unexpected error: missing object: p_bestFit_US" as the last log line
    // and show exactly one alert.
    w->button_Test_Action();
    const QStringList lines = DiagLog::lines();
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines.last(), QStringLiteral("Unexpected error: missing object: p_bestFit_US"));
    EXPECT_EQ(alerts.shown.size(), 1);
    // The recorded alert is removed once it has been counted, leaving the alert list empty.
    alerts.shown.clear();
}

// The About window is opened first, so the test can show that Quit reaches more than the main
// window.
TEST_F(WindowCloseTest, QuitClosesEveryWindowSoEachRunsItsCloseHandling) {
    std::weak_ptr<LeastSquaresRegression> us = w->p_bestFit_US;
    QPointer<QWidget> about = AboutWindow::Get();
    ASSERT_TRUE(about && about->isVisible());

    w->FileQuit()->trigger();  // no event loop runs here, so only the closing shows
    // Quit has already run the main window's close handling, because its regression is released
    // before any deferred deletion.
    EXPECT_TRUE(us.expired());
    // After the deferred deletions, both the main window and the About window are gone, and the
    // accessor reports no window.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
    EXPECT_TRUE(about.isNull());
    EXPECT_EQ(Window1::instance(), nullptr);
}
