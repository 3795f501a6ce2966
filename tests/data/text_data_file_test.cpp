#include "data/text_data_file.h"

#include "platform/diaglog.h"
#include "platform/file_io.h"
#include "support/ordinary_user.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "support/data_file_lines.h"
#include "support/file_calls.h"
#include "support/files.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <functional>
#include <utility>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace {

using testsupport::Repeat;

struct Loaded {
    HeaderData header;
    std::vector<QString> lines;
    std::vector<std::int64_t> marks;
    std::vector<std::int64_t> points;
    std::vector<QString> stamps;
    std::vector<double> values;
    DataSectionNotes notes;
    bool lastLineUnended = false;
};

// Writes the bytes to a file and reads it the way the main window does.
Loaded load(const std::string& bytes, const HeaderData& initial = {}) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("SAVE03.TXT"));
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes.data(), static_cast<qint64>(bytes.size()));
    f.close();

    Loaded out;
    out.header = initial;
    TextDataFile reader(path);
    reader.Open();
    reader.ParseHeaderSection(out.header, out.lines);
    reader.ParseDataSection(out.marks, out.points, out.stamps, out.values, out.lines);
    out.notes = reader.Notes();
    out.lastLineUnended = reader.LastLineUnended();
    return out;
}

// The unit's readings of `levels`, thirty minutes apart, each with its mark.
std::vector<std::string> LevelReadings(const std::vector<const char*>& levels) {
    std::vector<std::string> readings;
    for (size_t i = 0; i < levels.size(); ++i)
        readings.push_back(std::to_string(i + 1) + "\t" + std::to_string(30 * i) + ":00\t" + levels[i] + "\t7");
    return readings;
}

// Byte strings with embedded NULs, their length taken from the literal.
template <size_t N>
std::string bin(const char (&s)[N]) { return std::string(s, N - 1); }
template <size_t N>
QString nul(const char (&s)[N]) { return QString::fromLatin1(s, static_cast<qsizetype>(N - 1)); }

// A marker the reader must leave alone in the fields its form does not fill.
HeaderData marked() {
    HeaderData h;
    h.new_EER = h.new_PoolArea = h.new_SubTitle = h.new_Title = QStringLiteral("keep");
    h.original_SavedTimeStamp = h.original_SaveSet = h.original_Title = QStringLiteral("keep");
    return h;
}

// The four fields of a saved header, in the order new_Title, new_SubTitle,
// new_EER, new_PoolArea.
void ExpectNewFields(const HeaderData& h, const std::vector<const char*>& expected) {
    EXPECT_EQ(h.new_Title, expected.at(0));
    EXPECT_EQ(h.new_SubTitle, expected.at(1));
    EXPECT_EQ(h.new_EER, expected.at(2));
    EXPECT_EQ(h.new_PoolArea, expected.at(3));
}

struct HeaderCase {
    const char* name;
    std::string bytes;
    std::vector<const char*> expectFields;  // new_Title, new_SubTitle, new_EER, new_PoolArea
    std::vector<QString> expectOriginals;   // original_Title, original_SaveSet, original_SavedTimeStamp
    size_t headerLines;
    size_t samples;
};

TEST(TextDataFile, HeaderFormsAndFields) {
    const std::string unitHeader = bin("POOL\0 TEST\nSLOT 3\0\nSaved: 2023-06-01\0 10:00\nL4\nL5\n");
    const HeaderCase cases[] = {
        {"unit form, NULs removed", unitHeader + "1\t0:00\t100\t0\n",
         {"keep", "keep", "keep", "keep"},
         {"POOL TEST", "SLOT 3", "Saved: 2023-06-01 10:00"}, 5, 1},
        {"saved form, originals as read",
         "Title: My Pool\r\nSubTitle: Week 2\r\nEstimated Evaporation Rate: .1875\r\nPool Area: 300.0\r\n" +
             unitHeader + "1\t0:00\t100\t0\r\n2\t0:30\t98\t0\r\n",
         {"My Pool", "Week 2", ".1875", "300.0"},
         {nul("POOL\0 TEST"), nul("SLOT 3\0"), nul("Saved: 2023-06-01\0 10:00")}, 9, 2},
        {"four prefixes make the saved form, rate and area read after theirs",
         "Title: T\nSubTitle: \nEstimated Evaporation Rate: Pool Area: 5\nPool Area: \nO1\nO2\nO3\nO4\nO5\n",
         {"T", "", "Pool Area: 5", ""}, {"O1", "O2", "O3"}, 9, 0},
        {"a unit's title beginning with Title keeps every sample",
         "Title Pool 7\nSLOT\nSaved: x\n4\n5\n1\t0:00\t1\t0\n2\t0:30\t2\t0\n3\t1:00\t3\t0\n4\t1:30\t4\t0\n5\t2:00\t5\t0\n",
         {"keep", "keep", "keep", "keep"}, {"Title Pool 7", "SLOT", "Saved: x"}, 5, 5},
        {"a unit's header whose lines happen to carry prefixes, one out of order",
         "Title: Dev\nSubTitle: S\nPool Area: 1\nEstimated Evaporation Rate: 2\n5\n1\t0:00\t1\t0\n",
         {"keep", "keep", "keep", "keep"}, {"Title: Dev", "SubTitle: S", "Pool Area: 1"}, 5, 1},
        {"the word Title alone", "Title\nSubTitle: x\nEstimated Evaporation Rate: 1\nPool Area: 2\n5\n",
         {"keep", "keep", "keep", "keep"}, {"Title", "SubTitle: x", "Estimated Evaporation Rate: 1"}, 5, 0},
        {"lower-case prefix is the unit form", "title: mine\nS\nT\n4\n5\n1\t0:00\t1\t0\n",
         {"keep", "keep", "keep", "keep"}, {"title: mine", "S", "T"}, 5, 1},
        {"three lines only", "A\nB\nC\n", {"keep", "keep", "keep", "keep"}, {"A", "B", "C"}, 5, 0},
        {"empty file", "", {"keep", "keep", "keep", "keep"}, {"", "", ""}, 5, 0},
        {"two prefixed lines only", "Title: T\nSubTitle: S", {"keep", "keep", "keep", "keep"},
         {"Title: T", "SubTitle: S", ""}, 5, 0},
        {"saved header alone", "Title: T\nSubTitle: S\nEstimated Evaporation Rate: .1\nPool Area: 9",
         {"T", "S", ".1", "9"}, {"", "", ""}, 9, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Loaded r = load(c.bytes, marked());
        ExpectNewFields(r.header, c.expectFields);
        EXPECT_EQ(r.header.original_Title, c.expectOriginals.at(0));
        EXPECT_EQ(r.header.original_SaveSet, c.expectOriginals.at(1));
        EXPECT_EQ(r.header.original_SavedTimeStamp, c.expectOriginals.at(2));
        EXPECT_EQ(r.lines.size(), c.headerLines + c.samples);
        EXPECT_EQ(r.points.size(), c.samples);
        EXPECT_EQ(r.marks.size(), c.samples);
        EXPECT_EQ(r.stamps.size(), c.samples);
        EXPECT_EQ(r.values.size(), c.samples);
    }
}

// A saved file an editor has touched is still a saved file, whatever its line
// ends: its rate and area are read and its four lines never become samples
// (of level 0 at time 0, which would enter the fit). A unit's title that
// merely begins with "Title" keeps the unit's form, and a byte-order mark is
// part of neither form's first line.
TEST(TextDataFile, ASavedHeaderAnEditorTouchedIsStillRead) {
    const std::string bom = "\xEF\xBB\xBF";
    const std::vector<std::string> unitLines = {"Backyard Pool", "SAVE 03", "Saved: 2023-06-14 10:22", "Unit",
                                                "Pt\tTime\tLevel\tMark"};
    const std::vector<std::string> samples = {"1\t0:00\t1000\t7", "2\t30:00\t994\t7", "3\t60:00\t989\t8"};
    const struct {
        const char* name;
        std::string start;                      // bytes before line 1
        std::vector<std::string> top;           // the lines above the unit's five
        std::vector<const char*> expectFields;  // new_Title, new_SubTitle, new_EER, new_PoolArea
        const char* expectOriginalTitle;
    } cases[] = {
        {"as saved",
         "",
         {"Title: My Pool", "SubTitle: Week 2", "Estimated Evaporation Rate: .2500", "Pool Area: 450.0"},
         {"My Pool", "Week 2", ".2500", "450.0"},
         "Backyard Pool"},
        {"empty subtitle trimmed",
         "",
         {"Title: My Pool", "SubTitle:", "Estimated Evaporation Rate: .2500", "Pool Area: 450.0"},
         {"My Pool", "", ".2500", "450.0"},
         "Backyard Pool"},
        {"empty title and subtitle trimmed, blanks at the end no words",
         "",
         {"Title:", "SubTitle:   ", "Estimated Evaporation Rate: .2500", "Pool Area: 450.0"},
         {"", "", ".2500", "450.0"},
         "Backyard Pool"},
        {"byte-order mark",
         bom,
         {"Title: My Pool", "SubTitle: Week 2", "Estimated Evaporation Rate: .2500", "Pool Area: 450.0"},
         {"My Pool", "Week 2", ".2500", "450.0"},
         "Backyard Pool"},
        {"capitals",
         "",
         {"TITLE: My Pool", "SUBTITLE: Week 2", "ESTIMATED EVAPORATION RATE: .2500", "POOL AREA: 450.0"},
         {"My Pool", "Week 2", ".2500", "450.0"},
         "Backyard Pool"},
        {"all at once",
         bom,
         {"title: My Pool", "Subtitle:", "estimated Evaporation rate: .2500", "pool area: 450.0"},
         {"My Pool", "", ".2500", "450.0"},
         "Backyard Pool"},
        {"no blank after a colon, a tab after another, blanks and tabs before the prefixes",
         "",
         {"Title:Smith", "  SubTitle:\tWeek 2", "\tEstimated Evaporation Rate:.2500", " \t Pool Area:  450.0"},
         {"Smith", "Week 2", ".2500", " 450.0"},
         "Backyard Pool"},
        {"a unit's title Titleist", "", {}, {"keep", "keep", "keep", "keep"}, "Titleist Country Club"},
        {"a unit's title Title Pool 7 behind a byte-order mark",
         bom,
         {},
         {"keep", "keep", "keep", "keep"},
         "Title Pool 7"},
    };
    for (const char* end : {"\n", "\r", "\r\n", "\r\r\n"}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " " + testing::PrintToString(std::string(end)));
            std::vector<std::string> lines = c.top;
            lines.insert(lines.end(), unitLines.begin(), unitLines.end());
            if (c.top.empty())
                lines.front() = c.expectOriginalTitle;
            lines.insert(lines.end(), samples.begin(), samples.end());
            std::string bytes = c.start;
            for (const std::string& l : lines)
                bytes += l + end;

            const Loaded r = load(bytes, marked());
            ExpectNewFields(r.header, c.expectFields);
            EXPECT_EQ(r.header.original_Title, c.expectOriginalTitle);
            EXPECT_EQ(r.header.original_SaveSet, "SAVE 03");
            EXPECT_EQ(r.values, (std::vector<double>{1000, 994, 989}));
            EXPECT_EQ(r.stamps, (std::vector<QString>{"0:00", "30:00", "60:00"}));
            // Every line kept as read, the byte-order mark no part of any.
            ASSERT_EQ(r.lines.size(), lines.size());
            for (size_t i = 0; i < lines.size(); ++i)
                EXPECT_EQ(r.lines.at(i), QString::fromStdString(lines.at(i)));
        }
    }
}

