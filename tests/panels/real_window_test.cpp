// The panels, the hub and the unit switch in the real, opened main window
// with a data file loaded: what the system log shows, and which inputs the
// rate table ends up with.
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTemporaryDir>
#include <QTextBrowser>

#include <functional>
#include <string>

#include "panel_fixture.h"
#include "platform/figure_widget.h"
#include "platform/file_dialogs.h"
#include "support/files.h"

using namespace paneltest;

namespace {

// The table rebuilds and the unit switch's own line, in log order.
QStringList TableTrace() {
    QStringList out;
    for (const QString& line : DiagLog::lines())
        if (line.startsWith(QLatin1String("m_table_Invalidate:")) ||
            line.startsWith(QLatin1String("m_table_RecalculateAllTableValues:")) ||
            line.startsWith(QLatin1String("Area (US)")))
            out << line;
    DiagLog::clear();
    return out;
}

class RealWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        Alerts::setCurrent(&alerts);
        FileDialogs::setCurrent(&dialogs);
        window = Window1::Get();
        dialogs.answers.push_back(QStringLiteral(BASINSCOPE_TEST_DATA "/datafile_device_lf.txt"));
        window->button_LoadDataFile_Action();
        ASSERT_TRUE(window->p_data_FileLoaded);
        DiagLog::clear();
    }
    void TearDown() override {
        EXPECT_TRUE(alerts.shown.isEmpty()) << alerts.shown.join(QLatin1Char('\n')).toStdString();
        delete window.data();
        FileDialogs::setCurrent(nullptr);
        Alerts::setCurrent(nullptr);
    }
    void Click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(5, 10)); }

    RecordingAlerts alerts;
    ScriptedFileDialogs dialogs;
    QPointer<Window1> window;
};

}  // namespace

TEST_F(RealWindowTest, SwitchingUnitsRebuildsTheTableTwiceInTheOrderOfTheNestedNotices) {
    auto* units = window->Container_6_UnitSystem();
    Click(units->RadioButton1(1));
    EXPECT_EQ(TableTrace(), QStringList({
                                "m_table_Invalidate:  reason = reporting units changed",
                                "m_table_RecalculateAllTableValues:  reason = m_table_Invalidate",
                                "m_table_Invalidate:  reason = unit system changed",
                                "m_table_RecalculateAllTableValues:  reason = m_table_Invalidate",
                            }));
    // The table that stays was built from the converted values.
    EXPECT_NEAR(window->p_table_data_input_US_EER, 0.1875, 1e-12);
    EXPECT_NEAR(window->p_table_data_input_US_Area, 300, 1e-9);
    EXPECT_DOUBLE_EQ(window->p_table_data_input_Metric_EER, 0.1875 * 2.54);

    // Choosing the system in force does nothing at all.
    Click(units->RadioButton1(1));
    EXPECT_TRUE(TableTrace().isEmpty());

    Click(units->RadioButton1(0));
    EXPECT_EQ(TableTrace(), QStringList({
                                "m_table_Invalidate:  reason = reporting units changed",
                                "m_table_RecalculateAllTableValues:  reason = m_table_Invalidate",
                                "Area (US)      = 300.00",
                                "m_table_Invalidate:  reason = unit system changed",
                                "m_table_RecalculateAllTableValues:  reason = m_table_Invalidate",
                            }));
    EXPECT_EQ(window->Container_3_EstimatedEvapRate()->TextField_EER()->text(), ".1875");
    EXPECT_EQ(window->Container_4_PoolArea()->TextField1()->text(), "300.0");
}

TEST_F(RealWindowTest, TheTableFollowsTheStoredValuesInEitherUnitSystem) {
    auto* area = window->Container_4_PoolArea();
    Click(area->UpDownArrows1()->upButton());
    EXPECT_EQ(TableTrace(), QStringList({"m_table_Invalidate:  reason = pool area changed",
                                         "m_table_RecalculateAllTableValues:  reason = m_table_Invalidate"}));
    EXPECT_EQ(window->p_table_data_input_US_Area, 301);

    Click(window->Container_6_UnitSystem()->RadioButton1(1));
    area->TextField1()->setText(QStringLiteral("30"));
    QTest::keyClick(area->TextField1(), Qt::Key_End);
    EXPECT_NEAR(window->p_table_data_input_US_Area, 30 * 10.764, 1e-9);
    EXPECT_EQ(window->p_table_data_input_Metric_Area, 30);
}

// A fraction typed key by key into either numeric field, in either unit
// system, is stored, shown and taken into the table as typed: the key-up
// leaves the text alone, so the next digit lands behind the point or the zero
// (a key-up that showed "39." as 39 made "39.5" into 395).
TEST_F(RealWindowTest, AFractionTypedKeyByKeyIsStoredShownAndTabledAsTyped) {
    struct Typed {
        const char* keys;
        double value;
    };
    const std::vector<Typed> typed = {
        {"39.5", 39.5}, {"0.05", 0.05}, {"42.05", 42.05}, {"1.005", 1.005},
        {"300.25", 300.25}, {"12.0", 12}, {".75", 0.75}, {"7", 7},
    };
    struct Field {
        const char* label;
        QLineEdit* field;
        std::function<double()> stored;
        std::function<double()> usInput;      // the table's U.S. input
        std::function<double()> metricInput;  // the table's metric input
        double (*toUS)(double);               // metric to U.S.
    };
    auto* rate = window->Container_3_EstimatedEvapRate();
    auto* area = window->Container_4_PoolArea();
    const std::vector<Field> fields = {
        {"pool area", area->TextField1(), [=] { return area->GetPoolAreaValue(); },
         [this] { return window->p_table_data_input_US_Area; },
         [this] { return window->p_table_data_input_Metric_Area; }, &Window1::m_util_SquareMetersToSquareFeet},
        {"evaporation rate", rate->TextField_EER(), [=] { return rate->GetEvaporationRateValue(); },
         [this] { return window->p_table_data_input_US_EER; }, [this] { return window->p_table_data_input_Metric_EER; },
         &Window1::m_util_CentimetersToInches},
    };
    for (const bool metric : {false, true}) {
        Click(window->Container_6_UnitSystem()->RadioButton1(metric ? 1 : 0));
        for (const Field& f : fields) {
            for (const Typed& t : typed) {
                SCOPED_TRACE(std::string(metric ? "metric " : "U.S. ") + f.label + " typed " + t.keys);
                f.field->setFocus();
                QTest::keyClick(f.field, Qt::Key_A, Qt::ControlModifier);
                ASSERT_EQ(f.field->selectedText(), f.field->text());
                QTest::keyClicks(f.field, QString::fromLatin1(t.keys));
                EXPECT_EQ(f.field->text(), t.keys);
                EXPECT_EQ(f.stored(), t.value);
                if (metric) {
                    EXPECT_EQ(f.metricInput(), t.value);
                    EXPECT_DOUBLE_EQ(f.usInput(), f.toUS(t.value));
                } else {
                    EXPECT_EQ(f.usInput(), t.value);
                }
            }
        }
    }
}

