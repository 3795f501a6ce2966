// The main window's layout: its own settings, its seventeen controls in the
// order they are created, their handlers, the splitters that carry the panes,
// and the controls' opening steps.
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOption>
#include <QPushButton>
#include <QResizeEvent>
#include <QTextBrowser>
#include <QTimer>

#include <algorithm>

#include "app/window1.h"
#include "panels/main_menu_bar.h"
#include "panels/proto_container_1_title.h"
#include "panels/proto_container_2_subtitle.h"
#include "panels/proto_container_3_estimatedevaprate.h"
#include "panels/proto_container_4_poolarea.h"
#include "panels/proto_container_5_reportrates.h"
#include "panels/proto_container_6_unitsystem.h"
#include "panels/proto_container_7_alldata.h"
#include "platform/edit_actions.h"
#include "platform/figure_widget.h"
#include "platform/last_resort.h"
#include "platform/line_widget.h"
#include "platform/need.h"
#include "platform/window_splitter.h"

namespace {

// Design geometry, in logical pixels of the window's content area.
constexpr int kContentWidth = 958;
constexpr int kContentHeight = 880;
constexpr int kMinContentWidth = 850;
constexpr int kMinContentHeight = 548;
constexpr int kMaxContentSize = 32000;
// The split area below the button row and the separator line.
constexpr int kSplitTop = 71;
constexpr int kBarThickness = 10;
// Panel column: its width up to the vertical bar, and the least width.
constexpr int kColumnWidth = 249;
constexpr int kColumnMinWidth = 234;
// The panels stop this far short of the vertical bar.
constexpr int kColumnGap = 5;
constexpr int kFigureHeight = 490;

const QColor kBackground(199, 199, 199);
// Text of disabled controls (the panels' captions and fields before a load).
// The style's own dimmed grey is nearly the window's grey; this one keeps a
// contrast of about 3.5:1 on it and still reads as dimmer than black.
const QColor kDisabledText(100, 100, 100);
const QColor kLineColor(137, 136, 137);
const QColor kBarFace(140, 140, 140);
const QColor kBarLines(255, 255, 255);

// The window's content area: absolutely placed controls on the window's grey.
// Once the splitters are open, the outer one fills everything below the line.
class Window1Content : public QWidget {
public:
    explicit Window1Content(QWidget* parent) : QWidget(parent) {}
    QSize sizeHint() const override { return {kContentWidth, kContentHeight}; }
    void setSplitArea(QWidget* w) {
        mSplit = w;
        placeSplitArea();
    }

protected:
    void resizeEvent(QResizeEvent* e) override {
        QWidget::resizeEvent(e);
        placeSplitArea();
    }

private:
    void placeSplitArea() {
        if (mSplit)
            mSplit->setGeometry(0, kSplitTop, width(), std::max(0, height() - kSplitTop));
    }
    QPointer<QWidget> mSplit;
};

// The pane left of the vertical bar: the seven panels at their design places.
// They widen and narrow with the pane, keeping a small gap to the bar.
class PanelColumn : public QWidget {
public:
    explicit PanelColumn(QWidget* parent = nullptr) : QWidget(parent) {
        setObjectName(QStringLiteral("PanelColumn"));
    }
    void add(QWidget* panel) {
        const QRect r = panel->geometry();
        panel->setParent(this);
        panel->setGeometry(r.x(), r.y() - kSplitTop, std::max(0, width() - kColumnGap), r.height());
        panel->show();
    }

protected:
    void resizeEvent(QResizeEvent* e) override {
        QWidget::resizeEvent(e);
        const int w = std::max(0, width() - kColumnGap);
        for (QWidget* panel : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            panel->resize(w, panel->height());
    }
};

QPushButton* makeButton(QWidget* parent, const char* name, const QString& caption, QRect geometry, bool enabled,
                        bool visible) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setGeometry(geometry);
    b->setAutoDefault(false);
    b->setDefault(false);
    // Reached with Tab, and pressed with the mouse without taking the
    // keyboard: a click on Load or Save while a number is half typed leaves
    // the keyboard in its field, where the next digit belongs.
    b->setFocusPolicy(Qt::TabFocus);
    b->setEnabled(enabled);
    b->setVisible(visible);
    return b;
}

template <class Panel>
Panel* makePanel(QWidget* parent, const char* name, QRect geometry) {
    auto* p = new Panel(parent);
    p->setObjectName(QLatin1String(name));
    p->setGeometry(geometry);
    return p;
}

// Widgets of `root` that take the keyboard focus by Tab, in the order of the
// focus chain inside it (the panel's own order).
std::vector<QWidget*> tabStopsIn(QWidget* root) {
    std::vector<QWidget*> stops;
    if (root->focusPolicy() & Qt::TabFocus)
        stops.push_back(root);
    for (QWidget* w = root->nextInFocusChain(); w && w != root && root->isAncestorOf(w); w = w->nextInFocusChain())
        if (w->focusPolicy() & Qt::TabFocus)
            stops.push_back(w);
    return stops;
}

// Keyboard order: viewer, Load, Export, (Test), the panels' fields, Save.
// Moving the panels into the splitter's pane reorders Qt's focus chain, so
// this runs again once the splitters are open.
void ApplyTabOrder(Window1& w) {
    std::vector<QWidget*> order{&NEED(w.HTMLViewer1()), &NEED(w.button_LoadDataFile()), &NEED(w.button_ExportPDF()),
                                &NEED(w.button_Test())};
    const std::initializer_list<QWidget*> panels{w.Container_1_Title(),       w.Container_2_SubTitle(),
                                                 w.Container_3_EstimatedEvapRate(), w.Container_4_PoolArea(),
                                                 w.Container_5_ReportRates(), w.Container_6_UnitSystem(),
                                                 w.Container_7_AllData()};
    for (QWidget* panel : panels)
        for (QWidget* stop : tabStopsIn(&platform::Need(panel, "input panel")))
            order.push_back(stop);
    order.push_back(&NEED(w.button_SaveDataFile()));
    for (std::size_t i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

void drawBar(QPainter& g, double w, double h, bool vertical) {
    g.setRenderHint(QPainter::Antialiasing, false);
    g.fillRect(QRectF(0, 0, w, h), kBarFace);
    g.setPen(QPen(kBarLines, 0));
    if (vertical) {
        g.drawLine(QLineF(w / 2, 20, w / 2, h - 20));
        g.drawLine(QLineF(w / 2 - 1, 20, w / 2 - 1, h - 20));
    } else {
        g.drawLine(QLineF(20, h / 2, w - 20, h / 2));
        g.drawLine(QLineF(20, h / 2 - 1, w - 20, h / 2 - 1));
    }
}

// Draws the table viewer's frame in the highlight colour while the viewer
// has the keyboard. The application's style draws that frame alike with and
// without it, so a keyboard user who tabbed there (or found the keyboard
// there at start) saw nothing that showed where the keys went.
class KeyboardFrameShown : public QProxyStyle {
public:
    // Two pixels, with and without the keyboard, so that the table does not
    // move when the frame shows: one pixel of colour was hard to see.
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
        if (metric == PM_DefaultFrameWidth && qobject_cast<const QTextBrowser*>(widget))
            return kWidth;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        if (element != PE_Frame || !widget || !widget->hasFocus() || !qobject_cast<const QTextBrowser*>(widget))
            return;
        painter->save();
        const QColor highlight = option->palette.color(QPalette::Active, QPalette::Highlight);
        for (int i = 0; i < kWidth; ++i) {
            painter->setPen(QPen(highlight, 0));
            painter->setBrush(Qt::NoBrush);
            painter->drawRect(option->rect.adjusted(i, i, -1 - i, -1 - i));
        }
        painter->restore();
    }

private:
    static constexpr int kWidth = 2;
};
}  // namespace

// ---- building ------------------------------------------------------------------

void Window1::Layout() {
    setMenuBar(MainMenuBar::Get());

    auto* content = new Window1Content(this);
    content->setObjectName(QStringLiteral("Window1Content"));
    content->setMinimumSize(kMinContentWidth, kMinContentHeight);
    content->setMaximumSize(kMaxContentSize, kMaxContentSize);
    QPalette palette = content->palette();
    palette.setColor(QPalette::Window, kBackground);
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, kDisabledText);
    content->setPalette(palette);
    content->setAutoFillBackground(true);
    setCentralWidget(content);

