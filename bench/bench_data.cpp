// Reading and parsing a unit's data file, and one least-squares fit, at
// 1e4, 1e5 and 1e6 samples; reading a spreadsheet's file whose every level
// but the first reads two ways ("1.024"), each judged by its neighbour; a
// unit's file with one level in five written with its decimal ("342.6");
// and levels that alternate between the unit's way and the other ("342.6",
// "1,5"), every other one a stray, at 1e6 and 2e6 samples.
#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "data/least_squares_regression.h"
#include "data/text_data_file.h"
#include "platform/diaglog.h"
#include "platform/text_list.h"

namespace {

// How a file writes its levels.
enum class Levels : int {
    kWhole,     // the unit's whole levels ("998")
    kTwoWays,   // the first plain ("998"), every other grouped as a German spreadsheet does ("1.024")
    kDecimals,  // one in five with the unit's decimal ("342.6")
    kBothWays,  // the unit's "342.6" and a German "1,5" in turn
    kFarOff,    // four levels of 150, then a misread "1": every fifth level is far off those beside it
};

// A unit file: five header lines, then "point TAB mm:ss TAB level TAB mark".
std::string unitFile(std::int64_t samples, Levels levels) {
    std::string s = "POOL TEST\r\nSAVE 03\r\nSaved: 2024-05-01 09:30\r\nUnits: .001 in\r\nInterval: 30 s\r\n";
    s.reserve(static_cast<size_t>(samples) * 24 + s.size());
    for (std::int64_t i = 0; i < samples; ++i) {
        const std::int64_t seconds = i * 30;
        const std::int64_t level = 1000 - i / 7 + (i % 5);
        std::string written = std::to_string(level);
        if (levels == Levels::kTwoWays) {
            const std::int64_t grouped = 1000 + (i * 7) % 900;
            written = i == 0 ? "998" : std::to_string(grouped / 1000) + '.' + std::to_string(grouped % 1000 + 1000).substr(1);
        } else if (levels == Levels::kDecimals && i % 5 == 0) {
            written += ".6";
        } else if (levels == Levels::kBothWays) {
            written = i % 2 == 0 ? "342.6" : "1,5";
        } else if (levels == Levels::kFarOff) {
            written = i % 5 == 4 ? "1" : "150";
        }
        s += std::to_string(i + 1) + '\t' + std::to_string(seconds / 60) + ':' +
             (seconds % 60 < 10 ? "0" : "") + std::to_string(seconds % 60) + '\t' + written + '\t' +
             std::to_string(i % 3 == 0 ? 1 : 0) + "\r\n";
    }
    return s;
}

struct FileOnDisk {
    QTemporaryDir dir;
    QString path;
    std::int64_t bytes = 0;
};

const FileOnDisk& fileFor(std::int64_t samples, Levels levels) {
    static std::map<std::pair<std::int64_t, Levels>, std::unique_ptr<FileOnDisk>> files;
    auto& slot = files[{samples, levels}];
    if (!slot) {
        slot = std::make_unique<FileOnDisk>();
        slot->path = slot->dir.filePath(QStringLiteral("SAVE03.TXT"));
        const std::string content = unitFile(samples, levels);
        QFile f(slot->path);
        if (f.open(QIODevice::WriteOnly))
            f.write(content.data(), static_cast<qint64>(content.size()));
        slot->bytes = static_cast<std::int64_t>(content.size());
    }
    return *slot;
}

void ReadAndParse(benchmark::State& state, Levels levels) {
    DiagLog::setSyslogEnabled(false);
    const FileOnDisk& file = fileFor(state.range(0), levels);
    for (auto _ : state) {
        // The lists the main window keeps.
        macroman::TextList lines;
        std::vector<std::int64_t> marks, points;
        macroman::TextList stamps;
        std::vector<double> values;
        HeaderData header;
        auto reader = std::make_shared<TextDataFile>(file.path);
        reader->Open();
        reader->ParseHeaderSection(header, lines);
        reader->ParseDataSection(marks, points, stamps, values, lines);
        benchmark::DoNotOptimize(values.data());
        DiagLog::clear();
    }
    state.SetBytesProcessed(state.iterations() * file.bytes);
}

void BM_ReadAndParse(benchmark::State& state) { ReadAndParse(state, Levels::kWhole); }
BENCHMARK(BM_ReadAndParse)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_ReadAndParseTwoWays(benchmark::State& state) { ReadAndParse(state, Levels::kTwoWays); }
BENCHMARK(BM_ReadAndParseTwoWays)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_ReadAndParseDecimals(benchmark::State& state) { ReadAndParse(state, Levels::kDecimals); }
BENCHMARK(BM_ReadAndParseDecimals)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_ReadAndParseBothWays(benchmark::State& state) { ReadAndParse(state, Levels::kBothWays); }
BENCHMARK(BM_ReadAndParseBothWays)->Arg(1000000)->Arg(2000000)->Unit(benchmark::kMillisecond);

void BM_ReadAndParseFarOff(benchmark::State& state) { ReadAndParse(state, Levels::kFarOff); }
BENCHMARK(BM_ReadAndParseFarOff)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void dataFor(std::int64_t n, std::vector<double>& x, std::vector<double>& y) {
    x.resize(static_cast<size_t>(n));
    y.resize(static_cast<size_t>(n));
    for (std::int64_t i = 0; i < n; ++i) {
        x[static_cast<size_t>(i)] = static_cast<double>(i) * 0.5;
        y[static_cast<size_t>(i)] = 1000.0 - static_cast<double>(i / 7) + static_cast<double>(i % 5);
    }
}

// The fit alone.
void BM_Fit(benchmark::State& state) {
    std::vector<double> x, y;
    dataFor(state.range(0), x, y);
    LeastSquaresRegression lsr;
    lsr.m_pub_Init(x, y, state.range(0) * 30, "US");
    lsr.m_pub_ConvertToTargetUnits(-0.0793);
    for (auto _ : state) {
        lsr.m_pub_ComputeLeastSquares();
        benchmark::DoNotOptimize(lsr.p_pub_data_tableValue_TotalWaterLoss_IPD);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Fit)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// What one graph preparation asks of one object: init, scale, fit, lines out.
void BM_FitSequence(benchmark::State& state) {
    std::vector<double> x, y, bestFit, translated;
    dataFor(state.range(0), x, y);
    LeastSquaresRegression lsr;
    for (auto _ : state) {
        lsr.m_pub_Init(x, y, state.range(0) * 30, "US");
        lsr.m_pub_ConvertToTargetUnits(-0.0793);
        lsr.m_pub_ComputeLeastSquares();
        lsr.m_pub_GetData(bestFit, translated);
        benchmark::DoNotOptimize(translated.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FitSequence)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
