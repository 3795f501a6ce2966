// One line fitted to its room: the beginning kept, whole words, then "…".
#include <QString>

#include <gtest/gtest.h>

#include "platform/text_fit.h"
#include "support/fitted_line.h"

namespace {

using textfit::FitLine;
using textfit::Given;

const QString kEllipsis(QChar(0x2026));

// Every character one unit wide, blanks and the ellipsis too.
std::function<bool(const QString&)> Room(double units) {
    return [units](const QString& s) { return static_cast<double>(s.size()) <= units; };
}

TEST(FitLine, KeepsTheBeginningUpToTheLastWholeWordThatFits) {
    struct Case {
        const char* label;
        QString text;
        double room;
        Given given;
        QString expected;
    };
    const Case cases[] = {
        {"fits exactly", "alpha beta", 10, Given::Whole, "alpha beta"},
        {"empty", "", 0, Given::Whole, ""},
        {"one short: the last word goes", "alpha beta", 9, Given::Whole, "alpha…"},
        // "alpha beta…" is 11 wide: the ellipsis needs room of its own.
        {"room for the words but not the ellipsis", "alpha beta gamma", 10, Given::Whole, "alpha…"},
        {"blanks before the cut are dropped", "alpha   beta gamma", 9, Given::Whole, "alpha…"},
        {"a tab separates words", "alpha\tbeta gamma", 11, Given::Whole, "alpha\tbeta…"},
        {"leading blanks stay", "  alpha beta", 8, Given::Whole, "  alpha…"},
        // No whole word fits: the one word is cut, with the ellipsis.
        {"one word too long", "abcdefghij", 5, Given::Whole, "abcd…"},
        {"first word too long", "abcdefghij klm", 5, Given::Whole, "abcd…"},
        {"first word too long after blanks", "  abcdefghij", 5, Given::Whole, "  ab…"},
        {"only the ellipsis fits", "abcdefghij", 1, Given::Whole, "…"},
        {"not even the ellipsis", "abcdefghij", 0, Given::Whole, ""},
        {"nothing but blanks", "          ", 4, Given::Whole, "…"},
        // A beginning of a longer text: it never shows as if whole, and its
        // last word may be a cut one.
        {"beginning that fits", "alpha beta", 20, Given::Beginning, "alpha…"},
        {"beginning ending at a blank", "alpha beta ", 20, Given::Beginning, "alpha beta…"},
        {"beginning of one word", "abcdefghij", 20, Given::Beginning, "abcdefghij…"},
        {"beginning of one word, cut", "abcdefghij", 5, Given::Beginning, "abcd…"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FitLine(c.text, Room(c.room), kEllipsis, c.given), c.expected) << c.label;
    }
}

// Where the last word that fits ends at every distance from the edge, the
// line ends with a whole word of the text and "…", and the next word would
// not have fitted.
TEST(FitLine, EndsWithAWholeWordAtEverySlack) {
    const QString words = QStringLiteral("a bb ccc dddd eeeee ffffff g hh iii jjjj kkkkk llllll");
    const auto width = [](const QString& s) { return static_cast<double>(s.size()); };
    for (int room = 2; room < words.size(); ++room) {
        SCOPED_TRACE(room);
        EXPECT_TRUE(testsupport::EndsWithTheLastWholeWordThatFits(words, FitLine(words, Room(room)), width, room));
    }
}

// A cut never splits a character outside the basic plane nor separates a
// letter from its combining mark.
TEST(FitLine, CutsBetweenWholeCharacters) {
    const QString wave = QString::fromUcs4(U"\U0001F30A");
    const QString text = wave + wave + wave + wave;  // eight UTF-16 units
    // Room for six units: two waves and the ellipsis (five), not half of a third.
    EXPECT_EQ(FitLine(text, Room(6)), wave + wave + kEllipsis);
    const QString accented = QStringLiteral("e\u0301e\u0301e\u0301e\u0301");
    EXPECT_EQ(FitLine(accented, Room(6)), QStringLiteral("e\u0301e\u0301") + kEllipsis);
}

// The measure is asked a few times, not once per character.
TEST(FitLine, MeasuresLogarithmicallyOften) {
    QString text;
    for (int i = 0; i < 5000; ++i)
        text += QStringLiteral("word ");
    int asked = 0;
    const QString line = FitLine(text, [&](const QString& s) {
        ++asked;
        return s.size() <= 100;
    });
    EXPECT_EQ(line.size(), 100);
    EXPECT_LE(asked, 20);
}

}  // namespace
