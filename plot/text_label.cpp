/*
 * Draws a label's text at its data position: the graph maps x and y to pixels, and the text's
 * measured width and height shift that anchor by the alignment codes.
 */
#include "plot/text_label.h"

#include <stdexcept>

#include "plot/graph.h"
#include "plot/kit_math.h"

namespace plot {

TextLabel::TextLabel(std::weak_ptr<Graph> graph) : mGraph(std::move(graph)) { SetDefaults(); }

TextLabel::TextLabel(std::weak_ptr<Graph> graph, const QString& text, double xv, double yv)
    : mGraph(std::move(graph)) {
    x = xv;
    y = yv;
    Text = text;
    // SetDefaults runs after the fields are set and resets colour, font and size, but not the text
    // or position.
    SetDefaults();
}

void TextLabel::SetDefaults() {
    TextColor = 0x000000;
    TextFont = QStringLiteral("Arial");
    TextSize = 12;
}

float TextLabel::ScalingFactor() const {
    const auto gr = mGraph.lock();
    if (!gr) throw std::logic_error("plot::TextLabel: the label has no graph");
    return gr->ScalingFactor();
}

void TextLabel::Draw(Graphics* g) const {
    if (!Visible || !g) return;
    const auto gr = mGraph.lock();
    if (!gr) return;
    // Labels are drawn in their graph's font family.
    g->SetTextFont(gr->TextFont);
    const double s = gr->ScalingFactor();
    g->SetTextSize(TextSizeAt(TextSize, s));
    g->SetForeColor(TextColor);

    const std::int64_t px = gr->Value2PixelX(x);
    const std::int64_t py = gr->Value2PixelY(y);
    const std::int64_t W = PixelTrunc(g->StringWidth(Text));
    // The height is measured with a width one pixel wider than the text.
    const std::int64_t H = PixelTrunc(g->StringHeight(Text, static_cast<double>(W + 1)));

    std::int64_t dx = 0;
    // Centring truncates toward zero: a text 51 pixels wide moves 25 to the left.
    if (HorizontalAlignment == 1) dx = PixelTrunc(static_cast<double>(-W) / 2.0);
    if (HorizontalAlignment == 2) dx = -W;
    std::int64_t dy = 0;
    // A height of 15 gives a shift of 7 rows below the anchor.
    if (VerticalAlignment == 1) dy = PixelTrunc(static_cast<double>(H) / 2.0);
    if (VerticalAlignment == 2) dy = H;
    g->DrawString(Text, static_cast<double>(px + dx), static_cast<double>(py + dy));
}

}  // namespace plot
