/*
 * Turns a style string into a trace's line style, marker, width and colour, draws the trace within
 * its graph's limits and hit-tests it in device pixels. Draw maps each finite point to pixels and
 * skips repeats of the same pixel. It clips markers, stems and segments to the limits, with
 * FindEdgePoint moving an outside segment end onto the edge, and hands the pixels to DrawMarker,
 * DrawStem and DrawLine. Contains builds a similar pixel list and tests markers first, then
 * segments, then stems, using the graph's scaling factor as read on each call.
 */
#include "plot/trace.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/numbers.h"
#include "plot/graph.h"
#include "plot/kit_math.h"

namespace plot {

namespace {

// The tokens of a style string: split at every single space (two spaces give
// an empty token, a TAB stays inside its token), each token trimmed.
QStringList StyleTokens(const QString& style) {
    QStringList tokens = style.split(QLatin1Char(' '), Qt::KeepEmptyParts);
    for (QString& t : tokens) t = t.trimmed();
    return tokens;
}

// Case-insensitive, so "X" and "x" both match, and an entry such as "Triangle" matches any casing.
bool Is(const QString& token, const char* keyword) {
    return QString::compare(token, QLatin1String(keyword), Qt::CaseInsensitive) == 0;
}

struct Keyword {
    const char* text;
    std::int64_t value;
};

template <std::size_t N>
std::int64_t FirstKeyword(const QString& style, const Keyword (&table)[N], std::int64_t absent) {
    for (const QString& token : StyleTokens(style)) {
        for (const Keyword& k : table) {
            if (Is(token, k.text)) return k.value;
        }
    }
    return absent;
}

bool IsFinitePoint(double px, double py) { return std::isfinite(px) && std::isfinite(py); }

}  // namespace

Trace::Trace(std::weak_ptr<Graph> graph) : mGraph(std::move(graph)) {}

Trace::Trace(std::weak_ptr<Graph> graph, std::vector<double> xValues, std::vector<double> yValues,
             const QString& style)
    : x(std::move(xValues)), y(std::move(yValues)), mGraph(std::move(graph)) {
    // Each scan reads the whole string on its own, so one string can set all four in any order.
    LineStyle = GetLineStyle(style);
    MarkerStyle = GetMarkerStyle(style);
    LineWidth = GetLineWidth(style);
    LineColor = GetColor(style);
}

Color Trace::GetColor(const QString& style) {
    static const Keyword table[] = {
        {"b", 0x0000FF}, {"blue", 0x0000FF},    {"g", 0x00CC00}, {"green", 0x00CC00},
        {"r", 0xFF0000}, {"red", 0xFF0000},     {"c", 0x00CCCC}, {"cyan", 0x00CCCC},
        {"m", 0xFF00FF}, {"magenta", 0xFF00FF}, {"y", 0xDDDD00}, {"yellow", 0xDDDD00},
    };
    return static_cast<Color>(FirstKeyword(style, table, 0));
}

std::int64_t Trace::GetLineStyle(const QString& style) {
    static const Keyword table[] = {
        {"-", 0},  {"solid", 0},   {":", 1}, {"dotted", 1}, {"-.", 2},
        {"dashdot", 2}, {"--", 3}, {"dashed", 3}, {"n", 4}, {"none", 4},
    };
    return FirstKeyword(style, table, 0);
}

std::int64_t Trace::GetMarkerStyle(const QString& style) {
    static const Keyword table[] = {
        {".", 0}, {"point", 0},  {"o", 1}, {"circle", 1},  {"x", 2}, {"X", 2},
        {"+", 3}, {"plus", 3},   {"*", 4}, {"star", 4},    {"s", 5}, {"square", 5},
        {"d", 6}, {"diamond", 6}, {"t", 7}, {"Triangle", 7},
    };
    // Without a marker token the trace has no marker; without a line token the line is solid and
    // without a colour token the colour is 0.
    return FirstKeyword(style, table, 8);
}

std::int64_t Trace::GetLineWidth(const QString& style) {
    // 2^63: a width at or above it does not fit an Integer and counts as no width.
    constexpr double kInt64Bound = 9223372036854775808.0;
    // The first token whose leading number is positive, finite and below 2^63 sets the width: "r
    // 2" gives 2; without such a token the width is 1.
    for (const QString& token : StyleTokens(style)) {
        const double v = num::LeadingNumber(QStringView(token));
        if (v > 0 && std::isfinite(v) && v < kInt64Bound) return num::SaturatingToInt64(v);
    }
    return 1;
}

std::shared_ptr<Graph> Trace::OwnerOrThrow() const {
    auto gr = mGraph.lock();
    if (!gr) throw std::logic_error("plot::Trace: the trace has no graph");
    return gr;
}

float Trace::ScalingFactor() const { return OwnerOrThrow()->ScalingFactor(); }

void Trace::Draw(Graphics* g) const {
    if (!g) return;
    const auto gr = mGraph.lock();
    if (!gr) return;
    if (!Visible) return;
    // With neither markers nor lines nothing is drawn, stems included.
    if (MarkerStyle == kNoMarker && LineStyle == kNoLine) return;

    const double s = gr->ScalingFactor();
    if (Selected) {
        g->SetForeColor(gr->SelectColor);
        // A selected trace uses the graph's select colour and a pen two widths wider: width 1 at
        // scaling 2 gives a pen of 6.
        g->SetPenSize(static_cast<double>(LineWidth + 2) * s);
    } else {
        g->SetForeColor(LineColor);
        g->SetPenSize(static_cast<double>(LineWidth) * s);
    }

    // The limits are read once; the tests below compare data values, not pixels, against them.
    const double minX = gr->MinX(), maxX = gr->MaxX(), minY = gr->MinY(), maxY = gr->MaxY();
    // A trace whose y is shorter than x fails like an index out of range.
    if (y.size() < x.size()) throw std::out_of_range("plot::Trace: y holds fewer values than x");

    // prevFinite: point i - 1 exists and has a place; (prevPx, prevPy) is the
    // pixel of the last point that had one.
    std::int64_t prevPx = 0, prevPy = 0;
    bool prevFinite = false;
    for (std::size_t i = 0; i < x.size(); ++i) {
        const double xi = x[i], yi = y[i];
        // A point that is not a number has no place: no marker, no stem and no
        // segment to or from it.
        if (!IsFinitePoint(xi, yi)) {
            prevFinite = false;
            continue;
        }
        const std::int64_t px = gr->Value2PixelX(xi);
        const std::int64_t py = gr->Value2PixelY(yi);
        // A point on the same pixel as the last placed one is skipped whole, with no marker, stem
        // or segment, and the last pixel stays as it was.
        if (prevFinite && px == prevPx && py == prevPy) continue;
        const bool joinPrevious = prevFinite;
        // The segment starts from the data values of point i - 1; when that point was skipped as a
        // repeat, it lies on the last placed pixel.
        const double xa = joinPrevious ? x[i - 1] : 0, ya = joinPrevious ? y[i - 1] : 0;
        prevPx = px;
        prevPy = py;
        prevFinite = true;

        // Markers are drawn only for points inside the limits, edges included.
        if (MarkerStyle != kNoMarker && minX <= xi && xi <= maxX && minY <= yi && yi <= maxY) {
            DrawMarker(g, px, py);
        }

        if (Stem && minX <= xi && xi <= maxX) {
            // A stem runs from y = 0 to the point, clamped into the Y limits: with limits 1..10 a
            // point at 5 gets a stem from 1 to 5, and one at -3 gets none, since both ends lie
            // below.
            double y0 = 0, y1 = yi;
            if (!((y0 < minY && y1 < minY) || (y0 > maxY && y1 > maxY))) {
                if (y0 < minY) y0 = minY;
                if (y0 > maxY) y0 = maxY;
                if (y1 < minY) y1 = minY;
                if (y1 > maxY) y1 = maxY;
                DrawStem(g, gr->Value2PixelX(xi), gr->Value2PixelY(y0), gr->Value2PixelY(y1));
            }
        }

        if (joinPrevious && LineStyle != kNoLine) {
            double ax = xa, ay = ya, bx = xi, by = yi;
            auto outside = [&](double px2, double py2) {
                return px2 < minX || px2 > maxX || py2 < minY || py2 > maxY;
            };
            // When both ends lie beyond the same limit, the segment cannot cross the box and is
            // dropped.
            if ((ax < minX && bx < minX) || (ax > maxX && bx > maxX) || (ay < minY && by < minY) ||
                (ay > maxY && by > maxY)) {
                continue;
            }
            // An outside start is moved to where the segment enters the limits; if no such point
            // lies on the segment, the segment is dropped.
            if (outside(ax, ay)) {
                double ex = 0, ey = 0;
                if (!FindEdgePoint(*gr, ax, ay, bx, by, ex, ey)) continue;
                ax = ex;
                ay = ey;
            }
            double fx = ax, fy = ay, sx = bx, sy = by;
            if (outside(bx, by)) {
                double ex = 0, ey = 0;
                if (!FindEdgePoint(*gr, bx, by, ax, ay, ex, ey)) continue;
                // Drawn from the edge towards the previous point, so that the
                // pattern starts on the current point's side.
                fx = ex;
                fy = ey;
                sx = ax;
                sy = ay;
            }
            // Pixels are computed again from the clipped data values rather than taken from px and
            // py.
            DrawLine(g, gr->Value2PixelX(fx), gr->Value2PixelY(fy), gr->Value2PixelX(sx), gr->Value2PixelY(sy));
        }
    }
}

void Trace::DrawLine(Graphics* g, std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2) const {
    if (!g) return;
    const auto gr = mGraph.lock();
    if (!gr) return;
    // Both ends shift up and left by half the truncated pen width (a pen of 5 gives 2), the same
    // shift DrawStem and the outlined markers use.
    const std::int64_t h = PixelTrunc(g->PenWidth()) / 2;
    x1 -= h;
    y1 -= h;
    x2 -= h;
    y2 -= h;
    if (LineStyle == kSolid) {
        g->DrawLine(static_cast<double>(x1), static_cast<double>(y1), static_cast<double>(x2),
                    static_cast<double>(y2));
        return;
    }
    if (LineStyle != kDotted && LineStyle != kDashDot && LineStyle != kDashed) return;

    const double s = gr->ScalingFactor();
    std::int64_t period = 0;
    // The period grows with the line width: dashed at width 1 and scaling 1 repeats every 17
    // pixels.
    if (LineStyle == kDotted) period = PixelTrunc(static_cast<double>(LineWidth + 6) * s);
    if (LineStyle == kDashDot) period = PixelTrunc(static_cast<double>(LineWidth + 18) * s);
    if (LineStyle == kDashed) period = PixelTrunc(static_cast<double>(LineWidth + 16) * s);

    const double dx = static_cast<double>(x2 - x1);
    const double dy = static_cast<double>(y2 - y1);
    const double length = std::sqrt(dx * dx + dy * dy);
    // Without a positive period the pattern has no repeat: a plain line, as for
    // a segment shorter than one period. A segment far longer than any surface
    // (only degenerate limits produce one) is drawn plain as well, rather than
    // as hundreds of millions of pieces.
    constexpr double kLongestPatterned = 16777216.0;
    if (!(period > 0) || !(length > static_cast<double>(period)) || length > kLongestPatterned) {
        g->DrawLine(static_cast<double>(x1), static_cast<double>(y1), static_cast<double>(x2),
                    static_cast<double>(y2));
        return;
    }
    // at gives the rounded pixel at distance d along the segment from its start.
    auto at = [&](double d, double& px, double& py) {
        px = static_cast<double>(PixelRound(static_cast<double>(x1) + d / length * dx));
        py = static_cast<double>(PixelRound(static_cast<double>(y1) + d / length * dy));
    };
    auto piece = [&](double from, double to) {
        double ax = 0, ay = 0, bx = 0, by = 0;
        at(from, ax, ay);
        at(to, bx, by);
        g->DrawLine(ax, ay, bx, by);
    };
    // The repeat count is rounded, not truncated: a 100-pixel dashed segment with period 17 gives
    // 5.88, so 6 dashes start at 0, 17, ..., 85.
    const std::int64_t repeats = PixelRound(length / static_cast<double>(period));
    const double dot = static_cast<double>(PixelTrunc(2.0 * s));
    // Dot and dash lengths are truncated after scaling: at scaling 1.5 a dot is 3 pixels and a
    // dash 12.
    const double dash = static_cast<double>(PixelTrunc(8.0 * s));
    for (std::int64_t i = 0; i < repeats; ++i) {
        const double d = static_cast<double>(i * period);
        if (LineStyle == kDotted) {
            piece(d, d + dot);
        } else if (LineStyle == kDashed) {
            piece(d, d + dash);
        } else {
            piece(d, d + dash);
            // The gap between dash and dot is 4 pixels at every scale.
            piece(d + dash + 4, d + dash + 4 + dot);
        }
    }
}

void Trace::DrawMarker(Graphics* g, std::int64_t px, std::int64_t py) const {
    if (!g) return;
    const auto gr = mGraph.lock();
    if (!gr) return;
    const double s = gr->ScalingFactor();
    // MarkerSize is halved or split into thirds as an integer before scaling: MarkerSize 7 at
    // scaling 2 gives S 14, H 6, T 4 and U 8.
    const std::int64_t S = PixelTrunc(static_cast<double>(MarkerSize) * s);
    const std::int64_t H = PixelTrunc(static_cast<double>(MarkerSize / 2) * s);
    const std::int64_t T = PixelTrunc(static_cast<double>(MarkerSize / 3) * s);
    const std::int64_t U = PixelTrunc(static_cast<double>((2 * MarkerSize) / 3) * s);

    // Only markers drawn with lines take the half-pen shift; filled shapes, the point and the
    // circle stay on (px, py).
    const bool offset = MarkerStyle == kX || MarkerStyle == kPlus || MarkerStyle == kStar ||
                        ((MarkerStyle == kSquare || MarkerStyle == kDiamond || MarkerStyle == kTriangle) &&
                         !MarkerSolid);
    if (offset) {
        const std::int64_t h = PixelTrunc(g->PenWidth()) / 2;
        px -= h;
        py -= h;
    }
    const double x = static_cast<double>(px), yv = static_cast<double>(py);
    const double hd = static_cast<double>(H);
    auto cross = [&] {
        g->DrawLine(x - hd, yv - hd, x + hd, yv + hd);
        g->DrawLine(x - hd, yv + hd, x + hd, yv - hd);
    };
    auto plus = [&] {
        g->DrawLine(x, yv - hd, x, yv + hd);
        g->DrawLine(x - hd, yv, x + hd, yv);
    };
    auto polygon = [&](std::vector<IPoint> v) {
        if (MarkerSolid) {
            g->FillPolygon(v);
        } else {
            g->DrawPolygon(v);
        }
    };
    switch (MarkerStyle) {
        case kPoint:
            // The offset of 1 stays 1 at every scale.
            g->FillOval(x - 1, yv - 1, 3.0 * s, 3.0 * s);
            break;
        case kCircle:
            if (MarkerSolid) {
                g->FillOval(x - hd, yv - hd, static_cast<double>(S), static_cast<double>(S));
            } else {
                // The circle's box starts H left of and above the centre and is S wide, so with S
                // 7 and H 3 it reaches 4 past the centre.
                g->DrawOval(x - hd, yv - hd, static_cast<double>(S), static_cast<double>(S));
            }
            break;
        case kX:
            cross();
            break;
        case kPlus:
            plus();
            break;
        case kStar:
            cross();
            plus();
            break;
        case kSquare:
            polygon({{px - H, py - H}, {px - H, py + H}, {px + H, py + H}, {px + H, py - H}});
            break;
        case kDiamond:
            polygon({{px, py + H}, {px + H, py}, {px, py - H}, {px - H, py}});
            break;
        case kTriangle:
            // The apex is U above the centre and the base, 2H wide, is T below it.
            polygon({{px, py - U}, {px + H, py + T}, {px - H, py + T}});
            break;
        default:
            break;
    }
}

void Trace::DrawStem(Graphics* g, std::int64_t px, std::int64_t y1, std::int64_t y2) const {
    if (!g) return;
    // Stems are solid whatever the line style and take the same half-pen shift as DrawLine.
    const std::int64_t h = PixelTrunc(g->PenWidth()) / 2;
    g->DrawLine(static_cast<double>(px - h), static_cast<double>(y1 - h), static_cast<double>(px - h),
                static_cast<double>(y2 - h));
}

// Finds where the segment from (x1, y1) toward (x2, y2) meets the limits when (x1, y1) lies
// outside; ex and ey are written only on success.
bool Trace::FindEdgePoint(const Graph& gr, double x1, double y1, double x2, double y2, double& ex,
                          double& ey) const {
    const double xmin = gr.MinX(), xmax = gr.MaxX(), ymin = gr.MinY(), ymax = gr.MaxY();
    double cx = 0, cy = 0;
    if (x1 == x2) {
        // A vertical segment has no slope: it meets the limits on its own
        // column, or not at all.
        if (x1 < xmin || x1 > xmax) return false;
        cx = x1;
        // The start's Y is clamped into the limits on that column.
        cy = std::min(std::max(y1, ymin), ymax);
    } else {
        // The line y = kx + b gives yL and yR at the left and right limits and xB and xT at the
        // bottom and top. A horizontal segment makes k 0 and xB and xT infinite or NaN, so only a
        // crossing through a side edge can succeed.
        const double k = (y2 - y1) / (x2 - x1);
        const double b = y1 - k * x1;
        const double yL = k * xmin + b;
        const double yR = k * xmax + b;
        const double xB = (ymin - b) / k;
        const double xT = (ymax - b) / k;
        auto sideX = [&](double yEdge, double xEdge) -> bool {
            if (yEdge < ymin) {
                if (!(xmin <= xB && xB <= xmax)) return false;
                cx = xB;
                cy = ymin;
            } else if (yEdge > ymax) {
                if (!(xmin <= xT && xT <= xmax)) return false;
                cx = xT;
                cy = ymax;
            } else {
                cx = xEdge;
                cy = yEdge;
            }
            return true;
        };
        auto sideY = [&](double xEdge, double yEdge) -> bool {
            if (xEdge < xmin) {
                if (!(ymin <= yL && yL <= ymax)) return false;
                cx = xmin;
                cy = yL;
            } else if (xEdge > xmax) {
                if (!(ymin <= yR && yR <= ymax)) return false;
                cx = xmax;
                cy = yR;
            } else {
                cx = xEdge;
                cy = yEdge;
            }
            return true;
        };
        // A start left or right of the limits tries that side edge first and falls back to the
        // bottom or top edge when the side crossing lies above or below the box; a start only
        // above or below works the same way with the roles swapped.
        if (x1 < xmin) {
            if (!sideX(yL, xmin)) return false;
        } else if (x1 > xmax) {
            if (!sideX(yR, xmax)) return false;
        } else if (y1 < ymin) {
            if (!sideY(xB, ymin)) return false;
        } else if (y1 > ymax) {
            if (!sideY(xT, ymax)) return false;
        } else {
            cx = x1;
            cy = y1;
        }
    }
    const bool betweenX = std::min(x1, x2) <= cx && cx <= std::max(x1, x2);
    const bool betweenY = std::min(y1, y2) <= cy && cy <= std::max(y1, y2);
    // The crossing must lie within the segment's bounding box, so a line that meets the box only
    // beyond the segment's end gives false; with limits 0..10, (-5, 5) to (5, 5) gives (0, 5).
    if (!betweenX || !betweenY) return false;
    ex = cx;
    ey = cy;
    return true;
}

// True when the point is within 3 pixels of the line through the ends and no farther than the
// length plus 3 from either end, which bounds it along the segment; a zero-length segment skips
// the line test and hits within 3 pixels of its point.
bool Trace::LineContains(double px, double py, double x1, double y1, double x2, double y2) {
    const double length = std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1));
    if (length != 0) {
        const double distance = std::fabs((x2 - x1) * (y1 - py) - (x1 - px) * (y2 - y1)) / length;
        if (distance >= 3) return false;
    }
    const double d1 = std::sqrt((px - x1) * (px - x1) + (py - y1) * (py - y1));
    const double d2 = std::sqrt((px - x2) * (px - x2) + (py - y2) * (py - y2));
    return !(d1 > length + 3 || d2 > length + 3);
}

