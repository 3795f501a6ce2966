// The unit's readings through the window's load, as a user's editor, a
// spreadsheet, a mail gateway or a USB stick leave the file: the report from
// the readings only, and one message that says what could not be used.
#include <QApplication>
#include <QByteArray>
#include <QClipboard>
#include <QFile>
#include <QLineEdit>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextBrowser>

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "app/window1.h"
#include "data/header_data.h"
#include "data/load_notes.h"
#include "data/text_data_file.h"
#include "panels/proto_container_1_title.h"
#include "panels/proto_container_2_subtitle.h"
#include "panels/proto_container_3_estimatedevaprate.h"
#include "panels/proto_container_4_poolarea.h"
#include "platform/alerts.h"
#include "platform/diaglog.h"
#include "platform/file_dialogs.h"
#include "platform/macroman.h"
#include "platform/visible_escapes.h"
#include "support/data_file_lines.h"
#include "window_fixture.h"

namespace {

// The unit's header and ten readings, the first with the thousands separator
// a spreadsheet writes.
const std::vector<std::string> kHeader = {"Backyard Pool", "SAVE 03", "Saved: 2023-06-14 10:22", "Unit 0.001 in",
                                          "Pt\tTime\tLevel\tMark"};
const std::vector<std::string> kReadings = {
    "1\t0:00\t1,000\t7", "2\t30:00\t994\t7",  "3\t60:00\t989\t8",  "4\t90:00\t983\t8",  "5\t120:00\t978\t9",
    "6\t150:00\t972\t9", "7\t180:00\t967\t9", "8\t210:00\t961\t9", "9\t240:00\t956\t9", "10\t270:00\t950\t9"};
const QByteArray kSavedTop =
    "Title: Smith Residence\nSubTitle: Second test\nEstimated Evaporation Rate: .2500\n"
    "Pool Area: 450.0\n";

// The box's three headlines: part of the file left out, no rate, something
// to look at.
constexpr const char* kLeftOut = "The data file was loaded, but not all of it could be used as it stands.";
constexpr const char* kNoRate = "The data file was loaded, but it gives no rate:";
constexpr const char* kLook = "The data file was loaded. Some of it may need a look:";

QByteArray Join(const std::vector<std::string>& lines, const char* end) {
    QByteArray out;
    for (const std::string& l : lines)
        out += QByteArray(l.data(), static_cast<qsizetype>(l.size())) + end;
    return out;
}

QByteArray UnitFile(const std::vector<std::string>& readings, const char* end = "\r\n") {
    return Join(kHeader, end) + Join(readings, end);
}

std::vector<std::string> Changed(std::string (*change)(const std::string&)) {
    std::vector<std::string> out;
    for (const std::string& r : kReadings)
        out.push_back(change(r));
    return out;
}

std::vector<std::string> Inserted(std::size_t at, const std::vector<std::string>& lines) {
    std::vector<std::string> out = kReadings;
    out.insert(out.begin() + static_cast<std::ptrdiff_t>(at), lines.begin(), lines.end());
    return out;
}

template <std::size_t Width>
std::string TabsToBlanks(const std::string& line) {
    return testsupport::TabsToBlanks(line, Width);
}

// The unit's file of readings thirty minutes apart, each with a mark, with
// the levels as written.
QByteArray LevelsFile(const std::vector<std::string>& written) {
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < written.size(); ++i)
        lines.push_back(std::to_string(i + 1) + "\t" + std::to_string(30 * i) + ":00\t" + written[i] + "\t7");
    return UnitFile(lines);
}

// A reading as a spreadsheet's comma-separated save writes it: the level in
// quotes where it holds a comma.
std::string CommaSeparated(const std::string& line) {
    std::string out;
    std::size_t from = 0;
    for (int field = 0;; ++field) {
        const std::size_t tab = line.find('\t', from);
        std::string text = line.substr(from, tab == std::string::npos ? tab : tab - from);
        if (field == 2 && text.find(',') != std::string::npos)
            text = '"' + text + '"';
        out += (field > 0 ? "," : "") + text;
        if (tab == std::string::npos)
            return out;
        from = tab + 1;
    }
}

QByteArray Utf16(const QByteArray& latin1) {
    const QString text = QString::fromLatin1(latin1);
    return QByteArray("\xFF\xFE") + QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
}

class ReadingsLoad : public ScriptedWindowTest {
protected:
    void Load(const QByteArray& bytes) {
        const QString path = tmp.filePath(QStringLiteral("SAVE03.TXT"));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(bytes), bytes.size());
        f.close();
        alerts.shown.clear();
        DiagLog::clear();
        dialogs.answers.push_back(path);
        w->button_LoadDataFile_Action();
        ASSERT_TRUE(w->p_data_FileLoaded);
    }

    // What the user sees of the readings: the samples, the graph's points
    // and fitted line, and the table.
    struct Report {
        std::vector<double> values;
        QStringList stamps;
        std::vector<double> x, y, fit;
        QString table;
        bool operator==(const Report&) const = default;
    };
    Report Shown() const {
        Report r;
        r.values = w->p_data_Values;
        for (const QString& s : w->p_data_TimeStamps_Strings)
            r.stamps << s.trimmed();
        r.x = w->p_pub_plotData_X_Minutes;
        r.y = w->p_pub_plotData_Y_LeakValues_InTargetUnits;
        r.fit = w->p_plotData_BestFit;
        r.table = w->HTMLViewer1()->toPlainText();
        return r;
    }

    // The load's log lines of what it could not use.
    static QStringList Told() {
        QStringList out;
        for (const QString& l : DiagLog::lines()) {
            if (l.startsWith(QLatin1String("m_datafile_LoadFromFile:  ")))
                out << l.mid(26);
        }
        return out;
    }
};