// The window shown and active, so that the keyboard focus moves as a user
// moves it and leaving a field finishes its edit.
class ShownWindowTest : public RealWindowTest {
protected:
    void SetUp() override {
        RealWindowTest::SetUp();
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.data()));
        DiagLog::clear();
    }
    void TearDown() override {
        QApplication::clipboard()->clear();
        RealWindowTest::TearDown();
    }

    enum class Entry { Typed, PastedWithCtrlV, PastedWithTheMouse };
    enum class Finish { Tab, Backtab, Enter, ClickElsewhere, ShortcutElsewhere, MenuBarThenClickElsewhere };

    // Replaces the field's whole text as a user does: select all and type it
    // key by key (an empty text: Delete), paste it with Ctrl+V, or paste it
    // with the mouse, which releases no key in the field.
    static void Enter(QLineEdit* field, Entry entry, const QString& text) {
        field->setFocus();
        PressKey(Qt::Key_A, Qt::ControlModifier);
        switch (entry) {
        case Entry::Typed:
            if (text.isEmpty())
                PressKey(Qt::Key_Delete);
            else
                TypeKeys(text);
            break;
        case Entry::PastedWithCtrlV:
            QApplication::clipboard()->setText(text);
            PressKey(Qt::Key_V, Qt::ControlModifier);
            break;
        case Entry::PastedWithTheMouse:
            QApplication::clipboard()->setText(text);
            field->paste();
            break;
        }
    }
    void FinishEdit(QLineEdit* field, Finish finish) {
        switch (finish) {
        case Finish::Tab:
            PressKey(Qt::Key_Tab);
            break;
        case Finish::Backtab:
            PressKey(Qt::Key_Backtab, Qt::ShiftModifier);
            break;
        case Finish::Enter:
            PressKey(Qt::Key_Return);
            break;
        case Finish::ClickElsewhere:
            QTest::mouseClick(window->Container_1_Title()->TextField1(), Qt::LeftButton);
            break;
        case Finish::ShortcutElsewhere:
            // As a label's mnemonic or an application shortcut moves it.
            window->Container_1_Title()->TextField1()->setFocus(Qt::ShortcutFocusReason);
            break;
        case Finish::MenuBarThenClickElsewhere:
            // Alt gives the focus to the menu bar, a pause; the click goes on
            // from there.
            PressKey(Qt::Key_Alt);
            EXPECT_TRUE(window->menuWidget()->hasFocus());
            QTest::mouseClick(window->Container_1_Title()->TextField1(), Qt::LeftButton);
            break;
        }
        ASSERT_FALSE(field->hasFocus() && finish != Finish::Enter);
    }

    // A menu opened and closed while a field holds "39." with "9." selected.
    struct MenuWay {
        const char* label;
        std::function<void()> open;   // opens a menu (and moves in it)
        QMenu* shown;                 // the menu open before it is closed
        std::function<void()> close;  // none: one Escape
    };
    // Then the keyboard is back in the field with its text and selection,
    // and "5" and Tab there give 39.5, stored and tabled.
    void ExpectTypingGoesOnAfter(bool isRate, const MenuWay& way) {
        SCOPED_TRACE(std::string(way.label) + (isRate ? " from the rate" : " from the area"));
        auto* rate = window->Container_3_EstimatedEvapRate();
        auto* area = window->Container_4_PoolArea();
        QLineEdit* field = isRate ? rate->TextField_EER() : area->TextField1();
        Enter(field, Entry::Typed, QStringLiteral("39."));
        field->setSelection(1, 2);  // "9."
        way.open();
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activePopupWidget() == way.shown; }));
        if (way.close)
            way.close();
        else
            PressKey(Qt::Key_Escape);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        ASSERT_EQ(QApplication::focusWidget(), field);
        EXPECT_EQ(field->text(), "39.");
        EXPECT_EQ(field->selectedText(), "9.");
        PressKey(Qt::Key_End);
        TypeKeys(QStringLiteral("5"));
        PressKey(Qt::Key_Tab);
        EXPECT_FALSE(field->hasFocus());
        EXPECT_EQ(field->text(), "39.5");
        EXPECT_EQ(isRate ? rate->GetEvaporationRateValue() : area->GetPoolAreaValue(), 39.5);
        EXPECT_EQ(isRate ? window->p_table_data_input_US_EER : window->p_table_data_input_US_Area, 39.5);
    }
};

