// The menu bar: its menus and items, and where each item's command goes.
#include <QAction>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTextBrowser>
#include <QTextCursor>
#include <QWheelEvent>
#include <QtTest/qtestspontaneevent.h>

#include "app/app.h"
#include "panels/main_menu_bar.h"
#include "panels/proto_container_1_title.h"
#include "panels/proto_container_3_estimatedevaprate.h"
#include "panels/proto_container_4_poolarea.h"
#include "platform/menu_handlers.h"
#include "shell_fixture.h"

using namespace shelltest;

namespace {

struct Entry {
    const char* name;
    const char* caption;  // nullptr: a separator
    const char* shortcut;
};

void ExpectMenu(QMenu* menu, const char* caption, std::initializer_list<Entry> entries) {
    ASSERT_NE(menu, nullptr) << caption;
    EXPECT_EQ(menu->title(), QLatin1String(caption));
    const QList<QAction*> items = menu->actions();
    ASSERT_EQ(items.size(), static_cast<qsizetype>(entries.size())) << caption;
    int i = 0;
    for (const Entry& e : entries) {
        QAction* item = items.at(i++);
        EXPECT_EQ(item->objectName(), QLatin1String(e.name));
        if (!e.caption) {
            EXPECT_TRUE(item->isSeparator()) << e.name;
            continue;
        }
        EXPECT_FALSE(item->isSeparator()) << e.name;
        EXPECT_EQ(item->text(), QLatin1String(e.caption)) << e.name;
        EXPECT_EQ(item->shortcut(), QKeySequence(QLatin1String(e.shortcut))) << e.name;
        EXPECT_TRUE(item->isVisible() && item->isEnabled()) << e.name;
    }
}

}  // namespace

// The window as a user meets it with a file loaded: the panels enabled and
// the window active, so that focus and menus behave as on a desktop.
class MenuTest : public ShellTest {
protected:
    ::testing::AssertionResult enableAndActivate() {
        w->m_ui_EnableWidgets(true);
        w->activateWindow();
        if (!QTest::qWaitForWindowActive(w))
            return ::testing::AssertionFailure() << "the window never became active";
        return ::testing::AssertionSuccess();
    }
    QLineEdit* titleField() const { return w->Container_1_Title()->findChild<QLineEdit*>(); }
    QLineEdit* rateField() const { return w->Container_3_EstimatedEvapRate()->findChild<QLineEdit*>(); }
    QLineEdit* areaField() const { return w->Container_4_PoolArea()->findChild<QLineEdit*>(); }
};

TEST_F(MenuTest, BarHoldsFileEditAndHelpInOrder) {
    MainMenuBar* bar = MainMenuBar::Get();
    ASSERT_EQ(w->menuWidget(), bar);
    EXPECT_EQ(MainMenuBar::Get(), bar);

    const QList<QAction*> menus = bar->actions();
    ASSERT_EQ(menus.size(), 3);
    EXPECT_EQ(menus.at(0)->menu(), w->FileMenu());
    EXPECT_EQ(menus.at(1)->menu(), w->EditMenu());
    EXPECT_EQ(menus.at(2)->menu(), w->HelpMenu());

    ExpectMenu(w->FileMenu(), "&File", {{"FileAboutBasinscope", "About Basinscope", ""}, {"FileQuit", "&Quit", "Ctrl+Q"}});
    ExpectMenu(w->EditMenu(), "&Edit",
               {{"EditUndo", "&Undo", "Ctrl+Z"},
                {"EditSeparator1", nullptr, ""},
                {"EditCut", "Cu&t", "Ctrl+X"},
                {"EditCopy", "&Copy", "Ctrl+C"},
                {"EditPaste", "&Paste", "Ctrl+V"},
                {"EditClear", "&Delete", ""},
                {"EditSeparator2", nullptr, ""},
                {"EditSelectAll", "Select &All", "Ctrl+A"}});
    ExpectMenu(w->HelpMenu(), "Help", {{"HelpManual", "Basinscope Manual", ""}});

    EXPECT_EQ(w->FileAboutBasinscope(1)->menuRole(), QAction::AboutRole);
    EXPECT_EQ(w->FileAboutBasinscope(0), nullptr);
    EXPECT_EQ(w->FileQuit()->menuRole(), QAction::QuitRole);
    EXPECT_EQ(w->EditSeparator1(), w->EditMenu()->actions().at(1));
    EXPECT_EQ(w->EditSeparator2(), w->EditMenu()->actions().at(6));
}

