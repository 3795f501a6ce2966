// Shared by every test executable.
#include <clocale>
#include <cstdlib>
#include <string>

#include "platform/diaglog.h"
#include "support/remove_when_process_ends.h"

namespace {
// The tests write many log lines, and none of them belongs in the machine's
// system log: it is off for every test from the start, here once, while the
// copy of the lines that tests read is kept. The log's own test turns it on
// for itself, into a sink that records instead.
const bool kNoSystemLog = [] {
    DiagLog::setSyslogEnabled(false);
    return true;
}();

// Emulates what QApplication does on start-up (setlocale(LC_ALL, "")), so the
// plain test executables can be run under a comma locale too.
const bool kLocaleSet = [] {
    if (std::getenv("BASINSCOPE_SET_LOCALE"))
        std::setlocale(LC_ALL, "");
    return true;
}();

// Qt makes a runtime folder in the temporary folder when the session names
// none (XDG_RUNTIME_DIR, which a desktop login sets and a test run often
// lacks), and leaves it there. Each test process gets one of its own instead,
// which goes with the process.
const bool kRuntimeFolder = [] {
    if (const char* set = std::getenv("XDG_RUNTIME_DIR"); set && *set)
        return true;
    const char* tmpdir = std::getenv("TMPDIR");
    std::string folder = std::string(tmpdir && *tmpdir == '/' ? tmpdir : "/tmp") + "/basinscope-test-runtime-XXXXXX";
    if (::mkdtemp(folder.data()) == nullptr)
        return false;
    testsupport::RemoveWhenProcessEnds(folder);
    ::setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
    return true;
}();
}  // namespace
