#include "platform/failure.h"

#include "platform/alerts.h"
#include "platform/diaglog.h"

namespace Failure {

namespace {
// The detail the message shows: the file and the reason, or the reason alone.
QString Detail(const Words& words) {
    if (words.file.isEmpty())
        return words.why;
    return QStringLiteral("File: ") + words.file + QStringLiteral("\nReason: ") + words.why;
}
}  // namespace

void Report(const Words& words) noexcept {
    try {
        const QString where = words.file.isEmpty() ? words.where : words.where + QStringLiteral(": ") + words.file;
        DiagLog::write(where + QStringLiteral(": ") + words.why);
        Alerts::current().message(words.what, Detail(words));
    } catch (...) {
        // A report runs on failure paths and in the last-resort handler: it
        // must never throw out of them.
    }
}

}  // namespace Failure