// A spreadsheet pads every row it writes to its widest one: the unit's
// header lines come back with TABs (or, from an editor, blanks) after their
// words. The fields hold the words alone, in either header form; what stands
// before them stays, and the line list keeps every line as read.
TEST(TextDataFile, PaddingAfterAHeaderLinesWordsIsNoPartOfThem) {
    const std::vector<std::string> samples = {"1\t0:00\t1000\t7", "2\t30:00\t994\t7"};
    const struct {
        const char* name;
        std::vector<std::string> top;           // the lines above the unit's five, padded alike
        std::vector<const char*> expectFields;  // new_Title, new_SubTitle, new_EER, new_PoolArea
    } forms[] = {
        {"the unit's form", {}, {"keep", "keep", "keep", "keep"}},
        {"the saved form",
         {"Title: Smith", "SubTitle: Week 2", "Estimated Evaporation Rate: .2500", "Pool Area: 450.0"},
         {"Smith", "Week 2", ".2500", "450.0"}},
        {"a saved form of empty title and subtitle",
         {"Title: ", "SubTitle:", "Estimated Evaporation Rate: .2500", "Pool Area: 450.0"},
         {"", "", ".2500", "450.0"}},
    };
    const char* paddings[] = {"\t\t\t", "   ", " \t\t ", "\t "};
    for (const char* end : {"\r\n", "\n", "\r"}) {
        for (const auto& form : forms) {
            for (const char* padding : paddings) {
                SCOPED_TRACE(std::string(form.name) + " " + testing::PrintToString(std::string(padding)) + " " +
                             testing::PrintToString(std::string(end)));
                std::vector<std::string> lines;
                for (const std::string& l : form.top)
                    lines.push_back(l + padding);
                for (const char* l : {" Haddad Pool", "SAVE SET 12", "Saved: 2026-12-01 10:22", "Interval: 10 min"})
                    lines.push_back(l + std::string(padding));
                lines.push_back("Pt\tTime\tLevel\tMark");
                lines.insert(lines.end(), samples.begin(), samples.end());
                std::string bytes;
                for (const std::string& l : lines)
                    bytes += l + end;

                const Loaded r = load(bytes, marked());
                ExpectNewFields(r.header, form.expectFields);
                EXPECT_EQ(r.header.original_Title, " Haddad Pool");
                EXPECT_EQ(r.header.original_SaveSet, "SAVE SET 12");
                EXPECT_EQ(r.header.original_SavedTimeStamp, "Saved: 2026-12-01 10:22");
                EXPECT_EQ(r.values, (std::vector<double>{1000, 994}));
                ASSERT_EQ(r.lines.size(), lines.size());
                for (size_t i = 0; i < lines.size(); ++i)
                    EXPECT_EQ(r.lines.at(i), QString::fromStdString(lines.at(i)));
            }
        }
    }
    // The unit's NULs go before its padding is judged: a NUL among the TABs
    // does not keep them.
    const Loaded r = load(bin("Haddad Pool\t\0\t\nSAVE SET 12 \0\nSaved: 2026-12-01\0\t\nL4\nL5\n"));
    EXPECT_EQ(r.header.original_Title, "Haddad Pool");
    EXPECT_EQ(r.header.original_SaveSet, "SAVE SET 12");
    EXPECT_EQ(r.header.original_SavedTimeStamp, "Saved: 2026-12-01");
}

TEST(TextDataFile, LineListKeepsEveryLineAsDecodedNulsIncluded) {
    const std::string bytes("T\0I\nSLOT\n\x8A\0\n4\n5\n1\t0:00\t1\t0\0\n\n", 29);
    const Loaded r = load(bytes);
    const std::vector<QString> expected = {
        nul("T\0I"), "SLOT", QString::fromUtf16(u"\u00E4\0", 2), "4", "5", nul("1\t0:00\t1\t0\0"), ""};
    EXPECT_EQ(r.lines, expected);
    EXPECT_EQ(r.header.original_SavedTimeStamp, QString::fromUtf16(u"\u00E4"));
}

TEST(TextDataFile, LineEndsCrLfCrLfAndNoFakeSampleAtTheEnd) {
    const struct { const char* name; std::string bytes; size_t samples; } cases[] = {
        {"LF", "a\nb\nc\nd\ne\n1\t0:00\t10\t0\n2\t0:30\t11\t0\n", 2},
        {"CRLF", "a\r\nb\r\nc\r\nd\r\ne\r\n1\t0:00\t10\t0\r\n2\t0:30\t11\t0\r\n", 2},
        {"CR", "a\rb\rc\rd\re\r1\t0:00\t10\t0\r2\t0:30\t11\t0\r", 2},
        {"no final line end", "a\nb\nc\nd\ne\n1\t0:00\t10\t0\n2\t0:30\t11\t0", 2},
        {"CR CR LF", "a\r\r\nb\r\r\nc\r\r\nd\r\r\ne\r\r\n1\t0:00\t10\t0\r\r\n2\t0:30\t11\t0\r\r\n", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Loaded r = load(c.bytes);
        ASSERT_EQ(r.values.size(), c.samples);
        EXPECT_EQ(r.lines.size(), 5 + c.samples);
        EXPECT_EQ(r.header.original_SavedTimeStamp, "c");
        EXPECT_EQ(r.values.at(0), 10.0);
        EXPECT_EQ(r.values.at(1), 11.0);
        EXPECT_EQ(r.stamps.at(1), "0:30");
        EXPECT_EQ(r.lines.at(6), "2\t0:30\t11\t0");
    }
}

// A line is a reading when its time has the unit's form and its level is a
// plain number; only readings are samples, every line stays in the lines.
// Point and mark numbers are leading numbers, saturated.
TEST(TextDataFile, OnlyReadingsAreSamplesWithTheirFieldsParsed) {
    constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
    constexpr auto kMin = std::numeric_limits<std::int64_t>::min();
    const struct {
        std::string line;
        bool reading;
        std::int64_t point = 0;
        const char* stamp = "";
        double value = 0;
        std::int64_t mark = 0;
    } cases[] = {
        {"1\t0:00\t1234\t0", true, 1, "0:00", 1234, 0},
        {"12.9\t12:30\t-3.5\t-3.7", true, 12, "12:30", -3.5, -3},
        {"99999999999999999999\t1:00\t.25\t-99999999999999999999", true, kMax, "1:00", 0.25, kMin},
        {"9\t4:00\t77\t2\textra\tmore", true, 9, "4:00", 77, 2},  // fields after the fourth ignored
        {"7\t3:15\t5", true, 7, "3:15", 5, 0},                    // no mark number
        {" 11 \t 5:00\t 6.5\t 3", true, 11, " 5:00", 6.5, 3},     // blanks around numbers and time
        {"6\t 7:00 \t80\t1", true, 6, " 7:00 ", 80, 1},
        {"2\t12:30.5\t0,476\t1", true, 2, "12:30.5", 0.476, 1},  // seconds with a fraction, decimal comma
        {"3\t90:00\t1,024\t1", true, 3, "90:00", 1024, 1},       // thousands separator
        {"4\t90:30\t1.250,5\t2", true, 4, "90:30", 1250.5, 2},   // both separators
        {"123456789012345\t0:01\t-123456789012345\t-0", true, 123456789012345, "0:01", -123456789012345.0, 0},
        {"1234567890123456\t0:02\t9007199254740993\t+5", true, 1234567890123456, "0:02", 9007199254740992.0, 5},
        // Blanks instead of TABs, as an editor leaves them.
        {"1 2:30 1000 3", true, 1, "2:30", 1000, 3},
        {"   5     100:00    990   1   ", true, 5, "100:00", 990, 1},
        // Padding glued to a reading is dropped before the fields are split.
        {std::string("4\t90:00\t1000\t8\x1a\0\0", 17), true, 4, "90:00", 1000, 8},
        {"4\t90:00\t1000\t \t", true, 4, "90:00", 1000, 0},
        {"4 90:00 1000 8\t", true, 4, "90:00", 1000, 8},  // a TAB only at the end: blanks split
        // No readings: the time is not minutes:seconds ...
        {"3\t5\t100\t0", false},
        {"3\t:45\t100\t0", false},
        {"3\t12:00:00 AM\t100\t0", false},
        {"3\t1:02:03\t100\t0", false},
        {"3\t12:\t100\t0", false},
        {"3\t12:30.\t100\t0", false},
        {"3\t-1:30\t100\t0", false},
        {"8\t\t5", false},
        {"10\t\x8A:01\t5\t1", false},
        // ... or the level is no plain number ...
        {"9\t4:00\t77abc\t2", false},
        {"9\t4:00\t1e3\t2", false},
        {"7\t3:15", false},
        // ... or the line is no data line at all.
        {"pump off", false},
        {"x\tabc\tnone\t?", false},
        {"1,0:00,1000,0", false},
        {"1 0:00\t1000 0", false},  // a TAB splits the line: "1 0:00" has no time
        // ... or, split on blanks, a number split at a blank: a level of one
        // to three digits (a sign aside) before a field that begins with
        // exactly three.
        {"20 190:30 1 024 1", false},
        {"20 190:30 -1 024 1", false},
        {"20 190:30 1 024", false},
        {"20 190:30 1 024,5", false},
        {"20 190:30 12 345.5 1", false},
        {"20 190:30 1 0245", true, 20, "190:30", 1, 245},
        {"20 190:30 1 24", true, 20, "190:30", 1, 24},
        {"20 190:30 1024 024", true, 20, "190:30", 1024, 24},
        {"20\t190:30\t1\t024", true, 20, "190:30", 1, 24},  // TABs: the fields are as written
        // Words after the mark are a note, whatever splits the fields.
        {"7 60:00 326 1 pump off", true, 7, "60:00", 326, 1},
        {"2 10:00 49 1 2 gallons added", true, 2, "10:00", 49, 1},
        {"1 0:00 0 2 ok", true, 1, "0:00", 0, 2},
        {std::string("1\0" "\t\0" "0\0" ":\0" "0\0" "0\0" "\t\0" "9\0", 16), false},  // UTF-16
    };
    // Each line in a file of its own: the levels of one file are read in
    // line with each other, and these are not one test's levels.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.line));
        const Loaded r = load("H1\nH2\nH3\nH4\nH5\n" + c.line + "\n");
        ASSERT_EQ(r.lines.size(), 6u);
        EXPECT_EQ(r.lines.at(5), QString::fromLatin1(c.line.data(), static_cast<qsizetype>(c.line.size()))
                                     .replace(QChar(0x8A), QChar(0xE4)));
        const size_t readings = c.reading ? 1 : 0;
        ASSERT_EQ(r.points.size(), readings);
        ASSERT_EQ(r.stamps.size(), readings);
        ASSERT_EQ(r.values.size(), readings);
        ASSERT_EQ(r.marks.size(), readings);
        if (!c.reading)
            continue;
        EXPECT_EQ(r.points.at(0), c.point);
        EXPECT_EQ(r.stamps.at(0), QString::fromUtf8(c.stamp));
        EXPECT_EQ(r.values.at(0), c.value);
        EXPECT_EQ(r.marks.at(0), c.mark);
    }
}

