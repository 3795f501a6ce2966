#include "platform/last_resort.h"

#include <QString>

#include "platform/alerts.h"
#include "platform/diaglog.h"

namespace LastResort {

namespace {
void show(const QString& what) noexcept {
    try {
        DiagLog::write(QStringLiteral("Unexpected error: ") + what);
        Alerts::current().message(QStringLiteral("An unexpected error occurred. The program goes on, "
                                                 "but the last action may not have completed."),
                                  what);
    } catch (...) {
        // Reporting must never throw out of the handler.
    }
}
}  // namespace

void report(const std::exception& e) noexcept { show(QString::fromLocal8Bit(e.what())); }

void reportUnknown() noexcept { show(QStringLiteral("unknown exception")); }

}  // namespace LastResort
