// The exported PDF report in both layouts, checked with the real PDF tools,
// and what an export does when something goes wrong.
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <optional>

#include <sys/stat.h>
#include <unistd.h>

#include "app/window1.h"
#include "panels/proto_container_1_title.h"
#include "panels/proto_container_2_subtitle.h"
#include "pdf/report_files.h"
#include "pdf_tools.h"
#include "platform/alerts.h"
#include "platform/diaglog.h"
#include "platform/figure_widget.h"
#include "platform/file_dialogs.h"
#include "platform/file_io.h"
#include "platform/folders.h"
#include "plot/figure.h"
#include "plot/graph.h"
#include "report/table_strings.h"
#include "support/access_list.h"
#include "support/file_attributes.h"
#include "support/file_calls.h"
#include "support/files.h"

namespace {

using testsupport::ReadAll;
using pdftest::Tool;
using pdftest::TextItems;
using RP = BasinscopeEnums::RatePeriods;

const QString kPngLogo = QStringLiteral("Basinscope_Color_Transparent_Small.png");
const QString kJpegLogo = QStringLiteral("HarwickeMfgLogo.jpg");

class ReportTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(tmp.isValid());
        QDir(tmp.path()).mkpath(QStringLiteral("res"));
        QDir(tmp.path()).mkpath(QStringLiteral("tmp"));
        QDir(tmp.path()).mkpath(QStringLiteral("out"));
        Folders::setResources(tmp.filePath(QStringLiteral("res")));
        Folders::setTemporary(tmp.filePath(QStringLiteral("tmp")));
        writeLogos();
        FileDialogs::setCurrent(&dialogs);
        Alerts::setCurrent(&alerts);
        w = Window1::Get();
        ASSERT_NE(w, nullptr);
        ASSERT_NE(w->Figure1(), nullptr);
        w->Container_1_Title()->SetTitle(QStringLiteral("Backyard Pool"));
        w->Container_2_SubTitle()->SetSubtitle(QStringLiteral("Leak test, east skimmer"));
        fillRecords();
        DiagLog::clear();
    }
    void TearDown() override {
        delete Window1::instance();
        FileDialogs::setCurrent(nullptr);
        Alerts::setCurrent(nullptr);
        Folders::setResources(QString());
        Folders::setTemporary(QString());
    }

    // A 200 x 100 logo in each format; the JPEG is noisy so that it is longer
    // than one 4096-byte block.
    void writeLogos() {
        QImage png(200, 100, QImage::Format_ARGB32);
        png.fill(QColor(30, 110, 180, 128));
        ASSERT_TRUE(png.save(res(kPngLogo), "PNG"));
        QImage jpg(200, 100, QImage::Format_RGB32);
        QRandomGenerator rng(7);
        for (int y = 0; y < jpg.height(); ++y)
            for (int x = 0; x < jpg.width(); ++x)
                jpg.setPixel(x, y, qRgb(rng.bounded(256), rng.bounded(256), rng.bounded(256)));
        ASSERT_TRUE(jpg.save(res(kJpegLogo), "JPEG", 90));
        ASSERT_GT(QFileInfo(res(kJpegLogo)).size(), 4097);
    }

    void fillRecords() {
        auto& r2 = *w->p_table_data_Current_2_Column_Table_Contents;
        r2.header_Date = QStringLiteral("2023-06-14 10:22");
        r2.r_Squared_Label = QStringLiteral(".987");
        r2.col_1_Label = QStringLiteral("in/day");
        r2.col_2_Label = QStringLiteral("gal/day");
        r2.c1_r1 = QStringLiteral(".60");
        r2.c1_r2 = QStringLiteral(".19");
        r2.c1_r3 = QStringLiteral(".41");
        r2.c2_r1 = QStringLiteral("111.6");
        r2.c2_r2 = QStringLiteral("34.9");
        r2.c2_r3 = QStringLiteral("76.7");
        auto& r4 = *w->p_table_data_Current_4_Column_Table_Contents;
        r4.header_Date = QStringLiteral("2023-06-15 08:00");
        r4.r_Squared_Label = QStringLiteral(".912");
        r4.col_1_Label = QStringLiteral("cm/hr");
        r4.col_2_Label = QStringLiteral("cm/day");
        r4.col_3_Label = QStringLiteral("lit/hr");
        r4.col_4_Label = QStringLiteral("lit/day");
        const char* cells[12] = {".063", ".48", "1.52", ".020", ".019", ".043",
                                 "17.5", "6.7", "10.8", "420.1", "160.3", "-.60"};
        QString* fields[12] = {&r4.c1_r1, &r4.c2_r1, &r4.c3_r1, &r4.c4_r1, &r4.c1_r2, &r4.c2_r2,
                               &r4.c3_r2, &r4.c4_r2, &r4.c1_r3, &r4.c2_r3, &r4.c3_r3, &r4.c4_r3};
        for (int i = 0; i < 12; ++i)
            *fields[i] = QString::fromLatin1(cells[i]);
    }

    QString res(const QString& name) const { return tmp.filePath(QStringLiteral("res/") + name); }
    QString out(const QString& name) const { return tmp.filePath(QStringLiteral("out/") + name); }
    QString tempImage() const {
        return QDir(Folders::privateTemporary()).filePath(QStringLiteral("TempImage.png"));
    }

    // Exports through the button with the given period and answer of the save dialog.
    void exportAs(RP period, const std::optional<QString>& answer) {
        w->cp_ui_radiobutton_ReportRates(period);
        dialogs.answers.push_back(answer);
        w->button_ExportPDF_Action();
    }

    QTemporaryDir tmp;
    ScriptedFileDialogs dialogs;
    RecordingAlerts alerts;
    Window1* w = nullptr;
};