// The unit's file as an editor, a mail gateway or a stick leave it: the same
// samples as the file itself, and nothing to tell. Every line stays in the
// lines.
std::string UnitFile(const std::string& top, const std::vector<std::string>& readings, const std::string& end) {
    std::string bytes;
    for (const char* l : {"Backyard Pool", "SAVE 03", "Saved: 2023-06-14 10:22", "Unit 0.001 in", "Pt\tTime\tLevel\tMark"})
        bytes += std::string(l) + end;
    bytes = top + bytes;
    for (const std::string& r : readings)
        bytes += r + end;
    return bytes;
}

TEST(TextDataFile, AnEditorsCopyOfTheUnitsFileGivesTheSameSamples) {
    const std::vector<std::string> readings = {"1\t0:00\t1000\t7", "2\t30:00\t994\t7", "3\t60:00\t989\t8",
                                               "4\t90:00\t983\t8", "5\t120:00\t978\t9"};
    const auto with = [&](const std::function<std::vector<std::string>(std::vector<std::string>)>& change) {
        return change(readings);
    };
    const auto tabs = [&](size_t width) {
        return with([width](std::vector<std::string> r) {
            for (std::string& l : r)
                l = testsupport::TabsToBlanks(l, width);
            return r;
        });
    };
    const std::string saved = "Title: T\nSubTitle: S\nEstimated Evaporation Rate: .2500\nPool Area: 450.0\n";
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"as the unit writes it", UnitFile("", readings, "\r\n")},
        {"a blank last line, LF", UnitFile("", readings, "\n") + "\n"},
        {"a blank last line, CR", UnitFile("", readings, "\r") + "\r"},
        {"a blank last line, CRLF", UnitFile("", readings, "\r\n") + "\r\n"},
        {"a last line of blanks and tabs", UnitFile("", readings, "\n") + "   \t  \n"},
        {"a last line of blanks without its end", UnitFile("", readings, "\n") + "    "},
        {"blank lines among the readings",
         UnitFile("", with([](auto r) { r.insert(r.begin() + 2, {"", "  ", "\t"}); return r; }), "\n")},
        {"CR CR LF", UnitFile("", readings, "\r\r\n")},
        {"Ctrl-Z after the last line", UnitFile("", readings, "\r\n") + "\x1a"},
        {"Ctrl-Z glued to the last reading", UnitFile("", readings, "\r\n").substr(0, 0) +
                                                 UnitFile("", readings, "\r\n").erase(
                                                     UnitFile("", readings, "\r\n").size() - 2) + "\x1a"},
        {"NUL padding", UnitFile("", readings, "\n") + std::string(512, '\0')},
        {"NULs glued to the last reading", UnitFile("", readings, "\n").erase(UnitFile("", readings, "\n").size() - 1) +
                                               std::string(100, '\0')},
        {"tabs as blanks, width 1", UnitFile("", tabs(1), "\n")},
        {"tabs as blanks, width 4", UnitFile("", tabs(4), "\r\n")},
        {"tabs as blanks, width 8", UnitFile("", tabs(8), "\n")},
        {"trailing blanks", UnitFile("", with([](auto r) { for (auto& l : r) l += "   "; return r; }), "\n")},
        {"a byte-order mark", UnitFile("\xEF\xBB\xBF", readings, "\n")},
        {"a saved file", UnitFile(saved, readings, "\n")},
        {"a saved file with a blank last line and CR CR LF", UnitFile(saved, readings, "\r\r\n") + "\r\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Loaded r = load(c.bytes);
        EXPECT_EQ(r.values, (std::vector<double>{1000, 994, 989, 983, 978}));
        EXPECT_EQ(r.stamps, (std::vector<QString>{"0:00", "30:00", "60:00", "90:00", "120:00"}));
        EXPECT_EQ(r.points, (std::vector<std::int64_t>{1, 2, 3, 4, 5}));
        EXPECT_EQ(r.marks, (std::vector<std::int64_t>{7, 7, 8, 8, 9}));
        EXPECT_EQ(r.notes.readings, 5u);
        EXPECT_EQ(r.notes.leftOut.count, 0u) << r.notes.leftOut.firstText.toStdString();
        EXPECT_EQ(r.notes.timeBack.count, 0u);
        EXPECT_EQ(r.notes.cutShort.count, 0u);
        EXPECT_EQ(r.lines.size(), testsupport::KeptLines(QByteArray(c.bytes.data(),
                                                                     static_cast<qsizetype>(c.bytes.size()))).size());
    }
}

