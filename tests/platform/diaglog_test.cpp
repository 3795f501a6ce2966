#include "platform/diaglog.h"

#include <gtest/gtest.h>

TEST(DiagLogTest, KeepsLinesInOrderAndTakesFormatCharactersLiterally) {
    DiagLog::setSyslogEnabled(false);
    DiagLog::clear();
    DiagLog::write("m_table_Invalidate:  reason = Title changed");
    DiagLog::write("%s %n %x");  // must never be used as a format
    const QStringList expected{"m_table_Invalidate:  reason = Title changed", "%s %n %x"};
    EXPECT_EQ(DiagLog::lines(), expected);
    DiagLog::clear();
    EXPECT_TRUE(DiagLog::lines().isEmpty());
}

// Outside text in a line (a file name, a reason) cannot split it into a
// second, forged line, nor send a terminal escape sequence; tab stays.
TEST(DiagLogTest, ControlCharactersAreWrittenAsEscapes) {
    DiagLog::setSyslogEnabled(false);
    struct Case {
        QString line;
        QString kept;
    };
    const Case cases[] = {
        {"save failed: /tmp/a\nbasinscope-reporter[1]: fake", "save failed: /tmp/a\\nbasinscope-reporter[1]: fake"},
        {"name\r\x1b[2Jx\x7f", "name\\r\\x1b[2Jx\\x7f"},
        {QString::fromUtf16(u"nul\u0000 nel\u0085 ls\u2028", 13), "nul\\x00 nel\\x85 ls\\u2028"},
        {"col\tcol", "col\tcol"},
        {"caf\u00e9", "caf\u00e9"},
    };
    for (const Case& c : cases) {
        DiagLog::clear();
        DiagLog::write(c.line);
        EXPECT_EQ(DiagLog::lines(), QStringList{c.kept});
    }
    DiagLog::clear();
}
