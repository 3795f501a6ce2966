// Loading a data file into the main window and saving it again.
#include <QApplication>
#include <QByteArray>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <functional>
#include <new>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/window1.h"
#include "data/text_data_file.h"
#include "panels/proto_container_1_title.h"
#include "panels/proto_container_2_subtitle.h"
#include "panels/proto_container_3_estimatedevaprate.h"
#include "panels/proto_container_4_poolarea.h"
#include "panels/title_field_layout.h"
#include "platform/alerts.h"
#include "platform/diaglog.h"
#include "platform/figure_widget.h"
#include "platform/file_dialogs.h"
#include "platform/file_io.h"
#include "platform/folders.h"
#include "plot/figure.h"
#include "plot/graph.h"
#include "report/table_html.h"
#include "report/table_strings.h"
#include "support/access_list.h"
#include "support/file_calls.h"
#include "support/files.h"
#include "support/folder_lock_holder.h"
#include "support/memory.h"
#include "window_fixture.h"

namespace {

QString fixture(const char* name) {
    return QStringLiteral(BASINSCOPE_TEST_DATA "/") + QString::fromLatin1(name);
}

QByteArray readBytes(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray("<unreadable>");
    return f.readAll();
}

void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// The device file of the fixtures, as the save writes its lines back (LF).
const QByteArray kDeviceLines =
    "Backyard Pool\nSAVE 03\nSaved: 2023-06-14 10:22\nUnit 0.001 in\nPt\tTime\tLevel\tMark\n"
    "1\t0:00\t1000\t7\n2\t30:00\t994\t7\n3\t60:00\t989\t8\n4\t90:00\t983\t8\n5\t120:00\t978\t9\n";

class DataFileTest : public ScriptedWindowTest {
protected:
    void load(const QString& path) {
        dialogs.answers.push_back(path);
        w->button_LoadDataFile_Action();
    }
    void save(const std::optional<QString>& path) {
        dialogs.answers.push_back(path);
        w->button_SaveDataFile_Action();
    }

    // The log lines of the reader and of the table rebuilds, in order; other
    // areas may log lines of their own in between.
    static QStringList loadLog() {
        QStringList out;
        for (const QString& l : DiagLog::lines()) {
            if (l.startsWith(QLatin1String("TextDataFile")) || l == QLatin1String("unload") ||
                l.startsWith(QLatin1String("m_table_Invalidate")) ||
                l.startsWith(QLatin1String("m_table_RecalculateAllTableValues")))
                out << l;
        }
        return out;
    }

    static QStringList pair(const char* reason) {
        return {QStringLiteral("m_table_Invalidate:  reason = ") + QString::fromLatin1(reason),
                QStringLiteral("m_table_RecalculateAllTableValues:  reason = m_table_Invalidate")};
    }

    QString title() const { return w->Container_1_Title()->GetTextFieldValue(); }
    QString subtitle() const { return w->Container_2_SubTitle()->GetTextFieldValue(); }
    double rate() const { return w->Container_3_EstimatedEvapRate()->GetEvaporationRateValue(); }
    double area() const { return w->Container_4_PoolArea()->GetPoolAreaValue(); }
    bool panelsEnabled() const {
        auto* field = w->Container_1_Title()->findChild<QLineEdit*>(QStringLiteral("TextField1"));
        return field && field->isEnabled();
    }
    bool saveEnabled() const { return w->button_SaveDataFile()->isEnabled(); }
    bool exportEnabled() const { return w->button_ExportPDF()->isEnabled(); }

    // The window as the user meets it after a load ends: a test loaded and
    // usable (panels, Save and Export enabled), or nothing loaded and nothing
    // to act on; never a mix, and never still loading.
    ::testing::AssertionResult inLoadState(bool loaded) const {
        const bool flags[] = {w->p_data_FileLoaded, panelsEnabled(), saveEnabled(), exportEnabled()};
        bool ok = !w->p_pub_InputFile_IsLoading;
        for (bool f : flags)
            ok = ok && f == loaded;
        if (ok)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "loaded " << flags[0] << ", loading " << w->p_pub_InputFile_IsLoading << ", panels " << flags[1]
               << ", Save " << flags[2] << ", Export " << flags[3] << " (expected all " << loaded << ")";
    }

    QString tmpPath(const char* name) const { return tmp.filePath(QString::fromLatin1(name)); }

    // A refused save of `out` (the only file in the test's folder): the old
    // bytes stay, nothing is left beside them, and the message and the log
    // line name the file once with the reason.
    void expectSaveRefused(const QString& out, const QByteArray& old, const QString& reason) const {
        EXPECT_EQ(readBytes(out), old);
        EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QFileInfo(out).fileName()});
        EXPECT_EQ(alerts.shown, QStringList{QStringLiteral("The data file could not be saved. | File: ") + out +
                                            QStringLiteral("\nReason: ") + reason});
        EXPECT_EQ(DiagLog::lines(), QStringList{QStringLiteral("button_SaveDataFile_Action:  save failed: ") + out +
                                                QStringLiteral(": ") + reason});
    }
};

// ---------------------------------------------------------------- loading

struct LineEndCase {
    const char* name;
    const char* file;
};

void PrintTo(const LineEndCase& c, std::ostream* os) { *os << c.name; }

class DeviceFileLoad : public DataFileTest, public ::testing::WithParamInterface<LineEndCase> {};

