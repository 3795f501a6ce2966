#pragma once
// The program's one path to the system log. Every diagnostic line goes through
// DiagLog::write: it reaches syslog(3) (never as the format string) and is also
// kept in a bounded in-memory copy that tests read.
#include <QString>
#include <QStringList>

namespace DiagLog {

// Writes one line: syslog(LOG_USER | LOG_NOTICE, "%s", line) and the memory copy.
// Outside text in a line (a file name, the system's reason) must not make it
// read as something else, so the line is written through escapes::Visible
// (platform/visible_escapes.h): control characters but tab ("\n", "\x1b"), the
// line and paragraph separators, invisible format characters such as the
// bidirectional overrides ("\u202e") and tag characters ("\U000e0041"), lone
// surrogate halves ("\ud800"), and the backslash itself ("\\") become
// escapes, so that an escape in the log always stands for one character.
void write(const QString& line);

// The lines written since the last clear(), oldest first (at most kMaxKept).
QStringList lines();
void clear();

// Off, lines are only kept in memory. Every test executable starts with it
// off (tests/support/test_support.cpp), so tests do not fill the machine's log.
void setSyslogEnabled(bool on);

// The two system-log calls a line goes through, replaceable so that a test sees
// exactly what the system log receives (its format and its text). The real ones
// are ::openlog and ::syslog; openlog runs once per installed sink, before its
// first line.
struct SyslogSink {
    void (*openlog)(const char* ident, int option, int facility);
    void (*syslog)(int priority, const char* format, ...);
};
SyslogSink systemSyslogSink();
// Installs `sink` and returns the one it replaces.
SyslogSink setSyslogSink(SyslogSink sink);

inline constexpr int kMaxKept = 100000;

}  // namespace DiagLog
