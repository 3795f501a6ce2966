// The frame every panel shares: size, controls and their names, fonts,
// enabling, the separator line, and the title and subtitle panels.
#include <QAbstractButton>
#include <QButtonGroup>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QRadioButton>

#include "panel_fixture.h"

using namespace paneltest;
using BasinscopeEnums::Notification;

namespace {

// One expected child of a panel: the object name it is looked up by, its geometry in the panel's
// own coordinates at the panel's own size, and whether EnableControls changes its enabled state.
struct ControlSpec {
    const char* name;
    QRect geometry;
    bool input;  // touched by EnableControls
};

// One panel under test: a label for SCOPED_TRACE, a factory whose new panel the caller wraps in a
// unique_ptr, the size the panel has before any window resizes it, and the named controls to
// check.
struct PanelSpec {
    const char* label;
    std::function<InputPanelFrame*()> make;
    QSize ownSize;
    std::vector<ControlSpec> controls;
};

// Own sizes are 234 wide, against the 244 the fixture's window gives; the two choice panels list
// only Label1 because their radio buttons share one name and are checked by index further down.
std::vector<PanelSpec> AllPanels() {
    return {
        {"title", [] { return new Proto_Container_1_Title; }, {234, 65},
         {{"Label1", {20, 3, 100, 20}, false}, {"TextField1", {20, 35, 196, 22}, true}}},
        {"subtitle", [] { return new Proto_Container_2_SubTitle; }, {234, 65},
         {{"Label1", {20, 3, 100, 20}, false}, {"TextField1", {20, 35, 196, 22}, true}}},
        {"evaporation rate", [] { return new Proto_Container_3_EstimatedEvapRate; }, {234, 65},
         {{"lbl_Title", {20, 3, 173, 20}, false},
          {"TextField_EER", {20, 36, 100, 22}, true},
          {"UpDownArrows1", {123, 36, 20, 23}, true},
          {"lbl_Units", {155, 36, 59, 20}, false}}},
        {"pool area", [] { return new Proto_Container_4_PoolArea; }, {234, 65},
         {{"lbl_Title", {20, 3, 100, 20}, false},
          {"TextField1", {20, 36, 100, 22}, true},
          {"UpDownArrows1", {123, 36, 20, 23}, true},
          {"lbl_Units", {155, 36, 59, 20}, false}}},
        {"report period", [] { return new Proto_Container_5_ReportRates; }, {234, 65},
         {{"Label1", {20, 3, 100, 20}, false}}},
        {"unit system", [] { return new Proto_Container_6_UnitSystem; }, {234, 65},
         {{"Label1", {20, 3, 100, 20}, false}}},
        {"graph options", [] { return new Proto_Container_7_AllData; }, {234, 95},
         {{"Label1", {20, 3, 70, 20}, false},
          {"cb_Points", {20, 35, 70, 20}, true},
          {"cb_BestFit", {20, 65, 70, 20}, true},
          {"cb_TranslateIntercept", {93, 65, 136, 20}, true}}},
    };
}

// Every control of the panel that shows text.
QList<QWidget*> TextControls(QWidget* panel) {
    // findChildren searches all descendants, so the arrow buttons inside an UpDownArrows would
    // count as abstract buttons; the parent check drops them, leaving only the controls that show
    // text.
    QList<QWidget*> out;
    for (QWidget* w : panel->findChildren<QWidget*>())
        if (qobject_cast<QLabel*>(w) || qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractButton*>(w))
            if (!qobject_cast<UpDownArrows*>(w->parentWidget()))
                out << w;
    return out;
}

}  // namespace

