// The words a load tells the user about what of a data file it could not
// use as it stands.
#include "data/load_notes.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

// These are the five header lines the unit writes. A case that gives no lines of its own passes
// these, so the header adds no finding and only the notes shape the words.
const std::vector<QString> kUnitHeader = {"Backyard Pool", "SAVE 03", "Saved: x", "Unit", "Pt"};
const std::vector<QString> kSavedHeader = {"Title: T", "SubTitle: S", "Estimated Evaporation Rate: .25",
                                           "Pool Area: 450"};

// The box's three headlines: part of the file left out, no rate, something
// to look at.
const QString kLeftOut = QStringLiteral("The data file was loaded, but not all of it could be used as it stands.");
// This headline is used when nothing was left out but the readings give no rate. The cases below
// that use it are one reading, one time only, and numbers too large.
const QString kNoRate = QStringLiteral("The data file was loaded, but it gives no rate:");
// This headline is used only when every reading is in the report. The headline test shows it
// losing to both of the other two when their conditions also hold.
const QString kLook = QStringLiteral("The data file was loaded. Some of it may need a look:");

// Builds the count, the number of the first such line and that line's text. fromLatin1 maps each
// byte to the character of the same code, so control bytes reach Compose as single characters.
DataSectionNotes::Lines Lines(std::size_t count, std::size_t line, const char* text) {
    return {count, line, QString::fromLatin1(text)};
}

