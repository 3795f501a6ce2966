// Fuzz target: any bytes as a data file, through the reader (both header
// forms, every data line), the time stamps, and both least-squares fits with
// their statistics and daily loss, without any window: thousands of inputs a
// second where the load-path target manages tens.
//
// Besides crashes and sanitizer reports it checks what the reader must give,
// against slow plain references: one kept line per line of the file, one
// sample per data line, and every number equal to the general leading-number
// reading of its field (the reader and the time stamps take shortcuts for
// plain digits; the shortcut must never change a value).
#include <QByteArray>
#include <QString>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "data/header_data.h"
#include "data/least_squares_regression.h"
#include "data/text_data_file.h"
#include "platform/diaglog.h"
#include "platform/macroman.h"
#include "platform/numbers.h"
#include "report/time_stamp.h"
#include "support/data_file_lines.h"

namespace {

[[noreturn]] void Finding(const char* what, size_t line, const QString& detail = QString()) {
    std::fprintf(stderr, "fuzz_reader: %s (data line %zu) %s\n", what, line,
                 detail.toLocal8Bit().constData());
    std::abort();
}

bool Same(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    DiagLog::setSyslogEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    std::vector<QString> lines;
    std::vector<std::int64_t> marks, points;
    std::vector<QString> stamps;
    std::vector<double> values;
    HeaderData header;
    {
        TextDataFile reader(QStringLiteral("fuzz-input"));
        reader.p_TextInput = macroman::LineReader(QByteArray(bytes.data(), static_cast<qsizetype>(size)));
        reader.ParseHeaderSection(header, lines);
        reader.ParseDataSection(marks, points, stamps, values, lines);
    }

    std::vector<std::string_view> plain = testsupport::SplitLines(bytes);
    const size_t headerLines = testsupport::HeaderLineCount(plain);
    if (plain.size() < headerLines)
        plain.resize(headerLines);
    if (lines.size() != plain.size())
        Finding("kept lines differ from the file's lines", 0);
    for (size_t i = 0; i < plain.size(); ++i) {
        if (i >= headerLines && lines[i] != macroman::Decode(plain[i]))
            Finding("kept line differs from the file's line", i);
    }
    // One sample per reading, none for any other line.
    const QByteArray file(bytes.data(), static_cast<qsizetype>(size));
    const std::vector<testsupport::PlainReading> plainReadings = testsupport::PlainReadings(file);
    const size_t n = plainReadings.size();
    if (values.size() != n || stamps.size() != n || points.size() != n || marks.size() != n)
        Finding("sample columns differ from the readings", 0);

    std::vector<double> minutes, readings;
    double totalSeconds = 0;
    for (size_t i = 0; i < n; ++i) {
        const testsupport::PlainReading& r = plainReadings[i];
        const auto field = [&r](size_t k) { return k < r.fields.size() ? r.fields[k] : std::string_view(); };
        if (!Same(values[i], r.level))
            Finding("level reading differs from its field's number", r.line);
        if (points[i] != num::SaturatingToInt64(num::LeadingNumber(field(0))))
            Finding("point number differs from its field's leading number", r.line);
        if (marks[i] != num::SaturatingToInt64(num::LeadingNumber(field(3))))
            Finding("mark number differs from its field's leading number", r.line);
        const std::string_view stampBytes = field(1);
        if (stamps[i] != macroman::Decode(stampBytes))
            Finding("time stamp differs from its field", r.line);

        // Minutes before the first colon, seconds between the first and the second.
        const size_t colon = stampBytes.find(':');
        const double m = num::LeadingNumber(stampBytes.substr(0, colon));
        double s = 0;
        if (colon != std::string_view::npos) {
            const std::string_view rest = stampBytes.substr(colon + 1);
            s = num::LeadingNumber(rest.substr(0, rest.find(':')));
        }
        const report::TimeStampParts parts = report::SplitTimeStamp(stamps[i]);
        if (!Same(parts.minutes, m) || !Same(parts.seconds, s))
            Finding("time stamp parts differ from their leading numbers", r.line, stamps[i]);
        minutes.push_back(m + s / 60);
        readings.push_back(values[i]);
        totalSeconds = m * 60 + s;
    }

    // Both fits as the report view drives them, with their statistics.
    struct Unit {
        const char* name;
        double factor;
    };
    for (const Unit& u : {Unit{"US", -0.0793}, Unit{"Metric", -0.02014}}) {
        LeastSquaresRegression fit;
        fit.m_pub_Init(minutes, readings, num::SaturatingToInt64(totalSeconds), QString::fromLatin1(u.name));
        fit.m_pub_ConvertToTargetUnits(u.factor);
        fit.m_pub_ComputeLeastSquares();
        std::vector<double> bestFit, translated;
        fit.m_pub_GetData(bestFit, translated);
        if (bestFit.size() != n || translated.size() != n)
            Finding("fitted lines differ in length from the samples", 0);
        LeastSquaresRegressionValues stats;
        fit.m_pub_GetIntermediateValues(stats);
        fit.m_pub_Stats();
        const double r2 = fit.p_pub_data_R * fit.p_pub_data_R;
        for (double v : {fit.p_pub_data_tableValue_TotalWaterLoss_IPD, r2, stats.p_Slope, stats.p_Y_Intercept}) {
            for (const char16_t* mask : {u"#.0", u"#.00", u"#.000", u"#.0000", u"###,###,###.000000"}) {
                if (num::FormatMask(v, mask).isEmpty())
                    Finding("a number formatted to nothing", 0);
            }
            (void)num::PlainText(v);
        }
    }
    DiagLog::clear();
    return 0;
}