const QStringList kTexts2 = {
    "Backyard Pool", "Leak test, east skimmer", "2023-06-14 10:22", "All Data", "Estimated Rates (R2 = .987)",
    "in/day", "gal/day", "Total Water Loss", ".60", "111.6", "Estimated Evaporation", ".19", "34.9",
    "Estimated Leak", ".41", "76.7"};
const QStringList kTexts4 = {
    "Backyard Pool", "Leak test, east skimmer", "2023-06-15 08:00", "All Data", "Estimated Rates (R2 = .912)",
    "cm/hr", "cm/day", "lit/hr", "lit/day", "Total Water Loss", ".063", ".48", "1.52", ".020",
    "Estimated Evaporation", ".019", ".043", "17.5", "6.7", "Estimated Leak", "10.8", "420.1", "160.3", "-.60"};

// Both layouts: a valid one-page Letter report with the base fonts, the
// graph and the logo, its texts in reading order, and the table placed on its
// columns.
TEST_F(ReportTest, BothLayoutsGiveAValidOnePageReport) {
    struct Case {
        RP period;
        QStringList texts;
        QString logoLine;          // the logo's entry in `pdfimages -list`
        QString logoPlacement;     // the logo's matrix in the page's content
        double allDataSize;        // the heading's font size
        QList<double> columns;     // the value columns' boundaries
    };
    const Case cases[] = {
        {RP::Days, kTexts2, "image     200   100  rgb     3   8  image  no", "40 0 0 20 55 355 cm", 9,
         {222, 394, 557}},
        {RP::Both, kTexts4, "image     200   100  rgb     3   8  jpeg   no", "60 0 0 30 40 730 cm", 8,
         {191, 283, 374, 465, 557}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.period));
        const QString pdf = out(QStringLiteral("report%1.pdf").arg(static_cast<int>(c.period)));
        alerts.shown.clear();
        DiagLog::clear();
        exportAs(c.period, pdf);
        ASSERT_TRUE(QFileInfo::exists(pdf)) << DiagLog::lines().join('\n').toStdString();
        EXPECT_TRUE(alerts.shown.isEmpty()) << alerts.shown.join('\n').toStdString();
        EXPECT_EQ(dialogs.asked.last(), QStringLiteral("save:PDF BasinscopeReport.pdf|*.*"));
        EXPECT_TRUE(DiagLog::lines().filter(QStringLiteral("PDF writer")).isEmpty())
            << DiagLog::lines().join('\n').toStdString();
        EXPECT_TRUE(DiagLog::lines().contains(QStringLiteral("pdfPage.Width  = 612")));
        EXPECT_TRUE(DiagLog::lines().contains(QStringLiteral("pdfPage.Height = 792")));

        EXPECT_EQ(Tool("qpdf", {"--check", pdf}).exitCode, 0);
        const QString info = Tool("pdfinfo", {pdf}).out;
        EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+1\\n"))) << info.toStdString();
        EXPECT_TRUE(info.contains(QRegularExpression("Page size:\\s+612 x 792 pts \\(letter\\)"))) << info.toStdString();
        EXPECT_TRUE(info.contains(QRegularExpression("Title:\\s+Basinscope Sample Report\\n")));
        for (const char* field : {"Author", "Creator", "Subject", "Keywords"})
            EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("%1:\\s+Basinscope\\n").arg(field)))) << field;
        const QString fonts = Tool("pdffonts", {pdf}).out;
        EXPECT_TRUE(fonts.contains(QRegularExpression("\\nHelvetica\\s+Type 1\\s+WinAnsi\\s+no"))) << fonts.toStdString();
        EXPECT_TRUE(fonts.contains(QRegularExpression("\\nHelvetica-Bold\\s+Type 1\\s+WinAnsi\\s+no")));

        // The graph at the canvas's own size, opaque; the PNG logo carries its
        // transparency as a soft mask, the JPEG goes in as it is.
        const QString images = Tool("pdfimages", {"-list", pdf}).out;
        const QSize fig = w->Figure1()->size();
        EXPECT_TRUE(images.contains(QRegularExpression(
            QStringLiteral("image\\s+%1\\s+%2\\s+rgb\\s+3\\s+8\\s+image\\s+no").arg(fig.width()).arg(fig.height()))))
            << images.toStdString();
        EXPECT_TRUE(images.contains(QRegularExpression(QString(c.logoLine).replace(QRegularExpression(" +"), "\\s+"))))
            << images.toStdString();
        EXPECT_EQ(images.contains(QRegularExpression("smask\\s+200\\s+100\\s+gray")), c.period == RP::Days);

        const QByteArray bytes = ReadAll(pdf);
        EXPECT_TRUE(bytes.contains(QStringLiteral("506 0 0 343 50 350 cm").toLatin1()));
        EXPECT_TRUE(bytes.contains(c.logoPlacement.toLatin1()));
        EXPECT_FALSE(bytes.contains("/FlateDecode"));

        EXPECT_EQ(TextItems(pdf), c.texts);

        // Placement. A text rectangle puts the top of the font's bounding box
        // at its `top`; the tool reports a word's top at the font's ascent,
        // 0.213 (regular) or 0.244 (bold) of the size lower. Centred texts
        // sit in the middle of their rectangle; the row labels end one blank
        // (2.224 points in bold 8) before the rule.
        const auto words = pdftest::Words(pdf);
        const auto last = [&](const QString& word) {
            for (auto it = words.rbegin(); it != words.rend(); ++it)
                if (it->word == word)
                    return *it;
            ADD_FAILURE() << "no word " << word.toStdString();
            return pdftest::WordBox{};
        };
        const auto expectTop = [](const pdftest::WordBox& b, double top, double size, bool bold) {
            EXPECT_NEAR(b.yMin, 792 - top + (bold ? 0.244 : 0.213) * size, 0.02) << b.word.toStdString();
        };
        const auto centre = [](const pdftest::WordBox& b) { return (b.xMin + b.xMax) / 2; };
        const QString dateWord = c.texts.at(2).section(' ', 0, 0);
        expectTop(last("Backyard"), 725, 9, false);
        expectTop(last("skimmer"), 715, 8, false);
        expectTop(last(dateWord), 705, 7, false);
        EXPECT_NEAR(centre(last("Pool")) - 306, 306 - centre(last("Backyard")), 12);

        const auto all = last("All");
        EXPECT_NEAR((all.xMin + last("Data").xMax) / 2, 306, 0.05);
        expectTop(all, 328, c.allDataSize, true);
        expectTop(last("Rates"), 313, 8, true);

        const double labelEnd = c.columns.first() - 2.224;
        const char* rowWords[] = {"Loss", "Evaporation", "Leak"};
        for (int j = 0; j < 3; ++j) {
            EXPECT_NEAR(last(rowWords[j]).xMax, labelEnd, 0.05) << rowWords[j];
            expectTop(last(rowWords[j]), 283 - 15 * j, 8, true);
        }
        const auto firstLabel = last(c.texts.at(5));
        EXPECT_NEAR(centre(firstLabel), (c.columns.at(0) + c.columns.at(1)) / 2, 0.05);
        expectTop(firstLabel, 298, 8, true);
        const QString firstCell = c.period == RP::Days ? ".60" : ".063";
        const QString lastCell = c.period == RP::Days ? "76.7" : "-.60";
        const auto first = last(firstCell);
        EXPECT_NEAR(centre(first), (c.columns.at(0) + c.columns.at(1)) / 2, 0.05);
        expectTop(first, 283, 8, false);
        const auto lastBox = last(lastCell);
        EXPECT_NEAR(centre(lastBox), (c.columns.at(c.columns.size() - 2) + c.columns.last()) / 2, 0.05);
        expectTop(lastBox, 253, 8, false);
    }
}