// A number as people write it, typed or pasted into either numeric field in
// either unit system: the field's comma rule gives the number stored and
// taken into the table; the text stays as typed while the user types; once
// the edit is finished a text that is not a number written with a point shows
// the number in use, and a number written with a point stays as typed.
TEST_F(ShownWindowTest, ANumberAsWrittenIsStoredTabledAndShownAsInUseOnceTheEditIsFinished) {
    enum class Field { Rate, Area };
    struct Case {
        Field field;
        Entry entry;
        const char* text;
        const char* shownWhileEditing;
        double value;
        const char* shownAfter;
        Finish finish;
    };
    using E = Entry;
    using F = Finish;
    const Case cases[] = {
        // The rate: a comma is always the decimal point; the text stays as typed.
        {Field::Rate, E::Typed, "0,25", "0,25", 0.25, "0.25", F::Tab},
        {Field::Rate, E::PastedWithCtrlV, "0,25", "0,25", 0.25, "0.25", F::Enter},
        {Field::Rate, E::PastedWithTheMouse, "0,25", "0,25", 0.25, "0.25", F::ClickElsewhere},
        {Field::Rate, E::Typed, "1,270", "1,270", 1.27, "1.27", F::ClickElsewhere},
        {Field::Rate, E::Typed, "-0,5", "-0,5", -0.5, "-0.5", F::Tab},
        {Field::Rate, E::Typed, "1/4", "1/4", 1, "1", F::Tab},
        {Field::Rate, E::Typed, "", "", 0, "0", F::Enter},
        {Field::Rate, E::PastedWithCtrlV, "1.250,5", "1.250,5", 1.25, "1.25", F::Tab},
        {Field::Rate, E::PastedWithCtrlV, "0,25 in/day", "0,25 in/day", 0.25, "0.25", F::ClickElsewhere},
        {Field::Rate, E::Typed, "12.", "12.", 12, "12", F::Enter},
        {Field::Rate, E::Typed, ".2500", ".2500", 0.25, ".2500", F::Tab},
        {Field::Rate, E::Typed, "39.50", "39.50", 39.5, "39.50", F::ClickElsewhere},
        {Field::Rate, E::Typed, "39.", "39.", 39, "39", F::Backtab},
        {Field::Rate, E::Typed, "-", "-", 0, "0", F::ShortcutElsewhere},
        {Field::Rate, E::Typed, "0,25", "0,25", 0.25, "0.25", F::MenuBarThenClickElsewhere},
        // A slip after the point reads as the number before it, alike in both
        // fields; never as ten times that number.
        {Field::Rate, E::Typed, "39..5", "39..5", 39, "39", F::Tab},
        {Field::Rate, E::Typed, "39.a5", "39.a5", 39, "39", F::Enter},
        {Field::Rate, E::Typed, "39. 5", "39. 5", 39, "39", F::ClickElsewhere},
        {Field::Rate, E::Typed, "39.-5", "39.-5", 39, "39", F::Tab},
        {Field::Area, E::Typed, "39..5", "39..5", 39, "39", F::Tab},
        {Field::Area, E::Typed, "39.a5", "39.a5", 39, "39", F::Enter},
        {Field::Area, E::Typed, "39. 5", "39. 5", 39, "39", F::ClickElsewhere},
        {Field::Area, E::Typed, "39.-5", "39.-5", 39, "39", F::Backtab},
        {Field::Area, E::Typed, "0300", "0300", 300, "0300", F::Tab},
        // The area: a comma is the decimal point unless it separates thousands;
        // the text stays as typed, as the rate's does.
        {Field::Area, E::Typed, "39,5", "39,5", 39.5, "39.5", F::Tab},
        {Field::Area, E::PastedWithCtrlV, "39,5", "39,5", 39.5, "39.5", F::Enter},
        {Field::Area, E::Typed, "1,250", "1,250", 1250, "1250", F::ClickElsewhere},
        {Field::Area, E::PastedWithTheMouse, "1,250", "1,250", 1250, "1250", F::Tab},
        {Field::Area, E::Typed, "1,250,000", "1,250,000", 1250000, "1250000", F::Enter},
        {Field::Area, E::PastedWithCtrlV, "12,345.5", "12,345.5", 12345.5, "12345.5", F::Tab},
        {Field::Area, E::Typed, "0,476", "0,476", 0.476, "0.476", F::ClickElsewhere},
        {Field::Area, E::PastedWithCtrlV, "1/4", "1/4", 1, "1", F::Tab},
        {Field::Area, E::PastedWithTheMouse, "1/4", "1/4", 1, "1", F::ClickElsewhere},
        {Field::Area, E::Typed, "", "", 0, "0", F::Tab},
        {Field::Area, E::PastedWithTheMouse, "", "", 0, "0", F::Enter},
        {Field::Area, E::PastedWithCtrlV, "1.250,5", "1.250,5", 1.25, "1.25", F::Tab},
        {Field::Area, E::PastedWithCtrlV, "39,5 sq ft", "39,5 sq ft", 39.5, "39.5", F::Enter},
        {Field::Area, E::Typed, "300.0", "300.0", 300, "300.0", F::Tab},
        {Field::Area, E::Typed, "39.50", "39.50", 39.5, "39.50", F::ClickElsewhere},
        {Field::Area, E::Typed, "39,", "39,", 39, "39", F::Backtab},
        {Field::Area, E::PastedWithTheMouse, "1/4", "1/4", 1, "1", F::ShortcutElsewhere},
        {Field::Area, E::Typed, "39,", "39,", 39, "39", F::MenuBarThenClickElsewhere},
    };
    auto* rate = window->Container_3_EstimatedEvapRate();
    auto* area = window->Container_4_PoolArea();
    for (const bool metric : {false, true}) {
        Click(window->Container_6_UnitSystem()->RadioButton1(metric ? 1 : 0));
        for (const Case& c : cases) {
            const bool isRate = c.field == Field::Rate;
            SCOPED_TRACE(std::string(metric ? "metric " : "U.S. ") + (isRate ? "rate " : "area ") + '"' + c.text +
                         "\" entered as " + std::to_string(static_cast<int>(c.entry)) + ", finished as " +
                         std::to_string(static_cast<int>(c.finish)));
            QLineEdit* field = isRate ? rate->TextField_EER() : area->TextField1();
            auto stored = [&] { return isRate ? rate->GetEvaporationRateValue() : area->GetPoolAreaValue(); };
            auto expectTabled = [&](double v) {
                const double usInput = isRate ? window->p_table_data_input_US_EER : window->p_table_data_input_US_Area;
                const double metricInput =
                    isRate ? window->p_table_data_input_Metric_EER : window->p_table_data_input_Metric_Area;
                if (metric) {
                    EXPECT_EQ(metricInput, v);
                    EXPECT_DOUBLE_EQ(usInput, isRate ? Window1::m_util_CentimetersToInches(v)
                                                     : Window1::m_util_SquareMetersToSquareFeet(v));
                } else {
                    EXPECT_EQ(usInput, v);
                }
            };
            // A start that differs from every value below.
            rate->SetEvaporationRateValue(0.1875);
            area->SetPoolAreaValue(300);
            window->m_table_UpdateInputValues();

            Enter(field, c.entry, QString::fromUtf8(c.text));
            EXPECT_EQ(field->text(), c.shownWhileEditing);
            if (c.entry != Entry::PastedWithTheMouse) {
                // Every key-up reads the text by the field's rule.
                EXPECT_EQ(stored(), c.value);
                expectTabled(c.value);
            }
            FinishEdit(field, c.finish);
            EXPECT_EQ(field->text(), c.shownAfter);
            EXPECT_EQ(stored(), c.value);
            expectTabled(c.value);
        }
    }
}