// Each kind of finding adds its own sentence. Each expected fragment only has to appear somewhere
// in the joined findings, so a case names just the words that matter. An empty list of fragments
// asserts that there is neither a headline nor any finding.
TEST(LoadNotes, OneSentenceForEachKindFound) {
    std::vector<QString> saved = kSavedHeader;
    // The saved header comes first and the unit's five lines follow, as a saved file holds them.
    saved.insert(saved.end(), kUnitHeader.begin(), kUnitHeader.end());
    std::vector<QString> lostALine = {"Title: T", "SubTitle: S", "Pool Area: 450"};
    lostALine.insert(lostALine.end(), kUnitHeader.begin(), kUnitHeader.end());
    std::vector<QString> quotedTitle = saved;
    quotedTitle[0] = "\"Title: Smith \"\"Big\"\"\"";
    std::vector<QString> swapped = saved;
    std::swap(swapped[1], swapped[2]);
    const struct {
        const char* name;
        DataSectionNotes notes;
        std::vector<QString> lines;
        QString rate, area;
        // These are fragments that must each occur in the findings. They are not whole sentences,
        // and their order is not checked.
        std::vector<const char*> said;  // nothing: no message
        // At -1 the count is not compared. It is set where one finding must replace all the
        // others, as in the UTF-16 case, or where a malformed area must give one sentence only.
        int findings = -1;              // how many, where it matters
    } cases[] = {
        {"the unit's own file", {.readings = 5}, kUnitHeader, "", "", {}},
        {"a saved file", {.readings = 5}, saved, ".2500", "1,250.0", {}},
        {"a saved file with empty and blank values", {.readings = 5}, saved, "", "  ", {}},
        {"lines left out",
         {.leftOut = Lines(3, 9, "pump off"), .readings = 5},
         kUnitHeader,
         "",
         "",
         {"3 lines after the header are not readings (a point number, a time as minutes:seconds and a level, "
          "then an optional mark) and were left out of the report.",
          "The first is line 9: \"pump off\"."}},
        {"one line left out",
         {.leftOut = Lines(1, 12, "pump off"), .readings = 5},
         kUnitHeader,
         "",
         "",
         {"1 line after the header is not a reading (a point number, a time as minutes:seconds and a level, then "
          "an optional mark) and was left out of the report.",
          "It is line 12: \"pump off\"."}},
        {"time goes back",
         {.timeBack = Lines(2, 20, "1\t0:00\t1000\t7"), .readings = 9},
         kUnitHeader,
         "",
         "",
         {"2 readings go back in time", "they are in the report as they stand", "line 20: \"1⇥0:00⇥1000⇥7\""}},
        {"a last line cut short",
         {.cutShort = Lines(1, 11, "6\t2:3"), .cutUnfinished = true, .readings = 5},
         kUnitHeader,
         "",
         "",
         {"The file's last line, line 11, \"6⇥2:3\", was taken for a reading cut short and left out of the report: "
          "it begins like a reading but stops before a whole one."}},
        {"no readings", {}, kUnitHeader, "", "", {"The file holds no readings"}},
        {"one reading",
         {.readings = 1},
         kUnitHeader,
         "",
         "",
         {"The file holds 1 reading only: a rate needs readings at two different times, so the table shows n/a."}},
        {"readings of one time",
         {.readings = 3, .sameTime = "5:00"},
         kUnitHeader,
         "",
         "",
         {"All 3 readings of the file have the same time, \"5:00\": a rate needs readings at two different times, so "
          "the table shows n/a."}},
        {"a reading among the header's lines",
         {.inHeader = Lines(1, 5, "1\t0:00\t1000\t7"), .readings = 5},
         kUnitHeader,
         "",
         "",
         {"1 line at the end of the header (the first 5 lines, or 9 in a saved file) reads like a reading and was "
          "left out of the report: a line of the header may be missing, or a line like a reading added to it.",
          "It is line 5: \"1⇥0:00⇥1000⇥7\"."}},
        {"a saved header that lost a line",
         {.readings = 5},
         lostALine,
         "",
         "",
         {"Lines 1 to 4 hold only part of the four lines a save writes",
          "The first line without its own prefix is line 3: \"Pool Area: 450\"."}},
        {"a saved title a spreadsheet wrapped in quotes",
         {.readings = 5},
         quotedTitle,
         "",
         "",
         {"The first line without its own prefix is line 1: \"\"Title: Smith \"\"Big\"\"\"\"."}},
        {"two saved lines swapped",
         {.readings = 5},
         swapped,
         "",
         "",
         {"The first line without its own prefix is line 2: \"Estimated Evaporation Rate: .25\"."}},
        {"levels that read two ways",
         {.twoWays = Lines(3, 6, "1\t0:00\t1,024\t7"), .twoWaysRead = 1024, .twoWaysOther = 1.024, .readings = 5},
         kUnitHeader,
         "",
         "",
         {"3 levels can be read two ways (a point or comma in each may group thousands or mark the decimals), and "
          "the file's other levels do not show which. The first is line 6: \"1⇥0:00⇥1,024⇥7\", read as 1024; it "
          "could also be 1.024."}},
        {"one level that reads two ways",
         {.twoWays = Lines(1, 14, "9\t240:00\t1.232\t9"), .twoWaysRead = 1.232, .twoWaysOther = 1232, .readings = 5},
         kUnitHeader,
         "",
         "",
         {"1 level can be read two ways (its point or comma may group thousands or mark the decimals), and the "
          "file's other levels do not show which. It is line 14: \"9⇥240:00⇥1.232⇥9\", read as 1.232; it could "
          "also be 1232."}},
        {"a saved area that reads two ways",
         {.readings = 5},
         saved,
         ".2500",
         "1.250",
         {"The pool area in line 4, \"1.250\", can be read two ways: the report reads it as 1.25 sq ft; it could "
          "also be 1250 sq ft."}},
        {"a saved area with a comma grouping", {.readings = 5}, saved, ".2500", "1,250", {}},
        // A spreadsheet in another language writes the area as it writes a
        // level: read so, it is a number, and tells nothing.
        {"a saved area with a point grouping and a decimal comma", {.readings = 5}, saved, ".2500", "1.250,0", {}},
        {"a saved area with two points grouping", {.readings = 5}, saved, ".2500", "1.024.000", {}},
        {"a saved area with badly formed groups",
         {.readings = 5},
         saved,
         ".2500",
         "12.34,5",
         {"The pool area in line 4, \"12.34,5\", is not a number; the report reads it as 12.34 sq ft."},
         1},
        {"a saved area with decimals", {.readings = 5}, saved, ".2500", "1.2500", {}},
        {"a saved rate with a comma", {.readings = 5}, saved, "0,250", "450.0", {}},
        // A UTF-16 file's lines are no lines: one finding in place of all.
        {"UTF-16",
         {.leftOut = Lines(3, 1, "\x00I\x00n"), .utf16 = true},
         lostALine,
         "",
         "",
         {"The file is UTF-16 (Unicode) text, not the plain text the unit writes, so nothing of it could be read: "
          "open it in a text editor, save it again as plain text and load that file."},
         1},
        {"a rate and an area that are no numbers",
         {.readings = 5},
         saved,
         "1/4",
         "6 mm/day",
         {"The evaporation rate in line 3, \"1/4\", is not a number; the report reads it as 1 in/day.",
          "The pool area in line 4, \"6 mm/day\", is not a number; the report reads it as 6 sq ft."}},
        // A value that holds what looks like a place for a word to go is
        // shown as written, not filled in with the message's other words.
        {"a rate and an area that look like the message's places",
         {.readings = 5},
         saved,
         "2 %1 %4",
         "%5 sq ft",
         {"The evaporation rate in line 3, \"2 %1 %4\", is not a number; the report reads it as 2 in/day.",
          "The pool area in line 4, \"%5 sq ft\", is not a number; the report reads it as 0 sq ft."}},
        {"a line's text cut and escaped",
         {.leftOut = Lines(1, 6,
                           "\x1b[31m\\"
                           "0123456789012345678901234567890123456789012345678901234567890123"),
          .readings = 5},
         kUnitHeader,
         "",
         "",
         {"\"\\x{1b}[31m\\\\012345678901234567890123456789012345678901234567890123\u2026\""}},
    };
    // Each case is composed on its own, so no case's notes or header can leak into another's
    // words.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The rate and area are passed as the file wrote them. The empty and blank values in the
        // first cases produce no sentence, just as the unit's own header produces none.
        const loadnotes::Words words = loadnotes::Compose(c.notes, macroman::TextList(c.lines), c.rate, c.area);
        // The findings are joined so that a fragment can be found whichever sentence holds it. The
        // joined text is also printed when a check fails.
        const QString all = words.findings.join(QLatin1Char('\n'));
        // The headline and the findings are expected to be empty or filled together. Compose never
        // gives one without the other in these cases.
        EXPECT_EQ(words.what.isEmpty(), c.said.empty()) << all.toStdString();
        EXPECT_EQ(words.findings.isEmpty(), c.said.empty());
        for (const char* s : c.said)
            EXPECT_TRUE(all.contains(QString::fromUtf8(s))) << s << "\nin: " << all.toStdString();
        // The number of sentences is compared only where the case sets it.
        if (c.findings >= 0) {
            EXPECT_EQ(words.findings.size(), c.findings) << all.toStdString();
        }
    }
}

