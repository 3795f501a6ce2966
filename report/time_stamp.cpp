#include "report/time_stamp.h"

#include <cstdint>

#include "platform/numbers.h"

namespace report {

namespace {

// The leading number of one part. Every time stamp of a file passes here three
// times per refresh, so the usual part, a short run of plain digits, is read
// directly; its value is a whole number below 2^53 and therefore exactly what
// the general reader gives. Everything else goes to the general reader.
double PartValue(QStringView part) {
    constexpr qsizetype kMaxExactDigits = 15;
    const qsizetype n = part.size();
    if (n > 0 && n <= kMaxExactDigits) {
        std::int64_t v = 0;
        qsizetype i = 0;
        for (; i < n; ++i) {
            const char16_t c = part[i].unicode();
            if (c < u'0' || c > u'9')
                break;
            v = v * 10 + (c - u'0');
        }
        if (i == n)
            return static_cast<double>(v);
    }
    return num::LeadingNumber(part);
}

}  // namespace

TimeStampParts SplitTimeStamp(QStringView stamp) {
    TimeStampParts parts;
    const qsizetype n = stamp.size();
    qsizetype first = 0;
    while (first < n && stamp[first] != u':')
        ++first;
    parts.minutes = PartValue(stamp.first(first));
    if (first == n)
        return parts;
    qsizetype second = first + 1;
    while (second < n && stamp[second] != u':')
        ++second;
    parts.seconds = PartValue(stamp.sliced(first + 1, second - first - 1));
    return parts;
}

}  // namespace report