// Each panel is built alone, outside any window, so the sizes and fonts checked here are the
// panel's own.
TEST(PanelFrame, OwnSizeControlsFontsAndEnabling) {
    for (const PanelSpec& spec : AllPanels()) {
        SCOPED_TRACE(spec.label);
        std::unique_ptr<InputPanelFrame> panel(spec.make());
        EXPECT_EQ(panel->size(), spec.ownSize);
        EXPECT_EQ(panel->focusPolicy(), Qt::NoFocus);
        EXPECT_FALSE(panel->autoFillBackground());
        for (const ControlSpec& control : spec.controls) {
            SCOPED_TRACE(control.name);
            // ASSERT_NE ends the whole test on a missing control, so the enabling loops below
            // never dereference a null lookup.
            auto* w = panel->findChild<QWidget*>(QString::fromLatin1(control.name));
            ASSERT_NE(w, nullptr);
            EXPECT_EQ(w->geometry(), control.geometry);
        }

        // The main window's opening sets 11 pixels on every text control.
        panel->SetFontSize(11);
        for (QWidget* w : TextControls(panel.get()))
            EXPECT_EQ(w->font().pixelSize(), 11) << w->objectName().toStdString();

        // Disabling turns off only the input controls and leaves the labels enabled: TextField_EER
        // goes disabled while lbl_Units stays enabled, hence the expected value !control.input.
        panel->EnableControls(false);
        for (const ControlSpec& control : spec.controls)
            EXPECT_EQ(panel->findChild<QWidget*>(QString::fromLatin1(control.name))->isEnabled(), !control.input)
                << control.name;
        // Re-enabling must bring every control back, including the arrows that the false call
        // turned off.
        panel->EnableControls(true);
        for (const ControlSpec& control : spec.controls)
            EXPECT_TRUE(panel->findChild<QWidget*>(QString::fromLatin1(control.name))->isEnabled()) << control.name;
    }
}