// What the reader tells of the lines it did not take as they stand: how
// many of each kind, and the first one's number (from 1 at the file's first
// line) and text.
TEST(TextDataFile, NotesWhatItDidNotTakeAsItStands) {
    struct Kind {
        size_t count = 0;
        size_t line = 0;
        const char* text = "";
    };
    const std::vector<std::string> test = {"1\t0:00\t1000\t7", "2\t30:00\t994\t7", "3\t60:00\t989\t8"};
    const auto file = [&](std::vector<std::string> more, const char* last = "\n") {
        std::string bytes = UnitFile("", test, "\n");
        for (size_t i = 0; i < more.size(); ++i)
            bytes += more[i] + (i + 1 < more.size() ? "\n" : last);
        return bytes;
    };
    const struct {
        const char* name;
        std::string bytes;
        size_t readings;
        Kind leftOut, timeBack, cutShort;
        bool asRead = false;  // the last line is to be saved as read, without an end
        Kind inHeader = {};
        const char* sameTime = "";
        Kind grouped = {};
        Kind otherSeparator = {};
        char separator = 0;
    } cases[] = {
        {"the unit's own file", file({}), 3, {}, {}, {}},
        {"a note line and a clock time",
         file({"pump off", "4\t12:30:00 AM\t980\t9", "5\t90:00\t975\t9"}),
         4,
         {2, 9, "pump off"},
         {},
         {}},
        {"a second test below the first",
         file({"", "Pool 2", "1\t0:00\t1000\t7", "2\t30:00\t995\t7"}),
         5,
         {1, 10, "Pool 2"},
         {1, 11, "1\t0:00\t1000\t7"},
         {}},
        {"readings sorted newest first",
         UnitFile("", {"3\t60:00\t989\t8", "2\t30:00\t994\t7", "1\t0:00\t1000\t7"}, "\n"),
         3,
         {},
         {2, 7, "2\t30:00\t994\t7"},
         {}},
        {"an equal time is no step back", file({"4\t60:00\t988\t8"}), 4, {}, {}, {}},
        {"seconds with a fraction go back", file({"4\t59:59.5\t988\t8"}), 4, {}, {1, 9, "4\t59:59.5\t988\t8"}, {}},
        {"a last line cut inside its time", file({"4\t90:0"}, ""), 3, {}, {}, {1, 9, "4\t90:0"}, true},
        {"a last line cut inside its time field", file({"4\t9"}, ""), 3, {}, {}, {1, 9, "4\t9"}, true},
        {"a last line cut before its mark", file({"4\t90:00\t98"}, ""), 3, {}, {}, {1, 9, "4\t90:00\t98"}, true},
        {"a whole last line without its end, its mark empty", file({"4\t90:00\t983\t"}, ""), 4, {}, {}, {}},
        {"a whole last line without its end", file({"4\t90:00\t983\t8"}, ""), 4, {}, {}, {}},
        {"a last line of padding without its end", file({"4\t90:00\t983\t8", "\x1a"}, ""), 4, {}, {}, {}, true},
        {"a last line with its end and fewer fields", file({"4\t90:00\t983"}), 4, {}, {}, {}},
        {"padding the reader dropped is no part of the line told",
         file({std::string("pump off \t\x1a\0\0", 13), "5\t120:00\t978\t9"}),
         4,
         {1, 9, "pump off"},
         {},
         {}},
        {"padding before the line's end only", file({" \t pump off"}), 3, {1, 9, " \t pump off"}, {}, {}},
        {"an empty save slot", UnitFile("", {}, "\n"), 0, {}, {}, {}},
        {"only notes", UnitFile("", {"no test saved"}, "\n"), 0, {1, 6, "no test saved"}, {}, {}},
        {"a saved file counts its nine header lines",
         "Title: T\nSubTitle: S\nEstimated Evaporation Rate: .25\nPool Area: 450\n" + file({"pump off"}),
         3,
         {1, 13, "pump off"},
         {},
         {}},
        {"a byte-order mark is no line", "\xEF\xBB\xBF" + file({"pump off"}), 3, {1, 9, "pump off"}, {}, {}},
        {"CR CR LF counts as one line end",
         UnitFile("", test, "\r\r\n") + "pump off\r\r\n",
         3,
         {1, 9, "pump off"},
         {},
         {}},
        {"a header line deleted: a reading in its place",
         "Backyard Pool\nSAVE 03\nSaved: x\nPt\tTime\tLevel\tMark\n" + test[0] + "\n" + test[1] + "\n" + test[2] +
             "\n",
         2, {}, {}, {}, false, {1, 5, "1\t0:00\t1000\t7"}},
        {"readings without a header",
         "1\t0:00\t1\t0\n2\t0:30\t2\t0\n3 0:40 3 0\n4\t0:45\t4\t0\n5\t0:50\t5\t0\n6\t1:00\t6\t0\n", 1, {}, {}, {},
         false, {5, 1, "1\t0:00\t1\t0"}},
        // Only readings that end the header stand for its missing lines: a
        // line that is no reading below them ends their run, and lines past
        // the end of a short file are no lines of it.
        {"readings without a header, a note among them",
         "1\t0:00\t1\t0\n2\t0:30\t2\t0\n3 0:40 3 0\nx\n5\t0:50\t5\t0\n6\t1:00\t6\t0\n", 1, {}, {}, {}, false,
         {1, 5, "5\t0:50\t5\t0"}},
        {"a file of two readings, no header", "1\t0:00\t1\t0\n2\t0:30\t2\t0\n", 0, {}, {}, {}, false,
         {2, 1, "1\t0:00\t1\t0"}},
        {"a line like a reading added above the column names",
         "Backyard Pool\nSAVE 03\nSaved: x\nUnit\nStart 0:00 0\nPt\tTime\tLevel\tMark\n" + test[0] + "\n" + test[1] +
             "\n" + test[2] + "\n",
         3, {1, 6, "Pt\tTime\tLevel\tMark"}, {}, {}, false, {1, 5, "Start 0:00 0"}},
        {"a unit's title that looks like a reading",
         "Friday 8:30 24 hr test\nSAVE 03\nSaved: x\nUnit\nPt\tTime\tLevel\tMark\n" + test[0] + "\n" + test[1] + "\n" +
             test[2] + "\n",
         3, {}, {}, {}},
        {"saved title and subtitle that look like readings",
         "Title: Friday 8:30 24 hr test\nSubTitle: 1\t0:00\t1000\t1\nEstimated Evaporation Rate: .25\nPool Area: "
         "450\n" +
             file({}),
         3, {}, {}, {}},
        {"a title that looks like a reading and a header line deleted",
         "1 0:00 1000 1\nSAVE 03\nSaved: x\nPt\tTime\tLevel\tMark\n" + test[0] + "\n" + test[1] + "\n" + test[2] + "\n",
         2, {}, {}, {}, false, {1, 5, "1\t0:00\t1000\t7"}},
        // A number an editor split at a blank is no reading, told as such.
        {"a level split at a blank", file({"4 90:00 1 024 8", "5 120:00 1 024,5"}), 3, {}, {}, {}, false, {}, "",
         {2, 9, "4 90:00 1 024 8"}},
        // Another program's text save: fields split at ";" or ",", named.
        {"fields split at semicolons",
         UnitFile("", {"1;0:00;0;2", "2 ; 10:00 ; 3 ; 2", "3;20:00;4,5;2", "pump; off"}, "\r\n"), 0,
         {1, 9, "pump; off"}, {}, {}, false, {}, "", {}, {3, 6, "1;0:00;0;2"}, ';'},
        {"fields split at commas", file({"4,90:00,980,9", "5,120:00"}), 3, {1, 10, "5,120:00"}, {}, {}, false, {}, "",
         {}, {1, 9, "4,90:00,980,9"}, ','},
        // A spreadsheet puts a field that holds the separator in quotes
        // (a doubled quote inside stands for one), and may quote any other.
        {"fields split at commas, levels in quotes",
         file({"4,90:00,\"980,5\",9", "5 , 120:00 , \"975,0\" , 9", "6,150:00,\"970,5\",9,\"pump \"\"B\"\"\""}), 3,
         {}, {}, {}, false, {}, "", {}, {3, 9, "4,90:00,\"980,5\",9"}, ','},
        {"fields split at semicolons, each in quotes", file({"\"4\";\"90:00\";\"980,5\";\"9\""}), 3, {}, {}, {}, false,
         {}, "", {}, {1, 9, "\"4\";\"90:00\";\"980,5\";\"9\""}, ';'},
        // A line split at TABs is the unit's own form: a slip in its level
        // makes no other program's save of it, nor does one in a line an
        // editor split at blanks.
        {"a slip in the level of a line split at TABs",
         file({"4\t90:00\t342;6\t1", "5\t120:00\t1,250,5\t1", "6 150:00 342;6 1", "7\t180:00\t965\t9"}), 4,
         {3, 9, "4\t90:00\t342;6\t1"}, {}, {}},
        // Readings that leave no rate to fit.
        {"one reading", UnitFile("", {test[0]}, "\n"), 1, {}, {}, {}},
        {"readings of one time",
         UnitFile("", {"1\t5:00\t1000\t7", "2\t5:00\t994\t7", "3\t05:00.0\t989\t8"}, "\n"), 3, {}, {}, {}, false, {},
         "5:00"},
        {"readings of one time but the last",
         UnitFile("", {"1\t5:00\t1000\t7", "2\t5:00\t994\t7", "3\t5:01\t989\t8"}, "\n"), 3, {}, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Loaded r = load(c.bytes);
        EXPECT_EQ(r.values.size(), c.readings);
        EXPECT_EQ(r.notes.readings, c.readings);
        const std::pair<const DataSectionNotes::Lines&, const Kind&> kinds[] = {
            {r.notes.leftOut, c.leftOut},
            {r.notes.timeBack, c.timeBack},
            {r.notes.cutShort, c.cutShort},
            {r.notes.inHeader, c.inHeader},
            {r.notes.grouped, c.grouped},
            {r.notes.otherSeparator, c.otherSeparator}};
        for (const auto& [got, want] : kinds) {
            EXPECT_EQ(got.count, want.count);
            EXPECT_EQ(got.firstLine, want.line);
            EXPECT_EQ(got.firstText, QString::fromLatin1(want.text));
        }
        EXPECT_EQ(r.lastLineUnended, c.asRead);
        EXPECT_EQ(r.notes.sameTime, QString::fromLatin1(c.sameTime));
        EXPECT_EQ(r.notes.separator, c.separator);
    }
}

// A stick pulled while the unit wrote leaves part of the last reading; an
// editor may have ended that line since, or added blank lines. Only the
// file's last line that is not blank can be cut: told with why, no sample,
// and saved as read where it has no end. A level with its mark after it is
// whole; one that lost the mark the readings before have is cut where it has
// fewer digits before its decimal mark than the level before, as finally
// read. In a file without marks a cut only shortens a level: the last level
// is cut where it is out of line with the series' steps and its digits begin
// a level in line with them (ended since only where it is a hundred times
// off); of two readings, where it has fewer digits and no line end, or is a
// hundred times below. A last reading kept though far off the series is
// told as used as written.
TEST(TextDataFile, ALastLineCutShortIsToldWithOrWithoutItsEnd) {
    const std::string marks = "24\t230:00\t1233\t1";  // the reading before, with its mark
    const std::string noMarks = "24\t230:00\t1233";
    const std::string blanks = "24 230:00 1233 1";
    using Kind = DataSectionNotes::Lines DataSectionNotes::*;
    const Kind cut = &DataSectionNotes::cutShort;
    const Kind leftOut = &DataSectionNotes::leftOut;
    const Kind grouped = &DataSectionNotes::grouped;
    const Kind stray = &DataSectionNotes::strays;
    const Kind farOff = &DataSectionNotes::farOff;
    // Two readings without marks: fewer digits and no line end, or a hundred
    // times below.
    // Out of line in a line with its end and less than a hundred times off:
    // perhaps a real reading.
    enum Why { kNone, kUnfinished, kNoMark, kOutOfLine, kOutOfLineEnded, kNoEnd, kFarBelow };
    // A series without marks, rising by 10 or 26, falling by 100.
    const std::string rising = "21\t200:00\t1202\n22\t210:00\t1212\n23\t220:00\t1222\n24\t230:00\t1232";
    // Readings without marks, ten minutes apart, from `first` by `step`.
    const auto series = [](double first, double step, int count) {
        std::string out;
        for (int i = 0; i < count; ++i) {
            std::ostringstream level;
            level << first + step * i;
            out += (i ? "\n" : "") + std::to_string(i + 1) + "\t" + std::to_string(10 * i) + ":00\t" + level.str();
        }
        return out;
    };
    const std::string byTwelve = series(1100, 12, 24);  // 1100 ... 1376
    const std::string byOne = series(150, 1, 12);       // 150 ... 161
    const std::string byThirtyThree = series(4, 33, 4);  // 4, 37, 70, 103: three steps are 99
    const std::string refill = "21\t200:00\t820\n22\t210:00\t846\n23\t220:00\t872\n24\t230:00\t898";
    const std::string falling = "20\t190:00\t500\n21\t200:00\t400\n22\t210:00\t300\n23\t220:00\t200\n"
                                "24\t230:00\t100";
    const std::string small = "21\t200:00\t22\n22\t210:00\t23\n23\t220:00\t24\n24\t230:00\t25";
    const std::string germanGrouped = "22\t210:00\t1.300\n23\t220:00\t1.340\n24\t230:00\t1.381";
    const struct {
        const char* name;
        std::string before;  // the readings before the last line, if any
        std::string last;    // the last line that is not blank
        std::string after;   // what follows it: its line end, blank lines
        std::vector<double> values;
        Kind kind = nullptr;  // how the last line is told, if at all
        const char* told = "";
        Why why = kNone;
        bool asRead = false;  // saved without a line end
    } cases[] = {
        {"cut inside the level", marks, "25\t240:00\t12", "", {1233}, cut, "25\t240:00\t12", kNoMark, true},
        {"cut inside the level, ended since", marks, "25\t240:00\t12", "\n", {1233}, cut, "25\t240:00\t12", kNoMark},
        {"cut inside the level, ended, blank lines after it", marks, "25\t240:00\t12", "\r\n\r\n \t\r\n", {1233}, cut,
         "25\t240:00\t12", kNoMark},
        {"cut inside the level, NULs after it", marks, "25\t240:00\t12", "\n" + std::string(64, '\0'), {1233}, cut,
         "25\t240:00\t12", kNoMark, true},
        {"cut inside the level, tabs as blanks, ended", blanks, "25 240:00 12", "\n", {1233}, cut, "25 240:00 12",
         kNoMark},
        {"cut inside the level, ended, the mark before empty", "24\t230:00\t1233\t", "25\t240:00\t12", "\n", {1233},
         cut, "25\t240:00\t12", kNoMark},
        {"cut before the level", marks, "25\t240:00\t", "", {1233}, cut, "25\t240:00", kUnfinished, true},
        {"cut before the level, ended", marks, "25\t240:00", "\n", {1233}, cut, "25\t240:00", kUnfinished},
        {"cut inside the seconds", marks, "25\t240:0", "\r\n", {1233}, cut, "25\t240:0", kUnfinished},
        {"cut after the colon", marks, "25\t240:", "", {1233}, cut, "25\t240:", kUnfinished, true},
        {"cut inside the minutes", marks, "25\t24", "\n", {1233}, cut, "25\t24", kUnfinished},
        {"cut inside a fraction of seconds", marks, "25\t240:00.", "", {1233}, cut, "25\t240:00.", kUnfinished, true},
        {"cut after the level's decimal mark", "24\t230:00\t1082.2\t1", "25\t240:00\t1082.", "\n", {1082.2}, cut,
         "25\t240:00\t1082.", kUnfinished},
        {"cut after a decimal comma", "24\t230:00\t1082,2", "25\t240:00\t1082,", "", {1082.2}, cut,
         "25\t240:00\t1082,", kUnfinished, true},
        {"no marks: cut inside the level", noMarks, "25\t240:00\t12", "", {1233}, cut, "25\t240:00\t12", kNoEnd,
         true},
        {"no marks: cut inside the level, ended since", noMarks, "25\t240:00\t12", "\n", {1233}, cut,
         "25\t240:00\t12", kFarBelow},
        {"no marks: cut in a rising series, ended since", rising, "25\t240:00\t12", "\n", {1202, 1212, 1222, 1232},
         cut, "25\t240:00\t12", kOutOfLine},
        {"no marks: cut in a rising series", rising, "25\t240:00\t124", "", {1202, 1212, 1222, 1232}, cut,
         "25\t240:00\t124", kOutOfLine, true},
        {"no marks: a German grouped level cut after its point, ended since", germanGrouped, "25\t240:00\t1.43", "\n",
         {1.3, 1.34, 1.381}, cut, "25\t240:00\t1.43", kOutOfLine},
        {"a German grouped level cut after its point, its mark lost",
         "22\t210:00\t1.300\t1\n23\t220:00\t1.340\t1\n24\t230:00\t1.381\t1", "25\t240:00\t1.43", "\n",
         {1.3, 1.34, 1.381}, cut, "25\t240:00\t1.43", kNoMark},
        {"no marks, unended: fewer digits than a whole level before", "24\t230:00\t1000", "25\t240:00\t999", "",
         {1000}, cut, "25\t240:00\t999", kNoEnd, true},
        {"no marks: the first reading cut", "", "25\t240:0", "\n", {}, cut, "25\t240:0", kUnfinished},
        {"no marks: cut after the point", "24\t230:00\t342", "25\t240:00\t3.42", "", {342}, cut, "25\t240:00\t3.42",
         kNoEnd, true},
        {"no marks: of two readings, a hundred times below, ended since", "24\t230:00\t1000", "25\t240:00\t9.9", "\n",
         {1000}, cut, "25\t240:00\t9.9", kFarBelow},
        {"a German level cut after its point", "23\t220:00\t998\t1\n24\t230:00\t1.232\t1", "25\t240:00\t1.23", "\n",
         {998, 1232}, cut, "25\t240:00\t1.23", kNoMark},
        // Whole readings, and lines that are no part of one.
        {"the mark empty", marks, "25\t240:00\t1232\t", "", {1233, 1232}},
        {"the empty mark trimmed", marks, "25\t240:00\t1232", "", {1233, 1232}},
        {"fewer digits, the mark after them", "24\t230:00\t1000\t1", "25\t240:00\t999\t1", "", {1000, 999}},
        {"fewer digits, no marks, ended", "24\t230:00\t1000", "25\t240:00\t999", "\n", {1000, 999}},
        {"fewer digits, no reading before", "", "25\t240:00\t12", "", {12}},
        {"no marks, unended: the digit before a decimal point's are no more",
         "7\t60:00\t326\n8\t70:00\t342.6", "9\t80:00\t425", "", {326, 342.6, 425}},
        {"no marks, unended: as many digits as a level with decimals", "24\t230:00\t998.5", "25\t240:00\t1000", "",
         {998.5, 1000}},
        {"no marks, unended: a German level read whole", "23\t220:00\t998\n24\t230:00\t1.024", "25\t240:00\t1.070",
         "", {998, 1024, 1070}},
        {"no mark, unended: both separators, the comma grouping", "24\t230:00\t1082\t1", "25\t240:00\t1.082,2", "",
         {1082, 1082.2}},
        {"blank lines after the last reading", marks, "25\t240:00\t1232\t1", "\n\n  \n", {1233, 1232}},
        {"a note without its end", marks, "pump off", "", {1233}, leftOut, "pump off"},
        {"a point number alone", marks, "25", "", {1233}, leftOut, "25"},
        {"a time without its point number", marks, "240:00\t12", "", {1233}, leftOut, "240:00\t12"},
        {"a level split at a blank", blanks, "25 240:00 1 232 1", "", {1233}, grouped, "25 240:00 1 232 1"},
        {"the start of a reading that is not the last line", marks, "25\t240:",
         "\n26\t250:00\t1231\t1\n", {1233, 1231}, leftOut, "25\t240:"},
        {"fewer digits on a line that is not the last", marks, "25\t240:00\t999", "\n26\t250:00\t998\t1\n",
         {1233, 999, 998}},
        // The cuts that read as whole readings, and those the level's own
        // rule takes out.
        {"cut to as many digits as the level before", "24\t230:00\t999\t1", "25\t240:00\t100", "", {999, 100}},
        {"no marks: a German level cut after its point, ended since", "23\t220:00\t998\n24\t230:00\t1.232",
         "25\t240:00\t1.23", "\n", {998, 1232}, cut, "25\t240:00\t1.23", kOutOfLine},
        // No cut could leave these: kept, and told where far off the series.
        {"a two-reading test", "1\t0:00\t2", "2\t10:00\t212", "", {2, 212}},
        {"a two-reading test, ended", "1\t0:00\t1", "2\t10:00\t150", "\n", {1, 150}},
        {"a pump restarted at the last reading", small, "25\t240:00\t2600", "", {22, 23, 24, 25, 2600}, farOff,
         "25\t240:00\t2600"},
        {"a pump restarted, with decimals", small, "25\t240:00\t2600.5", "\n", {22, 23, 24, 25, 2600.5}, farOff,
         "25\t240:00\t2600.5"},
        {"a refill at the last reading", refill, "25\t240:00\t6", "", {820, 846, 872, 898, 6}, farOff,
         "25\t240:00\t6"},
        {"the small last level of a falling series", falling, "25\t240:00\t0.9", "", {500, 400, 300, 200, 100, 0.9}},
        {"the small last level of a falling series, with marks", "23\t220:00\t200\t1\n24\t230:00\t100\t1",
         "25\t240:00\t0.9\t1", "", {200, 100, 0.9}},
        {"a whole level below a power of ten",
         "15\t140:00\t998.9\n16\t150:00\t999.4\n17\t160:00\t999.1\n18\t170:00\t999.8\n19\t180:00\t1000.3\n"
         "20\t190:00\t999.9\n21\t200:00\t1000.6\n22\t210:00\t1000.2\n23\t220:00\t1000.9\n24\t230:00\t1000.4",
         "25\t240:00\t999.8", "",
         {998.9, 999.4, 999.1, 999.8, 1000.3, 999.9, 1000.6, 1000.2, 1000.9, 1000.4, 999.8}},
        {"a whole level below a hundred", "21\t200:00\t80\n22\t210:00\t88.5\n23\t220:00\t95\n24\t230:00\t102.5",
         "25\t240:00\t98", "", {80, 88.5, 95, 102.5, 98}},
        {"no marks before, a mark after the last level", rising, "25\t240:00\t12\t1", "\n",
         {1202, 1212, 1222, 1232, 12}, farOff, "25\t240:00\t12\t1"},
        {"out of line, but its digits begin no level in line", rising, "25\t240:00\t9.8", "", {1202, 1212, 1222, 1232, 9.8},
         farOff, "25\t240:00\t9.8"},
        {"its digits begin a level in line, but in line itself", falling, "25\t240:00\t9", "\n",
         {500, 400, 300, 200, 100, 9}},
        // The three signs of a cut tell it whether or not an editor ended the
        // line; ended and less than a hundred times off, it may also be real.
        {"a cut's digits, ended, less than a hundred times off", rising, "25\t240:00\t123", "\n",
         {1202, 1212, 1222, 1232}, cut, "25\t240:00\t123", kOutOfLineEnded},
        {"a level cut by one digit, ended since", byTwelve, "25\t240:00\t137", "\r\n",
         {1100, 1112, 1124, 1136, 1148, 1160, 1172, 1184, 1196, 1208, 1220, 1232, 1244, 1256, 1268, 1280, 1292, 1304,
          1316, 1328, 1340, 1352, 1364, 1376},
         cut, "25\t240:00\t137", kOutOfLineEnded},
        {"a level cut by one digit", byTwelve, "25\t240:00\t137", "",
         {1100, 1112, 1124, 1136, 1148, 1160, 1172, 1184, 1196, 1208, 1220, 1232, 1244, 1256, 1268, 1280, 1292, 1304,
          1316, 1328, 1340, 1352, 1364, 1376},
         cut, "25\t240:00\t137", kOutOfLine, true},
        {"150 to 161, then 15, ended", byOne, "13\t120:00\t15", "\n",
         {150, 151, 152, 153, 154, 155, 156, 157, 158, 159, 160, 161}, cut, "13\t120:00\t15", kOutOfLineEnded},
        {"just beyond three steps", byThirtyThree, "5\t40:00\t3", "\n", {4, 37, 70, 103}, cut, "5\t40:00\t3",
         kOutOfLineEnded},
        {"just inside three steps", byThirtyThree, "5\t40:00\t4", "\n", {4, 37, 70, 103, 4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::string> before =
            c.before.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.before};
        const Loaded r = load(UnitFile("", before, "\n") + c.last + c.after);
        EXPECT_EQ(r.values, c.values);
        EXPECT_EQ(r.notes.readings, c.values.size());
        const size_t lastLine = 6 + (c.before.empty() ? 0 : 1 + std::count(c.before.begin(), c.before.end(), '\n'));
        for (const Kind kind : {cut, leftOut, grouped, stray, farOff}) {
            const DataSectionNotes::Lines& got = r.notes.*kind;
            const bool told = kind == c.kind;
            EXPECT_EQ(got.count, told ? 1u : 0u);
            EXPECT_EQ(got.firstLine, told ? lastLine : 0u);
            EXPECT_EQ(got.firstText, QString::fromLatin1(told ? c.told : ""));
        }
        const Why why = !r.notes.cutShort.count ? kNone
                        : r.notes.cutUnfinished ? kUnfinished
                        : r.notes.cutNoMark     ? kNoMark
                        : r.notes.cutOutOfLine  ? (r.notes.cutMayBeReal ? kOutOfLineEnded : kOutOfLine)
                        : r.notes.cutNoEnd      ? kNoEnd
                                                : kFarBelow;
        EXPECT_EQ(why, c.why);
        EXPECT_EQ(r.lastLineUnended, c.asRead);
    }
}

// A level that reads two ways ("1.024": 1.024 or 1024) means the reading in
// line with its neighbour (the nearest level before it, else after it, that
// reads one way and is not 0): within ten times of it, where only one is.
// Where that does not decide, it means what the file's other levels show, as
// one spreadsheet column is written; where they show nothing, it is read as
// a point is the decimal mark and a comma groups, and told with the first
// one's line, its number as read and the other, and where the file shows
// both ways, how many levels show each.
TEST(TextDataFile, LevelsAreReadInLineWithTheirNeighbourElseAsTheFileShows) {
    struct Told {
        size_t count = 0;
        size_t line = 0;
        const char* text = "";
        double read = 0, other = 0;
        // Levels that show each way, where the file shows both: count, first line.
        size_t pointWay = 0, pointLine = 0, commaWay = 0, commaLine = 0;
    };
    const struct {
        const char* name;
        std::vector<const char*> levels;
        std::vector<double> values;
        Told told = {};
    } cases[] = {
        // The neighbour decides, whatever the file shows elsewhere.
        {"German grouping beside the unit's decimal points",
         {"944", "996", "1.024", "1.070", "1082.2", "1.122"},
         {944, 996, 1024, 1070, 1082.2, 1122}},
        {"German decimals beside the unit's decimal points",
         {"0,000", "49,000", "342.6", "1.024,000"},
         {0, 49, 342.6, 1024}},
        {"a hand-typed point between thousands", {"998", "1.024", "1082"}, {998, 1024, 1082}},
        {"a column divided by 1000", {"0.998", "1.024", "1.050"}, {0.998, 1.024, 1.05}},
        {"no level before it: the one after decides", {"1,024", "998"}, {1024, 998}},
        {"a level of 0 is no neighbour", {"0", "1,024", "5.5"}, {0, 1.024, 5.5}},
        {"ten times off, ends included", {"102.4", "1,024"}, {102.4, 1024}},
        {"ten times off, ends included, though not so in binary", {"10.01", "1,001"}, {10.01, 1.001}},
        {"a sign on a level that reads two ways", {"998", "-1.024"}, {998, -1024}},
        {"beside a level of just 1000", {"1000", "1.024"}, {1000, 1024}},
        {"a comma grouping before a point", {"1,082.2", "1,024", "1.232"}, {1082.2, 1024, 1232}},
        // Neither reading in line: the file's other levels decide.
        {"a decimal point elsewhere", {"85.5", "1,024"}, {85.5, 1024}},
        {"a decimal comma elsewhere", {"85,5", "1.024"}, {85.5, 1024}},
        {"a level decided by its neighbour shows the file's way", {"998", "1.024", "85", "1,024"}, {998, 1024, 85, 1.024}},
        {"a level decided by its neighbour shows the other way", {"998", "1,024", "85", "1.024"}, {998, 1024, 85, 1.024}},
        {"three decimals after a decimal comma", {"0,000", "85,000", "1.232,000"}, {0, 85, 1232}},
        {"a point grouping twice", {"1.024.000", "1,250"}, {1024000, 1.25}},
        {"a comma grouping twice", {"1,024,000", "1.232"}, {1024000, 1.232}},
        {"no neighbour, levels below 1000 beside none", {"0", "1.024"}, {0, 1024}},
        {"the unit's own levels", {"1232", "1000", "998.5", "0"}, {1232, 1000, 998.5, 0}},
        // Nothing decides: told.
        {"every level reads two ways",
         {"1,024", "1,232", "1,100"},
         {1024, 1232, 1100},
         {3, 6, "1\t0:00\t1,024\t7", 1024, 1.024}},
        {"every level reads two ways, with a point",
         {"1.024", "1.232"},
         {1.024, 1.232},
         {2, 6, "1\t0:00\t1.024\t7", 1.024, 1024}},
        {"shown both ways",
         {"342,6", "85.5", "1,024", "86.5", "1.232"},
         {342.6, 85.5, 1024, 86.5, 1.232},
         {2, 8, "3\t60:00\t1,024\t7", 1024, 1.024, 2, 7, 1, 6}},
        // A spreadsheet's fixed three decimals: "000" after the separator of
        // three different levels makes it the decimal mark of every level
        // whose digits end in "00".
        {"fixed three decimals after a decimal comma",
         {"200,000", "235,000", "270,000", "235,500", "305,000"},
         {200, 235, 270, 235.5, 305}},
        {"fixed three decimals after a decimal point", {"200.000", "235.000", "270.000"}, {200, 235, 270}},
        {"fixed three decimals beside a level that stays told",
         {"200,000", "235,000", "270,000", "1,024"},
         {200, 235, 270, 1024},
         {1, 9, "4\t90:00\t1,024\t7", 1024, 1.024}},
        // Two different such levels may still be thousands: read as
        // decimals, and told.
        {"only two different levels with three zeros",
         {"200,000", "200,000", "235,000"},
         {200, 200, 235},
         {3, 6, "1\t0:00\t200,000\t7", 200, 200000}},
        {"a two-reading test in fixed three decimals", {"6,000", "604,000"}, {6, 604},
         {2, 6, "1\t0:00\t6,000\t7", 6, 6000}},
        // Fixed decimals speak for the column before the file's other levels:
        // the one level the spreadsheet kept as the unit wrote it decides
        // nothing of the others.
        {"fixed three decimals beside the unit's one decimal at the end",
         {"610,000", "530,000", "450,000", "370,000", "290,000", "210,000", "130,000", "50,000", "0.6"},
         {610, 530, 450, 370, 290, 210, 130, 50, 0.6}},
        {"fixed three decimals after the unit's one decimal at the start",
         {"0.5", "55,000", "110,000", "165,000", "220,000", "275,000", "330,000"},
         {0.5, 55, 110, 165, 220, 275, 330}},
        // A level written the other way waits for the levels that read two
        // ways beside it, and is judged by them as decided.
        {"a pool crossing 1000, the unit's one decimal before fixed three decimals",
         {"0.5", "60,000", "120,000", "180,000", "240,000", "300,000", "360,000", "420,000", "480,000", "540,000",
          "600,000", "660,000", "720,000", "780,000", "840,000", "900,000", "960,000", "1.020,500", "1.080,500",
          "1.140,500", "1.200,500", "1.260,500", "1.320,500", "1.380,500", "1.440,500"},
         {0.5,  60,  120, 180, 240, 300, 360, 420, 480, 540, 600, 660, 720, 780, 840, 900, 960, 1020.5, 1080.5,
          1140.5, 1200.5, 1260.5, 1320.5, 1380.5, 1440.5}},
        {"a pool crossing 1000, every level in fixed three decimals but the first",
         {"0.5", "60,000", "120,000", "180,000", "240,000", "300,000", "360,000", "420,000", "480,000", "540,000",
          "600,000", "660,000", "720,000", "780,000", "840,000", "900,000", "960,000", "1.020,000", "1.080,000",
          "1.140,000", "1.200,000", "1.260,000", "1.320,000", "1.380,000", "1.440,000"},
         {0.5,  60,  120, 180, 240, 300, 360, 420, 480, 540, 600, 660, 720, 780, 840, 900, 960, 1020, 1080,
          1140, 1200, 1260, 1320, 1380, 1440}},
        // Both ways shown by the levels' own text, with nothing whose meaning
        // rests on judgement: quiet.
        {"a decimal comma kept among decimal points", {"996", "998.5", "1,5", "2.5"}, {996, 998.5, 1.5, 2.5}},
        {"a \"0,0\" round trip, half the levels with the unit's decimal",
         {"5,0", "5.5", "6,0", "6.5", "7,0", "7.5", "8,0", "8.5"},
         {5, 5.5, 6, 6.5, 7, 7.5, 8, 8.5}},
        {"a whole level typed as a spreadsheet writes it", {"512.3", "512,0", "512.6"}, {512.3, 512, 512.6}},
        {"shown both ways by levels with two separators",
         {"1.082,2", "1,082.2", "99,5", "1.024"},
         {1082.2, 1082.2, 99.5, 1.024},
         {1, 9, "4\t90:00\t1.024\t7", 1.024, 1024, 1, 7, 2, 6}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> readings = LevelReadings(c.levels);
        // A line left out, whose level would read two ways, counts for nothing.
        readings.push_back("9\t9:00 AM\t1.024.000");
        const Loaded r = load(UnitFile("", readings, "\n"));
        EXPECT_EQ(r.values, c.values);
        EXPECT_EQ(r.notes.strays.count, 0u);
        EXPECT_EQ(r.notes.twoWays.count, c.told.count);
        EXPECT_EQ(r.notes.twoWays.firstLine, c.told.line);
        EXPECT_EQ(r.notes.twoWays.firstText, QString::fromLatin1(c.told.text));
        EXPECT_EQ(r.notes.twoWaysRead, c.told.read);
        EXPECT_EQ(r.notes.twoWaysOther, c.told.other);
        EXPECT_EQ(r.notes.showsPointDecimal.count, c.told.pointWay);
        EXPECT_EQ(r.notes.showsPointDecimal.firstLine, c.told.pointLine);
        EXPECT_EQ(r.notes.showsCommaDecimal.count, c.told.commaWay);
        EXPECT_EQ(r.notes.showsCommaDecimal.firstLine, c.told.commaLine);
        if (c.told.pointWay) {
            EXPECT_EQ(r.notes.showsPointDecimal.firstText, r.lines.at(c.told.pointLine - 1));
            EXPECT_EQ(r.notes.showsCommaDecimal.firstText, r.lines.at(c.told.commaLine - 1));
        }
    }
}

// A lone level in a spreadsheet's fixed three decimals ("604,000") beside
// the unit's own one decimal the spreadsheet kept as written ("0.5"): the
// level before it is in line with neither reading, and the file's way reads
// it as thousands. Where the file's other levels made it the larger reading
// it is told with both; the smaller reading is the unit's own way, and a
// level without three zeros after its separator is no spreadsheet's whole
// level: no word.
TEST(TextDataFile, ALoneFixedDecimalLevelOutOfLineWithTheLevelBeforeItIsTold) {
    const struct {
        const char* name;
        std::vector<const char*> levels;
        std::vector<double> values;
        size_t count = 0;  // told, the first in line `line`, as read and read the other way
        size_t line = 0;
        double read = 0, other = 0;
        size_t farOff = 0, twoWays = 0;  // told as far off, or in the two-ways sentence
    } cases[] = {
        {"a two-reading test", {"0.5", "604,000"}, {0.5, 604000}, 1, 7, 604000, 604},
        {"a two-reading test written the other way", {"0,5", "604.000"}, {0.5, 604000}, 1, 7, 604000, 604},
        {"three readings, the level after in line with its other reading", {"0.5", "60,000", "120.5"},
         {0.5, 60000, 120.5}, 1, 7, 60000, 60},
        {"two such tests of one level", {"1.2", "604,000", "0.8", "604,000"}, {1.2, 604000, 0.8, 604000}, 2, 7,
         604000, 604},
        // No word.
        {"the smaller reading used, as an English round trip writes it", {"0.5", "450.500"}, {0.5, 450.5}},
        {"no three zeros after the separator", {"85.5", "1,024"}, {85.5, 1024}},
        {"an English round trip's grouping, the level before it no neighbour", {"1", "451", "1,352", "5,000"},
         {1, 451, 1352, 5000}},
        {"its neighbour decides", {"0.5", "1,000"}, {0.5, 1}},
        {"two different levels of three zeros decide as decimals, told so", {"0.5", "60,000", "120,000"},
         {0.5, 60, 120}, 0, 0, 0, 0, 0, 2},
        {"told as far off instead", {"1.2", "2.5", "3.1", "4.4", "790,000"}, {1.2, 2.5, 3.1, 4.4, 790000}, 0, 0, 0,
         0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Loaded r = load(UnitFile("", LevelReadings(c.levels), "\n"));
        EXPECT_EQ(r.values, c.values);
        EXPECT_EQ(r.notes.strays.count, 0u);
        EXPECT_EQ(r.notes.twoWays.count, c.twoWays);
        EXPECT_EQ(r.notes.farOff.count, c.farOff);
        EXPECT_EQ(r.notes.twoWaysOutOfLine.count, c.count);
        EXPECT_EQ(r.notes.twoWaysOutOfLine.firstLine, c.line);
        if (c.count > 0)
            EXPECT_EQ(r.notes.twoWaysOutOfLine.firstText, r.lines.at(c.line - 1));
        EXPECT_EQ(r.notes.twoWaysOutOfLineRead, c.read);
        EXPECT_EQ(r.notes.twoWaysOutOfLineOther, c.other);
    }
}

// A level that shows its separator against the file's way (the unit's way,
// a point as the decimal mark, unless levels that show the other way
// outnumber the others) and is far off the nearest levels on both sides (on
// its one side at the file's ends) that read one way and do not show the
// same is not what the unit measured: left out and told. Far off is a
// hundred times or more and more than three of the series' steps, 0s
// included; a level that reads two ways is no judge. A level with its mark
// after it is whole: kept, and told where it ends the file far off the
// series; so is a small first level of a file that shows nothing of the
// unit's own way.
TEST(TextDataFile, LevelsFarOffTheLevelsAroundThemAreLeftOut) {
    const struct {
        const char* name;
        std::vector<const char*> levels;
        std::vector<double> values;
        size_t count = 0;  // strays, the first in line `line`
        size_t line = 0;
        size_t farOff = 0;  // kept though far off, the first in line `farLine`
        size_t farLine = 0;
        // Of those, the one that reads two ways: as read and read the other way.
        double farRead = 0, farOther = 0;
        // Levels that show each way, where the file shows both: count, first line.
        size_t pointWay = 0, pointLine = 0, commaWay = 0, commaLine = 0;
    } cases[] = {
        {"a decimal comma among decimal points", {"996", "998.5", "1,5", "1000", "1002"}, {996, 998.5, 1000, 1002},
         1, 8},
        {"typed in place of a level", {"992.5", "994", "3,4", "998", "1000.5"}, {992.5, 994, 998, 1000.5}, 1, 8},
        {"two of them", {"996", "998.5", "1,5", "2,5", "1000", "1002"}, {996, 998.5, 1000, 1002}, 2, 8},
        {"on its one side", {"1,5", "996", "998.5", "1000"}, {996, 998.5, 1000}, 1, 6},
        {"the last level", {"996", "998.5", "1000", "1,5"}, {996, 998.5, 1000}, 1, 9},
        {"a stray is no neighbour", {"998", "1,5", "1.024"}, {998, 1024}, 1, 7},
        {"among levels that all show a point", {"996.0", "998.5", "1,5", "1,000.0", "1,002.0"}, {996, 998.5, 1000, 1002},
         1, 8},
        {"a point among levels that all show a comma", {"996,0", "998,5", "1.5", "1.000,0"}, {996, 998.5, 1000}, 1, 8},
        {"a point at the start of levels that show a comma", {"1.5", "996,0", "998,5"}, {996, 998.5}, 1, 6},
        {"the last level is not judged by a stray", {"998", "1,5", "1000"}, {998, 1000}, 1, 7},
        {"a hundred times off, ends included, though not so in binary", {"110", "1,1", "112"}, {110, 112}, 1, 7},
        {"a flat series", {"1000", "1000", "1,5", "1000", "1000"}, {1000, 1000, 1000, 1000}, 1, 8},
        // The unit's own way is never a stray where the file writes it; a
        // stray shows nothing of the file's way.
        {"a tie goes to the unit's way", {"342.6", "343.1", "1,5", "1,6"}, {342.6, 343.1}, 2, 8},
        {"judged by the levels that are no strays", {"342.6", "1,5", "343", "344", "345"}, {342.6, 343, 344, 345}, 1,
         7},
        {"the unit's way after a stray", {"342", "343", "344", "1,5", "345.5"}, {342, 343, 344, 345.5}, 1, 9},
        {"beside a level that reads two ways and stays undecided", {"32.5", "0,1", "1.024", "33.5"},
         {32.5, 1.024, 33.5}, 1, 7},
        // A side with a level that reads two ways waits for its meaning: the
        // level its neighbour decided judges in that reading; one the file's
        // other levels decided says nothing of the series and is passed over.
        {"judged past a level the file's other levels decided",
         {"200", "201", "202", "1,5", "2,024", "203", "204", "205,5"}, {200, 201, 202, 2.024, 203, 204, 205.5}, 1, 9},
        {"judged by a level before it its neighbour decided", {"999", "1000", "500,000", "9,5", "1000.5", "1001"},
         {999, 1000, 500, 9.5, 1000.5, 1001}, 0, 0, 0, 0, 0, 0, 1, 10, 1, 9},
        // A stray says nothing of both ways, nor does a level far off.
        {"a stray beside the both ways a level that reads two ways leaves",
         {"998.5", "1.024", "1,5", "1000", "999,5"}, {998.5, 1024, 1000, 999.5}, 1, 8, 0, 0, 0, 0, 1, 6, 1, 10},
        // Just inside and just beyond three steps of 55 (165), a hundred
        // times off.
        {"a misread in the middle beside both ways", {"520.6", "521,1", "5.2", "520.9", "521,000"},
         {520.6, 521.1, 5.2, 520.9, 521}, 0, 0, 1, 8, 0, 0, 2, 6, 1, 7},
        {"just inside three steps", {"56.5", "111.5", "166.5", "1,5"}, {56.5, 111.5, 166.5, 1.5}},
        {"just beyond three steps", {"57.5", "112.5", "167.5", "1,5"}, {57.5, 112.5, 167.5}, 1, 9},
        // A spreadsheet's whole levels beside the unit's one-decimal levels
        // it kept as text ("0,0"): never strays, far off only as told.
        {"a pump restart after a \"0,0\" round trip", {"1.2", "2,0", "2.6", "3.3", "4,0", "4.8", "790,0"},
         {1.2, 2, 2.6, 3.3, 4, 4.8, 790}, 0, 0, 1, 12},
        {"a \"0,0\" round trip of three readings", {"0,0", "1.5", "160,0"}, {0, 1.5, 160}, 0, 0, 1, 8},
        {"a whole level written the other way among plain ones", {"998.5", "999", "1,0", "1000.2"},
         {998.5, 999, 1000.2}, 1, 8},
        // Far off the levels beside it, kept and named where it is; a 0 is
        // no judge.
        {"a pool at rest, then moving", {"0", "0", "0", "0", "0", "4"}, {0, 0, 0, 0, 0, 4}},
        {"a misread beside the last reading", {"520", "521", "522", "523", "5", "524"},
         {520, 521, 522, 523, 5, 524}, 0, 0, 1, 10},
        {"a misread in the middle", {"520.6", "520.7", "5.2", "520.9", "521.0"}, {520.6, 520.7, 5.2, 520.9, 521},
         0, 0, 1, 8},
        {"a lone 0 among levels of about 150", {"150", "151", "0", "152", "153"}, {150, 151, 0, 152, 153}, 0, 0, 1,
         8},
        {"a refill to 0 at the last reading", {"820", "846", "872", "898", "0"}, {820, 846, 872, 898, 0}, 0, 0, 1,
         10},
        {"far off, just inside three steps", {"3", "102", "201", "300", "3", "300"}, {3, 102, 201, 300, 3, 300}},
        {"far off, just beyond three steps", {"3", "102", "201", "300", "2.9", "300"}, {3, 102, 201, 300, 2.9, 300},
         0, 0, 1, 10},
        {"a level that reads two ways, far off", {"1.2", "2.5", "3.1", "4.4", "5.0", "6.3", "7.7", "790,000"},
         {1.2, 2.5, 3.1, 4.4, 5, 6.3, 7.7, 790000}, 0, 0, 1, 13, 790000, 790},
        // No strays.
        {"a test that starts 0, 1, 150", {"0", "1", "150", "160", "170"}, {0, 1, 150, 160, 170}},
        {"the unit's one decimal beside a 0 start", {"0", "1.5", "150", "160", "170"}, {0, 1.5, 150, 160, 170}},
        {"the unit's one decimal crossing zero", {"40", "30", "20", "10", "0.1", "-10", "-20"},
         {40, 30, 20, 10, 0.1, -10, -20}},
        {"the unit's one decimal at the start", {"0.5", "75", "76"}, {0.5, 75, 76}},
        {"the same with a decimal comma, a point between thousands",
         {"0,0", "1,0", "150,0", "1.024,0"},
         {0, 1, 150, 1024}},
        {"in line on one side", {"996", "998.5", "1,5", "2.5"}, {996, 998.5, 1.5, 2.5}},
        {"in line with a 0 beside it, by the series' steps", {"0", "0,01", "50", "50.5", "51", "51.5"},
         {0, 0.01, 50, 50.5, 51, 51.5}},
        {"far off only levels that show the same", {"1,5", "998,5", "999,5"}, {1.5, 998.5, 999.5}},
        {"a 0 written the other way is 0", {"0,000", "342.6", "343.5", "344.1"}, {0, 342.6, 343.5, 344.1}},
        {"far off inside the test, without a separator", {"1232", "12", "1231", "1230"}, {1232, 12, 1231, 1230}},
        {"the last level less than a hundred times off", {"1232", "13"}, {1232, 13}},
        // Kept and told.
        {"a small first level where no level shows the unit's way", {"0,5", "75", "76"}, {0.5, 75, 76}, 0, 0, 1, 6},
        {"a last level with its mark after it, a point in it", {"1000.5", "1082.2", "1.23"}, {1000.5, 1082.2, 1.23}, 0,
         0, 1, 8},
        {"a last level with its mark after it, two digits", {"1222", "1232", "12"}, {1222, 1232, 12}, 0, 0, 1, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Loaded r = load(UnitFile("", LevelReadings(c.levels), "\n"));
        EXPECT_EQ(r.values, c.values);
        EXPECT_EQ(r.points.size(), c.values.size());
        EXPECT_EQ(r.marks.size(), c.values.size());
        EXPECT_EQ(r.stamps.size(), c.values.size());
        EXPECT_EQ(r.notes.readings, c.values.size());
        EXPECT_EQ(r.notes.strays.count, c.count);
        EXPECT_EQ(r.notes.strays.firstLine, c.line);
        EXPECT_EQ(r.notes.strays.firstText, c.count ? r.lines.at(c.line - 1) : QString());
        EXPECT_EQ(r.notes.farOff.count, c.farOff);
        EXPECT_EQ(r.notes.farOff.firstLine, c.farLine);
        EXPECT_EQ(r.notes.farOff.firstText, c.farOff ? r.lines.at(c.farLine - 1) : QString());
        EXPECT_EQ(r.notes.farOffTwoWays.count, c.farRead != 0 ? 1u : 0u);
        EXPECT_EQ(r.notes.farOffRead, c.farRead);
        EXPECT_EQ(r.notes.farOffOther, c.farOther);
        EXPECT_EQ(r.notes.showsPointDecimal.count, c.pointWay);
        EXPECT_EQ(r.notes.showsPointDecimal.firstLine, c.pointLine);
        EXPECT_EQ(r.notes.showsCommaDecimal.count, c.commaWay);
        EXPECT_EQ(r.notes.showsCommaDecimal.firstLine, c.commaLine);
        EXPECT_EQ(r.notes.twoWays.count, 0u);
        EXPECT_EQ(r.notes.cutShort.count, 0u);
        // The samples left are those of the lines of the levels left.
        for (size_t i = 0; i < r.points.size(); ++i) {
            const std::int64_t point = r.points[i];
            EXPECT_EQ(r.stamps[i], QString::number(30 * (point - 1)) + ":00");
        }
    }
}

// A level whose thousands are grouped with a blank, a no-break space or an
// apostrophe is no number here: its line is left out and told as such.
TEST(TextDataFile, LevelsGroupedWithABlankANoBreakSpaceOrAnApostropheAreTold) {
    const struct {
        std::string line;
        bool grouped;  // else told as no reading
    } cases[] = {
        {"2 10:00 1 024 1", true},
        {"2 10:00 1 024", true},
        {"2 10:00 -1 024 1", true},
        {"2 10:00 12 345.5 1", true},
        {"2\t10:00\t1 024\t1", true},
        {"2\t10:00\t1\xCA" "024\t1", true},
        {"2\t10:00\t1\xA0" "024\t1", true},  // a Windows or Latin-1 save's no-break space
        {"2\t10:00\t1\xC2\xA0" "024\t1", true},
        {"2\t10:00\t1\xE2\x80\xAF" "024\t1", true},
        {"2\t10:00\t1'024\t1", true},
        {"2\t10:00\t1\xD5" "024\t1", true},
        {"2\t10:00\t1\xE2\x80\x99" "024\t1", true},
        {"2\t10:00\t12'345,5\t1", true},
        {"2\t10:00\t1'234'567.5\t1", true},
        {"2 10:00 1\xCA" "024 1", true},
        // Not grouped as thousands are.
        {"2\t10:00\t1'02\t1", false},
        {"2\t10:00\t1'0245\t1", false},
        {"2\t10:00\t1024'\t1", false},
        {"2\t10:00\t1234'567\t1", false},
        {"2\t10:00\t1'024,\t1", false},
        {"2\t10 00\t1'024\t1", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.line));
        const Loaded r = load(UnitFile("", {"1\t0:00\t1000\t1", c.line, "3\t20:00\t990\t1"}, "\n"));
        EXPECT_EQ(r.values, (std::vector<double>{1000, 990}));
        const DataSectionNotes::Lines& told = c.grouped ? r.notes.grouped : r.notes.leftOut;
        const DataSectionNotes::Lines& other = c.grouped ? r.notes.leftOut : r.notes.grouped;
        EXPECT_EQ(told.count, 1u);
        EXPECT_EQ(told.firstLine, 7u);
        EXPECT_EQ(told.firstText, r.lines.at(6));
        EXPECT_EQ(other.count, 0u);
    }
}

// A file an editor saved as UTF-16 is told as such, in place of anything
// else; a file of nothing or of NULs alone is none.
TEST(TextDataFile, TellsAUtf16File) {
    const auto utf16 = [](const std::string& text, bool bigEndian, bool mark) {
        std::string out = mark ? (bigEndian ? "\xFE\xFF" : "\xFF\xFE") : "";
        for (const char c : text)
            out += bigEndian ? std::string{'\0', c} : std::string{c, '\0'};
        return out;
    };
    const std::string unit = UnitFile("", {"1\t0:00\t1000\t7", "2\t30:00\t994\t7"}, "\r\n");
    const struct {
        const char* name;
        std::string bytes;
        bool utf16;
    } cases[] = {
        {"little-endian with its mark", utf16(unit, false, true), true},
        {"big-endian with its mark", utf16(unit, true, true), true},
        {"little-endian without a mark", utf16(unit, false, false), true},
        {"big-endian without a mark", utf16(unit, true, false), true},
        {"a mark alone", "\xFF\xFE", true},
        {"one character", std::string("A\0", 2), true},
        {"an odd byte at the end", utf16("Pool", false, false) + "\n", true},
        {"the unit's file", unit, false},
        {"the unit's file with NUL padding", unit + std::string(4096, '\0'), false},
        {"NULs among the unit's lines", std::string("P\0o\0o\0l\0\n\0\n") + unit, false},
        {"an empty file", "", false},
        {"NULs alone", std::string(64, '\0'), false},
        {"one byte", "A", false},
        {"a UTF-8 mark", "\xEF\xBB\xBF" + unit, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Loaded r = load(c.bytes);
        EXPECT_EQ(r.notes.utf16, c.utf16);
        if (c.utf16) {
            EXPECT_EQ(r.notes.readings, 0u);
        }
    }
}

TEST(TextDataFile, ParseAppendsToWhatTheCallerAlreadyHolds) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("f.txt"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("1\n2\n3\n4\n5\n6\t0:10\t3\t4\n");
    f.close();

    std::vector<QString> lines = {"old"};
    std::vector<std::int64_t> marks = {-1}, points = {-1};
    std::vector<QString> stamps = {"old"};
    std::vector<double> values = {-1};
    HeaderData header;
    TextDataFile reader(path);
    reader.Open();
    reader.ParseHeaderSection(header, lines);
    reader.ParseDataSection(marks, points, stamps, values, lines);
    EXPECT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines.front(), "old");
    EXPECT_EQ(marks, (std::vector<std::int64_t>{-1, 4}));  // mark numbers come first
    EXPECT_EQ(points, (std::vector<std::int64_t>{-1, 6}));
    EXPECT_EQ(values, (std::vector<double>{-1, 3}));
}

TEST(TextDataFile, UnreadableFileThrowsInsteadOfLoadingNothing) {
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("missing.txt"));
    const QString directory = dir.path();
    for (const QString& path : {missing, directory}) {
        SCOPED_TRACE(path.toStdString());
        TextDataFile reader(path);
        EXPECT_THROW(reader.Open(), DataFileError);
    }
    // DataFileError is a std::runtime_error, so the last-resort handler reports it.
    TextDataFile reader(missing);
    EXPECT_THROW(reader.Open(), std::runtime_error);
}

// A refusal carries the file and its reason apart, the reason as the user
// reads it: a path that leads to nothing (the file gone, a dangling link, a
// file where a folder was) is a file gone since it was chosen; anything else
// is told in the system's own words. Run as an ordinary user: for root every
// permission check passes.
TEST(TextDataFile, RefusalCarriesTheFileAndItsReasonApart) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto make = [&](const char* name) {
        QFile f(dir.filePath(QLatin1String(name)));
        return f.open(QIODevice::WriteOnly) && f.write("Pool\n") == 5;
    };
    ASSERT_TRUE(make("plain.txt"));
    ASSERT_TRUE(make("unreadable.txt"));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("closed")));
    ASSERT_TRUE(make("closed/inside.txt"));
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("gone.txt")), dir.filePath(QStringLiteral("link.txt"))));
    using P = QFileDevice::Permission;
    const QFileDevice::Permissions open =
        P::ReadOwner | P::WriteOwner | P::ExeOwner | P::ReadGroup | P::ExeGroup | P::ReadOther | P::ExeOther;
    ASSERT_TRUE(QFile::setPermissions(dir.path(), open));
    ASSERT_TRUE(QFile::setPermissions(dir.filePath(QStringLiteral("unreadable.txt")), P::WriteOwner));
    ASSERT_TRUE(QFile::setPermissions(dir.filePath(QStringLiteral("closed")), P::ReadOwner | P::ReadOther));
    // The folder can be emptied again, however the test ends.
    struct Reopened {
        QString closed;
        ~Reopened() {
            QFile::setPermissions(closed, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        }
    } reopened{dir.filePath(QStringLiteral("closed"))};

    struct Case {
        const char* path;
        const char* step;
        const char* reason;
    };
    const Case cases[] = {
        {"missing.txt", "open", "the file no longer exists"},
        {"link.txt", "open", "the file no longer exists"},
        {"plain.txt/data.txt", "open", "the file no longer exists"},
        {"folder", "open", "not a regular file"},
        {"closed/inside.txt", "open", "Permission denied"},
        {"unreadable.txt", "open", "Permission denied"},
    };
    testsupport::AsOrdinaryUser([&] {
        for (const Case& c : cases) {
            const QString path = dir.filePath(QLatin1String(c.path));
            SCOPED_TRACE(c.path);
            try {
                TextDataFile::ReadFile(path);
                ADD_FAILURE() << "read";
            } catch (const DataFileError& e) {
                EXPECT_EQ(e.file(), path);
                EXPECT_EQ(e.reason().toStdString(), c.reason);
                EXPECT_EQ(std::string(e.what()),
                          std::string("cannot ") + c.step + " data file \"" + path.toStdString() + "\": " + c.reason);
            }
        }
    });
}

