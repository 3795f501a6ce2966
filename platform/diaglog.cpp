#include "platform/diaglog.h"

#include <syslog.h>

#include <algorithm>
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

// Control characters as visible escapes: file names and the system's reasons
// reach the log, and a line feed in one must not start a second, forged line,
// nor an escape sequence reach the terminal that shows the log. Tab stays: it
// cannot break a line, and the data dump separates its columns with it.
QString Escaped(const QString& line) {
    const auto isControl = [](QChar c) {
        const char16_t u = c.unicode();
        return (u < 0x20 && u != u'\t') || (u >= 0x7F && u <= 0x9F) || u == 0x2028 || u == 0x2029;
    };
    if (std::none_of(line.begin(), line.end(), isControl))
        return line;
    QString out;
    out.reserve(line.size() + 8);
    for (const QChar c : line) {
        if (!isControl(c)) {
            out += c;
            continue;
        }
        switch (c.unicode()) {
        case u'\n': out += QLatin1String("\\n"); break;
        case u'\r': out += QLatin1String("\\r"); break;
        default:
            out += c.unicode() <= 0xFF ? QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'))
                                       : QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        }
    }
    return out;
}
}  // namespace

namespace DiagLog {

void write(const QString& text) {
    const QString line = Escaped(text);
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
