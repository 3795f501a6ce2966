#include "platform/diaglog.h"

#include <syslog.h>

#include <deque>
#include <mutex>

namespace {
struct Sink {
    std::mutex mutex;
    std::deque<QString> kept;
    bool syslogOn = true;
    bool opened = false;
};
Sink& sink() {
    static Sink s;
    return s;
}
}  // namespace

namespace DiagLog {

void write(const QString& line) {
    Sink& s = sink();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.syslogOn) {
        if (!s.opened) {
            openlog("basinscope-reporter", LOG_PID, LOG_USER);
            s.opened = true;
        }
        const QByteArray bytes = line.toUtf8();
        syslog(LOG_USER | LOG_NOTICE, "%s", bytes.constData());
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

}  // namespace DiagLog
