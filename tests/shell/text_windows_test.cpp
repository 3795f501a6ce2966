// The About and Manual windows: one of each at most, not modal, built-in text.
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QImageReader>
#include <QClipboard>
#include <QMimeData>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStringList>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextLayout>

#include <cstdio>

#include "app/app.h"
#include "panels/proto_container_1_title.h"
#include "data/load_notes.h"
#include "data/text_data_file.h"
#include "panels/about_window.h"
#include "panels/manual_window.h"
#include "platform/file_dialogs.h"
#include "report/table_html.h"
#include "report/table_strings.h"
#include "shell_fixture.h"
#include "support/keyboard.h"

using namespace shelltest;

namespace {

struct WindowCase {
    const char* title;
    QSize size;
    std::function<BuiltInTextWindow*()> get;
    std::function<BuiltInTextWindow*()> open;  // through the menu handler
    std::function<BuiltInTextWindow*()> instance;
};

std::vector<WindowCase> Cases() {
    return {
        {"About Basinscope", {350, 266}, [] { return AboutWindow::Get(); },
         [] {
             EXPECT_TRUE(App::_FileAboutBasinscope_Action(1));
             return AboutWindow::instance();
         },
         [] { return AboutWindow::instance(); }},
        {"Basinscope Manual", {554, 598}, [] { return ManualWindow::Get(); },
         [] {
             EXPECT_TRUE(App::_HelpManual_Action());
             return ManualWindow::instance();
         },
         [] { return ManualWindow::instance(); }},
    };
}

void Destroy(QWidget* w) {
    QPointer<QWidget> p(w);
    if (p)
        p->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    delete p.data();
}

}  // namespace

TEST(TextWindowTest, OneInstanceWhileOpenAndAFreshTextAfterClosing) {
    for (const WindowCase& c : Cases()) {
        SCOPED_TRACE(c.title);
        ASSERT_EQ(c.instance(), nullptr);
        BuiltInTextWindow* first = c.open();
        ASSERT_NE(first, nullptr);
        EXPECT_TRUE(first->isVisible());
        EXPECT_EQ(c.open(), first);
        EXPECT_EQ(c.get(), first);
        EXPECT_FALSE(first->isModal());
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        EXPECT_TRUE(first->isWindow());
        EXPECT_EQ(first->parentWidget(), nullptr);

        QTextEdit* area = first->TextArea1();
        ASSERT_NE(area, nullptr);
        const QString builtIn = area->toPlainText();
        EXPECT_FALSE(builtIn.isEmpty());
        area->setPlainText(QStringLiteral("typed by the user"));

        first->close();  // deleted on close
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(c.instance(), nullptr);

        BuiltInTextWindow* second = c.open();
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(second->TextArea1()->toPlainText(), builtIn);
        Destroy(second);
    }
}