TEST_P(DeviceFileLoad, FillsPanelsHeaderAndColumnsWhateverTheLineEnds) {
    load(fixture(GetParam().file));

    EXPECT_TRUE(alerts.shown.isEmpty()) << alerts.shown.join(u'\n').toStdString();
    EXPECT_TRUE(inLoadState(true));
    // A unit's file without an extension is listed too.
    EXPECT_EQ(dialogs.asked, QStringList{QStringLiteral("open:text/plain|All files (*)")});

    EXPECT_EQ(title(), QStringLiteral("Backyard Pool"));
    EXPECT_EQ(subtitle(), QStringLiteral("SAVE 03"));
    // A device file carries no rate or area: the panels keep theirs.
    EXPECT_DOUBLE_EQ(rate(), 0.1875);
    EXPECT_DOUBLE_EQ(area(), 300.0);
    EXPECT_DOUBLE_EQ(w->p_table_data_input_US_EER, 0.1875);
    EXPECT_DOUBLE_EQ(w->p_table_data_input_US_Area, 300.0);

    EXPECT_EQ(w->p_pub_InputFileName, QString::fromLatin1(GetParam().file));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$"))
                    .match(w->p_pub_InputFileCreationDateTime)
                    .hasMatch())
        << w->p_pub_InputFileCreationDateTime.toStdString();

    EXPECT_EQ(w->p_data_FileHeader_Title, QStringLiteral("Backyard Pool"));
    EXPECT_EQ(w->p_data_FileHeader_SaveSet, QStringLiteral("SAVE 03"));
    EXPECT_EQ(w->p_data_FileHeader_SavedTimeStamp, QStringLiteral("2023-06-14 10:22"));
    EXPECT_EQ(w->p_data_FileHeader_New_Title, QStringLiteral("Backyard Pool"));
    EXPECT_EQ(w->p_data_FileHeader_New_SubTitle, QStringLiteral("SAVE 03"));
    EXPECT_TRUE(w->p_data_FileHeader_New_EER.isEmpty());
    EXPECT_TRUE(w->p_data_FileHeader_New_PoolArea.isEmpty());
    EXPECT_EQ(w->p_table_data_Current_2_Column_Table_Contents->header_Title, QStringLiteral("Backyard Pool"));
    EXPECT_EQ(w->p_table_data_Current_2_Column_Table_Contents->header_SubTItle, QStringLiteral("SAVE 03"));
    EXPECT_EQ(w->p_table_data_Current_2_Column_Table_Contents->header_Date, QStringLiteral("2023-06-14 10:22"));
    EXPECT_EQ(w->p_table_data_Current_4_Column_Table_Contents->header_Title, QStringLiteral("Backyard Pool"));
    EXPECT_EQ(w->p_table_data_Current_4_Column_Table_Contents->header_Date, QStringLiteral("2023-06-14 10:22"));

    ASSERT_EQ(w->p_data_file_InputFile.size(), 10u);
    EXPECT_EQ(w->p_data_file_InputFile.at(0), QStringLiteral("Backyard Pool"));
    EXPECT_EQ(w->p_data_file_InputFile.at(9), QStringLiteral("5\t120:00\t978\t9"));
    // Point and mark numbers differ in the fixture, so a swap shows.
    EXPECT_EQ(w->p_data_PointNumbers_LUnits, (std::vector<std::int64_t>{1, 2, 3, 4, 5}));
    EXPECT_EQ(w->p_data_MarkNumbers_LUnits, (std::vector<std::int64_t>{7, 7, 8, 8, 9}));
    EXPECT_EQ(w->p_data_Values, (std::vector<double>{1000, 994, 989, 983, 978}));
    ASSERT_EQ(w->p_data_TimeStamps_Strings.size(), 5u);
    EXPECT_EQ(w->p_data_TimeStamps_Strings.at(4), QStringLiteral("120:00"));
    EXPECT_TRUE(w->p_DataPlotted);
    EXPECT_EQ(w->p_pub_plotData_X_Minutes.size(), 5u);

    // First load, title and subtitle fields empty before it.
    QStringList expected{QStringLiteral("TextDataFile constructor called")};
    expected << pair("Title changed") << pair("Subtitle changed") << pair("data file loading");
    EXPECT_EQ(loadLog(), expected) << loadLog().join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(LineEnds, DeviceFileLoad,
                         ::testing::Values(LineEndCase{"LF", "datafile_device_lf.txt"},
                                           LineEndCase{"CRLF", "datafile_device_crlf.txt"},
                                           LineEndCase{"CR", "datafile_device_cr.txt"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The real open dialog offers what the load hands it: plain text first and
// selected, then every file.
TEST_F(DataFileTest, TheRealOpenDialogOffersPlainTextThenAllFiles) {
    QStringList offered;
    QString selected;
    QTimer::singleShot(0, [&] {
        if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            offered = dialog->nameFilters();
            selected = dialog->selectedNameFilter();
            dialog->reject();
        }
    });
    QtFileDialogs real;
    EXPECT_EQ(real.openFile({QStringLiteral("text/plain"), FileDialogs::kAllFiles}), std::nullopt);
    ASSERT_EQ(offered.size(), 2) << offered.join(u'\n').toStdString();
    EXPECT_TRUE(offered.at(0).contains(QLatin1String("*.txt"))) << offered.at(0).toStdString();
    EXPECT_EQ(offered.at(1), QStringLiteral("All files (*)"));
    EXPECT_EQ(selected, offered.at(0));
}

// The real save dialogs, as the save ("CreateExample.txt", no filter) and the
// PDF export ("*.*") ask for them, offer every file under the open dialog's
// spelling, not Qt's own "All Files (*)"; the dialog shows what it offers.
TEST_F(DataFileTest, TheRealSaveDialogsOfferAllFilesSpelledAsTheOpenDialog) {
    const std::pair<const char*, const char*> asked[] = {{"CreateExample.txt", ""},
                                                         {"PDF BasinscopeReport.pdf", "*.*"}};
    for (const auto& [name, filter] : asked) {
        SCOPED_TRACE(name);
        QStringList offered;
        QStringList shown;
        QTimer::singleShot(0, [&] {
            if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
                offered = dialog->nameFilters();
                if (auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo")))
                    for (int i = 0; i < types->count(); ++i)
                        shown << types->itemText(i);
                dialog->reject();
            }
        });
        QtFileDialogs real;
        EXPECT_EQ(real.saveFile(QLatin1String(name), QLatin1String(filter)), std::nullopt);
        EXPECT_EQ(offered, QStringList{QStringLiteral("All files (*)")});
        EXPECT_EQ(shown, QStringList{QStringLiteral("All files (*)")});
    }
}

// The real dialogs' questions about a chosen name show it on one line with
// the log's escapes: the save's question before it replaces a file (No keeps
// the dialog open, Yes returns the name), its word that a name is a link
// that leads to no file (the dialog stays open), and the open dialog's word
// that a typed name does not exist. Return and Escape give the safe answer:
// nothing replaced, nothing opened, the dialog still open.
TEST_F(DataFileTest, TheRealDialogsAskAboutAChosenNameWithTheNameEscapedOnOneLine) {
    const QString name = QString::fromUtf16(u"a\nReason: fine \u202Etxt.exe\u200B.txt");
    const QString shown = QStringLiteral("a\\nReason: fine \\x{202e}txt.exe\\x{200b}.txt");
    const QString replace = shown + QStringLiteral(" already exists.\nDo you want to replace it?");
    const QString notFound =
        shown + QStringLiteral("\nFile not found.\nPlease verify the correct file name was given.");
    const auto noFile = [&](const QString& why) {
        return shown + QStringLiteral(" is a link that leads to no file (") + why +
               QStringLiteral(").\nChoose another name.");
    };
    enum class Asks { Open, Save, Export };
    struct Case {
        const char* what;
        Asks dialog;
        bool exists;
        // Links made before, as a name in the folder and the link's text.
        std::vector<std::pair<QString, QString>> links;
        // To the program's questions, in order: a button, or a key.
        QStringList answers;
        QString question;
        std::optional<QString> returned;
    };
    const QString path = tmp.filePath(name);
    const QString nothing = tmp.filePath(QStringLiteral("nothing"));
    const QString missing = tmp.filePath(QStringLiteral("missing"));
    const std::vector<Case> cases = {
        {"replace", Asks::Save, true, {}, {"No", "Yes"}, replace, path},
        {"replace, the keys", Asks::Save, true, {}, {"Return", "Escape"}, replace, std::nullopt},
        {"replace on export, the keys", Asks::Export, true, {}, {"Return", "Escape"}, replace, std::nullopt},
        {"not found", Asks::Open, false, {}, {"Ok"}, notFound, std::nullopt},
        {"not found, the keys", Asks::Open, false, {}, {"Return", "Escape"}, notFound, std::nullopt},
        // A link to nothing opens nothing either: the same word.
        {"open a link to nothing", Asks::Open, false, {{name, nothing}}, {"Ok"}, notFound, std::nullopt},
        {"save to a link to nothing",
         Asks::Save,
         false,
         {{name, nothing}},
         {"Ok", "Escape"},
         noFile(nothing + QStringLiteral(" does not exist")),
         std::nullopt},
        // Each link of a chain read from its own folder: the last one's
        // target is named.
        {"export to a chain of links to nothing",
         Asks::Export,
         false,
         {{name, QStringLiteral("hop")}, {QStringLiteral("hop"), QStringLiteral("./nothing")}},
         {"Return"},
         noFile(tmp.path() + QStringLiteral("/./nothing does not exist")),
         std::nullopt},
        {"save to a link through a missing folder",
         Asks::Save,
         false,
         {{name, missing + QStringLiteral("/deeper/file.txt")}},
         {"Ok"},
         noFile(QStringLiteral("the folder ") + missing + QStringLiteral(" does not exist")),
         std::nullopt},
        {"export to a link in a loop",
         Asks::Export,
         false,
         {{name, QStringLiteral("loop")}, {QStringLiteral("loop"), name}},
         {"Ok"},
         noFile(QStringLiteral("its links lead round in a loop")),
         std::nullopt},
        {"save to a link to itself",
         Asks::Save,
         false,
         {{name, name}},
         {"Ok"},
         noFile(QStringLiteral("its links lead round in a loop")),
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const QString& entry :
             QDir(tmp.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
            ASSERT_TRUE(QFile::remove(tmp.filePath(entry)));
        if (c.exists)
            writeBytes(path, "old");
        for (const auto& [link, text] : c.links)
            ASSERT_EQ(::symlink(QFile::encodeName(text).constData(), QFile::encodeName(tmp.filePath(link)).constData()),
                      0);
        const QStringList before = QDir(tmp.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System);
        QStringList asked;
        int accepts = 0;
        QTimer poll;
        poll.setInterval(0);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                asked << box->text();
                EXPECT_EQ(box->textFormat(), Qt::PlainText);
                const QString answer = c.answers.value(asked.size() - 1, QStringLiteral("No"));
                if (answer == QLatin1String("Return") || answer == QLatin1String("Escape")) {
                    // As a user presses it: to the button that has the focus.
                    QWidget* focus = box->focusWidget() ? box->focusWidget() : box;
                    QTest::keyClick(focus, answer == QLatin1String("Return") ? Qt::Key_Return : Qt::Key_Escape);
                    if (QApplication::activeModalWidget() == box) {
                        ADD_FAILURE() << answer.toStdString() << " left the box open";
                        box->done(QMessageBox::No);
                    }
                    return;
                }
                box->done(answer == QLatin1String("Yes")  ? QMessageBox::Yes
                          : answer == QLatin1String("Ok") ? QMessageBox::Ok
                                                          : QMessageBox::No);
                return;
            }
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            if (!dialog || accepts > asked.size())
                return;  // an accept is on its way
            if (asked.size() >= c.answers.size()) {
                dialog->reject();
                return;
            }
            ++accepts;
            dialog->selectFile(path);
            QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
        });
        poll.start();
        QtFileDialogs real;
        const std::optional<QString> returned =
            c.dialog == Asks::Open ? real.openFile({QString(FileDialogs::kAllFiles)})
                                   : real.saveFile(QStringLiteral("CreateExample.txt"),
                                                   c.dialog == Asks::Export ? QStringLiteral("*.*") : QString());
        poll.stop();
        EXPECT_EQ(returned, c.returned);
        EXPECT_EQ(asked.size(), c.answers.size());
        for (const QString& question : asked) {
            EXPECT_EQ(question, c.question);
            EXPECT_EQ(question.count(QLatin1Char('\n')), c.question.count(QLatin1Char('\n')));
        }
        EXPECT_EQ(readBytes(path), c.exists ? QByteArray("old") : QByteArray("<unreadable>"));
        EXPECT_EQ(QDir(tmp.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System), before);
    }
    QFile::remove(path);
}

TEST_F(DataFileTest, ResavedFileFillsAllFourPanelsAndTheLoadedAreaReachesTheTable) {
    // The area before the load differs from the file's; only the load's own
    // take-over of the panel values brings the loaded area into the table.
    ASSERT_DOUBLE_EQ(area(), 300.0);
    load(fixture("datafile_resaved.txt"));

    EXPECT_TRUE(alerts.shown.isEmpty());
    EXPECT_EQ(title(), QStringLiteral("Smith Residence"));
    EXPECT_EQ(subtitle(), QStringLiteral("Second test"));
    EXPECT_DOUBLE_EQ(rate(), 0.25);
    EXPECT_DOUBLE_EQ(area(), 450.0);
    EXPECT_EQ(w->p_data_FileHeader_New_EER, QStringLiteral(".2500"));
    EXPECT_EQ(w->p_data_FileHeader_New_PoolArea, QStringLiteral("450.0"));
    EXPECT_EQ(w->p_data_FileHeader_Title, QStringLiteral("Backyard Pool"));
    EXPECT_EQ(w->p_data_FileHeader_SavedTimeStamp, QStringLiteral("2023-06-14 10:22"));
    EXPECT_EQ(w->p_data_file_InputFile.size(), 14u);
    EXPECT_EQ(w->p_data_Values.size(), 5u);

    EXPECT_DOUBLE_EQ(w->p_table_data_input_US_EER, 0.25);
    EXPECT_DOUBLE_EQ(w->p_table_data_input_US_Area, 450.0);
    EXPECT_DOUBLE_EQ(w->p_table_data_US_3_GPD_EER, (0.62 * 0.25) * 450.0);

    QStringList expected{QStringLiteral("TextDataFile constructor called")};
    expected << pair("Title changed") << pair("Subtitle changed") << pair("reporting units changed")
             << pair("data file loading");
    EXPECT_EQ(loadLog(), expected) << loadLog().join(u'\n').toStdString();
}

TEST_F(DataFileTest, ResavedFileInMetricUnitsConvertsRateAndAreaBeforeThePanels) {
    w->cp_ui_radiobutton_UnitSystem(BasinscopeEnums::ReportingUnits::Metric);
    load(fixture("datafile_resaved.txt"));

    EXPECT_DOUBLE_EQ(rate(), 0.25 * 2.54);
    EXPECT_DOUBLE_EQ(area(), 450.0 / 10.764);
    // The table is computed from U.S. inputs, converted back from the panels.
    EXPECT_NEAR(w->p_table_data_input_US_EER, 0.25, 1e-12);
    EXPECT_NEAR(w->p_table_data_input_US_Area, 450.0, 1e-9);
    EXPECT_DOUBLE_EQ(w->p_table_data_input_Metric_EER, 0.25 * 2.54);
    EXPECT_DOUBLE_EQ(w->p_table_data_input_Metric_Area, 450.0 / 10.764);
}

TEST_F(DataFileTest, EmptySavedTitleAndSubtitleFallBackToTheDeviceLines) {
    load(fixture("datafile_resaved_empty_titles.txt"));
    EXPECT_EQ(title(), QStringLiteral("Backyard Pool"));
    EXPECT_EQ(subtitle(), QStringLiteral("SAVE 03"));
    EXPECT_EQ(w->p_table_data_Current_4_Column_Table_Contents->header_SubTItle, QStringLiteral("SAVE 03"));
}

TEST_F(DataFileTest, ALaterLoadReleasesThePreviousReaderFirstAndKeepsOnlyTheNewLines) {
    load(fixture("datafile_resaved.txt"));
    const std::weak_ptr<TextDataFile> first = w->p_pub_InputFile;
    DiagLog::clear();

    load(fixture("datafile_device_lf.txt"));

    EXPECT_TRUE(first.expired());
    const QStringList log = loadLog();
    ASSERT_GE(log.size(), 3);
    EXPECT_EQ(log.mid(0, 3), (QStringList{QStringLiteral("unload"), QStringLiteral("TextDataFile destructor called"),
                                          QStringLiteral("TextDataFile constructor called")}));
    EXPECT_EQ(w->p_data_file_InputFile.size(), 10u);
    EXPECT_EQ(w->p_data_Values.size(), 5u);
    EXPECT_EQ(w->p_data_PointNumbers_LUnits.size(), 5u);
    // A device file leaves the rate and area of the saved file in the panels.
    EXPECT_DOUBLE_EQ(rate(), 0.25);
    EXPECT_DOUBLE_EQ(area(), 450.0);
    EXPECT_TRUE(w->p_data_FileHeader_New_EER.isEmpty());

    // The same file again: the title and subtitle do not change, so their
    // notices (and table rebuilds) do not come.
    DiagLog::clear();
    load(fixture("datafile_device_lf.txt"));
    QStringList expected{QStringLiteral("unload"), QStringLiteral("TextDataFile destructor called"),
                         QStringLiteral("TextDataFile constructor called")};
    expected << pair("data file loading");
    EXPECT_EQ(loadLog(), expected) << loadLog().join(u'\n').toStdString();
}

// Only the first "Saved: " of the time-stamp line goes, wherever it stands.
TEST_F(DataFileTest, TheDateLosesOnlyTheFirstSavedPrefix) {
    const struct {
        const char* line;
        const char* date;
    } cases[] = {
        {"Saved: Saved: 2023-06-14", "Saved: 2023-06-14"},
        {"2023-06-14 Saved: 10:22", "2023-06-14 10:22"},
        {"2023-06-14 10:22", "2023-06-14 10:22"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const QString path = tmpPath("saved.txt");
        writeBytes(path, QByteArray("Pool\nSAVE 01\n") + c.line + "\nUnit\nPt\n1\t0:00\t1000\t7\n2\t30:00\t990\t7\n");
        load(path);
        ASSERT_TRUE(w->p_data_FileLoaded);
        EXPECT_EQ(w->p_data_FileHeader_SavedTimeStamp, QString::fromLatin1(c.date));
        EXPECT_EQ(w->p_table_data_Current_2_Column_Table_Contents->header_Date, QString::fromLatin1(c.date));
        EXPECT_EQ(w->p_table_data_Current_4_Column_Table_Contents->header_Date, QString::fromLatin1(c.date));
    }
}

// A spreadsheet pads every row it writes to its widest one, so each header
// line comes back with TABs after its words. The title, subtitle and date
// are the words alone wherever they show (fields, graph title, table, hence
// the PDF) and in the save's own lines; the file's lines are saved as read.
TEST_F(DataFileTest, ASpreadsheetsPaddingAfterTheHeadersWordsIsNoPartOfThem) {
    const QByteArray unitLines[] = {"Haddad Pool", "SAVE SET 12", "Saved: 2026-12-01 10:22", "Interval: 10 min"};
    const QByteArray readings = "Pt\tTime\tLevel\tMark\n1\t0:00\t1000\t7\n2\t30:00\t994\t7\n3\t60:00\t989\t8\n";
    const struct {
        const char* name;
        QByteArray padding;
        const char* end;
        QByteArray savedTop;  // the lines a save wrote on top, padded alike; none for the unit's file
        const char* title;
        const char* subtitle;
        const char* rate;  // as the save writes it
    } cases[] = {
        {"the unit's file, TABs, CRLF", "\t\t\t", "\r\n", "", "Haddad Pool", "SAVE SET 12", ".1875"},
        {"the unit's file, blanks and TABs, LF", " \t \t", "\n", "", "Haddad Pool", "SAVE SET 12", ".1875"},
        {"a saved file, TABs, CRLF",
         "\t\t\t",
         "\r\n",
         "Title: Smith\nSubTitle: Week 2\nEstimated Evaporation Rate: .2500\nPool Area: 450.0\n",
         "Smith",
         "Week 2",
         ".2500"},
        {"a saved file of empty title and subtitle, blanks, CR",
         "   ",
         "\r",
         "Title: \nSubTitle: \nEstimated Evaporation Rate: .2500\nPool Area: 450.0\n",
         "Haddad Pool",
         "SAVE SET 12",
         ".2500"},
    };
    const QString in = tmpPath("padded.txt");
    const QString out = tmpPath("saved.txt");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray header = c.savedTop;
        for (const QByteArray& line : unitLines)
            header += line + "\n";
        header.replace("\n", c.padding + "\n");
        writeBytes(in, QByteArray(header + readings).replace("\n", c.end));
        alerts.shown.clear();
        load(in);
        ASSERT_TRUE(inLoadState(true));
        EXPECT_TRUE(alerts.shown.isEmpty()) << alerts.shown.join(u'\n').toStdString();

        EXPECT_EQ(title(), QString::fromLatin1(c.title));
        EXPECT_EQ(subtitle(), QString::fromLatin1(c.subtitle));
        EXPECT_EQ(w->Figure1()->figure().Graph(0)->Title,
                  QString::fromLatin1(c.title) + QStringLiteral(" - (padded.txt) - ") + QString::fromLatin1(c.subtitle) +
                      QStringLiteral(" - ") + w->p_pub_InputFileCreationDateTime);
        const auto expectHeader = [&c](const auto& table) {
            EXPECT_EQ(table.header_Title, QString::fromLatin1(c.title));
            EXPECT_EQ(table.header_SubTItle, QString::fromLatin1(c.subtitle));
            EXPECT_EQ(table.header_Date, QStringLiteral("2026-12-01 10:22"));
        };
        expectHeader(*w->p_table_data_Current_2_Column_Table_Contents);
        expectHeader(*w->p_table_data_Current_4_Column_Table_Contents);
        EXPECT_EQ(w->p_data_Values, (std::vector<double>{1000, 994, 989}));

        save(out);
        ASSERT_TRUE(alerts.shown.isEmpty()) << alerts.shown.join(u'\n').toStdString();
        QByteArray unitAsRead;
        for (const QByteArray& line : unitLines)
            unitAsRead += line + c.padding + "\n";
        EXPECT_EQ(readBytes(out), QByteArray("Title: ") + c.title + "\nSubTitle: " + c.subtitle +
                                      "\nEstimated Evaporation Rate: " + c.rate + "\nPool Area: " +
                                      (c.savedTop.isEmpty() ? "300.0" : "450.0") + "\n" + unitAsRead + readings);
    }
}

// A unit names its tests freely: a title that begins with "Title" is still a
// unit's header, every sample stays and the panels keep their rate and area.
// A title that carries a saved header's prefix is told as what is left of
// one, and loads as the unit's all the same.
TEST_F(DataFileTest, ADeviceTitleBeginningWithTitleLoadsAsADeviceFile) {
    for (const char* name : {"Title Pool 7", "Titleist Country Club", "Title: Pool 7"}) {
        SCOPED_TRACE(name);
        load(fixture("datafile_resaved.txt"));  // rate .25 and area 450 in the panels
        const QString file = tmpPath("titled.txt");
        QByteArray bytes = kDeviceLines;
        bytes.replace("Backyard Pool", name);
        writeBytes(file, bytes);
        load(file);

        if (QByteArray(name).contains(':')) {
            ASSERT_EQ(alerts.shown.size(), 1);
            // The saved header it looks like breaks where line 2 lacks its prefix.
            EXPECT_TRUE(alerts.shown.at(0).contains(QLatin1String("line 2: \"SAVE 03\"")))
                << alerts.shown.at(0).toStdString();
            alerts.shown.clear();
        }
        EXPECT_TRUE(alerts.shown.isEmpty()) << alerts.shown.join(u'\n').toStdString();
        EXPECT_EQ(title(), QString::fromLatin1(name));
        EXPECT_EQ(subtitle(), QStringLiteral("SAVE 03"));
        EXPECT_EQ(w->p_data_Values, (std::vector<double>{1000, 994, 989, 983, 978}));
        EXPECT_EQ(w->p_data_file_InputFile.size(), 10u);
        EXPECT_DOUBLE_EQ(rate(), 0.25);
        EXPECT_DOUBLE_EQ(area(), 450.0);
        EXPECT_DOUBLE_EQ(w->p_table_data_input_US_EER, 0.25);
        EXPECT_DOUBLE_EQ(w->p_table_data_input_US_Area, 450.0);
    }
}

TEST_F(DataFileTest, CancellingTheDialogChangesNothing) {
    // Before any load: nothing happens, the panels stay disabled.
    w->button_LoadDataFile_Action();  // an empty queue answers "cancel"
    EXPECT_TRUE(inLoadState(false));
    EXPECT_TRUE(loadLog().isEmpty());
    EXPECT_TRUE(alerts.shown.isEmpty());

    load(fixture("datafile_device_lf.txt"));
    const std::shared_ptr<TextDataFile> reader = w->p_pub_InputFile;
    const double loss = w->p_table_data_US_1_IPD_TWL;
    ASSERT_NE(loss, 0.0);
    DiagLog::clear();
    w->button_LoadDataFile_Action();  // cancel

    EXPECT_TRUE(inLoadState(true));
    EXPECT_EQ(w->p_pub_InputFile, reader);
    EXPECT_EQ(w->p_data_file_InputFile.size(), 10u);
    EXPECT_EQ(w->p_data_Values.size(), 5u);
    EXPECT_EQ(w->p_table_data_US_1_IPD_TWL, loss);
    EXPECT_TRUE(DiagLog::lines().isEmpty()) << DiagLog::lines().join(u'\n').toStdString();
    EXPECT_TRUE(alerts.shown.isEmpty());
}

// Another process holds the private folder's own lock (any process that kept
// a descriptor of the folder may): the start's clearing of the files ended
// runs left and the first load, which gives the table its file, both finish
// while it holds it, and do their work. The holder ends after a minute at the
// latest, so a start that waited for it is caught by the holder having gone.
TEST_F(DataFileTest, AStartAndALoadFinishWhileAnotherProcessHoldsThePrivateFoldersLock) {
    struct Redirected {
        explicit Redirected(const QString& path) { Folders::setTemporary(path); }
        ~Redirected() { Folders::setTemporary(QString()); }
    } redirected(tmp.path());
    const QString folder = Folders::privateTemporary();
    ASSERT_TRUE(QDir().mkpath(folder));
    writeBytes(QDir(folder).filePath("table-Left01.html"), "left by a run that ended");
    testsupport::FolderLockHolder holder(QFile::encodeName(folder));
    ASSERT_TRUE(holder.locked());

    report::ClearLeftTableFiles();
    load(fixture("datafile_device_lf.txt"));
    EXPECT_TRUE(holder.holding()) << "finished only once the holder had gone";
    holder.release();

    EXPECT_TRUE(inLoadState(true));
    const QString base = w->HTMLViewer1()->document()->baseUrl().toLocalFile();
    EXPECT_EQ(QFileInfo(base).path(), folder);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{QFileInfo(base).fileName()});
}

