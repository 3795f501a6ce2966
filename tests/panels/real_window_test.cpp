// The panels, the hub and the unit switch in the real, opened main window
// with a data file loaded: what the system log shows, and which inputs the
// rate table ends up with.
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QPointer>
#include <QTemporaryDir>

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
// after the point or after a zero leaves the text alone, so the next digit
// lands behind it (a key-up that showed "39." as 39 made "39.5" into 395).
TEST_F(RealWindowTest, AFractionTypedKeyByKeyIsStoredShownAndTabledAsTyped) {
    struct Typed {
        const char* keys;
        const char* areaShows;  // the rate field always shows the keys typed
        double value;
    };
    const std::vector<Typed> typed = {
        {"39.5", "39.5", 39.5},    {"0.05", "0.05", 0.05},       {"42.05", "42.05", 42.05},
        {"1.005", "1.005", 1.005}, {"300.25", "300.25", 300.25}, {"12.0", "12.0", 12},
        {".75", "0.75", 0.75},     {"7", "7", 7},
    };
    struct Field {
        const char* label;
        QLineEdit* field;
        std::function<double()> stored;
        std::function<double()> usInput;      // the table's U.S. input
        std::function<double()> metricInput;  // the table's metric input
        double (*toUS)(double);               // metric to U.S.
        bool showsAsRead;                     // a finished number is shown as read
    };
    auto* rate = window->Container_3_EstimatedEvapRate();
    auto* area = window->Container_4_PoolArea();
    const std::vector<Field> fields = {
        {"pool area", area->TextField1(), [=] { return area->GetPoolAreaValue(); },
         [this] { return window->p_table_data_input_US_Area; },
         [this] { return window->p_table_data_input_Metric_Area; }, &Window1::m_util_SquareMetersToSquareFeet, true},
        {"evaporation rate", rate->TextField_EER(), [=] { return rate->GetEvaporationRateValue(); },
         [this] { return window->p_table_data_input_US_EER; }, [this] { return window->p_table_data_input_Metric_EER; },
         &Window1::m_util_CentimetersToInches, false},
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
                EXPECT_EQ(f.field->text(), f.showsAsRead ? t.areaShows : t.keys);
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
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        switch (entry) {
        case Entry::Typed:
            if (text.isEmpty())
                QTest::keyClick(field, Qt::Key_Delete);
            else
                QTest::keyClicks(field, text);
            break;
        case Entry::PastedWithCtrlV:
            QApplication::clipboard()->setText(text);
            QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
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
            QTest::keyClick(field, Qt::Key_Tab);
            break;
        case Finish::Backtab:
            QTest::keyClick(field, Qt::Key_Backtab, Qt::ShiftModifier);
            break;
        case Finish::Enter:
            QTest::keyClick(field, Qt::Key_Return);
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
            window->menuWidget()->setFocus(Qt::MenuBarFocusReason);
            QTest::mouseClick(window->Container_1_Title()->TextField1(), Qt::LeftButton);
            break;
        }
        ASSERT_FALSE(field->hasFocus() && finish != Finish::Enter);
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
        // The area: a comma is the decimal point unless it separates thousands;
        // a comma number stays as typed, any other text shows as read on key-up.
        {Field::Area, E::Typed, "39,5", "39,5", 39.5, "39.5", F::Tab},
        {Field::Area, E::PastedWithCtrlV, "39,5", "39,5", 39.5, "39.5", F::Enter},
        {Field::Area, E::Typed, "1,250", "1,250", 1250, "1250", F::ClickElsewhere},
        {Field::Area, E::PastedWithTheMouse, "1,250", "1,250", 1250, "1250", F::Tab},
        {Field::Area, E::Typed, "1,250,000", "1,250,000", 1250000, "1250000", F::Enter},
        {Field::Area, E::PastedWithCtrlV, "12,345.5", "12,345.5", 12345.5, "12345.5", F::Tab},
        {Field::Area, E::Typed, "0,476", "0,476", 0.476, "0.476", F::ClickElsewhere},
        {Field::Area, E::PastedWithCtrlV, "1/4", "1", 1, "1", F::Tab},
        {Field::Area, E::PastedWithTheMouse, "1/4", "1/4", 1, "1", F::ClickElsewhere},
        {Field::Area, E::Typed, "", "0", 0, "0", F::Tab},
        {Field::Area, E::PastedWithTheMouse, "", "", 0, "0", F::Enter},
        {Field::Area, E::PastedWithCtrlV, "1.250,5", "1.25", 1.25, "1.25", F::Tab},
        {Field::Area, E::PastedWithCtrlV, "39,5 sq ft", "39.5", 39.5, "39.5", F::Enter},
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
// takes the focus and gives it back, or a menu of the menu bar opens and
// closes (with the mouse, or from the keyboard through the bar's keyboard
// mode). The field takes its text in as a key-up does (so a paste with the
// mouse too), and a number still being typed stays as typed with the
// insertion point and the selection where they were, so the digits typed on
// continue it (a pause that finished the edit made "39." then "5" into 395).
// Any other text that is no plain number shows the number in use, so the
// field never shows one number while the table uses another.
TEST_F(ShownWindowTest, ANumberBeingTypedSurvivesAPauseAndTypingOnContinuesIt) {
    enum class Field { Rate, Area };
    enum class Pause { AnotherWindow, Menu, MenuFromTheKeyboard };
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
        {Field::Area, E::Typed, ".", false, ".", 0, "5", "0.5", 0.5},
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
    QApplication::setActiveWindow(window);
    ASSERT_EQ(QApplication::activeWindow(), window.data());
    const char* const pauses[] = {"another window", "a menu opened", "a menu opened with Alt+E"};
    for (const Pause pause : {Pause::AnotherWindow, Pause::Menu, Pause::MenuFromTheKeyboard}) {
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
                QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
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
            case Pause::MenuFromTheKeyboard:
                QTest::keyClick(field, Qt::Key_E, Qt::AltModifier);
                ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activePopupWidget() == window->EditMenu(); }));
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
            case Pause::MenuFromTheKeyboard:
                QTest::keyClick(window->EditMenu(), Qt::Key_Escape);
                QTest::keyClick(window->menuWidget(), Qt::Key_Escape);  // leaves the bar's keyboard mode
                ASSERT_TRUE(QTest::qWaitFor([&] { return field->hasFocus(); }));
                break;
            }
            ASSERT_TRUE(field->hasFocus());
            EXPECT_EQ(field->text(), QString::fromLatin1(c.shownInPause));
            if (stays) {
                EXPECT_EQ(field->cursorPosition(), cursor);
                EXPECT_EQ(field->selectedText(), selected);
            }

            QTest::keyClicks(field, QString::fromLatin1(c.typedOn));
            EXPECT_EQ(field->text(), QString::fromLatin1(c.shownAfter));
            EXPECT_EQ(stored(), c.value);
            EXPECT_EQ(tabled(), c.value);
        }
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
