#include "report/time_stamp.h"

#include "platform/numbers.h"

namespace report {

TimeStampParts SplitTimeStamp(QStringView stamp) {
    TimeStampParts parts;
    const qsizetype first = stamp.indexOf(u':');
    if (first < 0) {
        parts.minutes = num::LeadingNumber(stamp);
        return parts;
    }
    parts.minutes = num::LeadingNumber(stamp.first(first));
    QStringView rest = stamp.sliced(first + 1);
    const qsizetype second = rest.indexOf(u':');
    if (second >= 0)
        rest = rest.first(second);
    parts.seconds = num::LeadingNumber(rest);
    return parts;
}

}  // namespace report