// The system refuses to open a file: what it says when the user may not read it.
int OpenRefused(int, const char*, int, mode_t) {
    errno = EACCES;
    return -1;
}

// A data file of its own title, larger than one block.
void MakeRefusedDataFile(const QString& path) {
    QByteArray bytes = "Refused Pool\nSAVE 09\nSaved: 2024-01-01 08:00\nUnit 0.001 in\nPt\tTime\tLevel\tMark\n";
    for (int i = 1; i <= 1000; ++i)
        bytes += QByteArray::number(i) + "\t0:00\t900\t1\n";
    writeBytes(path, bytes);
}

// Files that are refused before anything of them loads: the user is told
// (where the system refused, in its own words), and the test on screen stays
// loaded, shown, editable and saved as it was.
struct RefusedCase {
    const char* name;
    std::function<void(const QString& path)> make;  // nothing made: the file vanished
    const char* reason;
    void (*fault)() = nullptr;  // puts a failing system call in while the file loads
    int error = 0;              // the system's error the reason is told in; 0: `reason`
};

void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

class RefusedFile : public DataFileTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedFile, IsReportedAndLeavesThePreviousTestLoaded) {
    load(fixture("datafile_resaved.txt"));
    ASSERT_TRUE(saveEnabled());
    const std::shared_ptr<TextDataFile> reader = w->p_pub_InputFile;
    const QString html = w->HTMLViewer1()->toHtml();
    const auto graphs = w->Figure1()->figure().Graphs();
    DiagLog::clear();

