// The four lines a save writes on top of a data file, and the one test that
// tells them from a unit's header.
#include "data/saved_header.h"

#include "platform/macroman.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(SavedHeader, OnlyTheFourPrefixesInOrderMakeASavedHeader) {
    const struct {
        const char* name;
        std::vector<QString> lines;
        bool saved;
    } cases[] = {
        {"the four prefixes",
         {"Title: A", "SubTitle: B", "Estimated Evaporation Rate: .1875", "Pool Area: 300.0", "x"},
         true},
        {"empty values", {"Title: ", "SubTitle: ", "Estimated Evaporation Rate: ", "Pool Area: "}, true},
        {"a unit's title beginning with Title", {"Title Pool 7", "SAVE 01", "Saved: x", "u", "v"}, false},
        {"Titleist", {"Titleist Country Club", "SubTitle: ", "Estimated Evaporation Rate: ", "Pool Area: "}, false},
        {"three of four", {"Title: A", "SubTitle: B", "Estimated Evaporation Rate: 1", "Area: 2"}, false},
        {"out of order", {"SubTitle: B", "Title: A", "Estimated Evaporation Rate: 1", "Pool Area: 2"}, false},
        // What an editor leaves of a saved file: letter case changed, the
        // blank after an empty value's colon trimmed (or blanks added).
        {"other letter case", {"title: A", "SUBTITLE: B", "Estimated evaporation rate: 1", "pool AREA: 2"}, true},
        {"empty values trimmed", {"Title:", "SubTitle:", "Estimated Evaporation Rate:", "Pool Area:"}, true},
        {"blanks after a trimmed colon",
         {"TITLE:  ", "subtitle:\t", "Estimated Evaporation Rate:", "Pool Area:"},
         true},
        // ... and what a little more editing leaves: no blank or a tab after a
        // colon, blanks or tabs before a prefix.
        {"no blank before a value", {"Title:A", "SubTitle: B", "Estimated Evaporation Rate: 1", "Pool Area: 2"}, true},
        {"a tab after a colon", {"Title:\tA", "SubTitle:\tB", "Estimated Evaporation Rate:\t1", "Pool Area:\t2"}, true},
        {"blanks and tabs before the prefixes",
         {"  Title: A", "\tSubTitle: B", " \tEstimated Evaporation Rate: 1", "    Pool Area: 2"},
         true},
        {"a line deleted", {"Title: A", "SubTitle: B", "Pool Area: 2", "Backyard Pool"}, false},
        {"a blank inside a prefix", {"Title : A", "SubTitle: B", "Estimated Evaporation Rate: 1", "Pool Area: 2"}, false},
        {"Title Pool 7", {"Title Pool 7", "SubTitle: ", "Estimated Evaporation Rate: ", "Pool Area: "}, false},
        {"prefix without its colon", {"Title", "SubTitle", "Estimated Evaporation Rate", "Pool Area"}, false},
        {"prefix after other text",
         {"x Title: A", "SubTitle: B", "Estimated Evaporation Rate: 1", "Pool Area: 2"},
         false},
        {"fewer than four lines", {"Title: A", "SubTitle: B", "Estimated Evaporation Rate: 1"}, false},
        {"no lines", {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(savedheader::BeginsWithSavedHeader(c.lines), c.saved);
        EXPECT_EQ(savedheader::BeginsWithSavedHeader(macroman::TextList(c.lines)), c.saved);
    }
}

TEST(SavedHeader, FirstPrefixedLineFindsWhatIsLeftOfASavedHeader) {
    const struct { const char* name; std::vector<QString> lines; int first; } cases[] = {
        {"a line deleted", {"Backyard Pool", "SubTitle: B", "Estimated Evaporation Rate: 1", "Pool Area: 2"}, 1},
        {"a prefix in the wrong place", {"Pool Area: 2", "x", "y", "z"}, 0},
        {"a unit's title with Title", {"Title Pool 7", "SAVE 01", "Saved: x", "Unit"}, -1},
        {"only the fifth line", {"a", "b", "c", "d", "Title: A"}, -1},
        {"no lines", {}, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(savedheader::FirstPrefixedLine(c.lines), c.first);
        EXPECT_EQ(savedheader::FirstPrefixedLine(macroman::TextList(c.lines)), c.first);
    }
}

// What broke a saved header: the first of its four lines without its own
// prefix, missing or out of place.
TEST(SavedHeader, FirstLineWithoutItsPrefixIsTheOneThatBrokeIt) {
    const struct {
        const char* name;
        std::vector<QString> lines;
        int first;
    } cases[] = {
        {"whole", {"Title: A", "SubTitle: B", "Estimated Evaporation Rate: 1", "Pool Area: 2", "x"}, -1},
        {"a title a spreadsheet wrapped in quotes",
         {"\"Title: A \"\"B\"\"\"", "SubTitle: B", "Estimated Evaporation Rate: 1", "Pool Area: 2"},
         0},
        {"a line deleted", {"Title: A", "SubTitle: B", "Pool Area: 2", "Backyard Pool"}, 2},
        {"two lines swapped", {"Title: A", "Estimated Evaporation Rate: 1", "SubTitle: B", "Pool Area: 2"}, 1},
        {"the last line lost", {"Title: A", "SubTitle: B", "Estimated Evaporation Rate: 1", "Pool"}, 3},
        {"three lines only", {"Title: A", "SubTitle: B", "Estimated Evaporation Rate: 1"}, 3},
        {"no lines", {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(savedheader::FirstLineWithoutItsPrefix(c.lines), c.first);
        EXPECT_EQ(savedheader::FirstLineWithoutItsPrefix(macroman::TextList(c.lines)), c.first);
    }
}

TEST(SavedHeader, ValueIsTheTextAfterItsOwnPrefixOnly) {
    EXPECT_EQ(savedheader::Value(QStringLiteral("Title: Title: x"), 0), QStringLiteral("Title: x"));
    EXPECT_EQ(savedheader::Value(QStringLiteral("Estimated Evaporation Rate: .2500"), 2), QStringLiteral(".2500"));
    EXPECT_EQ(savedheader::Value(QStringLiteral("Pool Area: "), 3), QString());
    EXPECT_EQ(savedheader::Value(QStringLiteral("SUBTITLE: Week 2"), 1), QStringLiteral("Week 2"));
    EXPECT_EQ(savedheader::Value(QStringLiteral("pool area: 450.0"), 3), QStringLiteral("450.0"));
    EXPECT_EQ(savedheader::Value(QStringLiteral("SubTitle:"), 1), QString());
    // TABs and blanks at the end are no part of a value, which may then be
    // empty; what stands before it stays.
    EXPECT_EQ(savedheader::Value(QStringLiteral("subtitle: \t"), 1), QString());
    EXPECT_EQ(savedheader::Value(QStringLiteral("SubTitle:\t "), 1), QString());
    EXPECT_EQ(savedheader::Value(QStringLiteral("Title: Haddad Pool\t\t\t"), 0), QStringLiteral("Haddad Pool"));
    EXPECT_EQ(savedheader::Value(QStringLiteral("Pool Area:  450.0 \t "), 3), QStringLiteral(" 450.0"));
    // One blank, one tab or nothing after the colon; a value's own further
    // blanks stay part of it.
    EXPECT_EQ(savedheader::Value(QStringLiteral("Title:Smith"), 0), QStringLiteral("Smith"));
    EXPECT_EQ(savedheader::Value(QStringLiteral("Title:\tSmith"), 0), QStringLiteral("Smith"));
    EXPECT_EQ(savedheader::Value(QStringLiteral("  \tTitle:  Smith"), 0), QStringLiteral(" Smith"));
    EXPECT_EQ(savedheader::Value(QStringLiteral("\tPool Area:1,250.0"), 3), QStringLiteral("1,250.0"));
    // A line without its prefix carries no value, wherever the prefix stands.
    EXPECT_EQ(savedheader::Value(QStringLiteral("2 Pool Area: 450"), 3), QString());
    EXPECT_EQ(savedheader::Value(QStringLiteral("Pool Area: 450"), 2), QString());
}

// The title and subtitle are written as their words alone, as the next load
// reads them: a TAB or blank typed or pasted at their end (a spreadsheet's
// padded cell) is dropped, also where a line break became one; one inside
// stays.
TEST(SavedHeader, WritesTheTitleAndSubtitleWithoutPaddingAtTheirEnd) {
    QByteArray out;
    savedheader::Append(out, QStringLiteral("Haddad Pool\t\t\t"), QStringLiteral(" Week\t2 \t\r\n"),
                        QStringLiteral(".1875"), QStringLiteral("300.0"));
    EXPECT_EQ(out, QByteArray("Title: Haddad Pool\nSubTitle:  Week\t2\nEstimated Evaporation Rate: .1875\n"
                              "Pool Area: 300.0\n"));
}

TEST(SavedHeader, WritesFourMacRomanLinesThatReadBackAsASavedHeader) {
    QByteArray out = "before\n";
    savedheader::Append(out, QStringLiteral("Caf\u00E9\r\nPool"), QStringLiteral("Week\n2"), QStringLiteral(".1875"),
                        QStringLiteral("300.0"));
    EXPECT_EQ(out, QByteArray("before\nTitle: Caf\x8E  Pool\nSubTitle: Week 2\n"
                              "Estimated Evaporation Rate: .1875\nPool Area: 300.0\n"));
    const std::vector<QString> lines = macroman::SplitLines(out.mid(7));
    EXPECT_TRUE(savedheader::BeginsWithSavedHeader(lines));
    EXPECT_EQ(savedheader::Value(lines.at(0), 0), QStringLiteral("Caf\u00E9  Pool"));
}

}  // namespace
