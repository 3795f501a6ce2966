#pragma once
// The program's one path to the system log. Every diagnostic line goes through
// DiagLog::write: it reaches syslog(3) (never as the format string) and is also
// kept in a bounded in-memory copy that tests read.
#include <QString>
#include <QStringList>

namespace DiagLog {

// Writes one line: syslog(LOG_USER | LOG_NOTICE, "%s", line) and the memory copy.
// Control characters but tab are written as escapes ("\n", "\x1b"), so that
// outside text in a line can never split it or forge another.
void write(const QString& line);

// The lines written since the last clear(), oldest first (at most kMaxKept).
QStringList lines();
void clear();

// Tests switch the syslog sink off so they do not fill the machine's log.
void setSyslogEnabled(bool on);

inline constexpr int kMaxKept = 100000;

}  // namespace DiagLog