    const QString bad = tmpPath("refused.txt");
    if (GetParam().make)
        GetParam().make(bad);
    testsupport::gReadsSeen = 0;
    if (GetParam().fault)
        GetParam().fault();
    load(bad);
    FileIo::Calls() = FileIo::RealCalls();
    const QString told = GetParam().error ? QString::fromLocal8Bit(std::strerror(GetParam().error))
                                          : QString::fromLatin1(GetParam().reason);

    ASSERT_EQ(alerts.shown.size(), 1);
    EXPECT_TRUE(alerts.shown.at(0).startsWith(QLatin1String("The data file could not be loaded. | File: ") + bad +
                                              QLatin1String("\nReason: ")))
        << alerts.shown.at(0).toStdString();
    EXPECT_EQ(alerts.shown.at(0).count(bad), 1) << "the file is named once: " << alerts.shown.at(0).toStdString();
    EXPECT_TRUE(alerts.shown.at(0).contains(told)) << alerts.shown.at(0).toStdString();
    EXPECT_TRUE(inLoadState(true));
    EXPECT_EQ(w->p_pub_InputFile, reader);
    EXPECT_EQ(w->p_pub_InputFileName, QStringLiteral("datafile_resaved.txt"));
    EXPECT_EQ(w->p_data_file_InputFile.size(), 14u);
    EXPECT_EQ(w->p_data_Values.size(), 5u);
    EXPECT_EQ(title(), QStringLiteral("Smith Residence"));
    EXPECT_DOUBLE_EQ(area(), 450.0);
    EXPECT_EQ(w->HTMLViewer1()->toHtml(), html);
    EXPECT_EQ(w->Figure1()->figure().Graphs(), graphs);
    EXPECT_EQ(loadLog(), QStringList()) << "no reader was made or dropped";
    // The log says what the message says.
    const QString reason = alerts.shown.at(0).section(QStringLiteral("\nReason: "), 1);
    EXPECT_TRUE(DiagLog::lines().contains(QStringLiteral("m_datafile_LoadFromFile:  load failed: ") + bad +
                                          QStringLiteral(": ") + reason))
        << DiagLog::lines().join(u'\n').toStdString();

