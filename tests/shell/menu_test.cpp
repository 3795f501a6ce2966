// The menu bar: its menus and items, and where each item's command goes.
#include <QAction>
#include <QClipboard>
#include <QMenu>
#include <QPushButton>
#include <QTextBrowser>

#include "panels/main_menu_bar.h"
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
    for (const char* item : {"EditClear", "EditCopy", "EditCut", "EditPaste", "EditSelectAll"})
        EXPECT_TRUE(MenuHandlers::Has(w->HTMLViewer1(), QLatin1String(item))) << item;
    EXPECT_FALSE(MenuHandlers::Has(w->HTMLViewer1(), QStringLiteral("EditUndo")));
    EXPECT_FALSE(MenuHandlers::Has(w.data(), QStringLiteral("EditCopy")));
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