    setWindowTitle(QStringLiteral("Basinscope 2"));
    // The design size is in force before any control is added. The window's
    // own height adds the menu bar, which on this platform sits inside it.
    content->resize(kContentWidth, kContentHeight);
    QWidget* bar = menuWidget();
    const int barHeight = bar ? std::max(bar->heightForWidth(kContentWidth), bar->sizeHint().height()) : 0;
    resize(kContentWidth, kContentHeight + barHeight);
}

void Window1::CreateControls() { _CreateControls0(); }

void Window1::_CreateControls0() {
    QWidget* content = centralWidget();

    // 1: the horizontal bar between graph and table.
    auto* splitter2 = new WindowSplitter(Qt::Vertical, content);
    splitter2->setObjectName(QStringLiteral("WindowSplitter2"));
    splitter2->setGeometry(249, 561, 709, 10);
    splitter2->setHandleWidth(kBarThickness);
    splitter2->setChildrenCollapsible(false);
    splitter2->setPaintHook([this](QPainter& g, double w, double h) { WindowSplitter2_Paint(g, w, h); });

    // 2: the vertical bar between the panel column and the right-hand area.
    auto* splitter1 = new WindowSplitter(Qt::Horizontal, content);
    splitter1->setObjectName(QStringLiteral("WindowSplitter1"));
    splitter1->setGeometry(249, kSplitTop, 10, 808);
    splitter1->setHandleWidth(kBarThickness);
    splitter1->setChildrenCollapsible(false);
    splitter1->setPaintHook([this](QPainter& g, double w, double h) { WindowSplitter1_Paint(g, w, h); });
    splitter1->setMouseDownHook([this](int x, int y) { return WindowSplitter1_MouseDown(x, y); });

    // 3: the separator line under the button row; it keeps its end points.
    auto* line = new LineWidget(content);
    line->setObjectName(QStringLiteral("Line1"));
    line->setLineColor(kLineColor);
    line->setGeometry(0, 70, kContentWidth, 1);

    // 4: the graph canvas.
    auto* figure = new FigureWidget(content);
    figure->setObjectName(QStringLiteral("Figure1"));
    figure->setGeometry(258, kSplitTop, 700, kFigureHeight);
    figure->setFocusPolicy(Qt::NoFocus);
    figure->figure().AntiAlias = true;
    figure->figure().EnableMouseEvents = true;
    figure->figure().ScalingFactor = 0;

    // 5: the rate-table viewer, with the Edit menu's handlers bound on it.
    auto* viewer = new QTextBrowser(content);
    viewer->setObjectName(QStringLiteral("HTMLViewer1"));
    viewer->setGeometry(258, 573, 700, 307);
    viewer->setOpenLinks(false);
    viewer->setOpenExternalLinks(false);
    viewer->setTabChangesFocus(true);
    viewer->setFocusPolicy(Qt::StrongFocus);
    // Without a base style of its own the proxy draws with the application's.
    auto* frameShown = new KeyboardFrameShown;
    frameShown->setParent(viewer);
    viewer->setStyle(frameShown);
    EditActions::Bind(viewer);

    // 6, 7: the first buttons of the row.
    QPushButton* load = makeButton(content, "button_LoadDataFile", QStringLiteral("Load Data File"),
                                   QRect(20, 20, 142, 20), true, true);
    connect(load, &QPushButton::clicked, this, &Window1::button_LoadDataFile_Action);
    QPushButton* exportPdf = makeButton(content, "button_ExportPDF", QStringLiteral("Export as PDF"),
                                        QRect(328, 20, 142, 20), false, true);
    connect(exportPdf, &QPushButton::clicked, this, &Window1::button_ExportPDF_Action);

    // 8 to 14: the input panels, 244 wide, each overlapping the one above by a
    // pixel. Their stored values start at 0 (the panels' own defaults).
    makePanel<Proto_Container_1_Title>(content, "Container_1_Title", QRect(0, 70, 244, 65));
    makePanel<Proto_Container_2_SubTitle>(content, "Container_2_SubTitle", QRect(0, 134, 244, 65));
    makePanel<Proto_Container_3_EstimatedEvapRate>(content, "Container_3_EstimatedEvapRate",
                                                              QRect(0, 198, 244, 65));
    makePanel<Proto_Container_4_PoolArea>(content, "Container_4_PoolArea", QRect(0, 262, 244, 65));
    makePanel<Proto_Container_5_ReportRates>(content, "Container_5_ReportRates", QRect(0, 326, 244, 65));
    makePanel<Proto_Container_6_UnitSystem>(content, "Container_6_UnitSystem", QRect(0, 390, 244, 65));
    makePanel<Proto_Container_7_AllData>(content, "Container_7_AllData", QRect(0, 454, 244, 96));

    // 15: never shown, so it can be neither clicked nor reached by Tab.
    QPushButton* test =
        makeButton(content, "button_Test", QStringLiteral("Test"), QRect(482, 20, 142, 20), true, false);
    connect(test, &QPushButton::clicked, this, &Window1::button_Test_Action);

    // 16: second in the row, last in the keyboard order.
    QPushButton* save = makeButton(content, "button_SaveDataFile", QStringLiteral("Save Data File"),
                                   QRect(174, 20, 142, 20), false, true);
    connect(save, &QPushButton::clicked, this, &Window1::button_SaveDataFile_Action);

    // 17: nothing starts the timer.
    auto* timer = new QTimer(this);
    timer->setObjectName(QStringLiteral("Timer1"));
    timer->setInterval(1000);
    connect(timer, &QTimer::timeout, this, [this] { LastResort::run([this] { Timer1_Action(); }); });

    ApplyTabOrder(*this);
    line->raise();
}

