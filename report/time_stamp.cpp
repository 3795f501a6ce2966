#include "report/time_stamp.h"

#include <QString>

#include <algorithm>
#include <cstdint>

#include "platform/macroman.h"
#include "platform/numbers.h"

namespace report {

namespace {

char16_t Unit(QChar c) { return c.unicode(); }
char16_t Unit(char c) { return static_cast<unsigned char>(c); }

// The usual part, a short run of plain digits, read directly: its value is a
// whole number below 2^53 and therefore exactly what the general reader
// gives. False for anything else.
template <class View>
bool PlainDigits(View part, double& value) {
    constexpr std::size_t kMaxExactDigits = 15;
    const auto n = static_cast<std::size_t>(part.size());
    if (n == 0 || n > kMaxExactDigits)
        return false;
    std::int64_t v = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const char16_t c = Unit(part[static_cast<decltype(part.size())>(i)]);
        if (c < u'0' || c > u'9')
            return false;
        v = v * 10 + (c - u'0');
    }
    value = static_cast<double>(v);
    return true;
}

// The leading number of one part. Every time stamp of a file passes here three
// times per refresh, so plain digits skip the general reader.
double PartValue(QStringView part) {
    double v = 0;
    return PlainDigits(part, v) ? v : num::LeadingNumber(part);
}

// The same for a part in ASCII bytes, which read as the same characters.
double PartValue(std::string_view asciiPart) {
    double v = 0;
    if (PlainDigits(asciiPart, v))
        return v;
    const QString text = QString::fromLatin1(asciiPart.data(), static_cast<qsizetype>(asciiPart.size()));
    return num::LeadingNumber(QStringView(text));
}

QStringView Part(QStringView s, std::size_t from, std::size_t length) {
    return s.sliced(static_cast<qsizetype>(from), static_cast<qsizetype>(length));
}
std::string_view Part(std::string_view s, std::size_t from, std::size_t length) { return s.substr(from, length); }

template <class View>
TimeStampParts Split(View stamp) {
    TimeStampParts parts;
    const auto n = static_cast<std::size_t>(stamp.size());
    const auto at = [&](std::size_t i) { return Unit(stamp[static_cast<decltype(stamp.size())>(i)]); };
    std::size_t first = 0;
    while (first < n && at(first) != u':')
        ++first;
    parts.minutes = PartValue(Part(stamp, 0, first));
    if (first == n)
        return parts;
    std::size_t second = first + 1;
    while (second < n && at(second) != u':')
        ++second;
    parts.seconds = PartValue(Part(stamp, first + 1, second - first - 1));
    return parts;
}

}  // namespace

TimeStampParts SplitTimeStamp(QStringView stamp) { return Split(stamp); }

TimeStampParts SplitTimeStamp(std::string_view macRomanBytes) {
    const auto isHigh = [](char c) { return static_cast<unsigned char>(c) >= 0x80; };
    if (std::any_of(macRomanBytes.begin(), macRomanBytes.end(), isHigh)) {
        const QString text = macroman::Decode(macRomanBytes);
        return Split(QStringView(text));
    }
    return Split(macRomanBytes);
}

}  // namespace report