// Files no unit writes, refused whole with a message that names the limit;
// a file just at either limit still reads. Lines are counted as the reader
// splits them, whatever mix of line ends the file holds.
TEST(TextDataFile, RefusesAFileBeyondEitherLimit) {
    const qsizetype maxBytes = TextDataFile::kMaxFileBytes;
    const qsizetype maxLines = TextDataFile::kMaxLines;
    const struct {
        const char* name;
        QByteArray bytes;
        const char* refusal;  // nullptr: the file reads; else the limit named
    } cases[] = {
        {"one byte too many", QByteArray(maxBytes + 1, 'x'), "bytes"},
        {"as many bytes as allowed", QByteArray(maxBytes, 'x'), nullptr},
        {"one empty line too many", QByteArray(maxLines + 1, '\n'), "lines"},
        {"as many empty lines as allowed", QByteArray(maxLines, '\n'), nullptr},
        {"carriage returns behind one line feed", "\n" + QByteArray(maxLines, '\r'), "lines"},
        {"line ends of every kind", QByteArray(maxLines / 2, '\r') + "\n" + QByteArray(maxLines / 2, '\r'), nullptr},
        {"as many CR CR LF line ends as allowed", Repeat("\r\r\n", maxLines), nullptr},
        {"one CR CR LF line end too many", Repeat("\r\r\n", maxLines) + "x", "lines"},
    };
    QTemporaryDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QStringLiteral("big.txt"));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(c.bytes), c.bytes.size());
        f.close();
        TextDataFile reader(path);
        try {
            reader.Open();
            EXPECT_EQ(c.refusal, nullptr) << "read a file beyond the limit";
        } catch (const DataFileError& e) {
            ASSERT_NE(c.refusal, nullptr) << e.what();
            const std::int64_t limit = std::string(c.refusal) == "bytes" ? maxBytes : maxLines;
            const std::string told = "too large to be a data file of the unit (more than " + std::to_string(limit) +
                                     " " + c.refusal + ")";
            EXPECT_NE(std::string(e.what()).find(told), std::string::npos) << e.what();
        }
    }
}

