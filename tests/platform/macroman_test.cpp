#include "platform/macroman.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string_view bytesOf(const std::string& s) { return std::string_view(s); }

TEST(MacRoman, DecodesAsciiDirectlyAndHighBytesThroughTheTable) {
    const struct { std::string bytes; std::u16string expected; } cases[] = {
        {"", u""},
        {"SAVE03\t12:30", u"SAVE03\t12:30"},
        {std::string("a\0b", 3), std::u16string(u"a\0b", 3)},  // NUL kept
        {"\x80\x8A\x9F", u"\u00C4\u00E4\u00FC"},                // Ä ä ü
        {"\xA5\xCA\xDB", u"\u2022\u00A0\u20AC"},                // bullet, no-break space, euro
        {"\xD0\xD1\xFF", u"\u2013\u2014\u02C7"},                // dashes, caron
        {"x\xA1y", u"x\u00B0y"},                                // degree sign between ASCII
    };
    for (const auto& c : cases)
        EXPECT_EQ(macroman::Decode(bytesOf(c.bytes)), QString::fromStdU16String(c.expected)) << c.bytes;
}

TEST(MacRoman, EveryByteRoundTripsThroughDecodeAndEncode) {
    std::string all;
    for (int b = 0; b < 256; ++b)
        all.push_back(static_cast<char>(b));
    const QString text = macroman::Decode(all);
    ASSERT_EQ(text.size(), 256);
    EXPECT_FALSE(text.contains(QChar(0xFFFD)));
    const QByteArray back = macroman::Encode(text);
    EXPECT_EQ(std::string(back.constData(), static_cast<size_t>(back.size())), all);
}

TEST(MacRoman, EncodeMapsWhatMacRomanCannotHoldToQuestionMarks) {
    const struct { std::u16string text; std::string expected; } cases[] = {
        {u"Pool 1", "Pool 1"},
        {u"\u00C4rger", "\x80rger"},
        {u"\u0141\u00F3d\u017A", "?\x97""d?"},  // Ł and ź are not in Mac Roman, ó is
        {u"a\U0001F600b", "a?b"},               // a surrogate pair is one character
        {u"a\xD800" u"b", "a?b"},               // a lone surrogate
        {std::u16string(u"x\0y", 3), std::string("x\0y", 3)},
    };
    for (const auto& c : cases) {
        const QByteArray out = macroman::Encode(QString::fromStdU16String(c.text));
        EXPECT_EQ(std::string(out.constData(), static_cast<size_t>(out.size())), c.expected);
    }
}

TEST(MacRoman, SplitsLinesAtCrLfCrCrLfCrOrLfWithoutATrailingEmptyLine) {
    const struct { std::string bytes; std::vector<QString> expected; } cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\n", {"a"}},
        {"a\r\n", {"a"}},
        {"a\r", {"a"}},
        {"\n", {""}},
        {"a\n\n", {"a", ""}},
        {"\r\n\r\n", {"", ""}},
        {"a\r\nb\rc\nd", {"a", "b", "c", "d"}},
        {"a\n\rb", {"a", "", "b"}},   // LF then CR: two line ends
        {"a\r\r\nb", {"a", "b"}},      // CR CR LF: a CRLF file converted twice, one line end
        {"a\r\r\n", {"a"}},
        {"a\r\r\r\nb", {"a", "", "b"}},  // CR, then CR CR LF
        {"a\r\rb", {"a", "", "b"}},      // two CRs without an LF: two line ends
        {"a\r\n\nb", {"a", "", "b"}},
        {"a\r\r", {"a", ""}},
        {"1\t0:00\t5\t0\r\r\n2\t0:30\t6\t0\r\r\n", {"1\t0:00\t5\t0", "2\t0:30\t6\t0"}},
        {"1\t0:00\t5\t0\r\n2\t0:30\t6\t0\r\n", {"1\t0:00\t5\t0", "2\t0:30\t6\t0"}},
        {std::string("a\0b\n", 4), {QString::fromLatin1("a\0b", 3)}},
        // A CRLF across the counter's 255-byte blocks is still one line end.
        {std::string(254, 'x') + "\r\n" + std::string(254, 'y') + "\r\r\r\n",
         {QString(254, u'x'), QString(254, u'y'), ""}},
        {std::string(253, 'x') + "\r\r\n" + std::string(252, 'y') + "\r\r\nz",
         {QString(253, u'x'), QString(252, u'y'), "z"}},
    };
    for (const auto& c : cases) {
        const QByteArray bytes(c.bytes.data(), static_cast<qsizetype>(c.bytes.size()));
        EXPECT_EQ(macroman::SplitLines(bytes), c.expected) << testing::PrintToString(c.bytes);
        // The count of lines ahead agrees, from the start and after one line.
        macroman::LineReader reader(bytes);
        EXPECT_EQ(reader.remainingLineCount(), c.expected.size()) << testing::PrintToString(c.bytes);
        reader.nextLineBytes();
        EXPECT_EQ(reader.remainingLineCount(), c.expected.empty() ? 0 : c.expected.size() - 1)
            << testing::PrintToString(c.bytes);
    }
}

// The save writes a last line without its end as it was read, so the reader
// tells which line had none.
TEST(MacRoman, LineReaderTellsALastLineWithoutItsEnd) {
    const struct { std::string bytes; std::vector<bool> unended; } cases[] = {
        {"a\nb", {false, true}},
        {"a\nb\n", {false, false}},
        {"a\r\r\n", {false}},
        {"a\r", {false}},
        {"x", {true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        macroman::LineReader reader(QByteArray(c.bytes.data(), static_cast<qsizetype>(c.bytes.size())));
        for (const bool unended : c.unended) {
            reader.nextLineBytes();
            EXPECT_EQ(reader.lastLineUnended(), unended);
        }
        EXPECT_TRUE(reader.atEnd());
        reader.nextLineBytes();  // beyond the end
        EXPECT_FALSE(reader.lastLineUnended());
    }
}

TEST(MacRoman, LineReaderReadsEmptyTextPastTheEnd) {
    macroman::LineReader reader(QByteArray("x\n"));
    EXPECT_FALSE(reader.atEnd());
    EXPECT_EQ(reader.readLine(), "x");
    EXPECT_TRUE(reader.atEnd());
    EXPECT_EQ(reader.readLine(), "");
    EXPECT_TRUE(reader.nextLineBytes().empty());
    EXPECT_TRUE(reader.atEnd());
    EXPECT_TRUE(macroman::LineReader().atEnd());
}

}  // namespace