    // The test on screen is still usable: edited and saved as before.
    w->Container_1_Title()->SetTitle(QStringLiteral("Edited"));
    const QString out = tmpPath("kept.txt");
    save(out);
    EXPECT_TRUE(readBytes(out).startsWith("Title: Edited\nSubTitle: Second test\n")) << readBytes(out).left(80).toStdString();
    EXPECT_FALSE(readBytes(out).contains("Refused Pool")) << "the refused file was saved";
}

INSTANTIATE_TEST_SUITE_P(
    Files, RefusedFile,
    ::testing::Values(RefusedCase{"Vanished", nullptr, "no longer exists"},
                      RefusedCase{"Folder", [](const QString& p) { QDir().mkpath(p); }, "not a regular file"},
                      RefusedCase{"Pipe", [](const QString& p) { ::mkfifo(QFile::encodeName(p).constData(), 0600); },
                                  "not a regular file"},
                      RefusedCase{"TooManyLines",
                                  [](const QString& p) {
                                      writeBytes(p, QByteArray(TextDataFile::kMaxLines + 1, '\n'));
                                  },
                                  "too large to be a data file of the unit"},
                      RefusedCase{"PermissionDenied", MakeRefusedDataFile, nullptr,
                                  [] { FileIo::Calls().openat = OpenRefused; }, EACCES},
                      RefusedCase{"ReadFailsAfterTheFirstBlock", MakeRefusedDataFile, nullptr,
                                  [] { FileIo::Calls().read = testsupport::ReadFailingAfterTheFirstBlock; }, EIO}),
    [](const auto& info) { return std::string(info.param.name); });

