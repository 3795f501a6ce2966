/*
 * Every diagnostic line goes through one shared sink guarded by a mutex. write escapes the line,
 * passes it to the installed syslog calls when syslog is on, and appends it to a deque that drops
 * its oldest line past kMaxKept. Installing new calls resets the opened flag, so openlog runs
 * again before the next line.
 */
#include "platform/diaglog.h"

#include "platform/visible_escapes.h"

#include <syslog.h>

#include <deque>
#include <mutex>

namespace {
struct Sink {
    std::mutex mutex;
    std::deque<QString> kept;
    bool syslogOn = true;
    bool opened = false;
    DiagLog::SyslogSink calls = DiagLog::systemSyslogSink();
};
Sink& sink() {
    // A function-local static is built on first use with thread-safe initialization, so every
    // caller shares the same sink.
    static Sink s;
    return s;
}
}  // namespace

namespace DiagLog {

void write(const QString& text) {
    const QString line = escapes::Visible(text);
    Sink& s = sink();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.syslogOn) {
        if (!s.opened) {
            s.calls.openlog("basinscope-reporter", LOG_PID, LOG_USER);
            s.opened = true;
        }
        const QByteArray bytes = line.toUtf8();
        s.calls.syslog(LOG_USER | LOG_NOTICE, "%s", bytes.constData());
    }
    s.kept.push_back(line);
    if (s.kept.size() > static_cast<size_t>(kMaxKept))
        s.kept.pop_front();
}

QStringList lines() {
    Sink& s = sink();
    std::lock_guard<std::mutex> lock(s.mutex);
    return QStringList(s.kept.begin(), s.kept.end());
}

void clear() {
    Sink& s = sink();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.kept.clear();
}

void setSyslogEnabled(bool on) {
    Sink& s = sink();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.syslogOn = on;
}

SyslogSink systemSyslogSink() { return {&::openlog, &::syslog}; }

SyslogSink setSyslogSink(SyslogSink calls) {
    Sink& s = sink();
    std::lock_guard<std::mutex> lock(s.mutex);
    const SyslogSink previous = s.calls;
    s.calls = calls;
    s.opened = false;
    return previous;
}

}  // namespace DiagLog