// From a loaded data file: the report shows the panels' title and subtitle
// and the table exactly as the window's records hold it, in both layouts and
// both unit systems.
TEST_F(ReportTest, LoadedFileExportsTheCurrentTable) {
    dialogs.answers.push_back(QStringLiteral(BASINSCOPE_TEST_DATA "/datafile_resaved.txt"));
    w->button_LoadDataFile_Action();
    ASSERT_TRUE(w->p_data_FileLoaded);
    ASSERT_EQ(w->Container_1_Title()->GetTextFieldValue(), "Smith Residence");
    struct Case {
        BasinscopeEnums::ReportingUnits units;
        RP period;
    };
    using U = BasinscopeEnums::ReportingUnits;
    int n = 0;
    for (const Case& c : {Case{U::US_Standard, RP::Hours}, Case{U::Metric, RP::Both}, Case{U::Metric, RP::Days}}) {
        SCOPED_TRACE(n);
        w->m_misc_HandleUnitsChange(c.units);
        w->cp_ui_radiobutton_ReportRates(c.period);
        w->m_pub_misc_NotificationCenter(BasinscopeEnums::Notification::RatePeriodChanged, QString());
        QStringList expected{"Smith Residence", "Second test"};
        if (c.period == RP::Both) {
            const auto& r = *w->p_table_data_Current_4_Column_Table_Contents;
            expected << r.header_Date << "All Data" << "Estimated Rates (R2 = " + r.r_Squared_Label + ")" << r.col_1_Label
                     << r.col_2_Label << r.col_3_Label << r.col_4_Label << "Total Water Loss" << r.c1_r1 << r.c2_r1
                     << r.c3_r1 << r.c4_r1 << "Estimated Evaporation" << r.c1_r2 << r.c2_r2 << r.c3_r2 << r.c4_r2
                     << "Estimated Leak" << r.c1_r3 << r.c2_r3 << r.c3_r3 << r.c4_r3;
        } else {
            const auto& r = *w->p_table_data_Current_2_Column_Table_Contents;
            expected << r.header_Date << "All Data" << "Estimated Rates (R2 = " + r.r_Squared_Label + ")" << r.col_1_Label
                     << r.col_2_Label << "Total Water Loss" << r.c1_r1 << r.c2_r1 << "Estimated Evaporation" << r.c1_r2
                     << r.c2_r2 << "Estimated Leak" << r.c1_r3 << r.c2_r3;
        }
        EXPECT_EQ(expected.at(2), "2023-06-14 10:22");
        const QString pdf = out(QStringLiteral("loaded%1.pdf").arg(n++));
        dialogs.answers.push_back(pdf);
        w->button_ExportPDF_Action();
        EXPECT_EQ(TextItems(pdf), expected);
        EXPECT_TRUE(alerts.shown.isEmpty()) << alerts.shown.join('\n').toStdString();
    }
}

// A unit's file through a spreadsheet: TABs pad each header line to the
// readings' width. Its report, graph picture included, is the report of the
// file as the unit wrote it.
TEST_F(ReportTest, APaddedHeaderGivesTheReportOfItsWords) {
    const QString file = tmp.filePath(QStringLiteral("SAVE12.TXT"));
    const QByteArray readings = "Pt\tTime\tLevel\tMark\r\n1\t0:00\t1000\t7\r\n2\t30:00\t994\t7\r\n3\t60:00\t989\t8\r\n";
    const QByteArray header = "Haddad Pool\r\nSAVE SET 12\r\nSaved: 2026-12-01 10:22\r\nInterval: 10 min\r\n";
    QByteArray reports[2];
    for (const bool padded : {false, true}) {
        SCOPED_TRACE(padded);
        {
            // The same file both times, of the same date: the graph's title shows both.
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write((padded ? QByteArray(header).replace("\r\n", "\t\t\t\r\n") : header) + readings);
            ASSERT_TRUE(f.setFileTime(QDateTime(QDate(2026, 12, 1), QTime(10, 30)), QFileDevice::FileModificationTime));
        }
        dialogs.answers.push_back(file);
        w->button_LoadDataFile_Action();
        ASSERT_TRUE(w->p_data_FileLoaded);
        w->cp_ui_radiobutton_ReportRates(RP::Both);
        w->m_pub_misc_NotificationCenter(BasinscopeEnums::Notification::RatePeriodChanged, QString());
        const QString pdf = out(padded ? QStringLiteral("padded.pdf") : QStringLiteral("words.pdf"));
        dialogs.answers.push_back(pdf);
        w->button_ExportPDF_Action();
        ASSERT_TRUE(alerts.shown.isEmpty()) << alerts.shown.join('\n').toStdString();
        EXPECT_EQ(TextItems(pdf).mid(0, 3), (QStringList{"Haddad Pool", "SAVE SET 12", "2026-12-01 10:22"}));
        reports[padded] = ReadAll(pdf);
    }
    EXPECT_TRUE(reports[true] == reports[false]);
}