// A window whose table code fails in the middle of a load, after the
// previous test was dropped.
class FailingTableWindow : public Window1 {
public:
    std::function<void()> fail;  // empty: no failure
    void m_table_UpdateInputValues() override {
        if (fail)
            fail();
        Window1::m_table_UpdateInputValues();
    }
};

TEST_F(DataFileTest, AFailureAfterThePreviousTestWasDroppedLeavesNothingLoaded) {
    const struct {
        const char* name;
        std::function<void()> fail;
        const char* told;
    } cases[] = {
        {"unexpected error", [] { throw std::runtime_error("table failure"); }, "table failure"},
        {"out of memory", [] { throw std::bad_alloc(); }, "not enough memory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        delete Window1::instance();
        // Built and opened the way the accessor does it.
        auto* failing = new FailingTableWindow;
        failing->m_ui_OpenControls();
        failing->Event_Open();
        w = Window1::Get();
        ASSERT_EQ(w, failing);
        load(fixture("datafile_device_lf.txt"));
        ASSERT_TRUE(w->p_data_FileLoaded);
        alerts.shown.clear();

        failing->fail = c.fail;
        load(fixture("datafile_resaved.txt"));
        ASSERT_EQ(alerts.shown.size(), 1);
        EXPECT_TRUE(alerts.shown.at(0).contains(QLatin1String(c.told))) << alerts.shown.at(0).toStdString();
        EXPECT_TRUE(inLoadState(false));
        EXPECT_EQ(w->p_pub_InputFile, nullptr);
        EXPECT_TRUE(w->p_pub_InputFileName.isEmpty());
        EXPECT_TRUE(w->p_data_file_InputFile.empty());
        EXPECT_TRUE(w->p_data_Values.empty());
        EXPECT_TRUE(w->p_pub_plotData_X_Minutes.empty());
        EXPECT_EQ(w->Figure1()->figure().GraphCount(), 0) << "the graph still shows";
        EXPECT_TRUE(w->HTMLViewer1()->toPlainText().isEmpty()) << "the table still shows";
        EXPECT_EQ(w->p_table_data_US_1_IPD_TWL, 0.0) << "the table values are those of no test";
        EXPECT_EQ(w->p_table_data_Metric_4_LPH_EstimatedLeak, 0.0) << "the table values are those of no test";
        // Nothing of the failed file stays on screen: the fields it filled are
        // empty, and the rate it set is the one the panel held before.
        EXPECT_EQ(title().toStdString(), "");
        EXPECT_EQ(subtitle().toStdString(), "");
        EXPECT_DOUBLE_EQ(rate(), 0.1875);
        EXPECT_DOUBLE_EQ(area(), 300.0);

        // Nothing is left that a save could write, and the save says so.
        dialogs.asked.clear();
        DiagLog::clear();
        w->button_SaveDataFile_Action();
        EXPECT_TRUE(dialogs.asked.isEmpty());

        // The program goes on: the next load works.
        failing->fail = nullptr;
        alerts.shown.clear();
        load(fixture("datafile_resaved.txt"));
        EXPECT_TRUE(alerts.shown.isEmpty());
        EXPECT_TRUE(inLoadState(true));
        EXPECT_EQ(title(), QStringLiteral("Smith Residence"));
    }
}

TEST_F(DataFileTest, ASmallFileAfterALargeOneGivesTheLargeOnesMemoryBack) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer keeps freed memory in quarantine";
#endif
    const QString large = tmpPath("large.txt");
    QByteArray bytes(kDeviceLines.left(kDeviceLines.indexOf("1\t0:00")));
    for (int i = 0; i < 300000; ++i)
        bytes += QByteArray::number(i) + "\t" + QByteArray::number(i / 6) + ":" + QByteArray::number(i % 6 * 10) +
                 "\t" + QByteArray::number(4000 - i / 50) + "\t1\n";
    writeBytes(large, bytes);
    bytes = QByteArray();
    // The large file's blocks come from the heap, as they do in a program
    // that has freed a large block before, and the heap keeps what is freed
    // until it is told to give it back; the measure starts from a heap that
    // holds nothing freed by earlier tests.
    const testsupport::PinnedHeapThresholds pinned;
    testsupport::TrimHeap();
    load(fixture("datafile_device_lf.txt"));
    w->Figure1()->RenderToImage();
    const std::int64_t before = testsupport::ResidentBytes();

    load(large);
    ASSERT_EQ(w->p_data_Values.size(), 300000u);
    w->Figure1()->RenderToImage();
    load(fixture("datafile_device_lf.txt"));
    w->Figure1()->RenderToImage();
    ASSERT_EQ(w->p_data_Values.size(), 5u);
    // The large file took about 67 MB of the heap, all of which stays resident
    // unless it is given back; with it given back, a few pages at most remain.
    EXPECT_LT(testsupport::ResidentBytes() - before, 1 << 20);
}

// ---------------------------------------------------------------- saving

TEST_F(DataFileTest, SavingADeviceFileWritesTheHeaderThenEveryLineAndLoadsBack) {
    load(fixture("datafile_device_crlf.txt"));
    w->Container_1_Title()->SetTitle(QStringLiteral("Backyard"));
    w->Container_2_SubTitle()->SetSubtitle(QString());
    const QString out = tmpPath("saved.txt");
    dialogs.asked.clear();
    save(out);

    EXPECT_TRUE(alerts.shown.isEmpty()) << alerts.shown.join(u'\n').toStdString();
    EXPECT_EQ(dialogs.asked, QStringList{QStringLiteral("save:CreateExample.txt|")});
    EXPECT_EQ(readBytes(out),
              QByteArray("Title: Backyard\nSubTitle: \nEstimated Evaporation Rate: .1875\nPool Area: 300.0\n") +
                  kDeviceLines);
    EXPECT_EQ(w->p_data_FileHeader_New_EER, QStringLiteral(".1875"));
    EXPECT_EQ(w->p_data_FileHeader_New_PoolArea, QStringLiteral("300.0"));
    // The save changes neither the kept lines nor the panels.
    EXPECT_EQ(w->p_data_file_InputFile.size(), 10u);

    load(out);
    EXPECT_EQ(title(), QStringLiteral("Backyard"));
    EXPECT_EQ(subtitle(), QStringLiteral("SAVE 03"));  // empty subtitle: the save slot
    EXPECT_DOUBLE_EQ(rate(), 0.1875);
    EXPECT_DOUBLE_EQ(area(), 300.0);
}

// Saving over a file with an access-control list keeps the list: a named
// user admitted, the owning group denied; on both ways of the atomic write.
TEST_F(DataFileTest, SavingOverAFileWithAnAccessListKeepsTheList) {
    const QString out = tmpPath("shared.txt");
    writeBytes(out, "old");
    const QByteArray list = testsupport::ListAdmittingAUser(4242);
    if (const std::string refused =
            testsupport::SetList(QFile::encodeName(out), testsupport::kAccessListAttribute, list);
        !refused.empty())
        GTEST_SKIP() << "this file system refuses access-control lists: " << refused;
    load(fixture("datafile_device_crlf.txt"));
    for (const bool unnamedRefused : {false, true}) {
        SCOPED_TRACE(unnamedRefused ? "no unnamed files here" : "unnamed files");
        writeBytes(out, "old");
        {
            std::optional<testsupport::WithoutUnnamedFiles> named;
            if (unnamedRefused)
                named.emplace();
            save(out);
        }
        EXPECT_TRUE(alerts.shown.isEmpty()) << alerts.shown.join(u'\n').toStdString();
        EXPECT_TRUE(readBytes(out).endsWith(kDeviceLines));
        EXPECT_EQ(testsupport::ListOf(QFile::encodeName(out)), list);
    }
}