// A pause in the middle of a number is no end of its edit: another window
// takes the focus and gives it back (also one of the program's own, inside
// which the focus moves between text fields), or a menu of the menu bar opens
// and closes (with the mouse or from the keyboard, closed with one Escape),
// or Alt takes the keyboard to the menu bar and Escape gives it back. The
// field takes its text in as a key-up does (so a paste with the mouse too),
// and a number still being typed stays as typed with the insertion point and
// the selection where they were, so the digits typed on continue it (a pause
// that finished the edit made "39." then "5" into 395, and a keyboard left
// in the menu bar lost the "5"). Any other text that is no plain number shows
// the number in use, so the field never shows one number while the table
// uses another. Every key goes where a keyboard's would.
TEST_F(ShownWindowTest, ANumberBeingTypedSurvivesAPauseAndTypingOnContinuesIt) {
    enum class Field { Rate, Area };
    enum class Pause { AnotherWindow, ADialogWithTextFields, Menu, MenuClickedOpenThenEscape, AltEThenEscape,
                       AltThenEscape };
    struct Case {
        Field field;
        Entry entry;
        const char* text;
        bool selectAll;            // the whole text selected before the pause
        const char* shownInPause;  // and once the user is back
        double inUse;
        const char* typedOn;
        const char* shownAfter;
        double value;
    };
    using E = Entry;
    const Case cases[] = {
        {Field::Rate, E::Typed, "0.", false, "0.", 0, "25", "0.25", 0.25},
        {Field::Rate, E::Typed, ".", false, ".", 0, "5", ".5", 0.5},
        {Field::Rate, E::Typed, "39.", false, "39.", 39, "5", "39.5", 39.5},
        {Field::Rate, E::Typed, "39,", false, "39,", 39, "5", "39,5", 39.5},
        {Field::Rate, E::Typed, "0,", false, "0,", 0, "25", "0,25", 0.25},
        {Field::Rate, E::Typed, "-", false, "-", 0, "5", "-5", -5},
        {Field::Rate, E::Typed, "39.", true, "39.", 39, "5", "5", 5},
        {Field::Rate, E::Typed, "1/4", false, "1", 1, "", "1", 1},
        {Field::Rate, E::PastedWithTheMouse, "0,25 in/day", false, "0.25", 0.25, "", "0.25", 0.25},
        {Field::Area, E::Typed, "0.", false, "0.", 0, "25", "0.25", 0.25},
        {Field::Area, E::Typed, ".", false, ".", 0, "5", ".5", 0.5},
        {Field::Area, E::Typed, "39.", false, "39.", 39, "5", "39.5", 39.5},
        {Field::Area, E::Typed, "39,", false, "39,", 39, "5", "39,5", 39.5},
        {Field::Area, E::Typed, "0,", false, "0,", 0, "25", "0,25", 0.25},
        {Field::Area, E::Typed, "-", false, "-", 0, "5", "-5", -5},
        {Field::Area, E::Typed, "39.", true, "39.", 39, "5", "5", 5},
        {Field::Area, E::PastedWithTheMouse, "1/4", false, "1", 1, "", "1", 1},
        {Field::Area, E::PastedWithTheMouse, "39,", false, "39,", 39, "5", "39,5", 39.5},
        {Field::Area, E::PastedWithTheMouse, "39,5 sq ft", false, "39.5", 39.5, "", "39.5", 39.5},
    };
    auto* rate = window->Container_3_EstimatedEvapRate();
    auto* area = window->Container_4_PoolArea();
    QWidget otherWindow;
    otherWindow.resize(120, 80);
    otherWindow.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&otherWindow));
    QDialog dialog(window);
    auto* dialogLayout = new QVBoxLayout(&dialog);
    dialogLayout->addWidget(new QLineEdit(&dialog));
    dialogLayout->addWidget(new QLineEdit(&dialog));
    QApplication::setActiveWindow(window);
    ASSERT_EQ(QApplication::activeWindow(), window.data());
    QMenuBar* bar = window->menuBar();
    const char* const pauses[] = {"another window",
                                  "a dialog of the program with text fields",
                                  "a menu opened",
                                  "a menu opened with a click on its title, closed with Escape",
                                  "a menu opened with Alt+E, closed with Escape",
                                  "Alt, then Escape"};
    for (const Pause pause : {Pause::AnotherWindow, Pause::ADialogWithTextFields, Pause::Menu,
                              Pause::MenuClickedOpenThenEscape, Pause::AltEThenEscape, Pause::AltThenEscape}) {
        for (const Case& c : cases) {
            const bool isRate = c.field == Field::Rate;
            SCOPED_TRACE(std::string(pauses[static_cast<int>(pause)]) + " while the " + (isRate ? "rate" : "area") +
                         " field holds \"" + c.text + "\"" +
                         (c.entry == E::Typed ? " typed" : " pasted with the mouse") +
                         (c.selectAll ? ", selected" : ""));
            QLineEdit* field = isRate ? rate->TextField_EER() : area->TextField1();
            auto stored = [&] { return isRate ? rate->GetEvaporationRateValue() : area->GetPoolAreaValue(); };
            auto tabled = [&] {
                return isRate ? window->p_table_data_input_US_EER : window->p_table_data_input_US_Area;
            };
            rate->SetEvaporationRateValue(0.1875);
            area->SetPoolAreaValue(300);
            window->m_table_UpdateInputValues();

            Enter(field, c.entry, QString::fromUtf8(c.text));
            ASSERT_TRUE(field->hasFocus());
            if (c.selectAll)
                PressKey(Qt::Key_A, Qt::ControlModifier);
            const int cursor = field->cursorPosition();
            const QString selected = field->selectedText();
            const bool stays = field->text() == c.shownInPause;

            switch (pause) {
            case Pause::AnotherWindow:
                QApplication::setActiveWindow(&otherWindow);
                ASSERT_EQ(QApplication::activeWindow(), &otherWindow);
                break;
            case Pause::Menu:
                window->EditMenu()->popup(window->mapToGlobal(QPoint(20, 20)));
                ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activePopupWidget() == window->EditMenu(); }));
                break;
            case Pause::ADialogWithTextFields:
                dialog.show();
                dialog.activateWindow();
                ASSERT_TRUE(QTest::qWaitFor([&] {
                    return QApplication::focusWidget() && QApplication::focusWidget()->window() == &dialog;
                }));
                TypeKeys(QStringLiteral("7"));
                PressKey(Qt::Key_Tab);  // the focus moves inside the dialog
                TypeKeys(QStringLiteral("8"));
                break;
            case Pause::MenuClickedOpenThenEscape:
                QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier,
                                  bar->actionGeometry(window->EditMenu()->menuAction()).center());
                ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activePopupWidget() == window->EditMenu(); }));
                break;
            case Pause::AltEThenEscape:
                PressKey(Qt::Key_E, Qt::AltModifier, QStringLiteral("e"));
                ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activePopupWidget() == window->EditMenu(); }));
                break;
            case Pause::AltThenEscape:
                PressKey(Qt::Key_Alt);
                ASSERT_TRUE(bar->hasFocus());
                break;
            }
            EXPECT_EQ(field->text(), QString::fromLatin1(c.shownInPause));
            EXPECT_EQ(stored(), c.inUse);
            EXPECT_EQ(tabled(), c.inUse);

            switch (pause) {
            case Pause::AnotherWindow:
                QApplication::setActiveWindow(window);
                ASSERT_EQ(QApplication::activeWindow(), window.data());
                break;
            case Pause::Menu:
                window->EditMenu()->close();
                ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activePopupWidget() == nullptr; }));
                break;
            case Pause::ADialogWithTextFields:
                PressKey(Qt::Key_Escape);  // closes the dialog
                ASSERT_FALSE(dialog.isVisible());
                QApplication::setActiveWindow(window);
                break;
            case Pause::MenuClickedOpenThenEscape:
            case Pause::AltEThenEscape:
            case Pause::AltThenEscape:
                PressKey(Qt::Key_Escape);  // one Escape, and the keyboard is back in the field
                EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
                break;
            }
            ASSERT_TRUE(field->hasFocus());
            EXPECT_EQ(field->text(), QString::fromLatin1(c.shownInPause));
            if (stays) {
                EXPECT_EQ(field->cursorPosition(), cursor);
                EXPECT_EQ(field->selectedText(), selected);
            }

            TypeKeys(QString::fromLatin1(c.typedOn));
            EXPECT_EQ(field->text(), QString::fromLatin1(c.shownAfter));
            EXPECT_EQ(stored(), c.value);
            EXPECT_EQ(tabled(), c.value);
            // And Tab ends the edit there.
            PressKey(Qt::Key_Tab);
            EXPECT_FALSE(field->hasFocus());
            EXPECT_EQ(stored(), c.value);
            EXPECT_EQ(tabled(), c.value);
        }
    }
}

