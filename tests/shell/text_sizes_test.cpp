// Every text a user reads keeps its size once a data file is loaded and the
// graph drawn. Qt shares a font engine between fonts of the same pixel size,
// and a style that asks the engine for its point size (the menus' items do)
// must get the point size of its own font back, not that of whoever drew the
// same pixel size first.
#include <QFileDialog>
#include <QFontInfo>
#include <QImage>
#include <QMenu>
#include <QMessageBox>
#include <QTemporaryDir>

#include "app/app.h"
#include "platform/figure_widget.h"
#include "platform/file_dialogs.h"
#include "platform/qt_graphics.h"
#include "shell_fixture.h"

using namespace shelltest;

namespace {

// A menu as it opens: polished, at its own size.
QImage MenuPicture(QMenu* menu) {
    menu->ensurePolished();
    menu->adjustSize();
    return menu->grab().toImage();
}

// What Qt says the font of each widget of `top` is, as a style reads it when it
// draws: the point and the pixel size of the engine behind the font. The two
// must agree at the widget's resolution, whatever was drawn before: a style
// that sets the point size it is told draws at that many points.
QStringList FontsSaid(QWidget* top) {
    QStringList said;
    QList<QWidget*> widgets{top};
    widgets += top->findChildren<QWidget*>();
    for (QWidget* widget : widgets) {
        widget->ensurePolished();
        const QFontInfo info(widget->font());
        EXPECT_NEAR(info.pointSizeF() * widget->logicalDpiY() / 72.0, info.pixelSize(), 0.5)
            << widget->metaObject()->className() << " " << widget->objectName().toStdString();
        said << QStringLiteral("%1 %2: %3 pt, %4 px")
                    .arg(QLatin1String(widget->metaObject()->className()), widget->objectName())
                    .arg(info.pointSizeF())
                    .arg(info.pixelSize());
    }
    return said;
}

// The windows a user opens from a loaded window: About, Manual, a message box
// and the open and save dialogs, each made, read and closed again.
QStringList SecondaryWindowsFontsSaid(QImage* boxPicture) {
    QStringList said;
    said += FontsSaid(AboutWindow::Get());
    delete AboutWindow::instance();
    said += FontsSaid(ManualWindow::Get());
    delete ManualWindow::instance();
    {
        QMessageBox box(QMessageBox::Warning, QStringLiteral("Basinscope Reporter"),
                        QStringLiteral("The data file could not be saved."), QMessageBox::Ok);
        box.setInformativeText(QStringLiteral("File: /tmp/pool.txt\nReason: Disk full"));
        said += FontsSaid(&box);
        box.adjustSize();
        *boxPicture = box.grab().toImage();
    }
    {
        QFileDialog dialog;
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        said += FontsSaid(&dialog);
    }
    return said;
}

class TextSizesTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        FileDialogs::setCurrent(&dialogs);
    }
    void TearDown() override {
        FileDialogs::setCurrent(nullptr);
        ShellTest::TearDown();
    }
    ScriptedFileDialogs dialogs;
};

}  // namespace

TEST_F(TextSizesTest, MenusAndEveryOtherTextLookTheSameBeforeAndAfterALoad) {
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    QMenu* const menus[] = {w->FileMenu(), w->EditMenu(), w->HelpMenu()};
    std::vector<QImage> before;
    for (QMenu* menu : menus)
        before.push_back(MenuPicture(menu));
    const QStringList mainBefore = FontsSaid(w);
    QImage boxBefore;
    const QStringList othersBefore = SecondaryWindowsFontsSaid(&boxBefore);

    dialogs.answers.push_back(QStringLiteral(BASINSCOPE_TEST_DATA "/datafile_device_lf.txt"));
    w->button_LoadDataFile_Action();
    ASSERT_TRUE(w->p_data_FileLoaded);
    // The graph drawn on the screen, and as the PDF report's picture.
    w->grab();
    ASSERT_FALSE(w->Figure1()->RenderToImage().isNull());

    for (std::size_t i = 0; i < std::size(menus); ++i) {
        SCOPED_TRACE(menus[i]->title().toStdString());
        const QImage after = MenuPicture(menus[i]);
        EXPECT_EQ(after.size(), before[i].size());
        EXPECT_TRUE(after == before[i]) << "the menu draws its items differently after a load";
    }
    EXPECT_EQ(FontsSaid(w), mainBefore);
    QImage boxAfter;
    EXPECT_EQ(SecondaryWindowsFontsSaid(&boxAfter), othersBefore);
    EXPECT_TRUE(boxAfter == boxBefore) << "the message box draws differently after a load";
}

// The drawing adapter's own pictures at the sizes that meet the widgets' 12
// pixels, whole and fractional: the widgets' fonts are told the same sizes
// after as before.
TEST_F(TextSizesTest, TheAdaptersTextLeavesTheWidgetsFontsAsTheyWere) {
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    const QImage helpBefore = MenuPicture(w->HelpMenu());
    const QStringList before = FontsSaid(w);
    for (const char* family : {"Arial", "Helvetica", "DejaVu Sans", "Sans Serif"}) {
        for (const float size : {12.0f, 11.6f, 12.3f, 16.0f, 9.0f}) {
            QImage picture = QtGraphics::NewImage(200, 60);
            QtGraphics g(&picture, 200, 60);
            g.SetTextFont(QLatin1String(family));
            g.SetTextSize(size);
            g.DrawString(QStringLiteral("Water level"), 4, 40);
            g.finish();
        }
    }
    EXPECT_TRUE(MenuPicture(w->HelpMenu()) == helpBefore);
    EXPECT_EQ(FontsSaid(w), before);
}
