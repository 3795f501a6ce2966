#include "platform/diaglog.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <syslog.h>

#include "support/fresh_run.h"

namespace {

// What the system log received: the calls of a sink installed in place of
// ::openlog and ::syslog.
struct Received {
    std::vector<std::string> opened;  // "ident option facility"
    std::vector<int> priorities;
    std::vector<std::string> formats;
    std::vector<std::string> texts;  // the "%s" argument; empty under any other format
};
Received gReceived;

void RecordOpen(const char* ident, int option, int facility) {
    gReceived.opened.push_back(std::string(ident) + " " + std::to_string(option) + " " + std::to_string(facility));
}

void RecordLine(int priority, const char* format, ...) {
    gReceived.priorities.push_back(priority);
    gReceived.formats.emplace_back(format);
    std::string text;
    // Only a plain "%s" is expanded: a line passed as the format must be
    // seen as such, not interpreted.
    if (std::string(format) == "%s") {
        va_list args;
        va_start(args, format);
        text = va_arg(args, const char*);
        va_end(args);
    }
    gReceived.texts.push_back(text);
}

// Installs the recording sink for one test and restores the previous one.
class DiagLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        gReceived = {};
        previous_ = DiagLog::setSyslogSink({&RecordOpen, &RecordLine});
        DiagLog::setSyslogEnabled(true);
        DiagLog::clear();
    }
    void TearDown() override {
        DiagLog::setSyslogEnabled(false);
        DiagLog::setSyslogSink(previous_);
        DiagLog::clear();
    }
    DiagLog::SyslogSink previous_{};
};

TEST_F(DiagLogTest, KeepsLinesInOrderAndHandsEachToSyslogAsAnArgumentOfPlainPercentS) {
    DiagLog::write("m_table_Invalidate:  reason = Title changed");
    DiagLog::write("%s %n %x");  // must never be used as a format
    const QStringList expected{"m_table_Invalidate:  reason = Title changed", "%s %n %x"};
    EXPECT_EQ(DiagLog::lines(), expected);
    EXPECT_EQ(gReceived.opened, std::vector<std::string>{"basinscope-reporter " + std::to_string(LOG_PID) + " " +
                                                         std::to_string(LOG_USER)});
    EXPECT_EQ(gReceived.priorities, (std::vector<int>{LOG_USER | LOG_NOTICE, LOG_USER | LOG_NOTICE}));
    EXPECT_EQ(gReceived.formats, (std::vector<std::string>{"%s", "%s"}));
    EXPECT_EQ(gReceived.texts, (std::vector<std::string>{expected[0].toStdString(), expected[1].toStdString()}));
    DiagLog::clear();
    EXPECT_TRUE(DiagLog::lines().isEmpty());
}

// Every test executable starts with the system log off, set once by the
// shared test support: in a fresh run of this executable, before any test
// could turn it on or off, a line is kept for the tests and never reaches the
// system log.
TEST(DiagLogInTests, TheSystemLogIsOffFromTheStart) {
    static constexpr const char* kFreshRun = "BASINSCOPE_DIAGLOG_FRESH_RUN";
    if (std::getenv(kFreshRun)) {
        gReceived = {};
        const DiagLog::SyslogSink previous = DiagLog::setSyslogSink({&RecordOpen, &RecordLine});
        DiagLog::write("kept only");
        EXPECT_EQ(DiagLog::lines(), QStringList{"kept only"});
        EXPECT_TRUE(gReceived.opened.empty());
        EXPECT_TRUE(gReceived.texts.empty());
        DiagLog::setSyslogSink(previous);
        return;
    }
    const testsupport::FreshRun run = testsupport::RunThisTestAfresh(
        "DiagLogInTests.TheSystemLogIsOffFromTheStart", {std::string(kFreshRun) + "=1"});
    ASSERT_EQ(run.spawnError, 0) << std::strerror(run.spawnError);
    EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << "the fresh run's checks failed (see above)";
}

// Outside text in a line (a file name, a reason) cannot split it into a second,
// forged line, send a terminal escape sequence, hide or reorder what it shows,
// or pass for an escape of its own; tab and ordinary letters stay. The system
// log gets exactly the escaped line that the kept copy holds.
TEST_F(DiagLogTest, OutsideTextIsEscapedInWhatTheSystemLogReceives) {
    struct Case {
        QString line;
        QString logged;
    };
    const Case cases[] = {
        {"save failed: /tmp/a\nbasinscope-reporter[1]: fake", "save failed: /tmp/a\\nbasinscope-reporter[1]: fake"},
        {"name\r\x1b[2Jx\x7f", "name\\r\\x{1b}[2Jx\\x{7f}"},
        {QString::fromUtf16(u"nul\u0000 nel\u0085 ls\u2028 ps\u2029", 17), "nul\\x{0} nel\\x{85} ls\\x{2028} ps\\x{2029}"},
        // The two characters backslash and n, as in a file name, against a real line feed.
        {"C:\\new\\x41.txt", "C:\\\\new\\\\x41.txt"},
        {"a\\\nb", "a\\\\\\nb"},
        // Bidirectional marks, embeddings, overrides and isolates.
        {QString::fromUtf16(u"\u200E\u200F\u202A\u202B\u202C\u202D\u202E\u2066\u2067\u2068\u2069"),
         "\\x{200e}\\x{200f}\\x{202a}\\x{202b}\\x{202c}\\x{202d}\\x{202e}\\x{2066}\\x{2067}\\x{2068}\\x{2069}"},
        {QString::fromUtf16(u"report\u202Etxt.exe"), "report\\x{202e}txt.exe"},
        // Other invisible format characters, one beyond the 16-bit range.
        {QString::fromUtf16(u"ad\u200Bmin\uFEFF \u061C \u00AD"), "ad\\x{200b}min\\x{feff} \\x{61c} \\x{ad}"},
        {QString::fromUcs4(U"tag\U000E0041\U000E007F"), "tag\\x{e0041}\\x{e007f}"},
        // A lone surrogate half, which UTF-8 cannot carry; a whole pair stays.
        {QStringLiteral("lone") + QChar(0xD800) + QStringLiteral("x"), "lone\\x{d800}x"},
        {QString::fromUcs4(U"pair \U0001F30A"), QString::fromUcs4(U"pair \U0001F30A")},
        // A character beyond the 16-bit range right after an escape and right
        // before one stays whole: both halves of its pair, in place.
        {QString::fromUcs4(U"a\n\U0001F30A\U0001F30A\x1b"), QString::fromUcs4(U"a\\n\U0001F30A\U0001F30A\\x{1b}")},
        {QString::fromUcs4(U"\U0001D11E\U000E0041\U0001D11E"), QString::fromUcs4(U"\U0001D11E\\x{e0041}\U0001D11E")},
        {QChar(0xD800) + QString::fromUcs4(U"\U0001F30A\u202E"), QString::fromUcs4(U"\\x{d800}\U0001F30A\\x{202e}")},
        {"col\tcol", "col\tcol"},
        {QString::fromUtf16(u"caf\u00e9 \u00c5"), QString::fromUtf16(u"caf\u00e9 \u00c5")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logged.toStdString());
        gReceived.texts.clear();
        gReceived.formats.clear();
        DiagLog::clear();
        DiagLog::write(c.line);
        EXPECT_EQ(DiagLog::lines(), QStringList{c.logged});
        EXPECT_EQ(gReceived.formats, std::vector<std::string>{"%s"});
        EXPECT_EQ(gReceived.texts, std::vector<std::string>{c.logged.toStdString()});
    }
}

}  // namespace
