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
        {QString::fromUtf16(u"report\u202EFDP.exe"), "report\\u202eFDP.exe"},
        {QString::fromUtf16(u"zero\u200Bwidth\u2060joiner"), "zero\\u200bwidth\\u2060joiner"},
        {"dir\\n.txt", "dir\\\\n.txt"},
        // Every space but the blank reads as a blank and is none.
        {QString::fromUtf16(u"1\u00A00:00\u2009"
                            "1000\u3000\u202F\u16807 x\ty"),
         "1\\xa00:00\\u2009"
         "1000\\u3000\\u202f\\u16807 x\ty"},
        {QString::fromUcs4(U"wave \U0001F30A tag\U000E0020"),
         QString::fromUcs4(U"wave \U0001F30A tag") + "\\U000e0020"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown.toStdString());
        EXPECT_EQ(escapes::Visible(c.text), c.shown);
    }
    const QString wave = QString::fromUcs4(U"ab\U0001F30Acd");
    EXPECT_EQ(escapes::Visible(QStringView(wave).first(3)), "ab\\ud83c");
    EXPECT_EQ(escapes::Visible(QStringView(wave).sliced(3)), "\\udf0acd");
    EXPECT_EQ(escapes::Visible(QStringView(wave).sliced(2, 2)), QString::fromUcs4(U"\U0001F30A"));
}

}  // namespace
