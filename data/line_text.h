#pragma once
// The small text helpers of a data file's lines, shared by the reader and the
// second look at its levels: what pads a line, its fields without blanks, a
// level's sign and digits.
#include <cstddef>
#include <string_view>

namespace linetext {

// The most lines a data file may hold.
inline constexpr std::size_t kMaxLines = 3'000'000;

// Blanks, tabs, NULs and the other control characters: what an editor, a
// mail gateway or a half-written stick leaves around a line and what no field
// is made of.
constexpr bool IsPadding(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u <= 0x20 || u == 0x7F;
}

// The line without the padding at its end (a Ctrl-Z or NULs glued to the last
// reading, a blank an editor left): empty for a blank line.
std::string_view WithoutTrailingPadding(std::string_view line);

constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The text without the blanks around it.
std::string_view Trimmed(std::string_view text);

// The text without a sign before it.
std::string_view Unsigned(std::string_view text);

// Whether `text` from `at` on begins with exactly three digits.
bool ThreeDigitsAt(std::string_view text, std::size_t at);

}  // namespace linetext
