// Graph series preparation: elapsed times from the time stamps, readings scaled
// to plot units, the evaporation line, the zero line and the log of an unknown
// unit system. These run on a bare window: they need no panel.
#include <gtest/gtest.h>

#include <QString>

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "app/window1.h"
#include "platform/diaglog.h"
#include "platform/macroman.h"
#include "platform/numbers.h"
#include "report/time_stamp.h"

namespace {

// One stamp and the elapsed time it must give in both units, where the minutes equal the seconds
// divided by 60: "12:30" gives 12 + 30 / 60 = 12.5 minutes and 12 * 60 + 30 = 750 seconds.
struct StampCase {
    const char* stamp;
    double minutes;       // elapsed minutes M + S / 60
    double seconds;       // elapsed seconds M * 60 + S
};

// A part that does not start with a number counts as 0 and raises no error: "abc:xyz" reads as
// 0:0, and "7:abc" as 7 minutes and no seconds, which is 420 seconds.
const StampCase kStampCases[] = {
    {"12:30", 12.5, 750},
    {"90:00", 90, 5400},          // minutes above 59 are ordinary
    {"5", 5, 300},                // no colon: minutes only
    {":45", 0.75, 45},
    {"1:02:03", 1 + 2.0 / 60, 62},  // text after a second colon is ignored
    {"12:30.5", 12 + 30.5 / 60, 750.5},
    {"", 0, 0},
    {"abc:xyz", 0, 0},
    {"7:abc", 7, 420},
    {"3:07 extra", 3 + 7.0 / 60, 187},
};

// Each stamp is placed second, after "0:00", so both expected series start at 0 and the total
// seconds is the elapsed time of the last sample.
TEST(SeriesPreparation, TimeStampsGiveMinutesSecondsAndTheTotalOfTheLastSample) {
    for (const StampCase& c : kStampCases) {
        // Kept as texts, and as a loaded file keeps them: ranges of its bytes.
        for (const bool asBytes : {false, true}) {
            SCOPED_TRACE(std::string(c.stamp) + (asBytes ? " (bytes)" : " (text)"));
            Window1 w;
            if (asBytes) {
                // Both stamps are views into one buffer "0:00<tab><stamp>": the first is its first
                // four bytes, and the second starts just past the tab at offset 5.
                const QByteArray file = QByteArray("0:00\t") + c.stamp;
                w.p_data_TimeStamps_Strings.pushMacRoman(file, std::string_view(file.constData(), 4));
                w.p_data_TimeStamps_Strings.pushMacRoman(file, std::string_view(file.constData() + 5));
            } else {
                w.p_data_TimeStamps_Strings = {QStringLiteral("0:00"), QString::fromLatin1(c.stamp)};
            }
            // One reading per stamp, as a load leaves them.
            w.p_data_Values = {1, 2};
            w.m_graphPlot_PrepareSecondsData(w.p_data_TimeStamps_Strings, w.p_data_Seconds);
            w.m_graphplot_PrepareTimeData(w.p_data_TimeStamps_Strings, w.p_pub_plotData_X_Minutes);
            EXPECT_EQ(w.p_data_Seconds, (std::vector<double>{0, c.seconds}));
            EXPECT_EQ(w.p_pub_plotData_X_Minutes, (std::vector<double>{0, c.minutes}));
            EXPECT_EQ(w.p_pub_data_TotalSeconds, c.seconds);
        }
    }
}

// Every pairing of two parts is joined as "m:sec". The test checks that SplitTimeStamp gives each
// part's leading number, both on the decoded text and on the raw bytes. The parts cover long digit
// runs, signs, decimals, empty text and bytes outside ASCII.
TEST(SeriesPreparation, TimeStampPartsReadAsLeadingNumbers) {
    // Plain digits take a short path; it must agree with the general reader.
    // A stamp given as Mac Roman bytes reads exactly as its decoded text.
    const char* const parts[] = {"0",      "07",    "59",   "123456789012345", "1234567890123456",
                                 "99999999999999999999", "30.5", " 3", "-5",  "+5",
                                 "5x",     "",      "x",    ".5",  "12.",   "0000000000000001",
                                 "\xCA" "5", "5\xA1", "\xD0" "3"};  // no-break space, degree sign, dash
    for (const char* m : parts) {
        for (const char* sec : parts) {
            const std::string bytes = std::string(m) + ':' + sec;
            const QString stamp = macroman::Decode(bytes);
            SCOPED_TRACE(bytes);
            // The reference reader sends an all-ASCII part straight to LeadingNumber. A part with
            // a char below zero (a byte above 0x7F where char is signed) is first decoded from Mac
            // Roman.
            const auto leading = [](std::string_view part) {
                const bool ascii = std::all_of(part.begin(), part.end(), [](char c) { return c >= 0; });
                return ascii ? num::LeadingNumber(part) : num::LeadingNumber(QStringView(macroman::Decode(part)));
            };
            const report::TimeStampParts t = report::SplitTimeStamp(stamp);
            EXPECT_EQ(t.minutes, leading(m));
            EXPECT_EQ(t.seconds, leading(sec));
            // The byte reader must match the text reader exactly. The signs are compared on their
            // own because EXPECT_EQ counts -0.0 and 0.0 as equal.
            const report::TimeStampParts fromBytes = report::SplitTimeStamp(std::string_view(bytes));
            EXPECT_EQ(std::signbit(fromBytes.minutes), std::signbit(t.minutes));
            EXPECT_EQ(fromBytes.minutes, t.minutes);
            EXPECT_EQ(std::signbit(fromBytes.seconds), std::signbit(t.seconds));
            EXPECT_EQ(fromBytes.seconds, t.seconds);
        }
    }
}

// With no stamps, the minutes series is emptied and the total seconds left from an earlier file
// goes back to 0.
TEST(SeriesPreparation, WithoutTimeStampsNoTimeHasPassed) {
    Window1 w;
    w.p_pub_data_TotalSeconds = 123;  // from an earlier file
    w.p_pub_plotData_X_Minutes = {1, 2, 3};
    w.m_graphplot_PrepareTimeData(w.p_data_TimeStamps_Strings, w.p_pub_plotData_X_Minutes);
    EXPECT_TRUE(w.p_pub_plotData_X_Minutes.empty());
    EXPECT_EQ(w.p_pub_data_TotalSeconds, 0);
}

// A leak value is the reading times the scale, negated: 100 at 0.0793 gives -7.93, and -40 gives
// +3.172.
TEST(SeriesPreparation, ReadingsAreScaledAndNegated) {
    struct Case {
        double scale;
        double reading;
        double expected;
    };
    const Case cases[] = {
        {0.0793, 100, -7.93},
        {0.02014, 100, -(100 * 0.02014)},
        {0.0793, -40, 40 * 0.0793},
        {0.0793, 0, 0},
    };
    for (const Case& c : cases) {
        Window1 w;
        std::vector<double> readings{c.reading};
        std::vector<double> leak{9, 9, 9};  // emptied first
        w.m_graphplot_PrepareLeakData(readings, leak, c.scale);
        ASSERT_EQ(leak.size(), 1u);
        EXPECT_DOUBLE_EQ(leak[0], c.expected) << c.reading << " x " << c.scale;
        std::vector<double> converted;
        // ConvertValues must give exactly what PrepareLeakData gives for the same readings and
        // scale.
        w.m_graphplot_ConvertValues(readings, converted, c.scale);
        EXPECT_EQ(converted, leak);
    }
}

// The one-pass routine must match the two separate steps. It also sets the total to the last
// stamp's seconds: "20:15" is 20 * 60 + 15 = 1215.
TEST(SeriesPreparation, TimeAndLeakInOneLoopMatchTheSeparateSteps) {
    Window1 w;
    w.p_data_TimeStamps_Strings = {QStringLiteral("0:30"), QStringLiteral("10:00"), QStringLiteral("20:15")};
    w.p_data_Values = {1, 2.5, 4};
    std::vector<double> minutes, leak;
    w.m_graphplot_PrepareLeakData_BasinskopeUnits(w.p_data_TimeStamps_Strings, minutes, leak, 0.0793);
    EXPECT_EQ(w.p_pub_data_TotalSeconds, 1215);

    std::vector<double> minutes2, leak2;
    w.m_graphplot_PrepareTimeData(w.p_data_TimeStamps_Strings, minutes2);
    w.m_graphplot_PrepareLeakData(w.p_data_Values, leak2, 0.0793);
    EXPECT_EQ(minutes, minutes2);
    EXPECT_EQ(leak, leak2);
}

// The zero line gets one 0 for each reading and replaces what it held before, so a one-element
// start becomes {0, 0, 0}.
TEST(SeriesPreparation, ZeroAxisHasOneZeroPerReading) {
    Window1 w;
    w.p_data_Values = {5, 6, 7};
    w.p_pub_plotData_ZeroAxisYValue = {1};
    w.m_graphPlot_PrepareZeroAxis();
    EXPECT_EQ(w.p_pub_plotData_ZeroAxisYValue, (std::vector<double>{0, 0, 0}));
}

// A unit value of 2 matches no known system. PrepareAll then logs one line and still fills the
// seconds, where "1:00" and "2:00" give 60 and 120, and the zero line. It leaves the minutes
// series at its earlier {42}.
TEST(SeriesPreparation, UnknownUnitSystemPreparesOnlySecondsAndZeroAxis) {
    Window1 w;
    DiagLog::clear();
    w.p_data_TimeStamps_Strings = {QStringLiteral("1:00"), QStringLiteral("2:00")};
    w.p_data_Values = {3, 4};
    w.p_pub_plotData_X_Minutes = {42};
    w.p_plot_control_ReportingUnits = static_cast<BasinscopeEnums::ReportingUnits>(2);
    w.m_graphPlot_PrepareAll();  // no fit, no panel is touched
    EXPECT_EQ(DiagLog::lines(), QStringList{QStringLiteral("Unrecognized unit system:  ")});
    EXPECT_EQ(w.p_data_Seconds, (std::vector<double>{60, 120}));
    EXPECT_EQ(w.p_pub_plotData_ZeroAxisYValue, (std::vector<double>{0, 0}));
    EXPECT_EQ(w.p_pub_plotData_X_Minutes, (std::vector<double>{42}));
}

}  // namespace