TEST_F(MenuTest, EditItemsReachTheViewerOnlyWhileItHasTheFocus) {
    QTextBrowser* viewer = w->HTMLViewer1();
    viewer->setHtml(QStringLiteral("<table><tr><td>Total water loss</td><td>.25</td></tr></table>"));
    const QString text = viewer->toPlainText();
    ASSERT_FALSE(text.isEmpty());

    // Focus elsewhere: Select All finds no handler.
    w->button_LoadDataFile()->setFocus();
    ASSERT_EQ(w->focusWidget(), w->button_LoadDataFile());
    w->EditSelectAll()->trigger();
    EXPECT_FALSE(viewer->textCursor().hasSelection());
    EXPECT_FALSE(MenuHandlers::Dispatch(QStringLiteral("EditCopy"), 0, w->menuWidget()));

    viewer->setFocus();
    ASSERT_EQ(w->focusWidget(), viewer);
    w->EditSelectAll()->trigger();
    EXPECT_EQ(viewer->textCursor().selectedText().size(), text.size());

    QApplication::clipboard()->setText(QStringLiteral("before"));
    w->EditCopy()->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), text);

    // The viewer is read-only: cut, paste and delete report "not handled" and
    // change nothing; Undo has no handler anywhere.
    for (const char* item : {"EditCut", "EditPaste", "EditClear", "EditUndo"})
        EXPECT_FALSE(MenuHandlers::Dispatch(QLatin1String(item), 0, w->menuWidget())) << item;
    w->EditCut()->trigger();
    w->EditClear()->trigger();
    w->EditPaste()->trigger();
    EXPECT_EQ(viewer->toPlainText(), text);
}

TEST_F(MenuTest, ViewerHandlersAreBoundOnTheViewerItself) {
    for (const char* item : {"EditUndo", "EditClear", "EditCopy", "EditCut", "EditPaste", "EditSelectAll"})
        EXPECT_TRUE(MenuHandlers::Has(w->HTMLViewer1(), QLatin1String(item))) << item;
    EXPECT_FALSE(MenuHandlers::Has(w.data(), QStringLiteral("EditCopy")));
}

// The Edit menu acts on whichever field has the focus, as chosen with the
// mouse; an item that cannot act there shows disabled.
TEST_F(MenuTest, EditItemsActOnTheFocusedFieldAndShowDisabledWhereTheyCannot) {
    ASSERT_TRUE(enableAndActivate());
    QLineEdit* title = titleField();
    QLineEdit* rate = rateField();
    ASSERT_TRUE(title && rate);
    title->setText(QStringLiteral("Smith Pool"));
    title->setFocus();
    ASSERT_TRUE(WaitFor([&] { return w->focusWidget() == title; }));

    auto enabledItems = [&] {
        emit w->EditMenu()->aboutToShow();
        QStringList on;
        for (QAction* item : w->EditMenu()->actions())
            if (!item->isSeparator() && item->isEnabled())
                on << item->objectName();
        // Closed again, every item is enabled, so its shortcut still reaches
        // whatever control has the focus by then.
        emit w->EditMenu()->aboutToHide();
        for (QAction* item : w->EditMenu()->actions())
            EXPECT_TRUE(item->isEnabled()) << item->objectName().toStdString();
        return on;
    };

    QApplication::clipboard()->setText(QString());
    title->deselect();
    EXPECT_EQ(enabledItems(), QStringList({"EditSelectAll"}));

    w->EditSelectAll()->trigger();
    EXPECT_EQ(title->selectedText(), "Smith Pool");
    EXPECT_EQ(enabledItems(), QStringList({"EditCut", "EditCopy", "EditClear", "EditSelectAll"}));
    w->EditCopy()->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), "Smith Pool");
    w->EditCut()->trigger();
    EXPECT_EQ(title->text(), "");
    EXPECT_EQ(enabledItems(), QStringList({"EditUndo", "EditPaste"}));
    w->EditUndo()->trigger();
    EXPECT_EQ(title->text(), "Smith Pool");
    title->selectAll();
    w->EditClear()->trigger();
    EXPECT_EQ(title->text(), "");

    // Paste into the rate field goes through its text change like typing.
    rate->setFocus();
    ASSERT_TRUE(WaitFor([&] { return w->focusWidget() == rate; }));
    QApplication::clipboard()->setText(QStringLiteral("0.25"));
    rate->selectAll();
    w->EditPaste()->trigger();
    EXPECT_EQ(rate->text(), "0.25");

    // The read-only table copies and selects but never cuts, pastes, deletes
    // or undoes.
    QTextBrowser* viewer = w->HTMLViewer1();
    viewer->setHtml(QStringLiteral("<p>Total water loss .25</p>"));
    viewer->setFocus();
    ASSERT_TRUE(WaitFor([&] { return w->focusWidget() == viewer; }));
    EXPECT_EQ(enabledItems(), QStringList({"EditSelectAll"}));
    w->EditSelectAll()->trigger();
    EXPECT_EQ(enabledItems(), QStringList({"EditCopy", "EditSelectAll"}));

    // Opened from the keyboard (Alt, then E), the menu bar holds the focus;
    // the items still act on the field that had it.
    title->setText(QStringLiteral("Smith Pool"));
    title->setFocus();
    ASSERT_TRUE(WaitFor([&] { return w->focusWidget() == title; }));
    QTest::keyPress(title, Qt::Key_Alt, Qt::AltModifier);
    QTest::keyRelease(title, Qt::Key_Alt, Qt::AltModifier);
    ASSERT_TRUE(WaitFor([&] { return w->focusWidget() == w->menuWidget(); }));
    EXPECT_TRUE(enabledItems().contains("EditSelectAll"));
    w->EditSelectAll()->trigger();
    EXPECT_EQ(title->selectedText(), "Smith Pool");

    // Nothing to edit under the focus: every Edit item is disabled.
    w->button_LoadDataFile()->setFocus();
    ASSERT_TRUE(WaitFor([&] { return w->focusWidget() == w->button_LoadDataFile(); }));
    EXPECT_TRUE(enabledItems().isEmpty());
}