// Every menu of the bar, opened with a click on its title or with its
// mnemonic, closes with one Escape and gives the keyboard back to the field
// with its text, insertion point and selection as they were; so do a switch
// to the next menu from the keyboard and a second menu opened by a click. A
// menu opened from the keyboard and closed with a click on its title, or on
// the bar beside the titles, gives the keyboard back too (the bar kept it,
// showing nothing, and the "5" was lost); Tab in an open menu does nothing.
TEST_F(ShownWindowTest, ClosingAnyMenuGivesTheKeyboardBackToTheField) {
    using Opening = MenuWay;
    QMenuBar* bar = window->menuBar();
    auto click = [bar](QMenu* menu) {
        return [bar, menu] {
            QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->actionGeometry(menu->menuAction()).center());
        };
    };
    auto altE = [] { PressKey(Qt::Key_E, Qt::AltModifier, QStringLiteral("e")); };
    // The open menu takes the click on the bar first and hands it on, as it
    // does a real mouse's.
    auto clickTitleThroughMenu = [bar](QMenu* menu) {
        return [bar, menu] {
            const QPoint at = bar->actionGeometry(menu->menuAction()).center();
            QWidget* popup = QApplication::activePopupWidget();
            ASSERT_NE(popup, nullptr);
            QTest::mouseClick(popup, Qt::LeftButton, Qt::NoModifier, popup->mapFromGlobal(bar->mapToGlobal(at)));
        };
    };
    const std::vector<Opening> openings = {
        {"a click on File", click(window->FileMenu()), window->FileMenu(), {}},
        {"a click on Edit", click(window->EditMenu()), window->EditMenu(), {}},
        {"a click on Help", click(window->HelpMenu()), window->HelpMenu(), {}},
        {"Alt+F", [] { PressKey(Qt::Key_F, Qt::AltModifier, QStringLiteral("f")); }, window->FileMenu(), {}},
        {"Alt+F, then Right to the next menu",
         [] {
             PressKey(Qt::Key_F, Qt::AltModifier, QStringLiteral("f"));
             PressKey(Qt::Key_Right);
         },
         window->EditMenu(),
         {}},
        {"Alt, then Down",
         [] {
             PressKey(Qt::Key_Alt);
             PressKey(Qt::Key_Down);
         },
         window->FileMenu(),
         {}},
        {"a click on Edit, closed with a click on its title", click(window->EditMenu()), window->EditMenu(),
         clickTitleThroughMenu(window->EditMenu())},
        {"Alt+E, closed with a click on its title", altE, window->EditMenu(),
         clickTitleThroughMenu(window->EditMenu())},
        // Tab in an open menu moved the focus on behind it.
        {"Alt+E, then Tab and Shift+Tab",
         [altE] {
             altE();
             PressKey(Qt::Key_Tab);
             PressKey(Qt::Key_Backtab, Qt::ShiftModifier);
         },
         window->EditMenu(),
         {}},
        {"a click on Edit, then Tab",
         [openEdit = click(window->EditMenu())] {
             openEdit();
             PressKey(Qt::Key_Tab);
         },
         window->EditMenu(),
         {}},
        {"Alt+E, closed with a click on the bar beside the titles", altE, window->EditMenu(),
         [bar] {
             const QPoint at(bar->width() - 5, bar->height() / 2);
             QWidget* popup = QApplication::activePopupWidget();
             ASSERT_NE(popup, nullptr);
             QTest::mouseClick(popup, Qt::LeftButton, Qt::NoModifier, popup->mapFromGlobal(bar->mapToGlobal(at)));
         }},
    };
    for (const bool isRate : {false, true})
        for (const Opening& o : openings)
            ExpectTypingGoesOnAfter(isRate, o);
}