// What the reader found of the levels and the last line, each told in a
// sentence of its own with why, as the whole set of sentences of a load.
TEST(LoadNotes, TheReadersFindingsInWholeSentences) {
    // This wraps Quoted so that each expected sentence embeds the line exactly as Compose shows
    // it, with TABs, escapes and quotes, without restating those rules here.
    const auto q = [](const char* line) { return loadnotes::Quoted(QString::fromLatin1(line)); };
    // Here the whole list of findings is compared, so each sentence must match word for word and
    // the order must match too. The cases show that a no-readings or one-reading sentence comes
    // before the sentence about the lines behind it.
    const struct {
        const char* name;
        DataSectionNotes notes;
        QStringList findings;
        // Most cases leave out a line, so the default is the left-out headline. The cases that
        // only flag levels to look at set the look headline instead.
        QString what = kLeftOut;  // the headline
    } cases[] = {
        {"a level grouped with a blank",
         {.grouped = Lines(1, 25, "20 190:30 1 024 1"), .readings = 24},
         {"1 line after the header has a level whose thousands are grouped with a blank, a no-break space or an "
          "apostrophe (1 024, 1'024), which is not read as a number, and was left out of the report. It is line 25: " +
          q("20 190:30 1 024 1") + "."}},
        {"levels grouped with an apostrophe, beside a note",
         {.leftOut = Lines(1, 6, "pump off"), .grouped = Lines(2, 9, "4\t90:00\t1'024\t8"), .readings = 24},
         {"1 line after the header is not a reading (a point number, a time as minutes:seconds and a level, then "
          "an optional mark) and was left out of the report. It is line 6: " + q("pump off") + ".",
          "2 lines after the header have levels whose thousands are grouped with a blank, a no-break space or an "
          "apostrophe (1 024, 1'024), which are not read as numbers, and were left out of the report. The first is "
          "line 9: " + q("4\t90:00\t1'024\t8") + "."}},
        {"the second of two readings with fewer digits and no end",
         {.cutShort = Lines(1, 7, "2\t10:00\t999"), .cutNoEnd = true, .readings = 1},
         {"The file holds 1 reading only: a rate needs readings at two different times, so the table shows n/a.",
          "The file's last line, line 7, " + q("2\t10:00\t999") +
              ", was taken for a reading cut short and left out of the report: its level has fewer digits before "
              "the decimal mark than the level of the one reading before it, and the line has no line end."}},
        {"the second of two readings with fewer digits, a hundred times below",
         {.cutShort = Lines(1, 7, "2\t10:00\t12"), .readings = 1},
         {"The file holds 1 reading only: a rate needs readings at two different times, so the table shows n/a.",
          "The file's last line, line 7, " + q("2\t10:00\t12") +
              ", was taken for a reading cut short and left out of the report: its level has fewer digits before "
              "the decimal mark than the level of the one reading before it, and it is a hundred times or more "
              "below it."}},
        {"a last line that lost its mark",
         {.cutShort = Lines(1, 30, "25\t240:00\t1.23"), .cutNoMark = true, .readings = 24},
         {"The file's last line, line 30, " + q("25\t240:00\t1.23") +
          ", was taken for a reading cut short and left out of the report: its mark is missing, though the "
          "readings before it have one, and its level has fewer digits before the decimal mark than the level "
          "before it."}},
        {"a last line out of line, without its end",
         {.cutShort = Lines(1, 30, "25\t240:00\t12"), .cutNoEnd = true, .cutOutOfLine = true, .readings = 24},
         {"The file's last line, line 30, " + q("25\t240:00\t12") +
          ", was taken for a reading cut short and left out of the report: its level is out of line with the "
          "readings before it, and its digits begin a level in line with them."}},
        {"a last line out of line, ended, less than a hundred times off",
         {.cutShort = Lines(1, 30, "25\t240:00\t137"), .cutOutOfLine = true, .cutMayBeReal = true, .readings = 24},
         {"The file's last line, line 30, " + q("25\t240:00\t137") +
          ", was taken for a reading cut short and left out of the report: its level is out of line with the "
          "readings before it, and its digits begin a level in line with them. It may also be a real reading (a "
          "refill or a pump restart at the last reading); the file itself is unchanged."}},
        {"a stray",
         {.strays = Lines(1, 8, "3\t20:00\t1,5\t1"), .readings = 24},
         {"1 level is written the other way from the file's levels (such as 1,5 among levels like 998.5) and is "
          "far off the levels around it, so it was left out of the report. It is line 8: " +
          q("3\t20:00\t1,5\t1") + "."}},
        {"strays",
         {.strays = Lines(2, 8, "3\t20:00\t1,5\t1"), .readings = 24},
         {"2 levels are written the other way from the file's levels (such as 1,5 among levels like 998.5) and are "
          "far off the levels around them, so they were left out of the report. The first is line 8: " +
          q("3\t20:00\t1,5\t1") + "."}},
        {"a level far off, kept",
         {.farOff = Lines(1, 30, "25\t240:00\t2600\t1"), .readings = 25},
         {"1 level is far off the levels beside it (a hundred times or more, and more than three of the series' "
          "steps); it is in the report as written. It is line 30: " + q("25\t240:00\t2600\t1") + "."},
         kLook},
        {"levels far off, kept",
         {.farOff = Lines(2, 6, "1\t0:00\t0,5"), .readings = 25},
         {"2 levels are far off the levels beside them (a hundred times or more, and more than three of the "
          "series' steps); they are in the report as written. The first is line 6: " + q("1\t0:00\t0,5") + "."},
         kLook},
        {"a level far off that reads two ways, kept",
         {.farOff = Lines(1, 30, "25\t240:00\t790,000\t1"),
          .farOffTwoWays = Lines(1, 30, "25\t240:00\t790,000\t1"),
          .farOffRead = 790000,
          .farOffOther = 790,
          .readings = 25},
         {"1 level is far off the levels beside it (a hundred times or more, and more than three of the series' "
          "steps); it is in the report as read. It is line 30: " + q("25\t240:00\t790,000\t1") +
          ", read as 790000; it could also be 790."},
         kLook},
        {"levels far off, one that reads two ways, kept",
         {.farOff = Lines(2, 8, "3\t20:00\t5\t1"),
          .farOffTwoWays = Lines(1, 30, "25\t240:00\t790,000\t1"),
          .farOffRead = 790000,
          .farOffOther = 790,
          .readings = 25},
         {"2 levels are far off the levels beside them (a hundred times or more, and more than three of the "
          "series' steps); they are in the report as read. The first is line 8: " + q("3\t20:00\t5\t1") +
          ". Of them, 1 can be read two ways, the first in line 30: " + q("25\t240:00\t790,000\t1") +
          ", read as 790000; it could also be 790."},
         kLook},
        {"readings with their fields split at a semicolon",
         {.otherSeparator = Lines(25, 6, "1;0:00;0;2"), .separator = ';'},
         {"The file holds no readings: there is nothing to report.",
          "25 lines after the header have their fields separated by \";\" instead of TABs, as another program "
          "saves text; they would be readings so split, but were left out of the report. The first is line 6: " +
          q("1;0:00;0;2") + "."}},
        {"one reading with its fields split at a comma",
         {.otherSeparator = Lines(1, 9, "4,30:00,998,1"), .separator = ',', .readings = 3},
         {"1 line after the header has its fields separated by \",\" instead of TABs, as another program saves "
          "text; it would be a reading so split, but was left out of the report. It is line 9: " +
          q("4,30:00,998,1") + "."}},
        {"readings at the end of the header",
         {.inHeader = Lines(2, 4, "Start 0:00 0"), .readings = 24},
         {"2 lines at the end of the header (the first 5 lines, or 9 in a saved file) read like readings and were "
          "left out of the report: lines of the header may be missing, or lines like readings added to it. The "
          "first is line 4: " + q("Start 0:00 0") + "."}},
        {"a level that reads two ways in a file that shows both",
         {.twoWays = Lines(1, 9, "4\t90:00\t1,024\t7"),
          .twoWaysRead = 1024,
          .twoWaysOther = 1.024,
          .showsPointDecimal = Lines(2, 7, "2\t30:00\t85.5\t7"),
          .showsCommaDecimal = Lines(1, 6, "1\t0:00\t342,6\t7"),
          .readings = 5},
         {"The file's levels show both ways of writing numbers: 2 a point as the decimal mark or a comma between "
          "thousands, the first in line 7: " + q("2\t30:00\t85.5\t7") + "; 1 a comma as the decimal mark or a "
          "point between thousands, the first in line 6: " + q("1\t0:00\t342,6\t7") + ". All are in the report "
          "as read.",
          "1 level can be read two ways (its point or comma may group thousands or mark the decimals), and the "
          "file's other levels do not show which. It is line 9: " + q("4\t90:00\t1,024\t7") +
              ", read as 1024; it could also be 1.024."},
         kLook},
        {"levels shown both ways, none that reads two ways",
         {.showsPointDecimal = Lines(3, 13, "8\t70:00\t342.6\t1"),
          .showsCommaDecimal = Lines(5, 5, "1\t0:00\t0,000\t2"),
          .readings = 25},
         {"The file's levels show both ways of writing numbers: 3 a point as the decimal mark or a comma between "
          "thousands, the first in line 13: " + q("8\t70:00\t342.6\t1") + "; 5 a comma as the decimal mark or a "
          "point between thousands, the first in line 5: " + q("1\t0:00\t0,000\t2") + ". All are in the report "
          "as read."},
         kLook},
    };
    // Each case runs on the unit's header with an empty rate and area, so the notes alone decide
    // the sentences.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const loadnotes::Words words = loadnotes::Compose(c.notes, macroman::TextList(kUnitHeader), "", "");
        // QStringList equality checks the count, the order and every character of each sentence at
        // once.
        EXPECT_EQ(words.findings, c.findings);
        // The headline must follow the findings of the same notes. For example, far-off or two-way
        // levels alone give the look headline, while the sentence about a stray level keeps the
        // left-out headline.
        EXPECT_EQ(words.what, c.what);
    }
}