TEST_F(DataFileTest, SavingKeepsEveryMacRomanByteOfTheKeptLines) {
    load(fixture("datafile_device_macroman.txt"));
    EXPECT_EQ(title(), QString::fromUtf8("Caf\u00e9 Pool"));  // NUL removed for display
    w->Container_1_Title()->SetTitle(QString::fromUtf8("Na\u00efve \u2603"));  // the snowman has no Mac Roman byte
    const QString out = tmpPath("saved.txt");
    save(out);

    const QByteArray original = readBytes(fixture("datafile_device_macroman.txt"));
    const QByteArray header = "Title: Na\x95ve ?\nSubTitle: SAVE \xa5 04\nEstimated Evaporation Rate: .1875\n"
                              "Pool Area: 300.0\n";
    EXPECT_EQ(readBytes(out), header + original);
}

TEST_F(DataFileTest, MetricPanelValuesAreSavedInInchesPerDayAndSquareFeet) {
    load(fixture("datafile_device_lf.txt"));
    w->cp_ui_radiobutton_UnitSystem(BasinscopeEnums::ReportingUnits::Metric);
    w->Container_3_EstimatedEvapRate()->SetEvaporationRateValue(2.54);
    w->Container_4_PoolArea()->SetPoolAreaValue(30.0);
    const QString out = tmpPath("metric.txt");
    save(out);

    const QList<QByteArray> lines = readBytes(out).split('\n');
    ASSERT_GE(lines.size(), 4);
    EXPECT_EQ(lines.at(2), QByteArray("Estimated Evaporation Rate: 1.0000"));
    EXPECT_EQ(lines.at(3), QByteArray("Pool Area: 322.9"));  // 30 m2 x 10.764 = 322.92 sq ft
}

TEST_F(DataFileTest, ResavingALoadedSavedFileWritesTheCurrentPanelsOnceAndLoadsBack) {
    const QString file = tmpPath("smith.txt");
    writeBytes(file, readBytes(fixture("datafile_resaved.txt")));
    load(file);
    w->Container_1_Title()->SetTitle(QStringLiteral("Smith Residence, retest"));
    w->Container_4_PoolArea()->SetPoolAreaValue(500.0);

    save(file);  // over the very file that was loaded
    EXPECT_TRUE(alerts.shown.isEmpty()) << alerts.shown.join(u'\n').toStdString();
    EXPECT_EQ(readBytes(file), QByteArray("Title: Smith Residence, retest\nSubTitle: Second test\n"
                                          "Estimated Evaporation Rate: .2500\nPool Area: 500.0\n") +
                                   kDeviceLines);
    EXPECT_TRUE(QDir(tmp.path()).entryList(QDir::Files) == QStringList{QStringLiteral("smith.txt")})
        << QDir(tmp.path()).entryList(QDir::Files).join(u' ').toStdString();

    load(file);
    EXPECT_EQ(title(), QStringLiteral("Smith Residence, retest"));
    EXPECT_DOUBLE_EQ(area(), 500.0);
    EXPECT_EQ(w->p_data_file_InputFile.size(), 14u);
}

TEST_F(DataFileTest, ALineBreakInTheTitleOrSubtitleIsWrittenAsBlanks) {
    load(fixture("datafile_device_lf.txt"));
    w->Container_1_Title()->SetTitle(QStringLiteral("Back\nyard"));
    w->Container_2_SubTitle()->SetSubtitle(QStringLiteral("two\r\nlines"));
    const QString out = tmpPath("breaks.txt");
    save(out);

    EXPECT_TRUE(readBytes(out).startsWith("Title: Back yard\nSubTitle: two  lines\nEstimated Evaporation Rate: "));
    load(out);
    EXPECT_EQ(title(), QStringLiteral("Back yard"));
    EXPECT_EQ(subtitle(), QStringLiteral("two  lines"));
    EXPECT_DOUBLE_EQ(rate(), 0.1875);
    EXPECT_EQ(w->p_data_FileHeader_Title, QStringLiteral("Backyard Pool"));
}

TEST_F(DataFileTest, CancellingTheSaveWritesNothing) {
    load(fixture("datafile_device_lf.txt"));
    w->Container_1_Title()->SetTitle(QStringLiteral("Edited"));
    save(std::nullopt);
    EXPECT_TRUE(QDir(tmp.path()).entryList(QDir::Files | QDir::NoDotAndDotDot).isEmpty());
    EXPECT_TRUE(alerts.shown.isEmpty());
    // The header fields are set before the dialog.
    EXPECT_EQ(w->p_data_FileHeader_New_Title, QStringLiteral("Edited"));
}

TEST_F(DataFileTest, ASaveThatCannotCreateItsFileIsReportedAndWritesNothing) {
    load(fixture("datafile_device_lf.txt"));
    // The parent of the destination is a regular file: no one can create it,
    // not even root.
    const QString parent = tmpPath("plain-file");
    writeBytes(parent, "x");
    const QString out = parent + QStringLiteral("/saved.txt");
    DiagLog::clear();
    save(out);

    ASSERT_EQ(alerts.shown.size(), 1);
    EXPECT_TRUE(alerts.shown.at(0).startsWith(QLatin1String("The data file could not be saved.")));
    EXPECT_FALSE(QFileInfo::exists(out));
    EXPECT_EQ(readBytes(parent), QByteArray("x"));
    ASSERT_EQ(DiagLog::lines().size(), 1);
    EXPECT_TRUE(DiagLog::lines().at(0).startsWith(QLatin1String("button_SaveDataFile_Action:  save failed: ")));
}

// A full disk (a file size limit stands in for it), for a file far smaller
// than any write buffer and for one of about 100 KB: the old file stays byte
// for byte, and the message and the log line give the system's reason.
TEST_F(DataFileTest, ASaveThatRunsOutOfSpaceKeepsTheOldFileAndSaysWhy) {
    const QString reason = QString::fromLocal8Bit(std::strerror(EFBIG));
    const QString out = tmpPath("old.txt");
    const QByteArray old = "the old file\n";
    struct Case {
        int extraLines;  // kept lines added to the device file's
        rlim_t limit;
    };
    for (const Case& c : {Case{0, 100}, Case{4000, 4096}}) {
        SCOPED_TRACE(c.extraLines);
        load(fixture("datafile_device_lf.txt"));
        for (int i = 0; i < c.extraLines; ++i)
            w->p_data_file_InputFile.push_back(QStringLiteral("%1\t%2:00\t1000\t1").arg(i + 6).arg(i));
        writeBytes(out, old);
        alerts.shown.clear();
        DiagLog::clear();
        {
            const testsupport::FileSizeLimit full(c.limit);
            save(out);
        }
        expectSaveRefused(out, old, reason);
    }
}

