/*
 * Turns an exception caught at a Qt entry point into a failure report with a fixed heading and
 * message. report and reportUnknown differ only in the detail text they pass to show.
 */
#include "platform/last_resort.h"

#include <QString>

#include "platform/failure.h"

namespace LastResort {

namespace {
void show(const QString& what) noexcept {
    try {
        Failure::Report({.where = QStringLiteral("Unexpected error"),
                         .what = QStringLiteral("An unexpected error occurred. The program goes on, "
                                                "but the last action may not have completed."),
                         .file = QString(),
                         .why = what});
    } catch (...) {
        // Reporting must never throw out of the handler.
    }
}
}  // namespace

// The exception's what() text is decoded as local 8-bit text.
void report(const std::exception& e) noexcept { show(QString::fromLocal8Bit(e.what())); }

void reportUnknown() noexcept { show(QStringLiteral("unknown exception")); }

}  // namespace LastResort
