#pragma once
// Elapsed time of one sample as the handheld unit writes it: "minutes:seconds"
// (e.g. "12:30", "90:00", "12:30.5"). Each part is the leading number of its
// text; a missing, empty or non-numeric part counts as 0, and anything after a
// second colon is ignored ("1:02:03" is 1 minute 2 seconds).
#include <QStringView>

#include <string_view>

namespace report {

struct TimeStampParts {
    double minutes = 0;  // M: the text before the first colon
    double seconds = 0;  // S: the text between the first and the second colon
};

TimeStampParts SplitTimeStamp(QStringView stamp);
// The same for a time stamp given as its Mac Roman bytes: the parts of the
// decoded text, without decoding the usual all-ASCII stamp.
TimeStampParts SplitTimeStamp(std::string_view macRomanBytes);

}  // namespace report