// ---- opening ---------------------------------------------------------------------

void Window1::m_ui_OpenControls() {
    WindowSplitter2_Open();
    WindowSplitter1_Open();
    HTMLViewer1_Open();
    ApplyTabOrder(*this);
}

void Window1::WindowSplitter2_Open() {
    QSplitter& splitter = NEED(WindowSplitter2());
    splitter.addWidget(&NEED(Figure1()));
    splitter.addWidget(&NEED(HTMLViewer1()));
    // The graph keeps its height; the table takes what the window adds.
    splitter.setStretchFactor(0, 0);
    splitter.setStretchFactor(1, 1);
}

void Window1::WindowSplitter1_Open() {
    QSplitter& splitter = NEED(WindowSplitter1());
    QSplitter& right = NEED(WindowSplitter2());
    auto* content = static_cast<Window1Content*>(centralWidget());

    auto* column = new PanelColumn;
    column->resize(kColumnWidth, splitter.height());
    column->add(&NEED(Container_1_Title()));
    column->add(&NEED(Container_2_SubTitle()));
    column->add(&NEED(Container_3_EstimatedEvapRate()));
    column->add(&NEED(Container_4_PoolArea()));
    column->add(&NEED(Container_5_ReportRates()));
    column->add(&NEED(Container_6_UnitSystem()));
    column->add(&NEED(Container_7_AllData()));
    splitter.addWidget(column);
    splitter.addWidget(&right);
    // The panel column keeps its width; the graph and table take the rest.
    splitter.setStretchFactor(0, 0);
    splitter.setStretchFactor(1, 1);
    column->setMinimumWidth(kColumnMinWidth);

    // The outer splitter now fills the area under the line; the bars stand
    // where the design puts them.
    content->setSplitArea(&splitter);
    splitter.setSizes({kColumnWidth, std::max(0, splitter.width() - kColumnWidth - kBarThickness)});
    right.setSizes({kFigureHeight, std::max(0, right.height() - kFigureHeight - kBarThickness)});
}

void Window1::WindowSplitter1_Paint(QPainter& g, double w, double h) { drawBar(g, w, h, true); }

void Window1::WindowSplitter2_Paint(QPainter& g, double w, double h) { drawBar(g, w, h, false); }

// Lets the splitter take the press and the drag that follows.
bool Window1::WindowSplitter1_MouseDown(int, int) { return false; }

void Window1::HTMLViewer1_Open() {}
