/*
 * Strips a data line's trailing padding, the blanks around a field and a leading sign, and tests
 * for a run of exactly three digits, each returning a view into the caller's text.
 */
#include "data/line_text.h"

namespace linetext {

std::string_view WithoutTrailingPadding(std::string_view line) {
    std::size_t n = line.size();
    // Walking back from the end, a line of padding only ends with n at 0 and yields an empty view.
    while (n > 0 && IsPadding(line[n - 1]))
        --n;
    return line.substr(0, n);
}

std::string_view Trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    // A non-blank exists here, so find_last_not_of is not npos: for "  12 " first is 2 and last 3,
    // giving "12".
    return text.substr(first, text.find_last_not_of(' ') + 1 - first);
}

std::string_view Unsigned(std::string_view text) {
    return !text.empty() && (text[0] == '-' || text[0] == '+') ? text.substr(1) : text;
}

bool ThreeDigitsAt(std::string_view text, std::size_t at) {
    // A fourth digit rejects the run: at index 2, "1.2345" fails while "1.234" and "1.234,5" pass.
    return text.size() >= at + 3 && IsDigit(text[at]) && IsDigit(text[at + 1]) && IsDigit(text[at + 2]) &&
           (text.size() == at + 3 || !IsDigit(text[at + 3]));
}

}  // namespace linetext