// The rules of the grid, each a path of its own, top to bottom, then left to
// right; the rule under the caption leaves the label column open.
TEST_F(ReportTest, GridRulesFollowTheTruncatedColumns) {
    struct Case {
        RP period;
        QList<int> columns;
        QList<int> verticalTops;  // where each column's rule starts, down to 240
    };
    const Case cases[] = {
        {RP::Hours, {50, 222, 394, 557}, {330, 315, 300, 330}},
        {RP::Both, {50, 191, 283, 374, 465, 557}, {330, 315, 300, 300, 300, 330}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.period));
        const QString pdf = out(QStringLiteral("grid%1.pdf").arg(static_cast<int>(c.period)));
        exportAs(c.period, pdf);
        const QByteArray bytes = ReadAll(pdf);
        QStringList expected;
        for (int i = 0; i <= 6; ++i) {
            const int y = 330 - 15 * i;
            expected << QStringLiteral("%1 %2 m\n557 %2 l\nS").arg(i == 2 ? c.columns.at(1) : 50).arg(y);
        }
        for (int k = 0; k < c.columns.size(); ++k)
            expected << QStringLiteral("%1 %2 m\n%1 240 l\nS").arg(c.columns.at(k)).arg(c.verticalTops.at(k));
        const QString rules = QStringLiteral("0.5 w\n") + expected.join(QLatin1Char('\n'));
        EXPECT_TRUE(bytes.contains(rules.toLatin1())) << rules.toStdString();
    }
}

TEST_F(ReportTest, DispatchFollowsTheReportPeriod) {
    struct Case {
        RP period;
        bool asksForDestination;
        QString firstColumnLabel;
    };
    const Case cases[] = {
        {RP::Days, true, "in/day"},
        {RP::Hours, true, "in/day"},
        {RP::Both, true, "cm/hr"},
        {static_cast<RP>(7), false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.period));
        const QString pdf = out(QStringLiteral("dispatch%1.pdf").arg(static_cast<int>(c.period)));
        dialogs.asked.clear();
        dialogs.answers.clear();
        exportAs(c.period, pdf);
        EXPECT_EQ(dialogs.asked.size(), c.asksForDestination ? 1 : 0);
        EXPECT_EQ(QFileInfo::exists(pdf), c.asksForDestination);
        if (c.asksForDestination) {
            EXPECT_EQ(TextItems(pdf).value(5), c.firstColumnLabel);
        }
    }
    EXPECT_TRUE(alerts.shown.isEmpty()) << alerts.shown.join('\n').toStdString();
}