// A menu of the bar moved in with the arrows before it closes, or left with
// a click on the graph, gives the keyboard back to the field it was opened
// from, the first time and every later time, from either field, and so does
// any menu opened after it. A menu whose item was made active from the
// keyboard takes the focus itself; from then on the focus went from the
// field straight to that menu and back to the bar, which gave it to no
// control: the "5" typed next was lost, and Tab ended the edit at 39.
TEST_F(ShownWindowTest, AMenuMovedInWithTheArrowsGivesTheKeyboardBackToTheFieldEveryTime) {
    QWidget* graph = window->Figure1();
    QMenuBar* bar = window->menuBar();
    // The open menu takes the click first, as it does a real mouse's.
    auto clickGraph = [graph] {
        const QPoint at = graph->mapToGlobal(graph->rect().center());
        QWidget* popup = QApplication::activePopupWidget();
        ASSERT_NE(popup, nullptr);
        QTest::mouseClick(popup, Qt::LeftButton, Qt::NoModifier, popup->mapFromGlobal(at));
    };
    auto altE = [] { PressKey(Qt::Key_E, Qt::AltModifier, QStringLiteral("e")); };
    using Way = MenuWay;
    const std::vector<Way> ways = {
        {"Alt+E, Down", [altE] { altE(); PressKey(Qt::Key_Down); }, window->EditMenu(), {}},
        {"Alt+E, Up", [altE] { altE(); PressKey(Qt::Key_Up); }, window->EditMenu(), {}},
        {"Alt, then Down", [] { PressKey(Qt::Key_Alt); PressKey(Qt::Key_Down); }, window->FileMenu(), {}},
        {"Alt, then e", [] { PressKey(Qt::Key_Alt); TypeKeys(QStringLiteral("e")); }, window->EditMenu(), {}},
        {"Alt+F, Down, Right to the next menu, Down",
         [] {
             PressKey(Qt::Key_F, Qt::AltModifier, QStringLiteral("f"));
             PressKey(Qt::Key_Down);
             PressKey(Qt::Key_Right);
             PressKey(Qt::Key_Down);
         },
         window->EditMenu(), {}},
        {"Alt+E, Down, closed with a click on the graph", [altE] { altE(); PressKey(Qt::Key_Down); },
         window->EditMenu(), clickGraph},
        {"Alt+E, Down, Copy chosen with its letter", [altE] { altE(); PressKey(Qt::Key_Down); }, window->EditMenu(),
         [] { PressKey(Qt::Key_C, Qt::NoModifier, QStringLiteral("c")); }},
        {"Alt+E, Down to Cut, Down to Copy, chosen with Return",
         [altE] {
             altE();
             PressKey(Qt::Key_Down);
             PressKey(Qt::Key_Down);
         },
         window->EditMenu(), [] { PressKey(Qt::Key_Return); }},
        {"a click on Edit, Down, closed with a click on the graph",
         [bar, menu = window->EditMenu()] {
             QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->actionGeometry(menu->menuAction()).center());
             PressKey(Qt::Key_Down);
         },
         window->EditMenu(), clickGraph},
    };
    // A second menu, opened and closed with one Escape.
    const std::vector<Way> thenAgain = {
        {"Alt+F, Escape", [] { PressKey(Qt::Key_F, Qt::AltModifier, QStringLiteral("f")); }, window->FileMenu(), {}},
        {"Alt+E, Escape", altE, window->EditMenu(), {}},
    };
    for (const bool fromRate : {false, true}) {
        for (const Way& way : ways) {
            ExpectTypingGoesOnAfter(fromRate, way);
            for (const Way& again : thenAgain) {
                ExpectTypingGoesOnAfter(fromRate, again);
                ExpectTypingGoesOnAfter(!fromRate, again);
            }
        }
    }
}

// Where the control that had the keyboard is gone when the bar gives it back
// (hidden, disabled or deleted while the menu was open), or none had it, the
// keyboard goes to the first control of the window's Tab order, with nothing
// selected in it; never to no control, where every key was lost.
TEST_F(ShownWindowTest, AControlGoneOrNoneGivesTheKeyboardToTheFirstOfTheTabOrder) {
    struct Case {
        const char* label;
        std::function<void(QLineEdit*)> gone;
    };
    const Case cases[] = {
        {"hidden", [](QLineEdit* spare) { spare->hide(); }},
        {"disabled", [](QLineEdit* spare) { spare->setEnabled(false); }},
        {"deleted", [](QLineEdit* spare) { delete spare; }},
        {"none had the keyboard", [](QLineEdit*) {}},
    };
    QTextBrowser* viewer = window->HTMLViewer1();
    for (const bool arrows : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.label) + (arrows ? ", Alt+E, Down, Escape" : ", Alt, Escape"));
            QPointer<QLineEdit> spare = new QLineEdit(QStringLiteral("spare"), window->centralWidget());
            spare->show();
            viewer->selectAll();
            // A control other than the first, so that the first is no accident.
            window->Container_1_Title()->TextField1()->setFocus(Qt::TabFocusReason);
            spare->setFocus(Qt::TabFocusReason);
            ASSERT_EQ(QApplication::focusWidget(), spare.data());
            const bool noneHadIt = std::string(c.label) == "none had the keyboard";
            if (noneHadIt)
                spare->clearFocus();
            if (arrows) {
                PressKey(Qt::Key_E, Qt::AltModifier, QStringLiteral("e"));
                ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activePopupWidget() == window->EditMenu(); }));
                PressKey(Qt::Key_Down);
            } else {
                PressKey(Qt::Key_Alt);
                ASSERT_TRUE(window->menuBar()->hasFocus());
            }
            c.gone(spare);
            PressKey(Qt::Key_Escape);
            EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
            EXPECT_EQ(QApplication::focusWidget(), viewer);
            EXPECT_FALSE(viewer->textCursor().hasSelection());
            EXPECT_TRUE(viewer->textCursor().atEnd());
            delete spare.data();
        }
    }
}

// A key held with Alt or Meta that opens no menu is no character of the
// number: the field types nothing, and the digits typed next continue the
// number (Alt+H made "39." into "39.h", shown as 39 at its key-up, and the
// "5" then gave 395). AltGr, a key of its own, types its layout's character;
// the rows hold alike under the offscreen and the X11 platform.
TEST_F(ShownWindowTest, AKeyWithAltThatOpensNoMenuTypesNothing) {
    struct Case {
        const char* label;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* text;
        bool types;
    };
    const Case cases[] = {
        {"Alt+H (Help has no mnemonic)", Qt::Key_H, Qt::AltModifier, "h", false},
        {"Alt+Q", Qt::Key_Q, Qt::AltModifier, "q", false},
        {"Alt+Shift+H", Qt::Key_H, Qt::AltModifier | Qt::ShiftModifier, "H", false},
        {"Alt+5", Qt::Key_5, Qt::AltModifier, "5", false},
        {"Alt+.", Qt::Key_Period, Qt::AltModifier, ".", false},
        {"Alt+,", Qt::Key_Comma, Qt::AltModifier, ",", false},
        {"Alt+5 on the keypad", Qt::Key_5, Qt::AltModifier | Qt::KeypadModifier, "5", false},
        {"Meta+H", Qt::Key_H, Qt::MetaModifier, "h", false},
        {"Meta+5", Qt::Key_5, Qt::MetaModifier, "5", false},
        {"Ctrl+Meta+H", Qt::Key_H, Qt::ControlModifier | Qt::MetaModifier, "h", false},
        {"Ctrl+Alt+Meta+H", Qt::Key_H, Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier, "h", false},
        {"Ctrl+5", Qt::Key_5, Qt::ControlModifier, "5", false},
        {"AltGr as a key of its own", Qt::Key_At, Qt::GroupSwitchModifier, "@", true},
        // Only the Windows platform delivers AltGr as Ctrl with Alt; here the
        // two keys held are a slip like any other.
        {"Ctrl+Alt", Qt::Key_At, Qt::ControlModifier | Qt::AltModifier, "@", false},
    };
    auto* rate = window->Container_3_EstimatedEvapRate();
    auto* area = window->Container_4_PoolArea();
    for (const bool isRate : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.label) + (isRate ? " in the rate" : " in the area"));
            QLineEdit* field = isRate ? rate->TextField_EER() : area->TextField1();
            auto stored = [&] { return isRate ? rate->GetEvaporationRateValue() : area->GetPoolAreaValue(); };
            Enter(field, Entry::Typed, QStringLiteral("39."));
            PressKey(c.key, c.modifiers, QString::fromLatin1(c.text));
            EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
            ASSERT_TRUE(field->hasFocus());
            if (c.types) {
                // A slip after the point like any other: read as 39, never 395.
                EXPECT_EQ(field->text(), "39.@");
                TypeKeys(QStringLiteral("5"));
                PressKey(Qt::Key_Tab);
                EXPECT_EQ(field->text(), "39");
                EXPECT_EQ(stored(), 39);
                continue;
            }
            EXPECT_EQ(field->text(), "39.");
            TypeKeys(QStringLiteral("5"));
            PressKey(Qt::Key_Tab);
            EXPECT_EQ(field->text(), "39.5");
            EXPECT_EQ(stored(), 39.5);
            EXPECT_EQ(isRate ? window->p_table_data_input_US_EER : window->p_table_data_input_US_Area, 39.5);
        }
    }
}

