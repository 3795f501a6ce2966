// The evaporation-rate and pool-area panels: typing, arrows, the wheel and
// Alt, the setters, and which stored value each notice finds.
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QToolButton>

#include <string>
#include <utility>
#include <vector>

#include "panel_fixture.h"
#include "panels/numeric_field.h"

using namespace paneltest;

namespace {
const QPoint kUp1(0, 120);
}

// A key held with Alt types nothing into a numeric field, but AltGr types
// its layout's character: on X11 and Wayland AltGr is a key of its own, so
// Ctrl with Alt there is two keys held by mistake (Ctrl+Alt+. typed a second
// point, "39.." showed as 39, and the next "5" gave 395); on Windows AltGr
// arrives as Ctrl with Alt.
TEST(NumericFieldKeys, OnlyAltGrTypesWithAlt) {
    using A = NumericField::AltGr;
    struct Case {
        const char* label;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* text;
        A altGr;
        bool typesNothing;
    };
    const Qt::KeyboardModifiers ctrlAlt = Qt::ControlModifier | Qt::AltModifier;
    const Case cases[] = {
        {"Ctrl+Alt+. on X11", Qt::Key_Period, ctrlAlt, ".", A::OwnKey, true},
        {"Ctrl+Alt+, on X11", Qt::Key_Comma, ctrlAlt, ",", A::OwnKey, true},
        {"Ctrl+Alt+5 on X11", Qt::Key_5, ctrlAlt, "5", A::OwnKey, true},
        {"Ctrl+Alt+Shift+- on X11", Qt::Key_Underscore, ctrlAlt | Qt::ShiftModifier, "_", A::OwnKey, true},
        {"AltGr+Q on X11", Qt::Key_At, Qt::GroupSwitchModifier, "@", A::OwnKey, false},
        {"AltGr+Q with no modifier reported on X11", Qt::Key_At, Qt::NoModifier, "@", A::OwnKey, false},
        {"AltGr+Q on Windows", Qt::Key_At, ctrlAlt, "@", A::OwnKeyOrCtrlAlt, false},
        {"Alt+. on Windows", Qt::Key_Period, Qt::AltModifier, ".", A::OwnKeyOrCtrlAlt, true},
        {"Ctrl+Alt+Meta+. on Windows", Qt::Key_Period, ctrlAlt | Qt::MetaModifier, ".", A::OwnKeyOrCtrlAlt, true},
        {"Alt+Backspace", Qt::Key_Backspace, Qt::AltModifier, "\b", A::OwnKey, false},
    };
    for (const Case& c : cases) {
        QKeyEvent key(QEvent::KeyPress, c.key, c.modifiers, QString::fromLatin1(c.text));
        EXPECT_EQ(NumericField::TypesNothing(key, c.altGr), c.typesNothing) << c.label;
    }
}

// ---------------------------------------------------------------------------
// Evaporation rate

TEST_F(PanelTest, RateSetterStoresInFullShowsFourDecimalsAndReportsTheNewRate) {
    struct Case {
        double rate;
        const char* shown;
    };
    for (const Case& c : {Case{0, ".0000"}, Case{0.47625, ".4763"}, Case{1.5, "1.5000"}, Case{0.123456, ".1235"}}) {
        rate()->SetEvaporationRateValue(c.rate);
        EXPECT_EQ(rate()->TextField_EER()->text(), c.shown);
        EXPECT_EQ(rate()->GetEvaporationRateValue(), c.rate);
        const QStringList log = Take();
        ASSERT_EQ(log.size(), 4) << c.shown;
        // The notice already finds the new rate.
        EXPECT_EQ(log.front(), QStringLiteral("notice 2 '%1' rate=%2 area=300").arg(c.shown, Plain(c.rate)));
    }
    // The same text again raises no notice.
    rate()->SetEvaporationRateValue(0.123456);
    EXPECT_TRUE(Take().isEmpty());
}