// A cancelled dialog writes no report and says nothing; the graph picture is
// still left in the user's private temporary folder.
TEST_F(ReportTest, CancelledDialogWritesNothing) {
    exportAs(RP::Days, std::nullopt);
    EXPECT_TRUE(QDir(tmp.filePath("out")).isEmpty());
    EXPECT_TRUE(alerts.shown.isEmpty());
    const QImage picture(tempImage());
    EXPECT_EQ(picture.size(), w->Figure1()->size());
    struct stat st {};
    ASSERT_EQ(::lstat(QFile::encodeName(Folders::privateTemporary()).constData(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST_F(ReportTest, ExistingFileIsReplacedByTheCompleteReport) {
    const QString pdf = out("existing.pdf");
    QFile old(pdf);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write(QByteArray(3'000'000, 'x'));
    old.close();
    exportAs(RP::Both, pdf);
    EXPECT_TRUE(ReadAll(pdf).startsWith("%PDF-1."));
    EXPECT_EQ(Tool("qpdf", {"--check", pdf}).exitCode, 0);
    EXPECT_EQ(QDir(tmp.filePath("out")).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

// Exporting over a report with an access-control list keeps the list: a
// named user admitted, the owning group denied; on both ways of the atomic
// write.
TEST_F(ReportTest, ExportOverAFileWithAnAccessListKeepsTheList) {
    const QString pdf = out("shared.pdf");
    QFile old(pdf);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.close();
    const QByteArray list = testsupport::ListAdmittingAUser(4242);
    if (const std::string refused =
            testsupport::SetList(QFile::encodeName(pdf), testsupport::kAccessListAttribute, list);
        !refused.empty())
        GTEST_SKIP() << "this file system refuses access-control lists: " << refused;
    for (const bool unnamedRefused : {false, true}) {
        SCOPED_TRACE(unnamedRefused ? "no unnamed files here" : "unnamed files");
        {
            std::optional<testsupport::WithoutUnnamedFiles> named;
            if (unnamedRefused)
                named.emplace();
            exportAs(RP::Days, pdf);
        }
        EXPECT_TRUE(ReadAll(pdf).startsWith("%PDF-1."));
        EXPECT_EQ(testsupport::ListOf(QFile::encodeName(pdf)), list);
    }
}

// A write that fails is reported, and a file of the chosen name keeps its
// old content.
TEST_F(ReportTest, FailedWriteIsReportedAndKeepsTheOldFile) {
    const QByteArray oldContent = "old report";
    const QString existing = out("full-disk.pdf");
    QFile f(existing);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(oldContent);
    f.close();

    struct Case {
        QString destination;
        bool limitFileSize;  // stands in for a full disk
        int error;           // the system's reason the message gives
    };
    const Case cases[] = {
        {existing, true, EFBIG},
        {out("no-such-folder/report.pdf"), false, ENOENT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.destination.toStdString());
        alerts.shown.clear();
        DiagLog::clear();
        {
            std::optional<testsupport::FileSizeLimit> full;
            if (c.limitFileSize)
                full.emplace(200'000);
            exportAs(RP::Days, c.destination);
        }
        const QString why = QString::fromLocal8Bit(std::strerror(c.error));
        EXPECT_EQ(alerts.shown,
                  QStringList{"The PDF report was not saved. | File: " + c.destination + "\nReason: " + why});
        EXPECT_EQ(DiagLog::lines()
                      .filter("m_table_Create_2_column_PDF: the report was not saved: " + c.destination + ": " + why)
                      .size(),
                  1);
    }
    EXPECT_EQ(ReadAll(existing), oldContent);
    EXPECT_EQ(QDir(tmp.filePath("out")).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

// Root over another user's report in a folder with the sticky bit, which the
// folder's rule does not refuse to root: a rename the system refuses all the
// same gives the system's words, and an append-only report, or an append-only
// folder, is refused before anything is written, in words that say so. The
// old report stays, nothing is left beside it, and the graph picture goes to
// the private folder as ever.
TEST_F(ReportTest, ExportAsRootOverAnotherUsersReportInAStickyFolderSaysWhyItIsRefused) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving a folder and a file to other users, and setting the append-only attribute, needs root";
    const QString folder = out("shared");
    const QString pdf = folder + QStringLiteral("/report.pdf");
    struct Case {
        const char* what;
        bool renameRefused;      // the rename fails as the system fails it
        const char* appendOnly;  // "file", "folder", or nothing
        const char* words;
    };
    const Case cases[] = {
        {"the rename refused", true, nullptr, std::strerror(EPERM)},
        {"an append-only report", false, "file",
         "it is append-only: no one may replace it, root included, until the attribute is removed; save it under "
         "another name"},
        {"an append-only folder", false, "folder",
         "its folder is append-only: no one may replace, rename or remove a file in it, root included, until the "
         "attribute is removed; save it in another folder"},
    };
    struct RealCallsAfter {
        ~RealCallsAfter() { FileIo::Calls() = FileIo::RealCalls(); }
    } restore;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_EQ(::chown(QFile::encodeName(folder).constData(), 65534, 65534), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 01777), 0);
        QFile old(pdf);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old report");
        old.close();
        ASSERT_EQ(::chown(QFile::encodeName(pdf).constData(), 4242, 4242), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(pdf).constData(), 0666), 0);
        if (c.renameRefused) {
            FileIo::Calls().renameat = [](int fromDirFd, const char* from, int toDirFd, const char* to) {
                if (std::strcmp(to, "report.pdf") == 0) {
                    errno = EPERM;
                    return -1;
                }
                return FileIo::RealCalls().renameat(fromDirFd, from, toDirFd, to);
            };
        }
        alerts.shown.clear();
        {
            std::optional<testsupport::WithAttributes> kept;
            if (c.appendOnly) {
                kept.emplace(QFile::encodeName(std::strcmp(c.appendOnly, "file") == 0 ? pdf : folder), FS_APPEND_FL);
                if (!kept->why().empty())
                    GTEST_SKIP() << "the test folder's file system keeps no append-only attribute: " << kept->why();
                if (!testsupport::Reported(QFile::encodeName(pdf).constData(), STATX_ATTR_APPEND) &&
                    !testsupport::Reported(QFile::encodeName(folder).constData(), STATX_ATTR_APPEND))
                    GTEST_SKIP() << "the test folder's file system does not report its append-only attribute";
            }
            exportAs(RP::Days, pdf);
            FileIo::Calls() = FileIo::RealCalls();
            EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                      QStringList{"report.pdf"});
        }
        EXPECT_EQ(alerts.shown, QStringList{"The PDF report was not saved. | File: " + pdf +
                                            "\nReason: " + QString::fromLocal8Bit(c.words)});
        EXPECT_EQ(ReadAll(pdf), "old report");
        EXPECT_TRUE(QFileInfo::exists(tempImage()));
        ASSERT_TRUE(QDir(folder).removeRecursively());
    }
}

// A logo that is missing or cannot be used leaves the report without it; the
// 4-column report still shows its message when the file cannot be opened.
TEST_F(ReportTest, MissingOrBrokenLogoLeavesItOut) {
    struct Case {
        RP period;
        QString file;
        std::optional<QByteArray> content;  // none: the file is missing
        QStringList alerts;
        QString logLine;
        int writerErrors;  // the library rejects data it cannot decode
    };
    const Case cases[] = {
        {RP::Days, kPngLogo, std::nullopt, {}, "PDF logo not drawn: cannot read", 0},
        {RP::Days, kPngLogo, QByteArray("\x89PNG broken"), {}, "PDF logo not drawn: cannot read", 0},
        {RP::Both,
         kJpegLogo,
         std::nullopt,
         {"Could not open stream | File: " + res(kJpegLogo) +
          "\nReason: " + QString::fromLocal8Bit(std::strerror(ENOENT))},
         "PDF logo not drawn: no data from",
         0},
        {RP::Both, kJpegLogo, QByteArray(), {}, "PDF logo not drawn: no data from", 0},
        {RP::Both, kJpegLogo, QByteArray("garbage, not a JPEG"), {}, "is not a JPEG picture", 1},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(n);
        QFile::remove(res(c.file));
        if (c.content) {
            QFile f(res(c.file));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(*c.content);
        }
        alerts.shown.clear();
        DiagLog::clear();
        const QString pdf = out(QStringLiteral("nologo%1.pdf").arg(n++));
        exportAs(c.period, pdf);
        EXPECT_EQ(alerts.shown, c.alerts);
        EXPECT_EQ(DiagLog::lines().filter(c.logLine).size(), 1) << DiagLog::lines().join('\n').toStdString();
        EXPECT_EQ(DiagLog::lines().filter("PDF writer").size(), c.writerErrors);
        EXPECT_EQ(Tool("qpdf", {"--check", pdf}).exitCode, 0);
        // Only the graph is left among the images.
        const QString images = Tool("pdfimages", {"-list", pdf}).out;
        EXPECT_EQ(images.count(QRegularExpression("\\n\\s+\\d+\\s+\\d+\\s+(image|smask)")), 1) << images.toStdString();
        EXPECT_EQ(TextItems(pdf).value(3), "All Data");
    }
}

// The logos built into the program are found and drawn.
TEST_F(ReportTest, BuiltInLogosAreDrawn) {
    Folders::setResources(QString());
    for (RP period : {RP::Days, RP::Both}) {
        SCOPED_TRACE(static_cast<int>(period));
        DiagLog::clear();
        const QString pdf = out(QStringLiteral("builtin%1.pdf").arg(static_cast<int>(period)));
        exportAs(period, pdf);
        EXPECT_TRUE(DiagLog::lines().filter("PDF logo").isEmpty()) << DiagLog::lines().join('\n').toStdString();
        const QString images = Tool("pdfimages", {"-list", pdf}).out;
        EXPECT_EQ(images.count(QRegularExpression("\\n\\s+\\d+\\s+\\d+\\s+image")), 2) << images.toStdString();
    }
    EXPECT_TRUE(alerts.shown.isEmpty());
}

// The JPEG logo reaches the page byte for byte, read in 4096-byte blocks.
TEST_F(ReportTest, JpegLogoIsEmbeddedUnchanged) {
    const QString pdf = out("jpeg.pdf");
    exportAs(RP::Both, pdf);
    const QString prefix = tmp.filePath("out/extracted");
    ASSERT_EQ(Tool("pdfimages", {"-j", pdf, prefix}).exitCode, 0);
    const QStringList jpgs = QDir(tmp.filePath("out")).entryList({"extracted*.jpg"});
    ASSERT_EQ(jpgs.size(), 1);
    EXPECT_EQ(ReadAll(tmp.filePath("out/" + jpgs.first())), ReadAll(res(kJpegLogo)));
}

// The header lines go out in Windows-1252 without NULs: what the encoding
// cannot hold shows as "?".
TEST_F(ReportTest, NonAsciiTextIsShownInWindows1252) {
    w->Container_1_Title()->SetTitle(QStringLiteral("Caf\u00E9 \u20AC \u0100 pool"));
    w->Container_2_SubTitle()->SetSubtitle(QStringLiteral("\u201CLeak\u201D \u2013 test"));
    w->p_table_data_Current_2_Column_Table_Contents->header_Date = QString::fromUtf16(u"2023-06-14\u0000 10:22", 17);
    const QString pdf = out("ansi.pdf");
    exportAs(RP::Days, pdf);
    const QStringList texts = TextItems(pdf);
    EXPECT_EQ(texts.value(0), QStringLiteral("Caf\u00E9 \u20AC ? pool"));
    EXPECT_EQ(texts.value(1), QStringLiteral("\u201CLeak\u201D \u2013 test"));
    EXPECT_EQ(texts.value(2), QStringLiteral("2023-06-14 10:22"));
}

// A title or subtitle too wide for its line keeps what fits and ends with
// "…": whole words while at least one fits, else the one word cut. The line
// still fits the page and is never empty.
TEST_F(ReportTest, OverlongTitleLinesKeepWhatFitsAndEndWithAnEllipsis) {
    struct Case {
        const char* label;
        QString title;
        QString subtitle;
        QString titleStart;     // what the title line begins with
        QString subtitleStart;  // what the subtitle line begins with
        bool wholeWords;        // the title line ends at a word of the title
    };
    QString words;
    for (int i = 0; i < 60; ++i)
        words += QStringLiteral("word%1 ").arg(i, 2, 10, QLatin1Char('0'));
    words = words.trimmed();
    const QString oneWord = QString(200, QLatin1Char('W'));
    const QString longSub = QStringLiteral("Skimmer ") + QString(300, QLatin1Char('x'));
    const std::vector<Case> cases = {
        {"many words", words, QStringLiteral("Leak test"), QStringLiteral("word00 word01"), QStringLiteral("Leak test"),
         true},
        {"one word just too long", QString(70, QLatin1Char('W')), longSub, QStringLiteral("WWWW"),
         QStringLiteral("Skimmer"), false},
        {"one very long word", oneWord, QString(400, QLatin1Char('i')), QStringLiteral("WWWW"),
         QStringLiteral("iiii"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        w->Container_1_Title()->SetTitle(c.title);
        w->Container_2_SubTitle()->SetSubtitle(c.subtitle);
        const QString pdf = out("long.pdf");
        exportAs(RP::Days, pdf);
        const QStringList texts = TextItems(pdf);
        ASSERT_GE(texts.size(), 3);
        const QString titleLine = texts.at(0);
        EXPECT_TRUE(titleLine.startsWith(c.titleStart)) << titleLine.toStdString();
        EXPECT_TRUE(titleLine.endsWith(QChar(0x2026))) << titleLine.toStdString();
        EXPECT_LT(titleLine.size(), c.title.size() + 1);
        const QString kept = titleLine.chopped(1);
        EXPECT_TRUE(c.title.startsWith(kept)) << titleLine.toStdString();
        if (c.wholeWords) {
            EXPECT_EQ(c.title.at(kept.size()), QLatin1Char(' ')) << titleLine.toStdString();
        }
        const QString subtitleLine = texts.at(1);
        EXPECT_TRUE(subtitleLine.startsWith(c.subtitleStart)) << subtitleLine.toStdString();
        EXPECT_EQ(subtitleLine.endsWith(QChar(0x2026)), c.subtitle.size() > 100) << subtitleLine.toStdString();
        // Both lines lie inside the page's margins of 10 points.
        for (const pdftest::WordBox& word : pdftest::Words(pdf))
            if (word.yMax < 90) {
                EXPECT_GE(word.xMin, 9.9) << word.word.toStdString();
                EXPECT_LE(word.xMax, 612 - 9.9) << word.word.toStdString();
            }
    }
}

// The date line, from either report's own record, follows the title's rule:
// too wide for its line, it keeps its whole words that fit and ends with "…"
// inside the page's margins; a date that fits is shown whole.
TEST_F(ReportTest, OverlongDateLineKeepsItsWholeWordsAndEndsWithAnEllipsis) {
    QString longDate;
    for (int i = 0; i < 40; ++i)
        longDate += QStringLiteral("Saved 2023-06-%1 10:22 ").arg(i % 28 + 1, 2, 10, QLatin1Char('0'));
    longDate = longDate.trimmed();
    const QString shortDate = QStringLiteral("2023-06-14 10:22");
    for (const RP period : {RP::Days, RP::Both}) {
        for (const QString& date : {longDate, shortDate}) {
            SCOPED_TRACE(std::string(period == RP::Days ? "2 columns, " : "4 columns, ") +
                         (date == shortDate ? "short" : "long"));
            if (period == RP::Days)
                w->p_table_data_Current_2_Column_Table_Contents->header_Date = date;
            else
                w->p_table_data_Current_4_Column_Table_Contents->header_Date = date;
            const QString pdf = out("date.pdf");
            exportAs(period, pdf);
            const QStringList texts = TextItems(pdf);
            ASSERT_GE(texts.size(), 3);
            const QString line = texts.at(2);
            if (date == shortDate) {
                EXPECT_EQ(line, shortDate);
                continue;
            }
            EXPECT_TRUE(line.startsWith(QStringLiteral("Saved 2023-06-01 10:22 Saved"))) << line.toStdString();
            ASSERT_TRUE(line.endsWith(QChar(0x2026))) << line.toStdString();
            const QString kept = line.chopped(1);
            EXPECT_TRUE(date.startsWith(kept)) << line.toStdString();
            EXPECT_EQ(date.at(kept.size()), QLatin1Char(' ')) << line.toStdString();
            for (const pdftest::WordBox& word : pdftest::Words(pdf))
                if (word.yMax < 90) {
                    EXPECT_GE(word.xMin, 9.9) << word.word.toStdString();
                    EXPECT_LE(word.xMax, 612 - 9.9) << word.word.toStdString();
                }
        }
    }
}

// The header's texts at the fields' longest (a million characters; the PDF
// library measures at most 65,535 bytes): each line shows its beginning, the
// title and subtitle with whole words and "…", the date with "…" too.
TEST_F(ReportTest, HeaderOfMillionCharacterTextsShowsTheirBeginnings) {
    const auto repeat = [](const QString& unit) {
        QString text;
        text.reserve(1'000'000 + unit.size());
        while (text.size() < 1'000'000)
            text += unit;
        text.truncate(1'000'000);
        return text;
    };
    const QString title = repeat(QStringLiteral("Backyard Pool "));
    const QString subtitle = repeat(QStringLiteral("Leak test "));
    w->Container_1_Title()->SetTitle(title);
    w->Container_2_SubTitle()->SetSubtitle(subtitle);
    w->p_table_data_Current_2_Column_Table_Contents->header_Date = repeat(QStringLiteral("2023-06-14 10:22 "));
    const QString pdf = out("million.pdf");
    exportAs(RP::Days, pdf);
    const QStringList texts = TextItems(pdf);
    ASSERT_GE(texts.size(), 3);
    for (const auto& [line, text] : {std::pair{texts.at(0), title}, std::pair{texts.at(1), subtitle}}) {
        EXPECT_TRUE(line.startsWith(text.left(30))) << line.toStdString();
        ASSERT_TRUE(line.endsWith(QChar(0x2026))) << line.toStdString();
        EXPECT_TRUE(text.startsWith(line.chopped(1))) << line.toStdString();
        EXPECT_EQ(text.at(line.size() - 1), QLatin1Char(' ')) << line.toStdString();
    }
    const QString date = w->p_table_data_Current_2_Column_Table_Contents->header_Date;
    EXPECT_TRUE(texts.at(2).startsWith(QStringLiteral("2023-06-14 10:22 2023-06-14 10:22")))
        << texts.at(2).toStdString();
    EXPECT_TRUE(texts.at(2).endsWith(QChar(0x2026))) << texts.at(2).toStdString();
    EXPECT_TRUE(date.startsWith(texts.at(2).chopped(1))) << texts.at(2).toStdString();
    EXPECT_TRUE(DiagLog::lines().filter(QStringLiteral("PDF writer")).isEmpty())
        << DiagLog::lines().join('\n').toStdString();
}

// An empty R² text joins the caption's two parts.
TEST_F(ReportTest, EmptyAndOverlongTexts) {
    w->p_table_data_Current_2_Column_Table_Contents->r_Squared_Label.clear();
    w->p_table_data_Current_2_Column_Table_Contents->header_Date.clear();
    QString longTitle;
    for (int i = 0; i < 60; ++i)
        longTitle += QStringLiteral("word%1 ").arg(i, 2, 10, QLatin1Char('0'));
    w->Container_1_Title()->SetTitle(longTitle.trimmed());
    const QString pdf = out("long.pdf");
    exportAs(RP::Days, pdf);
    const QStringList texts = TextItems(pdf);
    ASSERT_GE(texts.size(), 4);
    EXPECT_TRUE(texts.at(0).startsWith("word00 word01"));
    EXPECT_FALSE(texts.at(0).contains("word59"));
    EXPECT_TRUE(texts.at(0).endsWith(QChar(0x2026)));
    EXPECT_EQ(texts.at(1), "Leak test, east skimmer");
    EXPECT_EQ(texts.at(2), "All Data");
    EXPECT_TRUE(texts.contains("Estimated Rates (R2 = )"));
}

// The graph picture goes to a private folder; a link planted in its place is
// refused and followed nowhere, and the report still gets the graph.
TEST_F(ReportTest, PlantedLinkInsteadOfThePrivateFolderIsRefused) {
    const QString target = tmp.filePath("victim");
    ASSERT_TRUE(QDir(tmp.path()).mkpath("victim"));
    ASSERT_TRUE(QFile::link(target, Folders::privateTemporary()));
    const QString pdf = out("link.pdf");
    exportAs(RP::Days, pdf);
    EXPECT_TRUE(QDir(target).isEmpty());
    EXPECT_EQ(DiagLog::lines().filter("is not a folder of its own").size(), 1) << DiagLog::lines().join('\n').toStdString();
    EXPECT_TRUE(alerts.shown.isEmpty());
    const QSize fig = w->Figure1()->size();
    EXPECT_TRUE(Tool("pdfimages", {"-list", pdf}).out.contains(QRegularExpression(
        QStringLiteral("image\\s+%1\\s+%2\\s+rgb").arg(fig.width()).arg(fig.height()))));
}

// The graph reaches the page pixel for pixel. An odd width makes the
// picture's scan lines longer than their pixels (they are padded to 4 bytes),
// so a copy that ignores the padding would shear the image.
TEST_F(ReportTest, GraphImageOnThePageEqualsThePicturePixelForPixel) {
    w->Figure1()->resize(701, 491);
    plot::Figure& figure = w->Figure1()->figure();
    figure.Initialize();
    figure.Graph(0)->Plot({0, 10, 20}, {0, 10, 5}, QStringLiteral("o"));
    const QString pdf = out("pixels.pdf");
    exportAs(RP::Days, pdf);
    ASSERT_TRUE(QFileInfo::exists(pdf)) << DiagLog::lines().join('\n').toStdString();
    ASSERT_EQ(Tool("pdfimages", {"-png", pdf, tmp.filePath("out/image")}).exitCode, 0);
    QImage onPage;
    for (const QString& name : QDir(tmp.filePath("out")).entryList({"image-*.png"})) {
        const QImage image(tmp.filePath("out/" + name));
        if (image.size() == QSize(701, 491))
            onPage = image;
    }
    ASSERT_FALSE(onPage.isNull()) << "no 701 x 491 image on the page";
    const QImage picture(tempImage());
    ASSERT_EQ(picture.size(), QSize(701, 491));
    const QImage a = onPage.convertToFormat(QImage::Format_RGB32);
    const QImage b = picture.convertToFormat(QImage::Format_RGB32);
    int differing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            differing += a.pixel(x, y) != b.pixel(x, y);
    EXPECT_EQ(differing, 0);
    // Not a blank picture: the test would prove nothing.
    EXPECT_GT(b.pixel(0, 0), 0u);
    EXPECT_NE(b.pixel(0, 0), b.pixel(350, 245));
}

// A private folder that belongs to another user is refused: nothing is
// written into it, its mode is left alone, and the report still gets the
// graph from memory.
TEST_F(ReportTest, PrivateFolderOwnedByAnotherUserIsRefused) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving a folder to another user needs root";
    const QByteArray dir = QFile::encodeName(Folders::privateTemporary());
    ASSERT_EQ(::mkdir(dir.constData(), 0777), 0);
    ASSERT_EQ(::chmod(dir.constData(), 0777), 0);
    ASSERT_EQ(::chown(dir.constData(), 65534, 65534), 0);
    const QString pdf = out("foreign.pdf");
    exportAs(RP::Days, pdf);
    EXPECT_FALSE(QFileInfo::exists(tempImage()));
    struct stat st {};
    ASSERT_EQ(::stat(dir.constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0777u);
    EXPECT_EQ(DiagLog::lines().filter("belongs to another user").size(), 1)
        << DiagLog::lines().join('\n').toStdString();
    EXPECT_TRUE(alerts.shown.isEmpty());
    const QSize fig = w->Figure1()->size();
    EXPECT_TRUE(Tool("pdfimages", {"-list", pdf})
                    .out.contains(QRegularExpression(
                        QStringLiteral("image\\s+%1\\s+%2\\s+rgb").arg(fig.width()).arg(fig.height()))));
}

TEST_F(ReportTest, PrivateFolderOpenToOthersIsClosed) {
    const QByteArray dir = QFile::encodeName(Folders::privateTemporary());
    ASSERT_EQ(::mkdir(dir.constData(), 0777), 0);
    ASSERT_EQ(::chmod(dir.constData(), 0777), 0);
    exportAs(RP::Days, std::nullopt);
    struct stat st {};
    ASSERT_EQ(::stat(dir.constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_TRUE(QFileInfo::exists(tempImage()));
}

// A link named like the picture inside the private folder is replaced by the
// picture, never followed to the file it names.
TEST_F(ReportTest, LinkNamedLikeThePictureIsReplacedNotFollowed) {
    const QString victim = tmp.filePath("victim.txt");
    QFile v(victim);
    ASSERT_TRUE(v.open(QIODevice::WriteOnly));
    v.write("precious");
    v.close();
    ASSERT_TRUE(QDir().mkpath(Folders::privateTemporary()));
    ASSERT_TRUE(QFile::link(victim, tempImage()));
    exportAs(RP::Days, std::nullopt);
    EXPECT_EQ(ReadAll(victim), "precious");
    EXPECT_FALSE(QFileInfo(tempImage()).isSymLink());
    EXPECT_EQ(QImage(tempImage()).size(), w->Figure1()->size());
    EXPECT_EQ(QDir(Folders::privateTemporary()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"TempImage.png"});
}

}  // namespace