bool Trace::MarkerContains(double px, double py, double mx, double my) const {
    // The hit square's half-side is half the marker size but at least 3, and 3 with no marker:
    // MarkerSize 7 gives 3, and 10 gives 5.
    const std::int64_t r = MarkerStyle == kNoMarker ? 3 : std::max<std::int64_t>(3, MarkerSize / 2);
    const double rd = static_cast<double>(r);
    return std::fabs(mx - px) <= rd && std::fabs(my - py) <= rd;
}

bool Trace::Contains(double px, double py, std::int64_t& index) const {
    // An empty trace returns false before the graph is needed, so it never throws.
    if (x.empty()) return false;
    const auto gr = OwnerOrThrow();
    if (y.size() < x.size()) throw std::out_of_range("plot::Trace: y holds fewer values than x");

    struct Listed {
        double px, py;
        std::int64_t index;
    };
    std::vector<Listed> listed;
    listed.reserve(x.size());
    for (std::size_t i = 0; i < x.size(); ++i) {
        if (!IsFinitePoint(x[i], y[i])) continue;
        const double lx = static_cast<double>(gr->Value2PixelX(x[i]));
        const double ly = static_cast<double>(gr->Value2PixelY(y[i]));
        // Points that are not finite and repeats of the previous listed pixel are left out.
        if (!listed.empty() && listed.back().px == lx && listed.back().py == ly) continue;
        listed.push_back({lx, ly, static_cast<std::int64_t>(i)});
    }
    index = -1;
    // Markers are tested first, and the first listed point hit sets the index, even with no marker
    // style and wherever the point lies against the limits.
    for (const Listed& p : listed) {
        if (MarkerContains(px, py, p.px, p.py)) {
            index = p.index;
            return true;
        }
    }
    // Segments join consecutive listed points, and a segment hit leaves index at -1.
    if (LineStyle != kNoLine) {
        for (std::size_t i = 1; i < listed.size(); ++i) {
            if (LineContains(px, py, listed[i - 1].px, listed[i - 1].py, listed[i].px, listed[i].py)) return true;
        }
    }
    if (Stem) {
        // Stems run from the row of y = 0 to each listed point.
        const double z = static_cast<double>(gr->Value2PixelY(0));
        for (const Listed& p : listed) {
            if (LineContains(px, py, p.px, z, p.px, p.py)) return true;
        }
    }
    return false;
}

}  // namespace plot
