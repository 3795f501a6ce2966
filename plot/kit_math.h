#pragma once
// Number rules of the plotting kit: where a Double meets the pixel world it is
// rounded (halves away from zero) or truncated toward zero, through helpers that
// are defined for every input. A plain cast of NaN, an infinity or a huge value
// to an integer is undefined, and degenerate limits produce exactly those.
#include <cmath>
#include <cstdint>

namespace plot {

// Pixels are clamped to +-2^30, far outside any surface; NaN maps to the far
// negative end, so whatever it reaches is drawn off the surface.
inline constexpr std::int64_t kPixelLimit = std::int64_t{1} << 30;

inline std::int64_t ClampPixel(double v) {
    if (std::isnan(v)) return -kPixelLimit;
    if (v >= static_cast<double>(kPixelLimit)) return kPixelLimit;
    if (v <= -static_cast<double>(kPixelLimit)) return -kPixelLimit;
    return static_cast<std::int64_t>(v);  // in range: truncates toward zero
}

// Round: nearest whole number, halves away from zero.
inline std::int64_t PixelRound(double v) { return ClampPixel(std::round(v)); }
// Trunc: toward zero.
inline std::int64_t PixelTrunc(double v) { return ClampPixel(std::trunc(v)); }

// A text size of the kit in device pixels: points times the scaling factor.
inline float TextSizeAt(std::int64_t points, double s) {
    return static_cast<float>(static_cast<double>(points) * s);
}

// The kit's base-10 logarithm: a quotient of natural logarithms. Its results
// differ from std::log10 for exact powers of ten (Log10(1000) < 3), and the
// limits and ticks depend on that.
inline double Log10(double x) { return std::log(x) / std::log(10.0); }

}  // namespace plot