// The box's headline says what happened, the first that applies: a line, a
// level or part of a saved header left out; else readings that give no
// rate; else readings all in the report, some of which may need a look.
TEST(LoadNotes, TheHeadlineSaysWhatHappened) {
    // This builds a nine-line saved header for the rate and area cases.
    std::vector<QString> saved = kSavedHeader;
    saved.insert(saved.end(), kUnitHeader.begin(), kUnitHeader.end());
    // The first saved line, the title, is dropped, so the header holds only part of what a save
    // writes. That alone gives the left-out headline.
    const std::vector<QString> lostALine(saved.begin() + 1, saved.end());
    // One line serves every kind of note, because the headline depends only on which kinds are set
    // and not on their text.
    const DataSectionNotes::Lines line = Lines(1, 9, "4\t90:00\t983\t8");
    const struct {
        const char* name;
        DataSectionNotes notes;
        // This is a reference to one of the three headline constants. They live for the whole
        // program, so the reference cannot dangle while the cases are used.
        const QString& what;
        // The default is the unit's own header, which adds no finding of its own.
        std::vector<QString> lines = kUnitHeader;
        // An empty rate and area, as in the other tests, say nothing about a saved header.
        QString rate = QString(), area = QString();
        // When set, a default TooLarge is passed to Compose. The cases that set it expect the
        // no-rate headline even beside a far-off level.
        bool tooLarge = false;
    } cases[] = {
        // Something left out.
        {"a line that is no reading", {.leftOut = line, .readings = 5}, kLeftOut},
        {"grouped levels", {.grouped = line, .readings = 5}, kLeftOut},
        {"a line split by a comma", {.otherSeparator = line, .separator = ',', .readings = 5}, kLeftOut},
        {"a cut", {.cutShort = line, .cutOutOfLine = true, .readings = 5}, kLeftOut},
        {"readings in the header", {.inHeader = line, .readings = 5}, kLeftOut},
        {"a stray", {.strays = line, .readings = 5}, kLeftOut},
        {"a UTF-16 file", {.utf16 = true}, kLeftOut},
        {"a file without readings", {}, kLeftOut},
        {"a saved header without its first line", {.readings = 5}, kLeftOut, lostALine},
        {"a saved rate that is no number", {.readings = 5}, kLeftOut, saved, "1/4", "450"},
        {"a saved area that is no number", {.readings = 5}, kLeftOut, saved, ".25", "6 mm/day"},
        // Nothing left out, but no rate.
        {"one reading", {.readings = 1}, kNoRate},
        {"one time only", {.readings = 3, .sameTime = "5:00"}, kNoRate},
        {"numbers too large", {.readings = 5}, kNoRate, kUnitHeader, "", "", true},
        // Every reading in the report, something to look at.
        {"far off", {.farOff = line, .readings = 5}, kLook},
        {"two ways", {.twoWays = line, .twoWaysRead = 1024, .twoWaysOther = 1.024, .readings = 5}, kLook},
        {"both ways", {.showsPointDecimal = line, .showsCommaDecimal = line, .readings = 5}, kLook},
        {"time back", {.timeBack = line, .readings = 5}, kLook},
        {"a saved area that reads two ways", {.readings = 5}, kLook, saved, ".25", "1.250"},
        // The first that applies.
        {"a cut beside one reading", {.cutShort = line, .cutNoEnd = true, .readings = 1}, kLeftOut},
        {"a stray beside a level far off", {.strays = line, .farOff = line, .readings = 5}, kLeftOut},
        {"a rate that is no number beside time back", {.timeBack = line, .readings = 5}, kLeftOut, saved, "1/4",
         "450"},
        {"numbers too large and far off", {.farOff = line, .readings = 5}, kNoRate, kUnitHeader, "", "", true},
        {"one time only and two ways",
         {.twoWays = line, .twoWaysRead = 1024, .twoWaysOther = 1.024, .readings = 3, .sameTime = "5:00"},
         kNoRate},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The value is built only for the cases that ask for it. The others pass nullopt, so the
        // same five-argument call serves every case.
        const std::optional<loadnotes::TooLarge> tooLarge =
            c.tooLarge ? std::optional(loadnotes::TooLarge{}) : std::nullopt;
        const loadnotes::Words words =
            loadnotes::Compose(c.notes, macroman::TextList(c.lines), c.rate, c.area, tooLarge);
        // Every case here carries at least one finding. A headline therefore always comes with a
        // sentence that explains it.
        EXPECT_FALSE(words.findings.isEmpty());
        // On failure this prints the findings, which shows which kinds Compose took to be present.
        EXPECT_EQ(words.what, c.what) << words.findings.join(QLatin1Char('\n')).toStdString();
    }
}