TEST_F(PanelTest, TypingOneRateCharacterPostsTwiceFirstWithTheOldRate) {
    QLineEdit* field = rate()->TextField_EER();
    field->setText(QStringLiteral("0.2"));
    Take();
    field->setCursorPosition(3);
    QTest::keyClick(field, Qt::Key_5);
    EXPECT_EQ(field->text(), "0.25");
    EXPECT_EQ(Take(), QStringList({
                          "notice 2 '0.25' rate=0.1875 area=300",
                          "inputs rate=0.1875 area=300 units=0",
                          "graph",
                          "table reporting units changed",
                          "notice 2 '0.25' rate=0.25 area=300",
                          "inputs rate=0.25 area=300 units=0",
                          "graph",
                          "table reporting units changed",
                      }));
    // A key that changes no text posts once, from its release; the text stays as typed.
    field->setText(QStringLiteral("abc"));
    Take();
    QTest::keyClick(field, Qt::Key_Left);
    EXPECT_EQ(Take().filter(QStringLiteral("notice")), QStringList({"notice 2 'abc' rate=0 area=300"}));
    EXPECT_EQ(field->text(), "abc");
}

TEST_F(PanelTest, RateArrowsStepFromTheTextStoreFirstAndPostOnlyThroughTheTextChange) {
    struct Case {
        double start;        // set through the setter
        bool up;
        const char* shown;   // after the click
        double stored;
    };
    const std::vector<Case> cases = {
        {0.1875, true, "0.1885", 0.1885},
        {0.47625, true, "0.4773", 0.4773},  // from the shown .4763, not the stored value
        {0.1875, false, "0.1865", 0.1865},
        {0.0004, false, "0", 0},            // never below 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        rate()->SetEvaporationRateValue(c.start);
        Take();
        QToolButton* button = c.up ? rate()->UpDownArrows1()->upButton() : rate()->UpDownArrows1()->downButton();
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(rate()->TextField_EER()->text(), c.shown);
        EXPECT_NEAR(rate()->GetEvaporationRateValue(), c.stored, 1e-12);
        const QStringList notices = Take().filter(QStringLiteral("notice"));
        ASSERT_EQ(notices.size(), 1);
        EXPECT_EQ(notices.front(), QStringLiteral("notice 2 '%1' rate=%1 area=300").arg(c.shown));
    }
    // Text that is no number reads 0; a comma is the decimal point.
    const std::vector<std::pair<const char*, const char*>> fromText = {
        {"none", "0.001"}, {"0,25", "0.251"}, {"1,270", "1.271"}, {"1/4", "1.001"}};
    for (const auto& [text, shown] : fromText) {
        rate()->TextField_EER()->setText(QString::fromLatin1(text));
        QTest::mouseClick(rate()->UpDownArrows1()->upButton(), Qt::LeftButton);
        EXPECT_EQ(rate()->TextField_EER()->text(), shown) << text;
    }
    // A down click on "0" sets the same text: no change, no notice.
    rate()->TextField_EER()->setText(QStringLiteral("0"));
    Take();
    QTest::mouseClick(rate()->UpDownArrows1()->downButton(), Qt::LeftButton);
    EXPECT_TRUE(Take().isEmpty());
    EXPECT_EQ(rate()->GetEvaporationRateValue(), 0);
}

