#include "platform/visible_escapes.h"

#include <gtest/gtest.h>

namespace {

// The escapes a message box and the log share (the log's own test runs the
// full table through the log). Here: a text that needs none comes back equal,
// an escape stands for one character, and a view that ends inside a surrogate
// pair is judged on its own characters, so the half it holds is a lone one.
TEST(VisibleEscapes, EscapesOnlyWhatCouldReadAsSomethingElse) {
    struct Case {
        QString text;
        QString shown;
    };
    const Case cases[] = {
        {"", ""},
        {QString::fromUtf16(u"r\u00e9sum\u00e9 2024.txt"), QString::fromUtf16(u"r\u00e9sum\u00e9 2024.txt")},
        {"a\nReason: forged", "a\\nReason: forged"},
        {QString::fromUtf16(u"report\u202EFDP.exe"), "report\\x{202e}FDP.exe"},
        {QString::fromUtf16(u"zero\u200Bwidth\u2060joiner"), "zero\\x{200b}width\\x{2060}joiner"},
        {"dir\\n.txt", "dir\\\\n.txt"},
        // Every space but the blank reads as a blank and is none.
        {QString::fromUtf16(u"1\u00A00:00\u2009"
                            "1000\u3000\u202F\u16807 x\ty"),
         "1\\x{a0}0:00\\x{2009}"
         "1000\\x{3000}\\x{202f}\\x{1680}7 x\ty"},
        {QString::fromUcs4(U"wave \U0001F30A tag\U000E0020"),
         QString::fromUcs4(U"wave \U0001F30A tag") + "\\x{e0020}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown.toStdString());
        EXPECT_EQ(escapes::Visible(c.text), c.shown);
    }
    const QString wave = QString::fromUcs4(U"ab\U0001F30Acd");
    EXPECT_EQ(escapes::Visible(QStringView(wave).first(3)), "ab\\x{d83c}");
    EXPECT_EQ(escapes::Visible(QStringView(wave).sliced(3)), "\\x{df0a}cd");
    EXPECT_EQ(escapes::Visible(QStringView(wave).sliced(2, 2)), QString::fromUcs4(U"\U0001F30A"));
}

// An escape is closed: whatever follows it (a digit, a letter that is a hex
// digit, a brace, a backslash, another escape) cannot be read as part of it,
// so the shown text reads back to exactly the characters it stands for.
TEST(VisibleEscapes, AnEscapeNeverRunsIntoWhatFollowsIt) {
    // Reads a shown text back: "\\", "\n", "\r" and "\x{hex}".
    const auto readBack = [](const QString& shown) {
        QString out;
        for (qsizetype i = 0; i < shown.size(); ++i) {
            if (shown.at(i) != QLatin1Char('\\')) {
                out += shown.at(i);
                continue;
            }
            const QChar kind = shown.at(++i);
            if (kind == QLatin1Char('\\') || kind == QLatin1Char('n') || kind == QLatin1Char('r')) {
                out += kind == QLatin1Char('n') ? QChar(u'\n') : kind == QLatin1Char('r') ? QChar(u'\r') : kind;
                continue;
            }
            EXPECT_EQ(kind, QLatin1Char('x'));
            EXPECT_EQ(shown.at(i + 1), QLatin1Char('{'));
            const qsizetype close = shown.indexOf(QLatin1Char('}'), i);
            bool ok = false;
            const char32_t u = shown.sliced(i + 2, close - i - 2).toUInt(&ok, 16);
            EXPECT_TRUE(ok) << shown.toStdString();
            if (u > 0xFFFF) {
                out += QString::fromUcs4(&u, 1);
            } else {
                out += QChar(static_cast<char16_t>(u));
            }
            i = close;
        }
        return out;
    };
    const QString texts[] = {
        QString::fromUtf16(u"1\u00A00:00"),
        QString::fromUtf16(u"\u00A0" "0024\u00A0abc"),
        QStringLiteral("\x1b") + "b[0m" + QChar(0x85) + "85",
        QString::fromUtf16(u"\u2028" "2028{}\u202E" "e}"),
        QString::fromUcs4(U"\U000E0041" "41\U0001F30A") + QChar(0xD800) + "0",
        QStringLiteral("\\x{41}\n\\") + QChar(0) + "0\r\n",
    };
    for (const QString& text : texts) {
        const QString shown = escapes::Visible(text);
        SCOPED_TRACE(shown.toStdString());
        EXPECT_EQ(readBack(shown), text);
    }
    EXPECT_EQ(escapes::Visible(texts[0]), QStringLiteral("1\\x{a0}0:00"));
}

}  // namespace
