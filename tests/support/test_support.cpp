// Shared by every test executable.
#include <clocale>
#include <cstdlib>

namespace {
// Emulates what QApplication does on start-up (setlocale(LC_ALL, "")), so the
// plain test executables can be run under a comma locale too.
const bool kLocaleSet = [] {
    if (std::getenv("BASINSCOPE_SET_LOCALE"))
        std::setlocale(LC_ALL, "");
    return true;
}();
}  // namespace