TEST_F(PanelTest, RateWheelPostsTheChangeWithTheOldRateThenItsOwnNotice) {
    struct Case {
        const char* label;
        QPoint angle;
        Qt::KeyboardModifiers modifiers;
        const char* shown;
        const char* prefix;
    };
    const std::vector<Case> cases = {
        {"three notches up", {0, 360}, Qt::NoModifier, "0.1905", "Up: "},
        {"one notch down", {0, -120}, Qt::NoModifier, "0.1865", "Down: "},
        {"Alt, vertical amount", {0, 360}, Qt::AltModifier, "0.18753", "Up: "},
        {"Alt as X11 delivers it, in the horizontal amount", {360, 0}, Qt::AltModifier, "0.18753", "Up: "},
        {"Alt as X11 delivers it, down", {-120, 0}, Qt::AltModifier, "0.18749", "Down: "},
        {"horizontal only: no step, plain text", {120, 0}, Qt::NoModifier, "0.1875", "Down: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        rate()->SetEvaporationRateValue(0.1875);
        Take();
        EXPECT_FALSE(SendWheel(rate(), c.angle, c.modifiers));  // reported as not handled
        EXPECT_EQ(rate()->TextField_EER()->text(), c.shown);
        EXPECT_EQ(Plain(rate()->GetEvaporationRateValue()), c.shown);
        EXPECT_EQ(Take().filter(QStringLiteral("notice")),
                  QStringList({QStringLiteral("notice 2 '%1' rate=0.1875 area=300").arg(c.shown),
                               QStringLiteral("notice 2 '%1%2' rate=%2 area=300").arg(c.prefix, c.shown)}));
    }
}

TEST_F(PanelTest, WheelCarriesFractionsOfANotchAndReachesThePanelThroughItsField) {
    rate()->TextField_EER()->setText(QStringLiteral("0.5"));
    for (int i = 0; i < 4; ++i)
        SendWheel(rate(), {0, 30});  // a high-resolution wheel: a quarter notch each
    EXPECT_EQ(rate()->TextField_EER()->text(), "0.501");
    EXPECT_EQ(rate()->GetEvaporationRateValue(), 0.501);

    // A wheel event over the field goes on to the panel.
    SendWheel(rate()->TextField_EER(), kUp1);
    EXPECT_EQ(rate()->TextField_EER()->text(), "0.502");
    SendWheel(area()->TextField1(), kUp1);
    EXPECT_EQ(area()->TextField1()->text(), "300.01");
}

// A touchpad sends many events of a fraction of a notch: none of them may
// show the number again, post a notice or refresh anything until the
// fractions make a whole notch, in either direction.
TEST_F(PanelTest, WheelFractionsChangeAndPostNothingUntilAWholeNotch) {
    struct Case {
        const char* label;
        QPoint angle;
        Qt::KeyboardModifiers modifiers;
    };
    const std::vector<Case> cases = {
        {"a quarter notch up", {0, 30}, Qt::NoModifier},
        {"a quarter notch down", {0, -30}, Qt::NoModifier},
        {"a quarter notch with Alt, as X11 delivers it", {30, 0}, Qt::AltModifier},
        {"a quarter notch sideways", {30, 0}, Qt::NoModifier},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        for (InputPanelFrame* panel : std::initializer_list<InputPanelFrame*>{rate(), area()}) {
            rate()->SetEvaporationRateValue(0.1875);
            area()->SetPoolAreaValue(300);
            Take();
            for (int i = 0; i < 3; ++i)
                EXPECT_FALSE(SendWheel(panel, c.angle, c.modifiers));
            EXPECT_EQ(rate()->TextField_EER()->text(), ".1875");
            EXPECT_EQ(area()->TextField1()->text(), "300.0");
            EXPECT_TRUE(Take().isEmpty());
            // The fourth quarter completes the notch: one step, as a notch.
            SendWheel(panel, c.angle, c.modifiers);
            EXPECT_FALSE(Take().filter(QStringLiteral("notice")).isEmpty());
            // Back to no remainder for the next case.
            SendWheel(panel, -c.angle * 4, c.modifiers);
            SendWheel(panel, c.angle * 4, c.modifiers);
        }
    }
}

TEST_F(PanelTest, WheelOverDisabledPanelsDoesNothing) {
    rate()->EnableControls(false);
    area()->EnableControls(false);
    EXPECT_FALSE(SendWheel(rate(), kUp1));
    EXPECT_FALSE(SendWheel(area(), kUp1));
    EXPECT_FALSE(SendWheel(area()->TextField1(), kUp1));
    EXPECT_EQ(rate()->TextField_EER()->text(), ".1875");
    EXPECT_EQ(area()->TextField1()->text(), "300.0");
    EXPECT_TRUE(Take().isEmpty());
}

// ---------------------------------------------------------------------------
// Pool area

TEST_F(PanelTest, AreaSetterShowsOneDecimalAndPostsNothing) {
    struct Case {
        double area;
        const char* shown;
    };
    for (const Case& c : {Case{0, ".0"}, Case{300, "300.0"}, Case{27.87068, "27.9"}, Case{12.25, "12.3"}}) {
        area()->SetPoolAreaValue(c.area);
        EXPECT_EQ(area()->GetPoolAreaString(), c.shown);
        EXPECT_EQ(area()->GetPoolAreaValue(), c.area);
    }
    EXPECT_TRUE(Take().isEmpty());
}

TEST_F(PanelTest, AreaKeyUpStoresTheNumberLeavesTheTextAsTypedAndPostsOnce) {
    QLineEdit* field = area()->TextField1();
    // A key that changes nothing posts once; the masked 300.0 stays.
    QTest::keyClick(field, Qt::Key_End);
    EXPECT_EQ(field->text(), "300.0");
    EXPECT_EQ(Take(), QStringList({"notice 3 '300.0' rate=0.1875 area=300", "inputs rate=0.1875 area=300 units=0",
                                   "graph", "table pool area changed"}));

    struct Case {
        const char* before;
        Qt::Key key;
        const char* after;
        double stored;
    };
    const std::vector<Case> cases = {
        {"300", Qt::Key_Period, "300.", 300},
        {"42.0", Qt::Key_End, "42.0", 42},
        {"1.00", Qt::Key_5, "1.005", 1.005},
        {"", Qt::Key_Minus, "-", 0},
        {"", Qt::Key_0, "0", 0},
        {"5", Qt::Key_Backspace, "", 0},  // emptied for a new number: stays empty, stores 0
        {"0", Qt::Key_5, "05", 5},
        {"0300", Qt::Key_End, "0300", 300},
        // A slip after the point stays where the user can see and mend it;
        // the number read is the one before it, and the next digit does not
        // make it ten times that.
        {"39.", Qt::Key_Period, "39..", 39},
        {"39..", Qt::Key_5, "39..5", 39},
        {"39.", Qt::Key_A, "39.a", 39},
        {"39.", Qt::Key_Space, "39. ", 39},
        {"39.", Qt::Key_Minus, "39.-", 39},
        {"12", Qt::Key_Minus, "12-", 12},
        {"-", Qt::Key_4, "-4", -4},  // negative numbers are kept as read
        {"abc", Qt::Key_Home, "abc", 0},
        {"27.9", Qt::Key_End, "27.9", 27.9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        field->setText(QString::fromLatin1(c.before));
        Take();
        QTest::keyClick(field, c.key);
        EXPECT_EQ(field->text(), c.after);
        EXPECT_EQ(area()->GetPoolAreaValue(), c.stored);
        EXPECT_EQ(Take().filter(QStringLiteral("notice")),
                  QStringList({QStringLiteral("notice 3 '%1' rate=0.1875 area=%2").arg(c.after, Plain(c.stored))}));
    }
}

TEST_F(PanelTest, AreaKeyUpKeepsTheInsertionPointWhenTheTextStaysTheSame) {
    QLineEdit* field = area()->TextField1();
    field->setText(QStringLiteral("300"));
    field->setCursorPosition(3);
    QTest::keyClick(field, Qt::Key_Left);
    QTest::keyClick(field, Qt::Key_Left);
    EXPECT_EQ(field->cursorPosition(), 1);
    QTest::keyClick(field, Qt::Key_5);
    EXPECT_EQ(field->text(), "3500");
}

// Select all and retype in the rate field: its key-up leaves the text as
// typed, so the selection made by Ctrl+A is never lost.
TEST_F(PanelTest, RateSelectAllAndRetypeReplacesTheRate) {
    QLineEdit* field = rate()->TextField_EER();
    field->setFocus();
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(field->selectedText(), ".1875");
    QTest::keyClicks(field, QStringLiteral("0.25"));
    EXPECT_EQ(field->text(), "0.25");
    EXPECT_EQ(rate()->GetEvaporationRateValue(), 0.25);
}

// The key-up leaves the text and the user's selection alone, so the digits
// typed next replace what was selected. Notices stay one per key-up.
TEST_F(PanelTest, AreaKeyUpKeepsTheSelectionSoRetypingReplacesTheArea) {
    struct Case {
        const char* label;
        std::function<void(QLineEdit*)> select;
    };
    const std::vector<Case> cases = {
        {"Ctrl+A", [](QLineEdit* f) { QTest::keyClick(f, Qt::Key_A, Qt::ControlModifier); }},
        {"Shift+Home from the end",
         [](QLineEdit* f) {
             QTest::keyClick(f, Qt::Key_End);
             QTest::keyClick(f, Qt::Key_Home, Qt::ShiftModifier);
         }},
    };
    const std::vector<std::pair<const char*, const char*>> texts = {
        {"300.0", "300.0"}, {"0300", "0300"}, {"39..5", "39..5"}};
    QLineEdit* field = area()->TextField1();
    for (const Case& c : cases) {
        for (const auto& [before, shown] : texts) {
            SCOPED_TRACE(std::string(c.label) + " on " + before);
            field->setText(QString::fromLatin1(before));
            field->setFocus();
            Take();
            c.select(field);
            EXPECT_EQ(field->text(), shown);
            EXPECT_EQ(field->selectedText(), shown);
            QTest::keyClicks(field, QStringLiteral("250"));
            EXPECT_EQ(field->text(), "250");
            EXPECT_EQ(area()->GetPoolAreaValue(), 250);
            const QStringList notices = Take().filter(QStringLiteral("notice"));
            ASSERT_FALSE(notices.isEmpty());
            EXPECT_EQ(notices.back(), "notice 3 '250' rate=0.1875 area=250");
        }
    }

    // A part selected stays selected as the user extends it.
    field->setText(QStringLiteral("0300"));
    field->setSelection(1, 2);
    QTest::keyClick(field, Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(field->text(), "0300");
    EXPECT_EQ(field->selectedText(), "300");
    EXPECT_EQ(field->cursorPosition(), 4);
}

// A step leaves the insertion point at the end, or a text selected whole
// selected whole: the digit typed next is added to the number shown, or
// replaces it whole, never a part of it.
TEST_F(PanelTest, AreaArrowsAndWheelPostOneNoticeWithTheNewAreaStored) {
    struct Case {
        const char* label;
        const char* before;
        std::function<bool(PanelTest*)> act;  // returns whether a wheel event was accepted
        const char* shown;
        const char* notice;
        std::pair<int, int> selected = {-1, 0};  // start and length selected before the step
        const char* typedOn = nullptr;           // the text after a "5" typed next
    };
    auto up = [](PanelTest* t) {
        QTest::mouseClick(t->area()->UpDownArrows1()->upButton(), Qt::LeftButton);
        return false;
    };
    auto down = [](PanelTest* t) {
        QTest::mouseClick(t->area()->UpDownArrows1()->downButton(), Qt::LeftButton);
        return false;
    };
    auto wheel = [](QPoint angle, Qt::KeyboardModifiers m = Qt::NoModifier) {
        return [=](PanelTest* t) { return SendWheel(t->area(), angle, m); };
    };
    const std::vector<Case> cases = {
        {"up arrow from the masked text", "300.0", up, "301", "Up: 301"},
        {"down arrow never below 0", "0.5", down, "0", "Down: 0"},
        {"up arrow on no number", "x", up, "1", "Up: 1"},
        {"up arrow on a decimal comma", "39,5", up, "40.5", "Up: 40.5"},
        {"down arrow on a thousands comma", "1,250", down, "1249", "Down: 1249"},
        {"notch on a decimal comma", "0,476", wheel({0, 120}), "0.486", "Up: 0.486"},
        {"two notches", "300", wheel({0, 240}), "300.02", "Up: 300.02"},
        {"Alt notch as X11 delivers it", "300", wheel({120, 0}, Qt::AltModifier), "300.0001", "Up: 300.0001"},
        {"Alt notch, synthetic shape", "1500", wheel({0, 120}, Qt::AltModifier), "1500.0001", "Up: 1500.0001"},
        {"down notch", "300", wheel({0, -120}), "299.99", "Down: 299.99"},
        {"no vertical amount", "300.0", wheel({120, 0}), "300", "Down: 300"},
        {"up arrow with a part selected", "300.0", up, "301", "Up: 301", {1, 2}, "3015"},
        {"notch with a part selected", "39.5", wheel({0, 120}), "39.51", "Up: 39.51", {0, 2}, "39.515"},
        {"no vertical amount with a part selected", "300", wheel({120, 0}), "300", "Down: 300", {1, 2}, "3005"},
        {"down arrow at 0 with the insertion point before it", "0", down, "0", "Down: 0", {0, 0}, "05"},
        {"up arrow with the whole selected", "300.0", up, "301", "Up: 301", {0, 5}, "5"},
        {"notch with the whole selected", "300", wheel({0, -120}), "299.99", "Down: 299.99", {0, 3}, "5"},
    };
    QLineEdit* field = area()->TextField1();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        field->setText(QString::fromLatin1(c.before));
        if (c.selected.first >= 0)
            field->setSelection(c.selected.first, c.selected.second);
        Take();
        EXPECT_FALSE(c.act(this));
        EXPECT_EQ(field->text(), c.shown);
        EXPECT_EQ(Plain(area()->GetPoolAreaValue()), c.shown);
        EXPECT_EQ(Take().filter(QStringLiteral("notice")),
                  QStringList({QStringLiteral("notice 3 '%1' rate=0.1875 area=%2").arg(c.notice, c.shown)}));
        if (c.typedOn) {
            QTest::keyClick(field, Qt::Key_5);
            EXPECT_EQ(field->text(), c.typedOn);
            Take();
        }
    }
}

// ---------------------------------------------------------------------------
// Text that arrives without a key (pasted, cut or dropped with the mouse)

class PasteTest : public PanelTest {
protected:
    void SetUp() override {
        PanelTest::SetUp();
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    // Puts the text into the field as a mouse paste does, then moves the focus away.
    static void PasteAndLeave(QLineEdit* field, const QString& text, QWidget* next) {
        field->setFocus();
        field->selectAll();
        QApplication::clipboard()->setText(text);
        field->paste();
        next->setFocus();
    }
};

TEST_F(PasteTest, APastedRateIsTakenInWhenTheFieldIsLeft) {
    PasteAndLeave(rate()->TextField_EER(), QStringLiteral("0.25"), title()->TextField1());
    EXPECT_EQ(rate()->GetEvaporationRateValue(), 0.25);
    // The paste's own change first, with the old rate; then the rate taken in.
    EXPECT_EQ(Take().filter(QStringLiteral("notice")),
              QStringList({"notice 2 '0.25' rate=0.1875 area=300", "notice 2 '0.25' rate=0.25 area=300"}));
}

TEST_F(PasteTest, APastedAreaIsTakenInWhenTheFieldIsLeft) {
    PasteAndLeave(area()->TextField1(), QStringLiteral("27.9"), title()->TextField1());
    EXPECT_EQ(area()->GetPoolAreaValue(), 27.9);
    EXPECT_EQ(area()->TextField1()->text(), "27.9");
    EXPECT_EQ(Take().filter(QStringLiteral("notice")), QStringList({"notice 3 '27.9' rate=0.1875 area=27.9"}));
}

TEST_F(PasteTest, LeavingAFieldThatShowsTheStoredValueKeepsItsFullPrecision) {
    rate()->SetEvaporationRateValue(0.47625);  // shows .4763
    area()->SetPoolAreaValue(27.87068);        // shows 27.9
    Take();
    for (QLineEdit* field : {rate()->TextField_EER(), area()->TextField1()}) {
        field->setFocus();
        field->setText(field->text() + QStringLiteral("1"));
        field->setText(field->text().chopped(1));  // back to what it showed
        title()->TextField1()->setFocus();
    }
    EXPECT_EQ(rate()->GetEvaporationRateValue(), 0.47625);
    EXPECT_EQ(area()->GetPoolAreaValue(), 27.87068);
    EXPECT_EQ(Take().filter(QStringLiteral("notice 3")), QStringList());
}
