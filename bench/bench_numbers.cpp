// Reading the number fields of a million-line data file: the leading-number
// reader against the plain-number rule, on the level fields a unit writes
// (digits only), on fractions, and on numbers with a comma.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/numbers.h"

namespace {

// The number of fields per kind, also used for the items-processed count.
constexpr std::int64_t kFields = 1000000;

// These values are the benchmark arguments and the indexes into made[3], so their order must stay
// 0, 1, 2.
enum Kind { kDigits, kFractions, kCommas };

// One text holding every field back to back, and views into it.
struct Fields {
    std::string text;
    std::vector<std::string_view> views;
};

// Built on first request and cached for later runs. The views are cut only after the text is
// complete, because appending could reallocate it and leave earlier views dangling.
const Fields& fieldsOf(Kind kind) {
    static Fields made[3];
    Fields& f = made[kind];
    if (f.views.empty()) {
        // End offsets are kept instead of views while the text is still growing.
        std::vector<size_t> ends;
        for (std::int64_t i = 0; i < kFields; ++i) {
            // Example: for i = 12 the level is 1000 - 1 + 2 = 1001.
            const std::int64_t level = 1000 - i / 7 + (i % 5);
            switch (kind) {
            case kDigits:
                f.text += std::to_string(level);
                break;
            case kFractions:
                // i = 12 gives "1001.12", and i = 5 gives "1000.5", since the fraction is not
                // zero-padded.
                f.text += std::to_string(level) + '.' + std::to_string(i % 100);
                break;
            case kCommas:
                // Even i writes a level with a one-digit comma part (i = 12 gives "1001,2"). Odd i
                // writes a grouped-looking "1," plus 100 to 999 (i = 13 gives "1,113").
                f.text += i % 2 == 0 ? std::to_string(level) + ',' + std::to_string(i % 10)
                                     : "1," + std::to_string(100 + i % 900);
                break;
            }
            ends.push_back(f.text.size());
        }
        size_t begin = 0;
        for (const size_t end : ends) {
            f.views.emplace_back(f.text.data() + begin, end - begin);
            begin = end;
        }
    }
    return f;
}

void BM_LeadingNumber(benchmark::State& state) {
    const Fields& f = fieldsOf(static_cast<Kind>(state.range(0)));
    for (auto _ : state) {
        double sum = 0;
        for (const std::string_view v : f.views)
            sum += num::LeadingNumber(v);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kFields);
}
BENCHMARK(BM_LeadingNumber)->Arg(kDigits)->Arg(kFractions)->Arg(kCommas)->Unit(benchmark::kMillisecond);

void BM_PlainNumber(benchmark::State& state) {
    const Fields& f = fieldsOf(static_cast<Kind>(state.range(0)));
    for (auto _ : state) {
        double sum = 0;
        for (const std::string_view v : f.views)
            sum += num::PlainNumber(v, num::Comma::DecimalOrThousands).value_or(0);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kFields);
}
BENCHMARK(BM_PlainNumber)->Arg(kDigits)->Arg(kFractions)->Arg(kCommas)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