// The unit's file as editors and sticks leave it gives the report of the file
// itself, and no message.
TEST_F(ReadingsLoad, AnEditorsCopyOfTheUnitsFileGivesItsOwnReportWithoutAWord) {
    Load(UnitFile(kReadings));
    ASSERT_TRUE(alerts.shown.isEmpty()) << alerts.shown.join(u'\n').toStdString();
    const Report own = Shown();
    ASSERT_EQ(own.values.size(), kReadings.size());
    EXPECT_EQ(own.values.front(), 1000);
    EXPECT_TRUE(own.table.contains(QLatin1String("Estimated Leak"))) << own.table.toStdString();

    const QByteArray lf = UnitFile(kReadings, "\n");
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"a blank last line, LF", lf + "\n"},
        {"a blank last line, CR", UnitFile(kReadings, "\r") + "\r"},
        {"a blank last line, CRLF", UnitFile(kReadings) + "\r\n"},
        {"a last line of blanks", lf + "   \t  "},
        {"blank lines among the readings", UnitFile(Inserted(4, {"", "    ", "\t\t"}))},
        {"CR CR LF", UnitFile(kReadings, "\r\r\n")},
        {"Ctrl-Z after the last line", UnitFile(kReadings) + "\x1a"},
        {"Ctrl-Z glued to the last reading", lf.chopped(1) + "\x1a"},
        {"NUL padding", lf + QByteArray(4096, '\0')},
        {"NULs glued to the last reading", lf.chopped(1) + QByteArray(300, '\0')},
        {"Ctrl-Z glued to a reading without its mark",
         UnitFile(Inserted(10, {})).replace("950\t9\r\n", "950\x1a\x1a\r\n")},
        {"tabs as blanks, width 4", UnitFile(Changed(TabsToBlanks<4>))},
        {"tabs as blanks, width 8", UnitFile(Changed(TabsToBlanks<8>), "\n")},
        {"tabs as blanks, width 2", UnitFile(Changed(TabsToBlanks<2>), "\r")},
        {"editor's copy: CRLF, a BOM, tabs as blanks, a blank last line",
         "\xEF\xBB\xBF" + UnitFile(Changed(TabsToBlanks<4>)) + "\r\n"},
        {"a saved file", kSavedTop + lf},
        {"a saved file, CR CR LF and a blank last line", kSavedTop + UnitFile(kReadings, "\r\r\n") + "\r\r\n"},
        {"a unit's title that looks like a reading", "Friday 8:30 24 hr test" + UnitFile(kReadings).mid(13)},
        {"a saved title and subtitle that look like readings",
         "Title: Friday 8:30 24 hr test\nSubTitle: 1\t0:00\t1000\t1\nEstimated Evaporation Rate: .2500\n"
         "Pool Area: 450.0\n" +
             lf},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Load(c.bytes);
        EXPECT_TRUE(alerts.shown.isEmpty()) << alerts.shown.join(u'\n').toStdString();
        EXPECT_TRUE(Told().isEmpty()) << Told().join(u'\n').toStdString();
        const Report shown = Shown();
        EXPECT_EQ(shown.values, own.values);
        EXPECT_EQ(shown.stamps, own.stamps);
        EXPECT_EQ(shown.x, own.x);
        EXPECT_EQ(shown.y, own.y);
        EXPECT_EQ(shown.fit, own.fit);
        // A saved file brings its own rate and area, and another title its
        // own heading, so their tables differ.
        if (!c.bytes.startsWith("Title: ") && c.bytes.contains("Backyard Pool")) {
            EXPECT_EQ(shown.table, own.table);
        }
    }
}

