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
    DiagLog::SyslogSink calls = DiagLog::systemSyslogSink();
};
Sink& sink() {
    static Sink s;
    return s;
}

// True for a character that would make a log line read as something else:
// control characters (a line feed starts a second, forged line; an escape
// sequence reaches the terminal that shows the log), the line and paragraph
// separators, format characters, which are invisible or reorder the text
// around them (a right-to-left override shows "txt.exe" as "exe.txt"), and
// lone surrogate halves, which UTF-8 cannot carry and would turn into a
// replacement character. Tab stays: it cannot break a line, and the data dump
// separates its columns with it.
bool NeedsEscape(char32_t u) {
    if (u == U'\\')
        return true;
    if (u < 0x20)
        return u != U'\t';
    if (u >= 0x7F && u <= 0x9F)
        return true;
    if (u < 0xAD)
        return false;  // the common case, at a glance
    switch (QChar::category(u)) {
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph: return true;
    default: return false;
    }
}

void AppendEscape(QString& out, char32_t u) {
    switch (u) {
    case U'\\': out += QLatin1String("\\\\"); return;
    case U'\n': out += QLatin1String("\\n"); return;
    case U'\r': out += QLatin1String("\\r"); return;
    default: break;
    }
    if (u <= 0xFF)
        out += QStringLiteral("\\x%1").arg(uint(u), 2, 16, QLatin1Char('0'));
    else if (u <= 0xFFFF)
        out += QStringLiteral("\\u%1").arg(uint(u), 4, 16, QLatin1Char('0'));
    else
        out += QStringLiteral("\\U%1").arg(uint(u), 8, 16, QLatin1Char('0'));
}

// The line with every character NeedsEscape names written as a visible escape;
// a pair of surrogates is one character and is judged (and escaped) whole.
QString Escaped(const QString& line) {
    QString out;
    const qsizetype n = line.size();
    qsizetype i = 0;
    const auto next = [&](qsizetype& at) -> char32_t {
        const QChar c = line.at(at++);
        if (c.isHighSurrogate() && at < n && line.at(at).isLowSurrogate())
            return QChar::surrogateToUcs4(c, line.at(at++));
        return c.unicode();
    };
    // Most lines need nothing: hand them back without a copy.
    for (;;) {
        if (i == n)
            return line;
        qsizetype at = i;
        if (NeedsEscape(next(at)))
            break;
        i = at;
    }
    out.reserve(n + 8);
    out.append(QStringView(line).first(i));
    while (i < n) {
        const qsizetype start = i;
        const char32_t u = next(i);
        if (NeedsEscape(u))
            AppendEscape(out, u);
        else
            out.append(QStringView(line).sliced(start, i - start));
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