// Opened, the text shows as built in with nothing to undo: Ctrl+Z right
// away changes nothing, and an edit is undone back to the built-in text.
TEST(TextWindowTest, OpensWithNoUndoHistory) {
    for (const WindowCase& c : Cases()) {
        SCOPED_TRACE(c.title);
        BuiltInTextWindow* w = c.open();
        ASSERT_NE(w, nullptr);
        QTextEdit* area = w->TextArea1();
        area->setFocus();
        const QString builtIn = area->toHtml();
        EXPECT_FALSE(area->document()->isUndoAvailable());
        QTest::keyClick(area, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(area->toHtml(), builtIn);

        area->moveCursor(QTextCursor::End);
        QTest::keyClicks(area, QStringLiteral("x"));
        EXPECT_NE(area->toHtml(), builtIn);
        QTest::keyClick(area, Qt::Key_Z, Qt::ControlModifier);
        QTest::keyClick(area, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(area->toHtml(), builtIn);
        Destroy(w);
    }
}

TEST(TextWindowTest, SizeMarginsFontAndScrollBars) {
    for (const WindowCase& c : Cases()) {
        SCOPED_TRACE(c.title);
        BuiltInTextWindow* w = c.get();
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(WaitFor([&] { return w->isVisible(); }));
        EXPECT_EQ(w->windowTitle(), QLatin1String(c.title));
        EXPECT_EQ(w->size(), c.size);
        QTextEdit* area = w->TextArea1();
        EXPECT_EQ(area->geometry(), QRect(QPoint(20, 20), c.size - QSize(40, 40)));
        EXPECT_EQ(area->font().pixelSize(), 11);
        EXPECT_EQ(area->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        EXPECT_EQ(area->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        EXPECT_TRUE(area->tabChangesFocus());
        EXPECT_FALSE(area->isReadOnly());

        w->resize(300, 200);
        ASSERT_TRUE(WaitFor([&] { return area->size() == QSize(260, 160); }));
        EXPECT_EQ(area->pos(), QPoint(20, 20));
        EXPECT_EQ(w->minimumSize(), QSize(64, 64));
        Destroy(w);
    }
}

TEST(TextWindowTest, AboutAndManualStayOpenBesideTheMainWindow) {
    QApplication::setQuitOnLastWindowClosed(false);
    Window1* main = Window1::Get();
    AboutWindow* about = AboutWindow::Get();
    ManualWindow* manual = ManualWindow::Get();
    EXPECT_TRUE(main->isVisible() && about->isVisible() && manual->isVisible());
    EXPECT_TRUE(main->isEnabled());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    Destroy(about);
    Destroy(manual);
    CloseAndDestroy(main);
}

TEST(TextWindowTest, TextsComeFromTheBuiltInResources) {
    const QString manual = ManualWindow::ManualText();
    for (const char* heading :
         {"PURPOSE", "CREATING A REPORT FROM COLLECTED DATA", "ENTER POOL SPECIFIC INFORMATION",
          "MODIFY DATA TABLE DISPLAY", "MODIFY GRAPH DISPLAY", "SAVING REPORT", "EXPORTING REPORT",
          "ADDING GRAPH AND DATA COMPONENTS TO YOUR OWN DOCUMENTS"})
        EXPECT_TRUE(manual.contains(QLatin1String(heading) + QStringLiteral("\n\n"))) << heading;
    EXPECT_TRUE(manual.contains(QStringLiteral("\t1.\t")));

    const QString licence = AboutWindow::LicenceText();
    EXPECT_TRUE(licence.startsWith(QStringLiteral("Basinscope Reporter 1.0.0\n\n"))) << licence.left(40).toStdString();
    const qsizetype mit = licence.indexOf(QStringLiteral("MIT License"));
    const qsizetype qt = licence.indexOf(QStringLiteral("GNU Lesser General Public License"));
    const qsizetype haru = licence.indexOf(QStringLiteral("zlib/libpng"));
    EXPECT_GE(mit, 0);
    EXPECT_GT(qt, mit);
    EXPECT_GT(haru, qt);
}

// The manual quotes every finding the load's box can give: each one's words
// up to the first line it quotes (or the place where it names that line),
// and each of the box's three headlines.
TEST(TextWindowTest, TheManualQuotesEveryFindingOfTheLoad) {
    const auto lines = [](std::size_t count, const char* text) {
        return DataSectionNotes::Lines{count, 9, QString::fromLatin1(text)};
    };
    std::vector<QString> unit = {"Backyard Pool", "SAVE 03", "Saved: x", "Unit", "Pt"};
    std::vector<QString> saved = {"Title: T", "SubTitle: S", "Estimated Evaporation Rate: 1/4", "Pool Area: 6 mm/day"};
    saved.insert(saved.end(), unit.begin(), unit.end());
    std::vector<QString> partial = {"Title: T", "SubTitle: S", "Pool Area: 450"};
    partial.insert(partial.end(), unit.begin(), unit.end());
    const struct {
        DataSectionNotes notes;
        std::vector<QString> lines;
        const char* rate;
        const char* area;
    } files[] = {
        {{.leftOut = lines(1, "pump off"),
          .grouped = lines(1, "4 90:00 1 024 8"),
          .timeBack = lines(1, "1\t0:00\t1000"),
          .otherSeparator = lines(1, "1;0:00;0;2"),
          .separator = ';',
          .cutShort = lines(1, "6\t2:3"),
          .inHeader = lines(1, "1\t0:00\t1000"),
          .strays = lines(1, "3\t20:00\t1,5"),
          .farOff = lines(1, "25\t240:00\t2600"),
          .twoWays = lines(1, "1\t0:00\t1,024"),
          .twoWaysOutOfLine = lines(1, "2\t10:00\t604,000")},
         partial,
         "",
         ""},
        {{.leftOut = lines(3, "pump off"),
          .grouped = lines(2, "4 90:00 1 024 8"),
          .timeBack = lines(2, "1\t0:00\t1000"),
          .otherSeparator = lines(10, "1,0:00,1,000,7"),
          .separator = ',',
          .inHeader = lines(2, "1\t0:00\t1000"),
          .strays = lines(2, "3\t20:00\t1,5"),
          .farOff = lines(2, "1\t0:00\t0,5"),
          .twoWays = lines(3, "1\t0:00\t1,024"),
          .twoWaysOutOfLine = lines(2, "2\t10:00\t604,000")},
         saved,
         "1/4",
         "6 mm/day"},
        {{.farOff = lines(1, "8\t210:00\t790,000"),
          .farOffTwoWays = lines(1, "8\t210:00\t790,000"),
          .farOffRead = 790000,
          .farOffOther = 790,
          .readings = 5},
         unit,
         "",
         ""},
        {{.farOff = lines(2, "8\t210:00\t790,000"),
          .farOffTwoWays = lines(1, "8\t210:00\t790,000"),
          .farOffRead = 790000,
          .farOffOther = 790,
          .readings = 5},
         unit,
         "",
         ""},
        {{.readings = 5}, saved, ".25", "1.250"},
        {{.twoWays = lines(3, "1\t0:00\t1,024"),
          .showsPointDecimal = lines(1, "2\t30:00\t85.5"),
          .showsCommaDecimal = lines(1, "3\t60:00\t342,6"),
          .readings = 5},
         unit,
         "",
         ""},
        {{.utf16 = true}, unit, "", ""},
        {{.readings = 1}, unit, "", ""},
        {{.readings = 5, .sameTime = "0:00"}, unit, "", ""},
    };
    const QString manual = ManualWindow::ManualText();
    int findings = 0;
    QStringList headlines;
    const auto quoted = [&](const loadnotes::Words& words) {
        if (!headlines.contains(words.what))
            headlines << words.what;
        for (QString finding : words.findings) {
            for (const char* where : {"\"", " It is line", " The first is line"}) {
                if (const qsizetype at = finding.indexOf(QLatin1String(where)); at >= 0)
                    finding.truncate(at);
            }
            ++findings;
            EXPECT_TRUE(manual.contains(finding)) << finding.toStdString();
        }
    };
    for (const auto& f : files)
        quoted(loadnotes::Compose(f.notes, macroman::TextList(f.lines), f.rate, f.area));
    for (const bool times : {false, true}) {
        loadnotes::TooLarge tooLarge;
        tooLarge.times = times;
        tooLarge.line = 9;
        tooLarge.text = QStringLiteral("3\t60:00\t1000");
        quoted(loadnotes::Compose({.readings = 5}, macroman::TextList(unit), "", "", tooLarge));
    }
    EXPECT_EQ(findings, 34);
    EXPECT_EQ(headlines.size(), 3) << headlines.join(u'\n').toStdString();
    for (const QString& headline : headlines)
        EXPECT_TRUE(manual.contains(QLatin1Char('"') + headline + QLatin1Char('"'))) << headline.toStdString();
}

// Both texts flow to the window's width: each paragraph is one line of the
// text, and a numbered step that wraps goes on under its own text, not under
// its number. The manual names the panels and menus as the window does.
TEST(TextWindowTest, TextsFlowToTheWindowWithHangingNumberedSteps) {
    const QString licence = AboutWindow::LicenceText();
    EXPECT_TRUE(licence.contains(QStringLiteral("obtaining a copy of this software")));
    EXPECT_TRUE(licence.contains(QStringLiteral("you must not claim that you wrote")));
    const QString manual = ManualWindow::ManualText();
    for (const QString& text : {licence, manual})
        for (const QString& line : text.split(QLatin1Char('\n')))
            EXPECT_FALSE(line.startsWith(QLatin1Char(' '))) << line.toStdString();  // no wrapped continuation

    for (const char* caption : {"Title and SubTitle:", "Estimated Evaporation Rate:", "Pool Area:",
                                "Report Rates in:", "Unit System:", "All Data:", "\"Load Data File\"",
                                "\"Save Data File\"", "\"Export as PDF\"", "Edit > Copy"})
        EXPECT_TRUE(manual.contains(QLatin1String(caption))) << caption;
    EXPECT_FALSE(manual.contains(QStringLiteral("\nUnits:")));
    EXPECT_FALSE(manual.contains(QStringLiteral("in this window")));

    for (BuiltInTextWindow* w : std::initializer_list<BuiltInTextWindow*>{ManualWindow::Get(), AboutWindow::Get()}) {
        SCOPED_TRACE(w->windowTitle().toStdString());
        w->resize(330, 400);  // narrow enough for the longer steps to wrap
        ASSERT_TRUE(WaitFor([&] { return w->TextArea1()->viewport()->width() < 300; }));
        int steps = 0;
        for (QTextBlock block = w->TextArea1()->document()->begin(); block.isValid(); block = block.next()) {
            static const QRegularExpression step(QStringLiteral("^\\t?\\d+\\.\\t"));
            const QRegularExpressionMatch m = step.match(block.text());
            if (!m.hasMatch())
                continue;
            QTextLayout* layout = block.layout();
            if (layout->lineCount() < 2)
                continue;  // a short step that needs no wrapping
            ++steps;
            // The wrapped line starts where the step's text starts, right of
            // the number.
            const qreal textX = layout->lineAt(0).cursorToX(m.capturedLength());
            const qreal numberX = layout->lineAt(0).cursorToX(m.capturedStart() + (block.text().startsWith('\t') ? 1 : 0));
            EXPECT_NEAR(layout->lineAt(1).x(), textX, 1.0) << block.text().toStdString();
            EXPECT_LT(numberX + 5, textX);
        }
        EXPECT_GE(steps, 2);
        Destroy(w);
    }
}

// The manual quotes what the program shows as it shows it: the filter that
// lists every file (one spelling in every dialog) and the dialog's own label
// for where to choose it, for a unit's data file that has no extension; and
// R squared both as the table writes it and as the PDF report does.
TEST(TextWindowTest, ManualQuotesTheDialogsAndRSquaredAsTheProgramShowsThem) {
    const QString manual = ManualWindow::ManualText();
    const auto quoted = [&](const QString& text) {
        return manual.contains(QLatin1Char('"') + text + QLatin1Char('"'));
    };
    EXPECT_TRUE(quoted(QString(FileDialogs::kAllFiles)));
    EXPECT_FALSE(manual.contains(QStringLiteral("All Files"), Qt::CaseSensitive));
    EXPECT_TRUE(manual.contains(QStringLiteral("no extension")));

    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    const auto* typesLabel = dialog.findChild<QLabel*>(QStringLiteral("fileTypeLabel"));
    ASSERT_NE(typesLabel, nullptr);
    QString typesCaption = typesLabel->text();  // "Files of &type:"
    typesCaption.remove(QLatin1Char('&')).remove(QLatin1Char(':'));
    EXPECT_TRUE(quoted(typesCaption)) << typesCaption.toStdString();

    TableStrings_2_Col table;
    table.r_Squared_Label = QStringLiteral(".998");
    ASSERT_TRUE(report::RateTableHtml(table).contains(QStringLiteral("(r2=.998)")));
    EXPECT_TRUE(quoted(QStringLiteral("r2=")));
    EXPECT_TRUE(manual.contains(QStringLiteral("r2=.998")));
    // The table for both periods spaces it out.
    TableStrings_4_Col both;
    both.r_Squared_Label = QStringLiteral(".998");
    ASSERT_TRUE(report::RateTableHtml(both).contains(QStringLiteral("(r2 = .998)")));
    EXPECT_TRUE(quoted(QStringLiteral("r2 = ")));
    EXPECT_TRUE(quoted(QStringLiteral("R2 = ")));
    EXPECT_TRUE(manual.contains(QStringLiteral("R2 = .998")));
}

TEST(ResourcesTest, LogosAreCompiledIn) {
    QImageReader png(QStringLiteral(":/resources/Basinscope_Color_Transparent_Small.png"));
    const QImage logo = png.read();
    ASSERT_FALSE(logo.isNull()) << png.errorString().toStdString();
    EXPECT_TRUE(logo.hasAlphaChannel());
    EXPECT_EQ(qAlpha(logo.pixel(logo.width() - 1, 0)), 0);
    EXPECT_LE(logo.width(), 250);
    EXPECT_LE(logo.height(), 100);

    QFile jpeg(QStringLiteral(":/resources/HarwickeMfgLogo.jpg"));
    ASSERT_TRUE(jpeg.open(QIODevice::ReadOnly));
    const QByteArray bytes = jpeg.readAll();
    // Baseline: a start-of-frame 0 marker, no progressive one.
    EXPECT_TRUE(bytes.contains(QByteArray("\xFF\xC0", 2)));
    EXPECT_FALSE(bytes.contains(QByteArray("\xFF\xC2", 2)));
    const QImage maker = QImage::fromData(bytes, "JPG");
    ASSERT_FALSE(maker.isNull());
    EXPECT_LE(maker.height(), 200);
}

// Escape and Ctrl+W close the About and Manual windows, where without a
// window manager nothing else from the keyboard did; the main window is
// active again and its control that had the keyboard has it, so typing goes
// on there. Ctrl+W in the main window does nothing.
class TextWindowKeysTest : public ShellTest {};

TEST_F(TextWindowKeysTest, EscapeAndCtrlWCloseTheTextWindowAndTypingGoesOnInTheMainWindow) {
    w->m_ui_EnableWidgets(true);
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    QLineEdit* title = w->Container_1_Title()->TextField1();
    title->setFocus();
    ASSERT_TRUE(WaitFor([&] { return QApplication::focusWidget() == title; }));
    title->setText(QString());
    // Where a keyboard's key goes: the focus widget, else the active window.
    auto press = [](int key, Qt::KeyboardModifiers modifiers, const QString& text = {}) {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
        ASSERT_NE(target, nullptr);
        QTest::sendKeyEvent(QTest::Click, target, static_cast<Qt::Key>(key), text, modifiers);
    };
    struct Key {
        const char* label;
        int key;
        Qt::KeyboardModifiers modifiers;
    };
    const Key keys[] = {{"Escape", Qt::Key_Escape, Qt::NoModifier}, {"Ctrl+W", Qt::Key_W, Qt::ControlModifier}};
    QString typed;
    for (const WindowCase& c : Cases()) {
        for (const Key& k : keys) {
            SCOPED_TRACE(std::string(c.title) + ", " + k.label);
            BuiltInTextWindow* shown = c.open();
            ASSERT_NE(shown, nullptr);
            ASSERT_TRUE(QTest::qWaitForWindowActive(shown));
            ASSERT_EQ(QApplication::focusWidget(), shown->TextArea1());
            press(k.key, k.modifiers);
            EXPECT_TRUE(WaitFor([&] { return c.instance() == nullptr; }));
            EXPECT_TRUE(WaitFor([&] { return QApplication::activeWindow() == w.data(); }));
            ASSERT_EQ(QApplication::focusWidget(), title);
            const QString letter = QString(QChar(static_cast<char16_t>(u'a' + typed.size())));
            press(Qt::Key_A + static_cast<int>(typed.size()), Qt::NoModifier, letter);
            typed += letter;
            EXPECT_EQ(title->text(), typed);
        }
    }
    // With the About window open beside it, Ctrl+W in the main window
    // closes neither.
    BuiltInTextWindow* about = Cases().front().open();
    ASSERT_NE(about, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(about));
    w->activateWindow();
    ASSERT_TRUE(WaitFor([&] { return QApplication::focusWidget() == title; }));
    press(Qt::Key_W, Qt::ControlModifier);
    QTest::qWait(50);
    EXPECT_TRUE(w->isVisible());
    EXPECT_NE(AboutWindow::instance(), nullptr);
    EXPECT_EQ(title->text(), typed);
    Destroy(AboutWindow::instance());
}

// Ctrl+V in the About or Manual text with data in no format at all on the
// clipboard (a fresh X session, or the program that copied last has ended)
// pastes nothing and leaves the text as it was: Qt's own text area read the
// data's first format without asking whether there was one, and the program
// ended, losing everything typed since the last save. Data with a format
// still goes in. Run in a process of its own, so that a program that ends
// there is this test's failure, not the end of every test after it.
TEST_F(TextWindowKeysTest, APasteOfNoDataLeavesTheTextAsItWas) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto pasteEach = [] {
        int wrong = 0;
        for (const WindowCase& c : Cases()) {
            BuiltInTextWindow* shown = c.open();
            if (!shown || !QTest::qWaitForWindowActive(shown) || QApplication::focusWidget() != shown->TextArea1()) {
                std::fprintf(stderr, "%s: its text area has no keyboard\n", c.title);
                std::_Exit(2);
            }
            QTextEdit* area = shown->TextArea1();
            const QString before = area->toHtml();
            QApplication::clipboard()->setMimeData(new QMimeData);
            testsupport::PressKey(Qt::Key_V, Qt::ControlModifier);
            if (area->toHtml() != before || area->document()->isModified()) {
                std::fprintf(stderr, "%s: an empty paste changed the text\n", c.title);
                ++wrong;
            }
            QApplication::clipboard()->setText(QStringLiteral("pasted"));
            testsupport::PressKey(Qt::Key_V, Qt::ControlModifier);
            if (!area->toPlainText().contains(QLatin1String("pasted"))) {
                std::fprintf(stderr, "%s: a text pasted did not go in\n", c.title);
                ++wrong;
            }
            Destroy(shown);
        }
        std::_Exit(wrong == 0 ? 0 : 1);
    };
    w->m_ui_EnableWidgets(true);
    EXPECT_EXIT(pasteEach(), ::testing::ExitedWithCode(0), "");
    QApplication::clipboard()->clear();
}