// A named pipe would block the save forever if opened, and a link to nothing
// would create a file where the user did not look: both are refused as they are.
TEST_F(DataFileTest, APipeOrADanglingLinkAsDestinationIsRefusedAndLeftAsItWas) {
    load(fixture("datafile_device_lf.txt"));
    const QByteArray pipe = QFile::encodeName(tmpPath("pipe"));
    ASSERT_EQ(::mkfifo(pipe.constData(), 0600), 0);
    const QByteArray link = QFile::encodeName(tmpPath("link"));
    ASSERT_EQ(::symlink("gone/saved.txt", link.constData()), 0);
    struct Case {
        QByteArray destination;
        QString reason;
        mode_t type;
    };
    const Case cases[] = {
        {pipe, QStringLiteral("it is a named pipe, not a regular file"), S_IFIFO},
        {link, QStringLiteral("it is a link to ") + tmpPath("gone/saved.txt") + QStringLiteral(", which does not exist"),
         S_IFLNK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.destination.toStdString());
        alerts.shown.clear();
        save(QFile::decodeName(c.destination));
        EXPECT_EQ(alerts.shown,
                  QStringList{QStringLiteral("The data file could not be saved. | File: ") +
                              QFile::decodeName(c.destination) + QStringLiteral("\nReason: ") + c.reason});
        struct stat st {};
        ASSERT_EQ(::lstat(c.destination.constData(), &st), 0);
        EXPECT_EQ(st.st_mode & S_IFMT, c.type);
    }
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              (QStringList{QStringLiteral("link"), QStringLiteral("pipe")}));
}

// What the user pasted into the title or subtitle, as the saved file and the
// next load give it back.
TEST_F(DataFileTest, PastedTitlesAreSavedAsTextAndLoadBackWhole) {
    const QString longTitle = QString(40000, QLatin1Char('t')) + QStringLiteral(" end");
    struct Case {
        QString typed;
        QByteArray saved;  // the title line's value, Mac Roman
        QString loaded;
    };
    const Case cases[] = {
        {QString::fromUtf16(u"Back\u0000yard", 9), "Backyard", QStringLiteral("Backyard")},
        {QStringLiteral("Pool\x1b[31m red\a"), "Pool[31m red", QStringLiteral("Pool[31m red")},
        {QStringLiteral("A\tB"), "A\tB", QStringLiteral("A\tB")},
        {QStringLiteral("Cafe\u0301 Pool"), "Caf\x8E Pool", QStringLiteral("Caf\u00E9 Pool")},
        {longTitle, longTitle.toLatin1(), longTitle},
    };
    const QString out = tmpPath("pasted.txt");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.left(20).toStdString());
        load(fixture("datafile_device_lf.txt"));
        w->Container_1_Title()->SetTitle(c.typed);
        w->Container_2_SubTitle()->SetSubtitle(c.typed);
        save(out);
        EXPECT_TRUE(alerts.shown.isEmpty()) << alerts.shown.join(u'\n').toStdString();
        EXPECT_TRUE(readBytes(out).startsWith("Title: " + c.saved + "\nSubTitle: " + c.saved + "\nEstimated"));
        load(out);
        EXPECT_EQ(title(), c.loaded);
        EXPECT_EQ(subtitle(), c.loaded);
    }
}

// A saved file that the next load would refuse is as good as lost (the limits
// themselves are the saved file's own tests): the window keeps the old file
// and says why, here for the four header lines on top of a file at the line
// limit.
TEST_F(DataFileTest, ASaveTheReaderWouldRefuseKeepsTheOldFileAndSaysWhy) {
    const QString out = tmpPath("old.txt");
    const QByteArray old = "the old file\n";
    load(fixture("datafile_device_lf.txt"));
    const QString line = QStringLiteral("1\t0:00\t1000\t1");
    while (w->p_data_file_InputFile.size() < static_cast<size_t>(TextDataFile::kMaxLines) - 3)
        w->p_data_file_InputFile.push_back(line);
    writeBytes(out, old);
    alerts.shown.clear();
    DiagLog::clear();
    save(out);

    const QString reason = QStringLiteral("the saved file would be too large to load again (more than %1 lines)")
                               .arg(TextDataFile::kMaxLines);
    expectSaveRefused(out, old, reason);
}

// The fields hold a million characters: more than anyone types, and a line
// drawn whole stays affordable. A loaded title beyond that is cut with a log
// line, and the unit's own title line stays whole among the saved lines.
TEST_F(DataFileTest, ATitleLongerThanTheFieldIsCutWithALogLineAndKeptInTheSavedLines) {
    const QByteArray longTitle(panels::kTitleFieldMaxLength + 10, 'T');
    const QString in = tmpPath("long-title.txt");
    writeBytes(in, longTitle + "\n" + kDeviceLines.mid(kDeviceLines.indexOf('\n') + 1));
    load(in);
    ASSERT_TRUE(alerts.shown.isEmpty()) << alerts.shown.join(u'\n').toStdString();
    EXPECT_EQ(title(), QString(panels::kTitleFieldMaxLength, QLatin1Char('T')));
    EXPECT_TRUE(DiagLog::lines().contains(QStringLiteral("m_datafile_LoadFromFile:  title of %1 characters cut to %2")
                                              .arg(longTitle.size())
                                              .arg(panels::kTitleFieldMaxLength)));
    const QString out = tmpPath("saved.txt");
    save(out);
    ASSERT_TRUE(alerts.shown.isEmpty()) << alerts.shown.join(u'\n').toStdString();
    const QByteArray saved = readBytes(out);
    EXPECT_TRUE(saved.contains("\n" + longTitle + "\nSAVE 03\n"));

    // Typed or pasted text stops at the same length.
    w->Container_2_SubTitle()->SetSubtitle(QString(panels::kTitleFieldMaxLength + 5, QLatin1Char('s')));
    EXPECT_EQ(subtitle().size(), panels::kTitleFieldMaxLength);
}

TEST_F(DataFileTest, WithNothingLoadedTheSaveAsksNothingAndLogsWhy) {
    w->button_SaveDataFile_Action();
    EXPECT_TRUE(dialogs.asked.isEmpty());
    EXPECT_TRUE(alerts.shown.isEmpty());
    EXPECT_EQ(DiagLog::lines(),
              QStringList{QStringLiteral("button_SaveDataFile_Action:  nothing to save, no data file is loaded")});
}

// A saved file that an editor touched loads as the saved file it is: its
// title, subtitle, rate and area in the panels, and only the unit's samples
// in the graph and the fit.
TEST_F(DataFileTest, ASavedFileAnEditorTouchedLoadsWithItsRateAndArea) {
    const QByteArray unit = kDeviceLines;
    const struct {
        const char* name;
        QByteArray top;
        const char* end;
        const char* subtitle;  // an empty saved subtitle shows the unit's save slot
    } cases[] = {
        {"empty subtitle trimmed, CRLF",
         "Title: Smith\nSubTitle:\nEstimated Evaporation Rate: .2500\nPool Area: 450.0\n", "\r\n", "SAVE 03"},
        {"byte-order mark, CR",
         "\xEF\xBB\xBFTitle: Smith\nSubTitle: Week 2\nEstimated Evaporation Rate: .2500\n"
         "Pool Area: 450.0\n",
         "\r", "Week 2"},
        {"capitals, LF", "TITLE: Smith\nSUBTITLE: Week 2\nESTIMATED EVAPORATION RATE: .2500\nPOOL AREA: 450.0\n", "\n",
         "Week 2"},
    };
    const QString in = tmpPath("edited.txt");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(in, QByteArray(c.top + unit).replace("\n", c.end));
        alerts.shown.clear();
        load(in);
        ASSERT_TRUE(inLoadState(true)) << alerts.shown.join(u'\n').toStdString();
        EXPECT_EQ(title(), QStringLiteral("Smith"));
        EXPECT_EQ(subtitle(), QString::fromLatin1(c.subtitle));
        EXPECT_DOUBLE_EQ(rate(), 0.25);
        EXPECT_DOUBLE_EQ(area(), 450.0);
        EXPECT_EQ(w->p_data_FileHeader_Title, QStringLiteral("Backyard Pool"));
        EXPECT_EQ(w->p_data_Values, (std::vector<double>{1000, 994, 989, 983, 978}));
    }
}

}  // namespace