// A file the system will not let the user open, or whose read fails part
// way, is refused whole with the system's own words; nothing of it is handed
// on. Run as an ordinary user, whom a file's permissions do stop.
TEST(TextDataFile, AFileThatCannotBeReadWholeIsRefusedWithTheSystemsReason) {
    QTemporaryDir dir;
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0711), 0);
    QByteArray data = "Pool\nSAVE 01\nSaved: 2023-06-14 10:22\nUnit 0.001 in\nPt\tTime\tLevel\tMark\n";
    for (int i = 1; i <= 2000; ++i)
        data += QByteArray::number(i) + "\t0:00\t1000\t1\n";
    const struct Case {
        const char* name;
        mode_t mode;
        bool failingDisk;
        int error;  // 0: the file reads
    } cases[] = {
        {"readable.txt", 0644, false, 0},
        {"closed.txt", 0000, false, EACCES},
        {"failing-disk.txt", 0644, true, EIO},
    };
    for (const Case& c : cases) {
        QFile f(dir.filePath(QLatin1String(c.name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(data), data.size());
        f.close();
        ASSERT_EQ(::chmod(QFile::encodeName(f.fileName()).constData(), c.mode), 0);
    }
    const testsupport::ChildOutcome child = testsupport::RunAsOrdinaryUser([&](std::string& message) {
        for (const Case& c : cases) {
            testsupport::gReadsSeen = 0;
            if (c.failingDisk)
                FileIo::Calls().read = testsupport::ReadFailingAfterTheFirstBlock;
            std::string outcome = "read";
            QByteArray bytes;
            try {
                bytes = TextDataFile::ReadFile(dir.filePath(QLatin1String(c.name)));
            } catch (const DataFileError& e) {
                outcome = e.what();
            }
            FileIo::Calls() = FileIo::RealCalls();
            const std::string reason = std::strerror(c.error);
            const bool asExpected = c.error ? outcome.find(reason) != std::string::npos && bytes.isEmpty()
                                            : outcome == "read" && bytes == data;
            if (!asExpected || (c.failingDisk && testsupport::gReadsSeen < 2))
                message += std::string(c.name) + ": " + outcome + ", " + std::to_string(bytes.size()) + " bytes after " +
                           std::to_string(testsupport::gReadsSeen) + " reads; ";
        }
        return message.empty();
    });
    EXPECT_TRUE(child.succeeded) << child.message;
}

TEST(TextDataFile, LogsConstructorUnloadAndDestructorInReloadOrder) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("f.txt"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();

    DiagLog::clear();
    std::shared_ptr<TextDataFile> current = std::make_shared<TextDataFile>(path);
    EXPECT_EQ(current->p_File, path);
    EXPECT_TRUE(current->p_byref_Values.empty());
    // A reload: unload the old reader, drop it, make the new one.
    current->Unload();
    current.reset();
    current = std::make_shared<TextDataFile>(path);
    current.reset();
    EXPECT_EQ(DiagLog::lines(), (QStringList{"TextDataFile constructor called", "unload",
                                             "TextDataFile destructor called",
                                             "TextDataFile constructor called",
                                             "TextDataFile destructor called"}));
}

}  // namespace