// Every other change of the readings gives the file's own report or one
// message that says why not, in the box and in the log alike.
TEST_F(ReadingsLoad, TheLoadTellsWhatItCouldNotUse) {
    Load(UnitFile(kReadings));
    const Report own = Shown();
    const std::vector<double> firstFive(own.values.begin(), own.values.begin() + 5);
    std::vector<double> twoTests = own.values;
    twoTests.insert(twoTests.end(), firstFive.begin(), firstFive.end());

    // The sentence of a last line taken for a cut, with the line and why.
    const auto cut = [](const std::string& lineAndText, const char* why) {
        return "The file's last line, " + lineAndText +
               ", was taken for a reading cut short and left out of the report: " + why + ".";
    };
    const char* const markMissing =
        "its mark is missing, though the readings before it have one, and its level has fewer digits before the "
        "decimal mark than the level before it";
    const struct {
        const char* name;
        QByteArray bytes;
        std::vector<double> values;
        std::vector<std::string> said;
        const char* headline = kLeftOut;
    } cases[] = {
        {"a note line among the readings",
         UnitFile(Inserted(3, {"pump off"})),
         own.values,
         {"1 line after the header is not a reading", "It is line 9: \"pump off\"."}},
        {"a second test pasted below the first",
         UnitFile(Inserted(10, {"", "Backyard Pool", "SAVE 04", "1\t0:00\t1000\t7", "2\t30:00\t994\t7",
                                "3\t60:00\t989\t8", "4\t90:00\t983\t8", "5\t120:00\t978\t9"})),
         twoTests,
         {"2 lines after the header are not readings", "The first is line 17: \"Backyard Pool\".",
          "1 reading goes back in time", "It is line 19: \"1⇥0:00⇥1000⇥7\"."}},
        {"readings sorted newest first",
         UnitFile({kReadings.rbegin(), kReadings.rend()}),
         {own.values.rbegin(), own.values.rend()},
         {"9 readings go back in time", "The first is line 7: \"9⇥240:00⇥956⇥9\"."},
         kLook},
        {"clock times from a spreadsheet",
         UnitFile({"1\t12:00:00 AM\t1000\t7", "2\t12:30:00 AM\t994\t7", "3\t1:00:00 AM\t989\t8"}),
         {},
         {"3 lines after the header are not readings", "The first is line 6: \"1⇥12:00:00 AM⇥1000⇥7\".",
          "The file holds no readings"}},
        {"hours",
         UnitFile({"1\t0:00:00\t1000\t7", "2\t0:30:00\t994\t7"}),
         {},
         {"2 lines after the header are not readings", "The file holds no readings"}},
        {"a last line cut short by a pulled stick",
         UnitFile(kReadings).chopped(5),
         {own.values.begin(), own.values.end() - 1},
         {cut("line 15, \"10⇥270:00⇥95\"", markMissing)}},
        {"a last line cut short, ended since by an editor",
         Join(kHeader, "\n") + "22\t210:00\t1235\t1\n23\t220:00\t1234\t1\n24\t230:00\t1233\t1\n25\t240:00\t12\n",
         {1235, 1234, 1233},
         {cut("line 9, \"25⇥240:00⇥12\"", markMissing)}},
        {"a last line cut short without marks, ended since by an editor",
         Join(kHeader, "\n") + "22\t210:00\t1212\n23\t220:00\t1222\n24\t230:00\t1232\n25\t240:00\t12\n",
         {1212, 1222, 1232},
         {cut("line 9, \"25⇥240:00⇥12\"",
              "its level is out of line with the readings before it, and its digits begin a level in line with them")}},
        {"a last level cut by one digit without marks, ended since",
         Join(kHeader, "\r\n") + "22\t210:00\t1100\r\n23\t220:00\t1112\r\n24\t230:00\t1124\r\n25\t240:00\t1136\r\n"
                                   "26\t250:00\t113\r\n",
         {1100, 1112, 1124, 1136},
         {cut("line 10, \"26⇥250:00⇥113\"",
              "its level is out of line with the readings before it, and its digits begin a level in line with them") +
          " It may also be a real reading (a refill or a pump restart at the last reading); the file itself is "
          "unchanged."}},
        {"German grouped levels, the last one cut and ended since",
         Join(kHeader, "\r\n") + "22\t210:00\t1.300\t1\r\n23\t220:00\t1.340\t1\r\n24\t230:00\t1.381\t1\r\n"
                                   "25\t240:00\t1.43\r\n",
         {1.3, 1.34, 1.381},
         {"The file's last line, line 9, \"25⇥240:00⇥1.43\", was taken for a reading cut short",
          "3 levels can be read two ways", "The first is line 6: \"22⇥210:00⇥1.300⇥1\", read as 1.3; it could also "
          "be 1300."}},
        {"one reading",
         UnitFile({kReadings[1]}),
         {994},
         {"The file holds 1 reading only: a rate needs readings at two different times, so the table shows n/a."},
         kNoRate},
        {"readings of one time",
         UnitFile({"1\t0:00\t1000\t7", "2\t0:00\t994\t7", "3\t0:00\t989\t8"}),
         {1000, 994, 989},
         {"All 3 readings of the file have the same time, \"0:00\": a rate needs readings at two different times, so "
          "the table shows n/a."},
         kNoRate},
        {"a level split at a blank",
         UnitFile(Inserted(3, {"4 90:00 1 024 8"})),
         own.values,
         {"1 line after the header has a level whose thousands are grouped with a blank", "It is line 9: \"4 90:00 1 024 8\"."}},
        {"UTF-16",
         Utf16(UnitFile(kReadings)),
         {},
         {"The file is UTF-16 (Unicode) text, not the plain text the unit writes, so nothing of it could be read: "
          "open it in a text editor, save it again as plain text and load that file."}},
        {"no-break spaces between the fields, from a Mac editor",
         UnitFile(Inserted(10, {"11\xCA"
                                "300:00\xCA"
                                "944\xCA"
                                "9"})),
         own.values,
         {"It is line 16: \"11\\x{a0}300:00\\x{a0}944\\x{a0}9\"."}},
        {"NUL padding glued to a note line",
         UnitFile(kReadings) + "pump off" + QByteArray(200, '\0'),
         own.values,
         {"It is line 16: \"pump off\"."}},
        {"comma-separated values",
         UnitFile(Changed([](const std::string& l) {
             std::string out = l;
             for (char& c : out)
                 c = c == '\t' ? ',' : c;
             return out;
         })),
         {},
         {"10 lines after the header have their fields separated by \",\" instead of TABs", "The file holds no readings",
          "The first is line 6: \"1,0:00,1,000,7\"."}},
        {"semicolon-separated values",
         UnitFile(Changed([](const std::string& l) {
             std::string out = l;
             for (char& c : out)
                 c = c == '\t' ? ';' : c;
             return out;
         })),
         {},
         {"10 lines after the header have their fields separated by \";\" instead of TABs", "The file holds no readings"}},
        // A spreadsheet's comma-separated save puts a level that holds a
        // comma in quotes.
        {"comma-separated values, a level in quotes",
         UnitFile(Changed(CommaSeparated)),
         {},
         {"10 lines after the header have their fields separated by \",\" instead of TABs",
          "The first is line 6: \"1,0:00,\"1,000\",7\"."}},
        // A line split at TABs is the unit's own form, whatever slip its
        // level holds; the box shows its TABs as marks.
        {"a slip in the level of a line split at TABs",
         UnitFile(Inserted(3, {"4\t90:00\t342;6\t8", "4\t90:00\t1,250,5\t8"})),
         own.values,
         {"2 lines after the header are not readings", "The first is line 9: \"4⇥90:00⇥342;6⇥8\"."}},
        {"an empty save slot", Join(kHeader, "\r\n"), {}, {"The file holds no readings"}},
        {"a saved header that lost a line",
         "Title: Smith Residence\nSubTitle: Second test\nPool Area: 450.0\n" + UnitFile(kReadings, "\n"),
         own.values,
         {"Lines 1 to 4 hold only part of the four lines a save writes", "line 3: \"Pool Area: 450.0\"",
          "3 lines after the header are not readings"}},
        {"the unit's column header deleted",
         Join({kHeader.begin(), kHeader.end() - 1}, "\n") + Join(kReadings, "\n"),
         {own.values.begin() + 1, own.values.end()},
         {"1 line at the end of the header (the first 5 lines, or 9 in a saved file) reads like a reading and was "
          "left out",
          "It is line 5: \"1⇥0:00⇥1,000⇥7\"."}},
        {"a saved file with two of the unit's lines deleted",
         kSavedTop + Join({kHeader.begin(), kHeader.end() - 2}, "\n") + Join(kReadings, "\n"),
         {own.values.begin() + 2, own.values.end()},
         {"2 lines at the end of the header (the first 5 lines, or 9 in a saved file) read like readings",
          "The first is line 8: \"1⇥0:00⇥1,000⇥7\"."}},
        {"a saved rate and area that are no numbers",
         "Title: T\nSubTitle: S\nEstimated Evaporation Rate: 1/4\nPool Area: 6 mm/day\n" + UnitFile(kReadings, "\n"),
         own.values,
         {"The evaporation rate in line 3, \"1/4\", is not a number; the report reads it as 1 in/day.",
          "The pool area in line 4, \"6 mm/day\", is not a number; the report reads it as 6 sq ft."}},
        {"a long line with control characters, cut and escaped",
         UnitFile(Inserted(0, {"\x1b]0;x\x07 note " + std::string(80, 'x')})),
         own.values,
         {"It is line 6: \"\\x{1b}]0;x\\x{7} note xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\u2026\"."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Load(c.bytes);
        EXPECT_EQ(w->p_data_Values, c.values);
        EXPECT_EQ(w->p_pub_plotData_X_Minutes.size(), c.values.size());
        EXPECT_EQ(w->p_plotData_BestFit.size(), c.values.size());
        ASSERT_EQ(alerts.shown.size(), 1);
        const QString shown = alerts.shown.at(0);
        EXPECT_TRUE(shown.startsWith(QString::fromUtf8(c.headline) + QStringLiteral(" | "))) << shown.toStdString();
        const QString told = Told().join(u'\n');
        EXPECT_EQ(Told().value(0), QString::fromUtf8(c.headline));
        // What the box says of the table is what the table shows.
        if (shown.contains(QLatin1String("the table shows n/a"))) {
            EXPECT_TRUE(w->HTMLViewer1()->toPlainText().contains(QLatin1String("n/a")));
        }
        for (const std::string& s : c.said) {
            EXPECT_TRUE(shown.contains(QString::fromStdString(s))) << s << "\nshown: " << shown.toStdString();
            // The log writes the same words, escaped once more as it writes
            // every line.
            EXPECT_TRUE(told.contains(escapes::Visible(QString::fromStdString(s))))
                << s << "\nlogged: " << told.toStdString();
        }
    }
}

// The box's headline, and the log's first line, say what happened, the
// first that applies: a line, a level or part of a saved header left out;
// else readings that give no rate; else readings all in the report, some of
// which may need a look.
TEST_F(ReadingsLoad, TheHeadlineSaysWhatHappened) {
    const std::string huge = "1" + std::string(154, '0');  // the product of the spreads overflows
    const struct {
        const char* name;
        QByteArray bytes;
        const char* headline;
    } cases[] = {
        // Something left out.
        {"a note line", UnitFile(Inserted(3, {"pump off"})), kLeftOut},
        {"a level grouped with a blank", UnitFile(Inserted(3, {"4 90:00 1 024 8"})), kLeftOut},
        {"a line split at semicolons", UnitFile(Inserted(3, {"4;90:00;983;8"})), kLeftOut},
        {"a last line cut short", UnitFile(kReadings).chopped(5), kLeftOut},
        {"a stray", LevelsFile({"992.5", "994", "3,4", "998", "1000.5"}), kLeftOut},
        {"a reading in the header", Join({kHeader.begin(), kHeader.end() - 1}, "\n") + Join(kReadings, "\n"),
         kLeftOut},
        {"UTF-16", Utf16(UnitFile(kReadings)), kLeftOut},
        {"no readings", Join(kHeader, "\r\n"), kLeftOut},
        {"a saved header without its first line", kSavedTop.mid(kSavedTop.indexOf('\n') + 1) + UnitFile(kReadings),
         kLeftOut},
        {"a saved rate that is no number",
         QByteArray(kSavedTop).replace("Rate: .2500", "Rate: 1/4") + UnitFile(kReadings, "\n"), kLeftOut},
        // Nothing left out, but no rate.
        {"one reading", UnitFile({kReadings[1]}), kNoRate},
        {"readings of one time", UnitFile({"1\t0:00\t1000\t7", "2\t0:00\t994\t7"}), kNoRate},
        {"levels too large for the fit", LevelsFile({huge, "9" + huge.substr(1), "8" + huge.substr(1)}), kNoRate},
        // Every reading in the report; something to look at.
        {"a level far off", LevelsFile({"2", "3", "4", "5", "6", "2600"}), kLook},
        {"levels that read two ways", LevelsFile({"1,232", "1,100", "1,024"}), kLook},
        {"levels shown both ways", LevelsFile({"342,6", "85.5", "1,024", "86.5", "1.232"}), kLook},
        {"time back", UnitFile({kReadings.rbegin(), kReadings.rend()}), kLook},
        {"a saved area that reads two ways",
         QByteArray(kSavedTop).replace("Pool Area: 450.0", "Pool Area: 1.250") + UnitFile(kReadings, "\n"), kLook},
        // The first that applies.
        {"a note line and one reading", UnitFile({"pump off", kReadings[1]}), kLeftOut},
        {"a stray and time back", LevelsFile({"992.5", "994", "3,4", "998", "1000.5"}) + "6\t0:00\t998\t7\r\n",
         kLeftOut},
        {"readings of one time, one far off",
         UnitFile({"1\t0:00\t2\t7", "2\t0:00\t3\t7", "3\t0:00\t4\t7", "4\t0:00\t5\t7", "5\t0:00\t2600\t7"}), kNoRate},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Load(c.bytes);
        ASSERT_EQ(alerts.shown.size(), 1);
        EXPECT_TRUE(alerts.shown.at(0).startsWith(QString::fromUtf8(c.headline) + QStringLiteral(" | ")))
            << alerts.shown.at(0).toStdString();
        EXPECT_EQ(Told().value(0), QString::fromUtf8(c.headline));
    }
}

// The unit's file after a real spreadsheet's round trip, or an editor's, as
// they write it (tests/fixtures/roundtrip, made from the unit's own file by
// make_fixtures.py there): the file's own readings and report without a
// word; where the last line cannot be told from a cut one, every word the
// box says.
TEST_F(ReadingsLoad, RoundTripsOfTheUnitsFileGiveItsOwnReport) {
    const auto fixture = [](const char* name) {
        QFile f(QStringLiteral(BASINSCOPE_TEST_DATA "/") + QLatin1String(name));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
        return f.readAll();
    };
    Load(fixture("../e2e/fixtures/SAVE03.TXT"));
    ASSERT_TRUE(alerts.shown.isEmpty());
    const Report own = Shown();
    ASSERT_EQ(own.values.size(), 25u);
    const struct {
        const char* name;
        const char* file;
        std::size_t readings;  // the unit's first ones
        QStringList findings;  // nothing: no box
        std::vector<std::size_t> leftOut = {};  // of those, by index
    } cases[] = {
        {"German, levels as #.##0", "roundtrip/german_grouped.txt", 25, {}},
        {"German, levels as #.##0,000", "roundtrip/german_decimals.txt", 25, {}},
        {"German, levels under 1000 as #.##0,000", "roundtrip/fixed_decimals.txt", 19, {}, {0, 7, 14}},
        {"no marks, the last line unended", "roundtrip/no_marks_unended.txt", 9, {}},
        {"blanks for TABs, a note after the mark", "roundtrip/blanks_notes.txt", 25, {}},
        {"French, levels as # ##0",
         "roundtrip/french_grouped.txt",
         25,
         {QStringLiteral("5 lines after the header have levels whose thousands are grouped with a blank, a no-break "
                         "space or an apostrophe (1 024, 1'024), which are not read as numbers, and were left out of "
                         "the report. The first is line 25: ") +
          loadnotes::Quoted(macroman::Decode("20\t190:30\t1\xC2\xA0" "024\t1")) + QStringLiteral(".")},
         {19, 20, 22, 23, 24}},
        {"no marks, a last line that may be cut",
         "roundtrip/no_marks_cut.txt",
         20,
         {QStringLiteral("The file's last line, line 26, ") + loadnotes::Quoted(QStringLiteral("21\t200:00\t107")) +
          QStringLiteral(", was taken for a reading cut short and left out of the report: its level is out of line "
                         "with the readings before it, and its digits begin a level in line with them.")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Load(fixture(c.file));
        std::vector<double> values(own.values.begin(), own.values.begin() + static_cast<std::ptrdiff_t>(c.readings));
        for (auto i = c.leftOut.rbegin(); i != c.leftOut.rend(); ++i)
            values.erase(values.begin() + static_cast<std::ptrdiff_t>(*i));
        if (values == own.values) {
            EXPECT_EQ(Shown(), own);
        } else {
            EXPECT_EQ(w->p_data_Values, values);
        }
        if (c.findings.isEmpty()) {
            EXPECT_TRUE(alerts.shown.isEmpty()) << alerts.shown.join(u'\n').toStdString();
            continue;
        }
        ASSERT_EQ(alerts.shown.size(), 1);
        EXPECT_EQ(alerts.shown.at(0),
                  QStringLiteral("The data file was loaded, but not all of it could be used as it stands. | ") +
                      c.findings.join(QStringLiteral("\n\n")));
    }
}

// Levels a spreadsheet wrote in any locale give the numbers the file means,
// without a word; where nothing in the file shows what a level's point or
// comma means, the box says what was used and what else it could be.
TEST_F(ReadingsLoad, LevelsReadAsTheFileWritesThem) {
    const auto levels = LevelsFile;
    const struct {
        const char* name;
        QByteArray bytes;
        std::vector<double> values;
        std::vector<const char*> said;  // nothing: no box
        double area = -1;               // a saved file's area as the panel shows it
        const char* only = nullptr;     // the box says this headline and that, nothing else
    } cases[] = {
        {"German levels", levels({"998", "1.024", "1.232"}), {998, 1024, 1232}, {}},
        // The unit's own levels, and what a spreadsheet's fixed three
        // decimals make of levels below 1000, without a word.
        {"the unit's one decimal beside a 0 start", levels({"0", "1.5", "150", "160", "170"}), {0, 1.5, 150, 160, 170},
         {}},
        {"a two-reading test", levels({"2", "212"}), {2, 212}, {}},
        {"a two-reading test from 1", levels({"1", "150"}), {1, 150}, {}},
        {"the small last level of a falling series", levels({"500", "400", "300", "200", "100", "0.9"}),
         {500, 400, 300, 200, 100, 0.9}, {}},
        {"a decimal comma and a point grouping, fixed three decimals",
         levels({"200,000", "235,000", "270,000", "305,000", "340,000"}), {200, 235, 270, 305, 340}, {}},
        {"a decimal point and a comma grouping, fixed three decimals", levels({"200.000", "235.000", "270.000"}),
         {200, 235, 270}, {}},
        // Kept, and told as used as written.
        {"a pump restarted at the last reading", levels({"2", "3", "4", "5", "6", "2600"}), {2, 3, 4, 5, 6, 2600},
         {"1 level is far off the levels beside it (a hundred times or more, and more than three of the series' "
          "steps); it is in the report as written. It is line 11: \"6⇥150:00⇥2600⇥7\"."},
         -1, kLook},
        {"a refill at the last reading", levels({"820", "846", "872", "898", "6"}), {820, 846, 872, 898, 6},
         {"1 level is far off the levels beside it (a hundred times or more, and more than three of the series' "
          "steps); it is in the report as written. It is line 10: \"5⇥120:00⇥6⇥7\"."},
         -1, kLook},
        {"German levels with decimals", levels({"1.232,5", "1.024,0", "998,5"}), {1232.5, 1024, 998.5}, {}},
        // A spreadsheet's fixed three decimals beside the one level it kept
        // as the unit wrote it, and its "0,0" beside the unit's one-decimal
        // levels it kept: the file's own levels, without a word.
        {"fixed three decimals beside the unit's one decimal",
         levels({"610,000", "530,000", "450,000", "370,000", "290,000", "210,000", "130,000", "50,000", "0.6"}),
         {610, 530, 450, 370, 290, 210, 130, 50, 0.6}, {}},
        {"a \"0,0\" round trip, half the levels with the unit's decimal",
         levels({"5,0", "5.5", "6,0", "6.5", "7,0", "7.5", "8,0", "8.5"}), {5, 5.5, 6, 6.5, 7, 7.5, 8, 8.5}, {}},
        {"a whole level typed as a spreadsheet writes it", levels({"512.3", "512,0", "512.6"}), {512.3, 512, 512.6},
         {}},
        // Kept, and told with both its readings.
        {"a last level that reads two ways, far off the levels before it",
         levels({"1.2", "2.5", "3.1", "4.4", "5.0", "6.3", "7.7", "790,000"}), {1.2, 2.5, 3.1, 4.4, 5, 6.3, 7.7, 790000},
         {"1 level is far off the levels beside it (a hundred times or more, and more than three of the series' "
          "steps); it is in the report as read. It is line 13: \"8⇥210:00⇥790,000⇥7\", read as 790000; it "
          "could also be 790."},
         -1, kLook},
        {"a lone level of a spreadsheet's fixed decimals beside the unit's one decimal", levels({"0.5", "604,000"}),
         {0.5, 604000},
         {"1 level can be read two ways (its point or comma may group thousands or mark the decimals), neither of "
          "them in line with the level before it, and is in the report as the file's other levels are written. It "
          "is line 7: \"2⇥30:00⇥604,000⇥7\", read as 604000; it could also be 604."},
         -1, kLook},
        {"a misread beside the last reading", levels({"520", "521", "522", "523", "5", "524"}),
         {520, 521, 522, 523, 5, 524},
         {"1 level is far off the levels beside it (a hundred times or more, and more than three of the series' "
          "steps); it is in the report as written. It is line 10: \"5⇥120:00⇥5⇥7\"."},
         -1, kLook},
        {"an English spreadsheet beside levels below 1000", levels({"998", "1,024"}), {998, 1024}, {}},
        {"every level reads two ways",
         levels({"1,232", "1,100", "1,024"}),
         {1232, 1100, 1024},
         {"3 levels can be read two ways",
          "The first is line 6: \"1⇥0:00⇥1,232⇥7\", read as 1232; it could "
          "also be 1.232."}},
        {"a saved area with a point that reads two ways",
         QByteArray(kSavedTop).replace("Pool Area: 450.0", "Pool Area: 1.250") + UnitFile(kReadings, "\n"),
         {},
         {"The pool area in line 4, \"1.250\", can be read two ways: the report reads it as 1.25 sq ft; it could "
          "also be 1250 sq ft."},
         1.25},
        {"a saved area with a comma grouping",
         QByteArray(kSavedTop).replace("Pool Area: 450.0", "Pool Area: 1,250") + UnitFile(kReadings, "\n"),
         {},
         {},
         1250},
        {"a saved area a German spreadsheet wrote",
         QByteArray(kSavedTop).replace("Pool Area: 450.0", "Pool Area: 1.250,0") + UnitFile(kReadings, "\n"),
         {},
         {},
         1250},
        {"a saved area with two points grouping",
         QByteArray(kSavedTop).replace("Pool Area: 450.0", "Pool Area: 1.024.000") + UnitFile(kReadings, "\n"),
         {},
         {},
         1024000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Load(c.bytes);
        if (!c.values.empty()) {
            EXPECT_EQ(w->p_data_Values, c.values);
        }
        if (c.area >= 0) {
            EXPECT_DOUBLE_EQ(w->Container_4_PoolArea()->GetPoolAreaValue(), c.area);
        }
        if (c.said.empty()) {
            EXPECT_TRUE(alerts.shown.isEmpty()) << alerts.shown.join(u'\n').toStdString();
            continue;
        }
        ASSERT_EQ(alerts.shown.size(), 1);
        for (const char* s : c.said)
            EXPECT_TRUE(alerts.shown.at(0).contains(QString::fromUtf8(s)))
                << s << "\nshown: " << alerts.shown.at(0).toStdString();
        if (c.only) {
            EXPECT_EQ(alerts.shown.at(0), QString::fromUtf8(c.only) + QStringLiteral(" | ") + QString::fromUtf8(c.said.at(0)));
        }
    }
}

// Levels (or times) of a hundred and fifty digits and more overflow the fit's
// sums: where the fit then gives no line although time passed, the box says
// the numbers are too large and names the reading that holds the largest,
// the levels where they alone are too large, else the times. Every sentence
// of each load is checked, so that the words appear only where they belong.
TEST_F(ReadingsLoad, NumbersTooLargeForTheFitAreTold) {
    const std::string huge = "1" + std::string(160, '0');  // 1e160: its square overflows
    const std::string larger = "9" + std::string(170, '9');
    const std::string later = "1" + std::string(200, '0');  // minutes
    const auto reading = [](int point, const std::string& time, const std::string& level) {
        return std::to_string(point) + "\t" + time + "\t" + level + "\t7";
    };
    // Each file ends on a level within a hundred times of the one before
    // it: a last level further off is left out as one cut short.
    // A line as the box quotes it: its first 60 characters and "…", each
    // TAB shown as a mark.
    const auto quoted = [](const std::string& line) {
        return QString::fromStdString("\"" + line.substr(0, 60) + "\u2026\"").replace(u'\t', u'\u21E5').toStdString();
    };
    const std::string largestLevel = reading(3, "60:00", "-" + larger);
    const std::string largestTime = reading(4, later + ":00", "983");
    const std::string spread = reading(1, "0:00", "1" + std::string(154, '0'));
    const std::string largestBoth = reading(3, later + ":00", "-" + larger);
    const struct {
        const char* name;
        std::vector<std::string> readings;
        std::vector<std::string> said;  // every sentence, in order; nothing: no box
        const char* headline = kNoRate;
    } cases[] = {
        {"levels of 160 digits and more, a note line before the largest",
         {reading(1, "0:00", huge), reading(2, "30:00", huge), "pump off", largestLevel, reading(4, "90:00", huge),
          reading(5, "120:00", huge)},
         {"The levels are too large for the fit, which gives no number for them: the largest is in line 9, " +
              quoted(largestLevel) + ".",
          "1 line after the header is not a reading (a point number, a time as minutes:seconds and a level, then "
          "an optional mark) and was left out of the report. It is line 8: \"pump off\".",
          // A thousand times the levels beside it, and the series has no steps.
          "1 level is far off the levels beside it (a hundred times or more, and more than three of the series' "
          "steps); it is in the report as written. It is line 9: " + quoted(largestLevel) + "."},
         kLeftOut},
        // Each square still a number, the product of the spreads is not:
        // the fit used to give a rate and an r of 0.
        {"levels of 155 digits beside the unit's times",
         {spread, reading(2, "30:00", "9" + std::string(153, '0')), reading(3, "60:00", "8" + std::string(153, '0')),
          reading(4, "90:00", "7" + std::string(153, '0'))},
         {"The levels are too large for the fit, which gives no number for them: the largest is in line 6, " +
              quoted(spread) + "."}},
        {"levels and times both too large: the levels are named",
         {reading(1, "0:00", huge), reading(2, "30:00", huge), largestBoth,
          reading(4, "2" + std::string(200, '0') + ":00", "9" + std::string(169, '9'))},
         {"The levels are too large for the fit, which gives no number for them: the largest is in line 8, " +
              quoted(largestBoth) + "."}},
        {"times of 200 digits beside the unit's levels",
         {reading(1, "0:00", "1000"), reading(2, "30:00", "994"), reading(3, "60:00", "989"), largestTime},
         {"The times are too large for the fit, which gives no number for them: the largest is in line 9, " +
              quoted(largestTime) + "."}},
        // Where no time passed, or where the fit still gives a line, there is
        // nothing to add to what is told already.
        {"large levels of one time",
         {reading(1, "0:00", huge), reading(2, "0:00", larger), reading(3, "0:00", larger)},
         {"All 3 readings of the file have the same time, \"0:00\": a rate needs readings at two different times, "
          "so the table shows n/a."}},
        {"one large level", {reading(1, "0:00", huge)},
         {"The file holds 1 reading only: a rate needs readings at two different times, so the table shows n/a."}},
        {"the same large level at every time: a level line", {reading(1, "0:00", huge), reading(2, "30:00", huge)}, {}},
        {"time back to the start: no rate, but numbers of the unit's size",
         {reading(1, "0:00", "1000"), reading(2, "30:00", "994"), reading(3, "0:00", "989")},
         {"1 reading goes back in time (a second test below the first, or readings sorted newest first); it is in "
          "the report as it stands. It is line 8: \"3⇥0:00⇥989⇥7\"."},
         kLook},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Load(UnitFile(c.readings));
        if (c.said.empty()) {
            EXPECT_TRUE(alerts.shown.isEmpty()) << alerts.shown.join(u'\n').toStdString();
            continue;
        }
        QStringList said;
        for (const std::string& s : c.said)
            said << QString::fromUtf8(s);
        ASSERT_EQ(alerts.shown.size(), 1);
        EXPECT_EQ(alerts.shown.at(0).toStdString(),
                  (QString::fromUtf8(c.headline) + QStringLiteral(" | ") + said.join(QStringLiteral("\n\n")))
                      .toStdString());
    }
}

// A saved file an editor touched a little more gives its own title,
// subtitle, rate and area, without a word.
TEST_F(ReadingsLoad, ANearMissSavedHeaderGivesItsOwnValues) {
    const struct {
        const char* name;
        QByteArray top;
        const char* title;
        const char* subtitle;
        double rate;
        double area;
    } cases[] = {
        {"no blank after the colons",
         "Title:Smith\nSubTitle:Week 2\nEstimated Evaporation Rate:.2500\nPool Area:450.0\n", "Smith", "Week 2", 0.25,
         450},
        {"tabs after the colons",
         "Title:\tSmith\nSubTitle:\tWeek 2\nEstimated Evaporation Rate:\t.2500\nPool Area:\t450.0\n", "Smith", "Week 2",
         0.25, 450},
        {"blanks and tabs before the prefixes",
         "  Title: Smith\n\tSubTitle: Week 2\n Estimated Evaporation Rate: .2500\n    Pool Area: 450.0\n", "Smith",
         "Week 2", 0.25, 450},
        {"a thousands separator in the area and a decimal comma in the rate",
         "Title: Smith\nSubTitle: Week 2\nEstimated Evaporation Rate: 0,25\nPool Area: 1,250.0\n", "Smith", "Week 2",
         0.25, 1250},
        {"a decimal comma in the area",
         "TITLE: Smith\nSUBTITLE: Week 2\nEstimated Evaporation Rate: .1875\npool area: 39,5\n", "Smith", "Week 2",
         0.1875, 39.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Load(c.top + UnitFile(kReadings, "\n"));
        EXPECT_TRUE(alerts.shown.isEmpty()) << alerts.shown.join(u'\n').toStdString();
        EXPECT_EQ(w->Container_1_Title()->GetTextFieldValue(), QString::fromLatin1(c.title));
        EXPECT_EQ(w->Container_2_SubTitle()->GetTextFieldValue(), QString::fromLatin1(c.subtitle));
        EXPECT_DOUBLE_EQ(w->Container_3_EstimatedEvapRate()->GetEvaporationRateValue(), c.rate);
        EXPECT_DOUBLE_EQ(w->Container_4_PoolArea()->GetPoolAreaValue(), c.area);
        EXPECT_EQ(w->p_data_Values.size(), kReadings.size());
    }
}

// A file converted twice is read as many lines as it has: CR CR LF is one
// line end against the reader's line limit too.
TEST_F(ReadingsLoad, CrCrLfLineEndsCountOnceAgainstTheLineLimit) {
    QByteArray bytes = UnitFile(kReadings, "\r\r\n");
    const QByteArray blank = "\r\r\n";
    bytes.reserve(bytes.size() + blank.size() * TextDataFile::kMaxLines);
    for (std::int64_t i = 15; i < TextDataFile::kMaxLines; ++i)
        bytes += blank;
    Load(bytes);
    EXPECT_TRUE(alerts.shown.isEmpty()) << alerts.shown.join(u'\n').toStdString();
    EXPECT_EQ(w->p_data_Values.size(), kReadings.size());
    EXPECT_EQ(w->p_data_file_InputFile.size(), static_cast<std::size_t>(TextDataFile::kMaxLines));
}

// The program's own save of any title and subtitle the window takes, pasted
// into its fields, loads again without a word and with the same report: a
// title that looks like a reading is no reading that moved into the header.
TEST_F(ReadingsLoad, ItsOwnSaveOfAnyTitleLoadsAgainWithoutAWord) {
    const QString texts[] = {QStringLiteral("Friday 8:30 24 hr test"),
                             QStringLiteral("1 0:00 1000 1"),
                             QStringLiteral("1\t0:00\t1000\t1"),
                             QStringLiteral("20 190:30 1 024 1"),
                             QStringLiteral("Title: 2 30:00 994 7"),
                             QStringLiteral("3\t60:00\t989\t8\n4\t90:00\t983\t8"),
                             QStringLiteral("   "),
                             QString()};
    Load(UnitFile(kReadings));
    const std::vector<double> own = w->p_data_Values;
    const auto paste = [](QWidget* panel, const QString& text) {
        QLineEdit* field = panel->findChild<QLineEdit*>();
        field->selectAll();
        QApplication::clipboard()->setText(text);
        field->paste();
        return field->text();
    };
    const std::size_t n = std::size(texts);
    for (std::size_t i = 0; i < n; ++i) {
        SCOPED_TRACE(i);
        Load(UnitFile(kReadings));
        const QString title = paste(w->Container_1_Title(), texts[i]);
        const QString subtitle = paste(w->Container_2_SubTitle(), texts[n - 1 - i]);
        const QString saved = tmp.filePath(QStringLiteral("saved.txt"));
        dialogs.answers.push_back(saved);
        w->button_SaveDataFile_Action();
        ASSERT_TRUE(alerts.shown.isEmpty()) << alerts.shown.join(u'\n').toStdString();
        QFile f(saved);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        Load(f.readAll());
        EXPECT_TRUE(alerts.shown.isEmpty()) << alerts.shown.join(u'\n').toStdString();
        EXPECT_EQ(w->p_data_Values, own);
        // The field keeps a pasted line break, which the save writes as a
        // blank, and blanks at its end, which are no words; a title without
        // words gives way to the unit's own.
        const auto asSaved = [](QString text) { return HeaderWords(text.replace(QLatin1Char('\n'), QLatin1Char(' '))); };
        EXPECT_EQ(w->Container_1_Title()->GetTextFieldValue(),
                  asSaved(title).isEmpty() ? QStringLiteral("Backyard Pool") : asSaved(title));
        EXPECT_EQ(w->Container_2_SubTitle()->GetTextFieldValue(),
                  asSaved(subtitle).isEmpty() ? QStringLiteral("SAVE 03") : asSaved(subtitle));
    }
}

// A file saved again is the file as it was read: every line, a note line
// included, and a last line cut short stays without its end, so that it does
// not become a reading on the next load.
TEST_F(ReadingsLoad, ASaveWritesTheLinesAsReadAndACutLineStaysCut) {
    const QByteArray cut = UnitFile(Inserted(2, {"pump off", ""}), "\n").chopped(4);  // its level cut
    Load(cut);
    ASSERT_EQ(alerts.shown.size(), 1);
    const std::vector<double> values = w->p_data_Values;
    ASSERT_EQ(values.size(), kReadings.size() - 1);

    const QString saved = tmp.filePath(QStringLiteral("saved.txt"));
    dialogs.answers.push_back(saved);
    w->button_SaveDataFile_Action();
    QFile f(saved);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.endsWith("\n" + cut.mid(cut.lastIndexOf('\n') + 1))) << bytes.right(40).toStdString();
    EXPECT_TRUE(bytes.endsWith(cut)) << "the lines as read";

    Load(bytes);
    EXPECT_EQ(w->p_data_Values, values);
    ASSERT_EQ(alerts.shown.size(), 1);
    EXPECT_TRUE(alerts.shown.at(0).contains(QLatin1String("was taken for a reading cut short")));
}

}  // namespace
