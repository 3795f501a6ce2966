// The words a load tells the user about what of a data file it could not
// use as it stands.
#include "data/load_notes.h"

#include <QString>

#include <gtest/gtest.h>

#include <vector>

namespace {

const std::vector<QString> kUnitHeader = {"Backyard Pool", "SAVE 03", "Saved: x", "Unit", "Pt"};
const std::vector<QString> kSavedHeader = {"Title: T", "SubTitle: S", "Estimated Evaporation Rate: .25",
                                           "Pool Area: 450"};

DataSectionNotes::Lines Lines(std::size_t count, std::size_t line, const char* text) {
    return {count, line, QString::fromLatin1(text)};
}

TEST(LoadNotes, OneSentenceForEachKindFound) {
    std::vector<QString> saved = kSavedHeader;
    saved.insert(saved.end(), kUnitHeader.begin(), kUnitHeader.end());
    std::vector<QString> lostALine = {"Title: T", "SubTitle: S", "Pool Area: 450"};
    lostALine.insert(lostALine.end(), kUnitHeader.begin(), kUnitHeader.end());
    const struct {
        const char* name;
        DataSectionNotes notes;
        std::vector<QString> lines;
        QString rate, area;
        std::vector<const char*> said;  // nothing: no message
    } cases[] = {
        {"the unit's own file", {.readings = 5}, kUnitHeader, "", "", {}},
        {"a saved file", {.readings = 5}, saved, ".2500", "1,250.0", {}},
        {"a saved file with empty and blank values", {.readings = 5}, saved, "", "  ", {}},
        {"lines left out",
         {.leftOut = Lines(3, 9, "pump off"), .readings = 5},
         kUnitHeader,
         "",
         "",
         {"3 lines after the header are not readings", "The first is line 9: \"pump off\"."}},
        {"one line left out",
         {.leftOut = Lines(1, 12, "pump off"), .readings = 5},
         kUnitHeader,
         "",
         "",
         {"1 line after the header is not a reading", "It is line 12: \"pump off\"."}},
        {"time goes back",
         {.timeBack = Lines(2, 20, "1\t0:00\t1000\t7"), .readings = 9},
         kUnitHeader,
         "",
         "",
         {"2 readings go back in time", "they are in the report as they stand", "line 20: \"1\t0:00\t1000\t7\""}},
        {"a last line cut short",
         {.cutShort = Lines(1, 11, "6\t2:3"), .readings = 5},
         kUnitHeader,
         "",
         "",
         {"The file ends inside its last line, which was left out of the report: line 11, \"6\t2:3\"."}},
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
         {"1 line of the header (the first 5 lines, or 9 in a saved file) is a reading and was left out of the "
          "report: a line of the header may be missing.",
          "It is line 5: \"1\t0:00\t1000\t7\"."}},
        {"a saved header that lost a line",
         {.readings = 5},
         lostALine,
         "",
         "",
         {"Lines 1 to 4 hold only part of the four lines a save writes", "line 1: \"Title: T\""}},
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
         {"\"\\x1b[31m\\\\012345678901234567890123456789012345678901234567890123\u2026\""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const loadnotes::Words words = loadnotes::Compose(c.notes, macroman::TextList(c.lines), c.rate, c.area);
        const QString all = words.findings.join(QLatin1Char('\n'));
        EXPECT_EQ(words.what.isEmpty(), c.said.empty()) << all.toStdString();
        EXPECT_EQ(words.findings.isEmpty(), c.said.empty());
        for (const char* s : c.said)
            EXPECT_TRUE(all.contains(QString::fromUtf8(s))) << s << "\nin: " << all.toStdString();
    }
}

}  // namespace
