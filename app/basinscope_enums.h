#pragma once
// The program's shared enumerations. They are 64-bit, and values outside the
// listed members are representable: every reader tolerates them.
#include <cstdint>

namespace BasinscopeEnums {

enum class RatePeriods : std::int64_t { Days = 0, Hours = 1, Both = 2 };

enum class ReportingUnits : std::int64_t { US_Standard = 0, Metric = 1 };

enum class Notification : std::int64_t {
    TitleChanged = 0,
    SubtitleChanged = 1,
    EvaporationRateChanged = 2,
    PoolAreaChanged = 3,
    RatePeriodChanged = 4,
    UnitSystemChanged = 5,
    GraphOptionChanged = 6,
    TableUpdateRequested = 7,
};

}  // namespace BasinscopeEnums
