#pragma once
// What loading and saving a data file must do to its lines, worked out from
// the file's bytes alone with none of the program's code, so that the hostile
// load tests and the fuzz targets check the reader against one plain
// reference.
#include <QByteArray>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

// The lines of a data file's bytes: a line ends at CRLF, CR or LF, a line end
// at the very end adds no empty line, and a UTF-8 byte-order mark at the very
// start is no part of line 1.
inline std::vector<std::string_view> SplitLines(std::string_view b) {
    if (b.starts_with("\xEF\xBB\xBF"))
        b.remove_prefix(3);
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    std::size_t i = 0;
    while (i < b.size()) {
        const char c = b[i];
        if (c == '\n' || c == '\r') {
            lines.push_back(b.substr(start, i - start));
            i += (c == '\r' && i + 1 < b.size() && b[i + 1] == '\n') ? 2 : 1;
            start = i;
        } else {
            ++i;
        }
    }
    if (start < b.size())
        lines.push_back(b.substr(start));
    return lines;
}

// True when the first four lines carry the four prefixes of the header a
// save writes, in order: in any letter case, and for an empty value also
// without the blank after the colon, with nothing but blanks after it.
template <class Lines>
inline bool BeginsWithSavedHeader(const Lines& lines) {
    static constexpr std::string_view kPrefixes[] = {
        "title: ", "subtitle: ", "estimated evaporation rate: ", "pool area: "};
    if (lines.size() < 4)
        return false;
    for (std::size_t i = 0; i < 4; ++i) {
        std::string line(lines[i].data(), static_cast<std::size_t>(lines[i].size()));
        for (char& c : line)
            c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        const std::string_view prefix = kPrefixes[i];
        const std::string_view bare = prefix.substr(0, prefix.size() - 1);
        const bool trimmed = line.starts_with(bare) && line.find_first_not_of(" \t", bare.size()) == std::string::npos;
        if (!line.starts_with(prefix) && !trimmed)
            return false;
    }
    return true;
}

// The header's length: nine lines below a saved header, the unit's five
// otherwise.
template <class Lines>
inline std::size_t HeaderLineCount(const Lines& lines) {
    return BeginsWithSavedHeader(lines) ? 9 : 5;
}

// The lines the program must keep: the file's lines, padded with empty lines
// to a whole header for a file shorter than its header.
inline std::vector<QByteArray> KeptLines(const QByteArray& file) {
    std::vector<QByteArray> lines;
    for (std::string_view line : SplitLines(std::string_view(file.constData(), static_cast<std::size_t>(file.size()))))
        lines.emplace_back(line.data(), static_cast<qsizetype>(line.size()));
    const std::size_t header = HeaderLineCount(lines);
    if (lines.size() < header)
        lines.resize(header);
    return lines;
}

// What a save writes below its own four header lines: every kept line, except
// the four header lines of an earlier save, which the new ones replace.
inline QByteArray ExpectedSavedBody(const std::vector<QByteArray>& kept) {
    QByteArray out;
    for (std::size_t i = BeginsWithSavedHeader(kept) ? 4 : 0; i < kept.size(); ++i)
        out += kept[i] + '\n';
    return out;
}

// Index just past the n-th LF of `b`, or -1 when it has fewer.
inline qsizetype AfterLines(const QByteArray& b, int n) {
    qsizetype at = 0;
    for (int i = 0; i < n; ++i) {
        at = b.indexOf('\n', at);
        if (at < 0)
            return -1;
        ++at;
    }
    return at;
}

}  // namespace testsupport
