#pragma once
// The last-resort handler: an unexpected exception that reaches an entry point
// called from Qt (a button, menu, panel or paint handler) is logged and shown,
// and the event loop goes on. An exception must never unwind through Qt's frames.
#include <exception>
#include <utility>

namespace LastResort {

// Logs the exception and shows it through Alerts.
void report(const std::exception& e) noexcept;
void reportUnknown() noexcept;

// Runs f; an exception it throws is reported and swallowed. Returns false then.
template <class F>
bool run(F&& f) noexcept {
    try {
        std::forward<F>(f)();
        return true;
    } catch (const std::exception& e) {
        report(e);
    } catch (...) {
        reportUnknown();
    }
    return false;
}

}  // namespace LastResort