namespace {

// Opens a menu of the window's bar as a user does: a click on its title in
// the bar, or Alt with its underlined letter. Returns once it shows.
void OpenByMouse(Window1* w, QMenu* menu) {
    auto* bar = qobject_cast<QMenuBar*>(w->menuWidget());
    ASSERT_NE(bar, nullptr);
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->actionGeometry(menu->menuAction()).center());
    ASSERT_TRUE(WaitFor([&] { return menu->isVisible(); })) << menu->objectName().toStdString();
}

void OpenByKeyboard(Window1* w, QMenu* menu, Qt::Key letter) {
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : w, letter, Qt::AltModifier);
    ASSERT_TRUE(WaitFor([&] { return menu->isVisible(); })) << menu->objectName().toStdString();
}

// Chooses an item of an open menu with the mouse and waits for the menu to close.
void ChooseByMouse(QMenu* menu, QAction* item) {
    ASSERT_TRUE(menu->isVisible());
    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(item).center());
    ASSERT_TRUE(WaitFor([&] { return !menu->isVisible(); }));
}

void Close(QMenu* menu) {
    if (QWidget* popup = QApplication::activePopupWidget())
        QTest::keyClick(popup, Qt::Key_Escape);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);  // leaves the bar's keyboard mode
    ASSERT_TRUE(WaitFor([&] { return !menu->isVisible(); }));
}

}  // namespace