// Alt pressed and released alone gives the bar the keyboard, and its first
// title is drawn as chosen (the application's style drew it as any other). A key the bar does not take (no title's letter, no
// arrow, Return or Escape) gives the keyboard back to the field, and a key
// that is no letter goes with it: Qt's bar dropped it, with nothing on screen
// to show that the bar held the keyboard ("39.", Alt, "5" stayed "39.", and
// so did a Tab). A letter no title has types nothing, as with Alt held.
TEST_F(ShownWindowTest, AfterAltAloneAKeyTheBarDoesNotTakeReachesTheField) {
    QMenuBar* bar = window->menuBar();
    struct Case {
        const char* label;
        std::function<void()> after;  // keys and clicks after Alt
        const char* shown;            // then, where the field still has the keyboard
        bool stillInField;
        double inUse;                 // after "5" and Tab (or the Tab alone)
    };
    QWidget* graph = window->Figure1();
    const Case cases[] = {
        {"a digit", [] { TypeKeys(QStringLiteral("5")); }, "39.5", true, 39.55},
        {"a click on the graph, then a digit",
         [graph] {
             QTest::mouseClick(graph, Qt::LeftButton, Qt::NoModifier, graph->rect().center());
             TypeKeys(QStringLiteral("5"));
         },
         "39.5", true, 39.55},
        {"Backspace", [] { PressKey(Qt::Key_Backspace); }, "39", true, 395},
        {"Tab", [] { PressKey(Qt::Key_Tab); }, "39", false, 39},
        {"Shift+Tab", [] { PressKey(Qt::Key_Backtab, Qt::ShiftModifier); }, "39", false, 39},
        {"a letter no title has", [] { TypeKeys(QStringLiteral("h")); }, "39.", true, 39.5},
        {"Escape", [] { PressKey(Qt::Key_Escape); }, "39.", true, 39.5},
        {"Alt again", [] { PressKey(Qt::Key_Alt); }, "39.", true, 39.5},
        {"a paste with Ctrl+V",
         [] {
             QApplication::clipboard()->setText(QStringLiteral("25"));
             PressKey(Qt::Key_V, Qt::ControlModifier);
         },
         "39.25", true, 39.255},
    };
    auto* rate = window->Container_3_EstimatedEvapRate();
    auto* area = window->Container_4_PoolArea();

    // The chosen title is drawn as chosen: the bar's keyboard mode shows.
    Enter(area->TextField1(), Entry::Typed, QStringLiteral("39."));
    const QRect file = bar->actionGeometry(window->FileMenu()->menuAction());
    const QImage before = bar->grab(file).toImage();
    PressKey(Qt::Key_Alt);
    ASSERT_TRUE(bar->hasFocus());
    EXPECT_NE(bar->grab(file).toImage(), before);
    PressKey(Qt::Key_Escape);
    ASSERT_TRUE(area->TextField1()->hasFocus());
    EXPECT_EQ(bar->grab(file).toImage(), before);

    for (const bool isRate : {true, false}) {
        QLineEdit* field = isRate ? rate->TextField_EER() : area->TextField1();
        auto stored = [&] { return isRate ? rate->GetEvaporationRateValue() : area->GetPoolAreaValue(); };
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.label) + (isRate ? " in the rate" : " in the area"));
            Enter(field, Entry::Typed, QStringLiteral("39."));
            PressKey(Qt::Key_Alt);
            ASSERT_TRUE(bar->hasFocus());
            EXPECT_EQ(bar->activeAction(), window->FileMenu()->menuAction());
            c.after();
            EXPECT_FALSE(bar->hasFocus());
            EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
            ASSERT_EQ(field->hasFocus(), c.stillInField);
            if (c.stillInField) {
                EXPECT_EQ(field->text(), c.shown);
                TypeKeys(QStringLiteral("5"));
                PressKey(Qt::Key_Tab);
            }
            EXPECT_FALSE(field->hasFocus());
            EXPECT_EQ(stored(), c.inUse);
        }
    }
}

