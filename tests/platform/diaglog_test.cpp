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
