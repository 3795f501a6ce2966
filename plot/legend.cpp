/*
 * Draws a graph's legend box: it sizes a name column from the widest trace name, lists only
 * visible traces, places the box in the plot box by the location code, then draws one row per
 * trace, with the name right-aligned before a sample of that trace's marker and line. Every size
 * is scaled by the graph's scaling factor, read on each draw; without a graph Draw draws nothing,
 * while ScalingFactor throws.
 */
#include "plot/legend.h"

#include <algorithm>
#include <stdexcept>

#include "plot/graph.h"
#include "plot/kit_math.h"
#include "plot/trace.h"

namespace plot {

Legend::Legend(std::weak_ptr<Graph> graph) : mGraph(std::move(graph)) { SetDefaults(); }

// Location runs before SetDefaults, and SetDefaults resets only the three colours, so the checked
// location survives.
Legend::Legend(std::weak_ptr<Graph> graph, std::int64_t location) : mGraph(std::move(graph)) {
    Location(location);
    SetDefaults();
}

void Legend::SetDefaults() {
    BoxColor = 0xFFFFFF;
    BoxFrameColor = 0x000000;
    TextColor = 0x000000;
}

void Legend::Location(std::int64_t v) { mLocation = (v >= 0 && v <= 7) ? v : 0; }

float Legend::ScalingFactor() const {
    const auto gr = mGraph.lock();
    if (!gr) throw std::logic_error("plot::Legend: the legend has no graph");
    return gr->ScalingFactor();
}

void Legend::Draw(Graphics* g) const {
    if (!Visible || !g) return;
    const auto gr = mGraph.lock();
    if (!gr) return;
    const double s = gr->ScalingFactor();

    g->SetTextFont(gr->TextFont);
    g->SetTextSize(TextSizeAt(TextSize, s));
    g->SetPenSize(1.0 * s);

    // Padding p and sample length a in device pixels: 5 and 36 at scaling 1, 7 and 54 at scaling
    // 1.5.
    const std::int64_t p = PixelTrunc(5.0 * s);
    const std::int64_t a = PixelTrunc(36.0 * s);

    // The name column fits every name, hidden traces' included.
    std::int64_t F = 0;
    for (const auto& t : gr->Traces()) {
        if (!t) continue;
        const std::int64_t n = PixelTrunc(g->StringWidth(t->DisplayName));
        if (n > F) F = n;
    }
    // Padding, name column plus one, padding, sample, padding: with p 5, F 40 and a 36 the width
    // is 15 + 41 + 36 = 92.
    const std::int64_t w = 3 * p + (F + 1) + a;
    const std::int64_t t = PixelTrunc(g->StringHeight(QStringLiteral("Gg"), static_cast<double>(w)));

    std::vector<std::shared_ptr<plot::Trace>> rows;
    for (std::int64_t j = 0; j < gr->TraceCount(); ++j) {
        auto tr = gr->Trace(j);
        if (tr && tr->Visible) rows.push_back(std::move(tr));
    }
    const std::int64_t E = static_cast<std::int64_t>(rows.size());
    // One row per visible trace plus padding above and below, so three rows of 14 give 52; with no
    // visible trace the box is 2p tall.
    const std::int64_t h = E * t + 2 * p;

    const std::int64_t bx = gr->BoxDimensions.at(0);
    const std::int64_t by = gr->BoxDimensions.at(1);
    const std::int64_t bw = gr->BoxDimensions.at(2);
    const std::int64_t bh = gr->BoxDimensions.at(3);
    std::int64_t x = 0, y = 0;
    switch (mLocation) {
        case kTopLeft: x = bx + p; y = by + p; break;
        case kBottomRight: x = bx + bw - w - p; y = by + bh - h - p; break;
        case kBottomLeft: x = bx + p; y = by + bh - h - p; break;
        case kTopCentre: x = bx + bw / 2 - w / 2; y = by + p; break;
        case kBottomCentre: x = bx + bw / 2 - w / 2; y = by + bh - h - p; break;
        case kMiddleRight: x = bx + bw - w - p; y = by + bh / 2 - h / 2; break;
        case kMiddleLeft: x = bx + p; y = by + bh / 2 - h / 2; break;
        default: x = bx + bw - w - p; y = by + p; break;
    }
    // The size is clipped to the plot box; the place stays where the full
    // size put it.
    const std::int64_t wc = std::min(w, bw - 2 * p);
    const std::int64_t hc = std::min(h, bh - 2 * p);

    g->SetForeColor(BoxColor);
    g->FillRect(static_cast<double>(x), static_cast<double>(y), static_cast<double>(wc), static_cast<double>(hc));
    g->SetForeColor(BoxFrameColor);
    g->DrawRect(static_cast<double>(x), static_cast<double>(y), static_cast<double>(wc), static_cast<double>(hc));

    for (std::int64_t i = 0; i < E; ++i) {
        const auto& tr = rows.at(static_cast<std::size_t>(i));
        const QString& name = tr->DisplayName;
        // The text colour is set again on every row because the sample below switches to the
        // trace's colour.
        g->SetForeColor(TextColor);
        const std::int64_t xn = x + p + (F + 1);
        const std::int64_t b = y + t + i * t;
        const double nameX = static_cast<double>(xn) - g->StringWidth(name);
        // When the next row's baseline would fall below the clipped box less its padding, an
        // ellipsis replaces this row and the rest are dropped; the last row never takes this
        // branch.
        if (i < E - 1 && y + hc - p < y + t + (i + 1) * t) {
            g->DrawStringCondensed(QStringLiteral("..."), nameX, static_cast<double>(b), static_cast<double>(wc));
            break;
        }
        g->DrawStringCondensed(name, nameX, static_cast<double>(b), static_cast<double>(wc));
        g->SetForeColor(tr->LineColor);
        g->SetPenSize(static_cast<double>(tr->LineWidth) * s);
        const std::int64_t xs = xn + p;
        // The sample sits at the row's vertical middle with the marker centred on the line;
        // DrawLine and DrawMarker apply the trace's own line and marker style.
        const std::int64_t c = b - t / 2;
        tr->DrawMarker(g, xs + a / 2, c);
        tr->DrawLine(g, xs, c, xs + a, c);
    }
}

}  // namespace plot