// A field emptied with the keyboard stays empty while the edit goes on, after
// its key-up and at a pause, so a number pasted then is all the field holds
// (a "0" shown at the key-up or the pause made "1,250" pasted behind it into
// "01,250", 1.25 sq ft). The end of the edit shows the 0 in use. The rate's
// key-up never showed the 0.
TEST_F(ShownWindowTest, AnEmptiedFieldStaysEmptySoAPasteIsAllItHolds) {
    enum class Pause { None, AnotherWindow, MenuFromTheKeyboard };
    QWidget otherWindow;
    otherWindow.resize(120, 80);
    otherWindow.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&otherWindow));
    QApplication::setActiveWindow(window);
    auto* rate = window->Container_3_EstimatedEvapRate();
    auto* area = window->Container_4_PoolArea();
    for (const bool isRate : {false, true}) {
        for (const Pause pause : {Pause::None, Pause::AnotherWindow, Pause::MenuFromTheKeyboard}) {
            for (const Entry paste : {Entry::PastedWithCtrlV, Entry::PastedWithTheMouse}) {
                SCOPED_TRACE(std::string(isRate ? "rate" : "area") + ", pause " +
                             std::to_string(static_cast<int>(pause)) + ", " +
                             (paste == Entry::PastedWithCtrlV ? "Ctrl+V" : "the mouse"));
                QLineEdit* field = isRate ? rate->TextField_EER() : area->TextField1();
                auto stored = [&] { return isRate ? rate->GetEvaporationRateValue() : area->GetPoolAreaValue(); };
                rate->SetEvaporationRateValue(0.1875);
                area->SetPoolAreaValue(300);
                window->m_table_UpdateInputValues();

                field->setFocus();
                PressKey(Qt::Key_A, Qt::ControlModifier);
                PressKey(Qt::Key_Backspace);
                EXPECT_EQ(field->text(), "");
                EXPECT_EQ(stored(), 0);
                switch (pause) {
                case Pause::None:
                    break;
                case Pause::AnotherWindow:
                    QApplication::setActiveWindow(&otherWindow);
                    ASSERT_EQ(QApplication::activeWindow(), &otherWindow);
                    EXPECT_EQ(field->text(), "");
                    QApplication::setActiveWindow(window);
                    break;
                case Pause::MenuFromTheKeyboard:
                    PressKey(Qt::Key_E, Qt::AltModifier, QStringLiteral("e"));
                    ASSERT_TRUE(
                        QTest::qWaitFor([&] { return QApplication::activePopupWidget() == window->EditMenu(); }));
                    EXPECT_EQ(field->text(), "");
                    PressKey(Qt::Key_Escape);
                    break;
                }
                ASSERT_TRUE(field->hasFocus());
                EXPECT_EQ(field->text(), "");
                EXPECT_EQ(stored(), 0);

                QApplication::clipboard()->setText(QStringLiteral("1,250"));
                if (paste == Entry::PastedWithCtrlV)
                    PressKey(Qt::Key_V, Qt::ControlModifier);
                else
                    field->paste();  // the middle button's paste, which releases no key
                EXPECT_EQ(field->text(), "1,250");
                PressKey(Qt::Key_Tab);
                // The rate reads every comma as its decimal point.
                const double value = isRate ? 1.25 : 1250;
                EXPECT_EQ(field->text(), isRate ? "1.25" : "1250");
                EXPECT_EQ(stored(), value);
                EXPECT_EQ(isRate ? window->p_table_data_input_US_EER : window->p_table_data_input_US_Area, value);
            }
        }
        // Emptied and left, the field shows the 0 in use.
        QLineEdit* field = isRate ? rate->TextField_EER() : area->TextField1();
        field->setFocus();
        PressKey(Qt::Key_A, Qt::ControlModifier);
        PressKey(Qt::Key_Backspace);
        PressKey(Qt::Key_Tab);
        EXPECT_EQ(field->text(), "0");
    }
}

// A click on a control that takes no focus, such as the graph, leaves the
// edit going: the text stays as it is until the user ends the edit.
TEST_F(ShownWindowTest, AClickOnTheGraphEndsNoEdit) {
    const QString text = QStringLiteral("1/4");
    for (QLineEdit* field :
         {window->Container_3_EstimatedEvapRate()->TextField_EER(), window->Container_4_PoolArea()->TextField1()}) {
        SCOPED_TRACE(field->parentWidget()->objectName().toStdString());
        Enter(field, Entry::PastedWithTheMouse, text);
        QWidget* graph = window->Figure1();
        QTest::mouseClick(graph, Qt::LeftButton, Qt::NoModifier, graph->rect().center());
        EXPECT_TRUE(field->hasFocus());
        EXPECT_EQ(field->text(), text);
        QTest::keyClick(field, Qt::Key_Tab);
        EXPECT_EQ(field->text(), "1");
    }
}

// The unit switch converts, and the save writes, the number the fields read
// from a comma: the same value the table was given.
TEST_F(ShownWindowTest, TheUnitSwitchAndTheSaveUseTheNumberReadFromTheField) {
    auto* rate = window->Container_3_EstimatedEvapRate();
    auto* area = window->Container_4_PoolArea();
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    for (const bool metric : {false, true}) {
        SCOPED_TRACE(metric ? "typed in metric units" : "typed in U.S. units");
        Click(window->Container_6_UnitSystem()->RadioButton1(metric ? 1 : 0));
        Enter(rate->TextField_EER(), Entry::Typed, QStringLiteral("0,25"));
        Enter(area->TextField1(), Entry::Typed, QStringLiteral("1,250"));
        EXPECT_EQ(area->TextField1()->text(), "1,250");

        // Saved as typed, before the edit is finished: the file holds U.S. units.
        const QString path = tmp.filePath(metric ? QStringLiteral("metric.txt") : QStringLiteral("us.txt"));
        dialogs.answers.push_back(path);
        window->button_SaveDataFile_Action();
        const double usRate = metric ? Window1::m_util_CentimetersToInches(0.25) : 0.25;
        const double usArea = metric ? Window1::m_util_SquareMetersToSquareFeet(1250) : 1250;
        const QList<QByteArray> lines = testsupport::ReadAll(path).split('\n');
        ASSERT_GE(lines.size(), 4);
        EXPECT_EQ(lines[2], "Estimated Evaporation Rate: " + num::FormatMask(usRate, u"#.0000").toLatin1());
        EXPECT_EQ(lines[3], "Pool Area: " + num::FormatMask(usArea, u"#.0").toLatin1());

        // The switch to the other system converts the numbers in use.
        Click(window->Container_6_UnitSystem()->RadioButton1(metric ? 0 : 1));
        const double otherRate = metric ? usRate : Window1::m_util_InchesToCentimeters(0.25);
        const double otherArea = metric ? usArea : Window1::m_util_SquareFeetToSquareMeters(1250);
        EXPECT_EQ(rate->GetEvaporationRateValue(), otherRate);
        EXPECT_EQ(area->GetPoolAreaValue(), otherArea);
        EXPECT_EQ(rate->TextField_EER()->text(), num::FormatMask(otherRate, u"#.0000"));
        EXPECT_EQ(area->TextField1()->text(), num::FormatMask(otherArea, u"#.0"));
        EXPECT_EQ(metric ? window->p_table_data_input_US_Area : window->p_table_data_input_Metric_Area, otherArea);
    }
}

TEST_F(RealWindowTest, AGraphOptionReplotsWithoutRebuildingTheTable) {
    auto* options = window->Container_7_AllData();
    Click(options->cb_Points());
    EXPECT_FALSE(window->p_ShowAllPoints);
    Click(options->cb_BestFit());
    EXPECT_FALSE(window->p_ShowAllPoints);
    EXPECT_TRUE(TableTrace().isEmpty());
}