// A quoted line shows what the file holds: cut to 60 characters as read,
// with "…" only where something was cut, however many escapes the shown
// characters take and however many 16-bit units they are; every space but
// the blank shown as an escape, and a TAB as "⇥".
TEST(LoadNotes, AQuotedLineShowsItsFirst60CharactersAsRead) {
    // This is one character outside the 16-bit range, built from a single code point, so it takes
    // two UTF-16 units. The cases check that the cut counts characters and never splits the pair.
    const QString wave = QString::fromUcs4(U"\U0001F30A");
    // This builds a line of n plain characters that need no escape, so the cut alone decides what
    // is shown.
    const auto x = [](qsizetype n) { return QString(n, QLatin1Char('x')); };
    // The ellipsis is a single character, appended only when characters beyond the sixtieth were
    // dropped. Exactly sixty characters show no mark.
    const QString ellipsis = QString(QChar(0x2026));
    const struct {
        const char* name;
        QString line;
        // This is what should appear between the quotes. Both cut points follow from it: with
        // x(59) + wave + "y", the wave is the sixtieth character and is kept, and only the "y"
        // gives way to the ellipsis.
        QString shown;
    } cases[] = {
        {"59 characters", x(59), x(59)},
        {"60 characters", x(60), x(60)},
        {"61 characters", x(61), x(60) + ellipsis},
        {"60 characters, one outside the 16-bit range", x(59) + wave, x(59) + wave},
        {"61 characters, the 60th outside the 16-bit range", x(59) + wave + "y", x(59) + wave + ellipsis},
        {"61 characters, the 61st outside the 16-bit range", x(60) + wave, x(60) + ellipsis},
        {"60 characters, all outside the 16-bit range", QString(wave).repeated(60), QString(wave).repeated(60)},
        {"61 characters, all outside the 16-bit range", QString(wave).repeated(61),
         QString(wave).repeated(60) + ellipsis},
        {"60 characters that take escapes", QString(30, QChar(0x1b)) + QString(30, QChar(0xA0)),
         QStringLiteral("\\x{1b}").repeated(30) + QStringLiteral("\\x{a0}").repeated(30)},
        {"61 characters that take escapes", QString(61, QChar(0x2028)),
         QStringLiteral("\\x{2028}").repeated(60) + ellipsis},
        {"spaces between fields",
         QString::fromUtf16(u"1\u00A00:00\u2009"
                            "1000\u30007 \t8"),
         QStringLiteral("1\\x{a0}0:00\\x{2009}"
                        "1000\\x{3000}7 ⇥8")},
        // Each TAB is one character, shown as a mark of its own: as blanks
        // its fields would run together.
        {"TABs between fields", QStringLiteral("25\t240:00\t6\t2"), QStringLiteral("25⇥240:00⇥6⇥2")},
        {"61 characters, the 60th a TAB", x(59) + "\ty", x(59) + "⇥" + ellipsis},
    };
    // The escape cases show that the limit applies to characters as read, not to the shown length.
    // Thirty ESC and thirty no-break-space characters become sixty escapes with no ellipsis,
    // although they are far longer than sixty characters once shown.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Quoted puts double quotes around the shown text, so each case compares the whole quoted
        // form.
        EXPECT_EQ(loadnotes::Quoted(c.line), QLatin1Char('"') + c.shown + QLatin1Char('"'));
    }
}

}  // namespace
