#include "platform/failure.h"

#include "platform/alerts.h"
#include "platform/diaglog.h"
#include "platform/visible_escapes.h"

namespace Failure {

namespace {
// The detail the message shows: the file and the reason, or the reason alone.
QString Detail(const Words& words) {
    // The file's name and the reason come from outside (a name the user typed
    // or a folder holds, the system's words): a line feed in them would write
    // a forged line into the box and a bidirectional override would reorder
    // what it shows, so each is shown on its one line with the log's escapes.
    if (words.file.isEmpty())
        return escapes::Visible(words.why);
    return QStringLiteral("File: ") + escapes::Visible(words.file) + QStringLiteral("\nReason: ") +
           escapes::Visible(words.why);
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