// Built without a window, so only the panels' own opening has run and the window's 11-pixel font
// is not yet applied.
TEST(PanelFrame, OpeningStateOfTitleFieldsAndBoxes) {
    Proto_Container_1_Title title;
    Proto_Container_2_SubTitle subtitle;
    // The fields' own opening sets 12; the window's opening later sets 11.
    EXPECT_EQ(title.Label1()->font().pixelSize(), 12);
    EXPECT_EQ(title.TextField1()->font().pixelSize(), 12);
    EXPECT_EQ(subtitle.TextField1()->font().pixelSize(), 12);
    EXPECT_EQ(subtitle.Label1()->text(), "SubTitle:");

    Proto_Container_7_AllData options;
    EXPECT_TRUE(options.cb_Points()->isChecked());
    EXPECT_TRUE(options.cb_BestFit()->isChecked());
    EXPECT_TRUE(options.cb_TranslateIntercept()->isChecked());

    Proto_Container_3_EstimatedEvapRate rate;
    EXPECT_EQ(rate.TextField_EER()->text(), "0.1875");
    // The field shows "0.1875" while the stored value is still 0: the text and the value start
    // apart until a setter or an edit joins them.
    EXPECT_EQ(rate.GetEvaporationRateValue(), 0);
    // Qt::NoFocus has no TabFocus bit, so the next line's equality also implies this one; both
    // arrows stay out of the Tab order.
    EXPECT_FALSE(rate.UpDownArrows1()->upButton()->focusPolicy() & Qt::TabFocus);
    EXPECT_EQ(rate.UpDownArrows1()->upButton()->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(rate.UpDownArrows1()->downButton()->focusPolicy(), Qt::NoFocus);
}

// The separator follows the size the window gives the panel.
TEST(PanelFrame, SeparatorLineTwoPointsAboveTheBottom) {
    struct Case {
        std::function<InputPanelFrame*()> make;
        QSize size;
        int lineY;
    };
    // The line sits two pixels above the bottom of the given size: height 65 gives y 63, and
    // height 96 gives y 94.
    const std::vector<Case> cases = {
        {[] { return new Proto_Container_1_Title; }, {244, 65}, 63},
        {[] { return new Proto_Container_4_PoolArea; }, {244, 65}, 63},
        {[] { return new Proto_Container_7_AllData; }, {244, 96}, 94},
    };
    const QColor grey(128, 128, 128);
    for (const Case& c : cases) {
        std::unique_ptr<InputPanelFrame> panel(c.make());
        panel->resize(c.size);
        // Filled transparent, so any pixel the paint did not touch has alpha 0, which the off-line
        // checks rely on.
        QImage image(c.size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            // The painter is scoped so it finishes before the pixels are read.
            QPainter g(&image);
            // Event_Paint is called directly with the painter, so the panel never needs to be
            // shown.
            panel->Event_Paint(g);
        }
        SCOPED_TRACE(c.lineY);
        // Four samples along the row must be grey; x 19 and 226 must stay clear, and so must the
        // rows just above and below, which makes the line one pixel high.
        for (int x : {20, 21, 122, 223})
            EXPECT_EQ(image.pixelColor(x, c.lineY), grey) << x;
        EXPECT_EQ(image.pixelColor(19, c.lineY).alpha(), 0);
        EXPECT_EQ(image.pixelColor(226, c.lineY).alpha(), 0);
        EXPECT_EQ(image.pixelColor(122, c.lineY - 1).alpha(), 0);
        EXPECT_EQ(image.pixelColor(122, c.lineY + 1).alpha(), 0);
    }
}

// Both text fields are locked to the panel's right edge as well as its left.
TEST(PanelFrame, TitleAndSubtitleFieldsKeepTheirRightMargin) {
    Proto_Container_1_Title title;
    Proto_Container_2_SubTitle subtitle;
    // Resizing a shown panel from 244 to 234 wide moves only the field's right edge: 244-20-206
    // and 234-20-196 both leave an 18-pixel right margin.
    for (auto [panel, field] : {std::pair<QWidget*, QWidget*>{&title, title.TextField1()},
                                std::pair<QWidget*, QWidget*>{&subtitle, subtitle.TextField1()}}) {
        SCOPED_TRACE(panel->metaObject()->className());
        panel->show();
        panel->resize(244, 65);
        EXPECT_EQ(field->geometry(), QRect(20, 35, 206, 22));
        panel->resize(234, 65);
        EXPECT_EQ(field->geometry(), QRect(20, 35, 196, 22));
    }
}

// The choice panels' buttons share one name: each is found by its index, in
// creation order, at its own place.
TEST(PanelFrame, ChoiceButtonsStandAtTheirPlacesInIndexOrder) {
    Proto_Container_5_ReportRates rates;
    Proto_Container_6_UnitSystem units;
    const struct {
        RadioSetPanel* panel;
        std::vector<std::pair<const char*, QRect>> buttons;
    } cases[] = {
        {&rates, {{"Days", {20, 35, 60, 20}}, {"Hours", {92, 35, 60, 20}}, {"Both", {164, 35, 62, 20}}}},
        {&units, {{"U.S. Standard", {20, 35, 107, 20}}, {"Metric", {132, 35, 66, 20}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.panel->Label1()->text().toStdString());
        // The count check ensures no extra radio button exists beyond those listed.
        EXPECT_EQ(c.panel->findChildren<QRadioButton*>().size(), qsizetype(c.buttons.size()));
        for (std::size_t i = 0; i < c.buttons.size(); ++i) {
            // Buttons are reached by index; the group id must equal that same index, so index and
            // id agree.
            QRadioButton* button = c.panel->RadioButton1(std::int64_t(i));
            EXPECT_EQ(button->objectName(), "RadioButton1");
            EXPECT_EQ(button->text(), c.buttons[i].first);
            EXPECT_EQ(button->geometry(), c.buttons[i].second) << c.buttons[i].first;
            EXPECT_EQ(c.panel->RadioButton1Group()->id(button), int(i));
        }
    }
}

// ---------------------------------------------------------------------------
// Title and subtitle panels

TEST_F(PanelTest, TypingATitlePostsOneNoticePerCharacterWithTheWholeText) {
    // keyClicks sends one key per character, so six characters give six notices, each with kind 0
    // and the text so far.
    QTest::keyClicks(title()->TextField1(), "Pool 7");
    // Only the recorder's notice lines are kept; the graph and table lines the hub writes are
    // dropped.
    const QStringList notices = Take().filter(QStringLiteral("notice"));
    ASSERT_EQ(notices.size(), 6);
    const QStringList texts{"P", "Po", "Poo", "Pool", "Pool ", "Pool 7"};
    for (int i = 0; i < 6; ++i)
        EXPECT_TRUE(notices.at(i).startsWith(QStringLiteral("notice 0 '%1'").arg(texts.at(i)))) << i;
}

TEST_F(PanelTest, SetTitleAndSubtitleReportLikeAnEditButOnlyOnAChange) {
    // The recorder logs the notice before forwarding it, and the hub then plots and rebuilds the
    // table, which gives this order; the surrounding spaces are kept untrimmed.
    title()->SetTitle(QStringLiteral("  Smith pool  "));
    EXPECT_EQ(Take(), QStringList({"notice 0 '  Smith pool  ' rate=0.1875 area=300", "graph", "table Title changed"}));
    EXPECT_EQ(title()->GetTextFieldValue(), "  Smith pool  ");

    // Setting the same text again logs nothing at all, so no notice, plot or table step runs.
    title()->SetTitle(QStringLiteral("  Smith pool  "));
    EXPECT_TRUE(Take().isEmpty());

    // The subtitle posts notice kind 1, against the title's 0.
    subtitle()->SetSubtitle(QStringLiteral("Slot 3"));
    EXPECT_EQ(Take(), QStringList({"notice 1 'Slot 3' rate=0.1875 area=300", "graph", "table Subtitle changed"}));
    subtitle()->SetSubtitle(QStringLiteral("Slot 3"));
    EXPECT_TRUE(Take().isEmpty());
    EXPECT_EQ(subtitle()->GetTextFieldValue(), "Slot 3");
}

TEST_F(PanelTest, AFailingNoticeFromSetTitleReachesTheCaller) {
    // The throw happens inside m_plot_Invalidate, between the notice and the table step.
    window->onPlot = [] { throw std::runtime_error("plot failed"); };
    EXPECT_THROW(title()->SetTitle(QStringLiteral("X")), std::runtime_error);
    // The table step after the failing graph step did not run.
    EXPECT_EQ(Take(), QStringList({"notice 0 'X' rate=0.1875 area=300", "graph"}));
}

// A key press takes a different path: the failure ends up as one alert rather than an exception.
TEST_F(PanelTest, AFailingNoticeFromAnEditGoesToTheLastResortHandler) {
    window->onPlot = [] { throw std::runtime_error("plot failed"); };
    QTest::keyClick(title()->TextField1(), Qt::Key_A);
    ASSERT_EQ(alerts.shown.size(), 1);
    EXPECT_TRUE(alerts.shown.front().contains(QStringLiteral("plot failed")));
    // Cleared because TearDown expects no alerts left.
    alerts.shown.clear();
    // The typed character stays in the field even though the notice failed.
    EXPECT_EQ(title()->GetTextFieldValue(), "a");
}

// At the window's font size every caption of the choice panels fits its box,
// so no option reads cut off on a Linux desktop.
TEST(PanelFrame, ChoiceCaptionsFitTheirBoxes) {
    // All three choice panels are set to the window's 11-pixel font before their captions are
    // measured.
    Proto_Container_5_ReportRates rates;
    Proto_Container_6_UnitSystem units;
    Proto_Container_7_AllData options;
    rates.SetFontSize(11);
    units.SetFontSize(11);
    options.SetFontSize(11);
    for (QWidget* panel : std::initializer_list<QWidget*>{&rates, &units, &options}) {
        for (QAbstractButton* button : panel->findChildren<QAbstractButton*>()) {
            // Buttons without a caption have nothing to fit and are skipped.
            if (button->text().isEmpty())
                continue;
            // The caption's preferred width must not exceed the fixed width the button was given.
            EXPECT_LE(button->sizeHint().width(), button->width())
                << button->objectName().toStdString() << " \"" << button->text().toStdString() << "\"";
        }
    }
}
