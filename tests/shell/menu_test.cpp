// The menu bar: its menus and items, and where each item's command goes.
#include <QAction>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTextBrowser>
#include <QWheelEvent>
#include <QtTest/qtestspontaneevent.h>

#include "panels/main_menu_bar.h"
#include "panels/proto_container_1_title.h"
#include "panels/proto_container_3_estimatedevaprate.h"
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

using MenuTest = ShellTest;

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
    w->m_ui_EnableWidgets(true);
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    QLineEdit* title = w->Container_1_Title()->findChild<QLineEdit*>();
    QLineEdit* rate = w->Container_3_EstimatedEvapRate()->findChild<QLineEdit*>();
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
    w->menuWidget()->setFocus(Qt::MenuBarFocusReason);
    ASSERT_TRUE(WaitFor([&] { return w->focusWidget() == w->menuWidget(); }));
    EXPECT_TRUE(enabledItems().contains("EditSelectAll"));
    w->EditSelectAll()->trigger();
    EXPECT_EQ(title->selectedText(), "Smith Pool");

    // Nothing to edit under the focus: every Edit item is disabled.
    w->button_LoadDataFile()->setFocus();
    ASSERT_TRUE(WaitFor([&] { return w->focusWidget() == w->button_LoadDataFile(); }));
    EXPECT_TRUE(enabledItems().isEmpty());
}

// Alt held while the wheel turns over a numeric panel makes a fine step; its
// release must not put the menu bar into its keyboard mode, so the digits
// typed next still reach the field. Alt pressed and released alone still
// hands the keyboard to the menu bar.
TEST_F(MenuTest, AltWheelKeepsTheKeyboardInTheFieldAndAltAloneStillOpensTheBar) {
    w->m_ui_EnableWidgets(true);
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    QLineEdit* rate = w->Container_3_EstimatedEvapRate()->findChild<QLineEdit*>();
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