// The items with a handler on the application (About, Manual) and the quit
// item are usable while their menu is open, whichever control has the focus;
// chosen from the open menu, they do their work.
TEST_F(MenuTest, FileAndHelpItemsAreEnabledInTheOpenMenuAndWorkFromIt) {
    Startup::_ApplicationAddMenuHandlers();
    ASSERT_TRUE(enableAndActivate());
    QLineEdit* title = titleField();
    struct Focus {
        const char* label;
        QWidget* control;
    };
    for (const Focus& f :
         {Focus{"a field", title}, Focus{"the table", w->HTMLViewer1()}, Focus{"a button", w->button_LoadDataFile()}}) {
        SCOPED_TRACE(f.label);
        f.control->setFocus();
        ASSERT_TRUE(WaitFor([&] { return QApplication::focusWidget() == f.control; }));
        for (const bool mouse : {true, false}) {
            SCOPED_TRACE(mouse ? "by mouse" : "by keyboard");
            if (mouse)
                OpenByMouse(w, w->FileMenu());
            else
                OpenByKeyboard(w, w->FileMenu(), Qt::Key_F);
            EXPECT_TRUE(w->FileAboutBasinscope(1)->isEnabled());
            EXPECT_TRUE(w->FileQuit()->isEnabled());
            Close(w->FileMenu());

            // The Help menu has no underlined letter: from the keyboard it is
            // reached from the File menu with the arrow keys.
            if (mouse) {
                OpenByMouse(w, w->HelpMenu());
            } else {
                OpenByKeyboard(w, w->FileMenu(), Qt::Key_F);
                QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Right);
                QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Right);
                ASSERT_TRUE(WaitFor([&] { return w->HelpMenu()->isVisible(); }));
            }
            EXPECT_TRUE(w->HelpManual()->isEnabled());
            Close(w->HelpMenu());
            ASSERT_TRUE(WaitFor([&] { return QApplication::focusWidget() == f.control; }));
        }
    }

    OpenByMouse(w, w->HelpMenu());
    ChooseByMouse(w->HelpMenu(), w->HelpManual());
    EXPECT_NE(ManualWindow::instance(), nullptr);
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    OpenByMouse(w, w->FileMenu());
    ChooseByMouse(w->FileMenu(), w->FileAboutBasinscope(1));
    EXPECT_NE(AboutWindow::instance(), nullptr);
    delete AboutWindow::instance();
    delete ManualWindow::instance();
}

// With a part of a field's text selected, Cut, Copy and Delete chosen from
// the Edit menu act on that part only, however the menu was opened.
TEST_F(MenuTest, CutCopyAndDeleteActOnThePartOfAFieldThatIsSelected) {
    ASSERT_TRUE(enableAndActivate());
    QLineEdit* title = titleField();
    QLineEdit* rate = rateField();
    QLineEdit* area = areaField();
    struct Item {
        QAction* action;
        Qt::Key letter;  // the underlined letter of its caption
        bool removes;
        bool copies;
    };
    const Item items[] = {
        {w->EditCut(), Qt::Key_T, true, true},
        {w->EditCopy(), Qt::Key_C, false, true},
        {w->EditClear(), Qt::Key_D, true, false},
    };
    struct Field {
        QLineEdit* field;
        const char* text;
        int start;
        int length;
        const char* left;  // the text without the selected part
    };
    const Field fields[] = {
        {title, "Smith Pool", 6, 4, "Smith "},
        {title, "Smith Pool", 2, 3, "Sm Pool"},
        {rate, "0.1875", 2, 2, "0.75"},
        {area, "123.5", 1, 2, "1.5"},
    };
    for (const bool mouse : {true, false}) {
        for (const Item& item : items) {
            for (const Field& f : fields) {
                const QString text = QString::fromLatin1(f.text);
                const QString part = text.mid(f.start, f.length);
                SCOPED_TRACE((mouse ? "by mouse: " : "by keyboard: ") + item.action->objectName().toStdString() +
                             " on " + f.field->objectName().toStdString() + " '" + part.toStdString() + "'");
                f.field->setText(text);
                f.field->setFocus();
                ASSERT_TRUE(WaitFor([&] { return QApplication::focusWidget() == f.field; }));
                f.field->setSelection(f.start, f.length);
                QApplication::clipboard()->setText(QStringLiteral("before"));
                if (mouse) {
                    OpenByMouse(w, w->EditMenu());
                } else {
                    OpenByKeyboard(w, w->EditMenu(), Qt::Key_E);
                }
                ASSERT_TRUE(item.action->isEnabled());
                if (mouse) {
                    ChooseByMouse(w->EditMenu(), item.action);
                } else {
                    QTest::keyClick(QApplication::activePopupWidget(), item.letter);
                    ASSERT_TRUE(WaitFor([&] { return !w->EditMenu()->isVisible(); }));
                }
                EXPECT_EQ(f.field->text(), item.removes ? QString::fromLatin1(f.left) : text);
                EXPECT_EQ(QApplication::clipboard()->text(), item.copies ? part : QStringLiteral("before"));
            }
        }

        // The rate table copies the part selected in it.
        SCOPED_TRACE(mouse ? "table by mouse" : "table by keyboard");
        QTextBrowser* viewer = w->HTMLViewer1();
        viewer->setPlainText(QStringLiteral("Total water loss .25"));
        viewer->setFocus();
        ASSERT_TRUE(WaitFor([&] { return QApplication::focusWidget() == viewer; }));
        QTextCursor cursor = viewer->textCursor();
        cursor.setPosition(6);
        cursor.setPosition(11, QTextCursor::KeepAnchor);
        viewer->setTextCursor(cursor);
        QApplication::clipboard()->setText(QStringLiteral("before"));
        if (mouse) {
            OpenByMouse(w, w->EditMenu());
            ChooseByMouse(w->EditMenu(), w->EditCopy());
        } else {
            OpenByKeyboard(w, w->EditMenu(), Qt::Key_E);
            QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_C);
            ASSERT_TRUE(WaitFor([&] { return !w->EditMenu()->isVisible(); }));
        }
        EXPECT_EQ(QApplication::clipboard()->text(), "water");
    }
}

// Alt held while the wheel turns over a numeric panel makes a fine step; its
// release must not put the menu bar into its keyboard mode, so the digits
// typed next still reach the field. Alt pressed and released alone still
// hands the keyboard to the menu bar.
TEST_F(MenuTest, AltWheelKeepsTheKeyboardInTheFieldAndAltAloneStillOpensTheBar) {
    ASSERT_TRUE(enableAndActivate());
    QLineEdit* rate = rateField();
    ASSERT_NE(rate, nullptr);
    rate->setFocus();
    ASSERT_TRUE(WaitFor([&] { return QApplication::focusWidget() == rate; }));
    rate->setText(QStringLiteral("0.5"));
    rate->end(false);

    QTest::keyPress(rate, Qt::Key_Alt, Qt::AltModifier);
    // X11 delivers the vertical wheel in the horizontal amount while Alt is held.
    const QPointF pos(5, 5);
    QWheelEvent wheel(pos, rate->mapToGlobal(pos), QPoint(), QPoint(120, 0), Qt::NoButton, Qt::AltModifier,
                      Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&wheel);
    qApp->notify(w->Container_3_EstimatedEvapRate(), &wheel);
    QTest::keyRelease(rate, Qt::Key_Alt, Qt::AltModifier);
    EXPECT_EQ(rate->text(), "0.50001");
    EXPECT_EQ(QApplication::focusWidget(), rate);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_7);
    EXPECT_EQ(rate->text(), "0.500017");

    // Alt alone: the bar takes the keyboard.
    QTest::keyPress(rate, Qt::Key_Alt, Qt::AltModifier);
    QTest::keyRelease(rate, Qt::Key_Alt, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), w->menuWidget());
    QTest::keyClick(w->menuWidget(), Qt::Key_Escape);
}

// The registry on its own: the focused control first, then its parents, then
// the application; a handler that reports "not handled" passes the command on.
TEST(MenuHandlersTest, FocusedControlThenParentsThenApplication) {
    QWidget window;
    auto* bar = new QWidget(&window);
    auto* parent = new QWidget(&window);
    auto* child = new QPushButton(parent);
    QStringList calls;
    MenuHandlers::Add(child, QStringLiteral("X"), [&](std::int64_t i) {
        calls << QStringLiteral("child %1").arg(i);
        return false;
    });
    MenuHandlers::Add(parent, QStringLiteral("X"), [&](std::int64_t) {
        calls << QStringLiteral("parent");
        return true;
    });
    MenuHandlers::Add(qApp, QStringLiteral("Y"), [&](std::int64_t) {
        calls << QStringLiteral("app");
        return true;
    });
    child->setFocus();
    EXPECT_TRUE(MenuHandlers::Dispatch(QStringLiteral("X"), 7, bar));
    EXPECT_TRUE(MenuHandlers::Dispatch(QStringLiteral("Y"), 0, bar));
    EXPECT_FALSE(MenuHandlers::Dispatch(QStringLiteral("Z"), 0, bar));
    EXPECT_EQ(calls, QStringList({QStringLiteral("child 7"), QStringLiteral("parent"), QStringLiteral("app")}));

    // A binding goes with its owner.
    delete parent;
    EXPECT_FALSE(MenuHandlers::Has(child, QStringLiteral("X")));
    MenuHandlers::Add(qApp, QStringLiteral("Y"), nullptr);
    EXPECT_FALSE(MenuHandlers::Dispatch(QStringLiteral("Y"), 0, bar));
}
