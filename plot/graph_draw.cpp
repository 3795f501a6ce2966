// Layout and painting of one Graph.
#include "platform/numbers.h"
#include "platform/text_fit.h"
#include "plot/graph.h"
#include "plot/kit_math.h"
#include "plot/legend.h"
#include "plot/text_label.h"
#include "plot/trace.h"

namespace plot {

// Each call recomputes the margins from the current texts and sizes and stores them in the margin
// members, then paints back to front. Everything is in device pixels: point sizes are multiplied
// by the figure's scaling factor s.
void Graph::Draw(Graphics* g) {
    if (!g) return;
    const double s = ScalingFactor();
    // The base margin on every side is 20 points. For example, s = 2 gives m = 40. The X and Y
    // axis labels are also placed m from the cell's edges.
    const std::int64_t m = PixelTrunc(20.0 * s);

    // ---- layout -----------------------------------------------------------
    g->SetTextFont(TextFont);
    g->SetPenSize(1.0 * s);
    // Margins start over on each draw. Earlier values, including any set through the margin
    // setters, do not survive a call.
    mMarginLeft = mMarginTop = mMarginRight = mMarginBottom = m;

    // Each step measures at the size it has just set.
    g->SetTextSize(TextSizeAt(TitleSize, s));
    if (!Title.isEmpty()) {
        mMarginTop = PixelTrunc(static_cast<double>(mMarginTop) + g->TextAscent() + 10.0 * s);
    }
    g->SetTextSize(TextSizeAt(AxisLabelSize, s));
    if (!XLabel.isEmpty()) {
        mMarginBottom = PixelTrunc(static_cast<double>(mMarginBottom) + g->TextAscent() + 10.0 * s);
    }
    if (!YLabel.isEmpty()) {
        mMarginLeft = PixelTrunc(static_cast<double>(mMarginLeft) + g->TextAscent() + 10.0 * s);
    }
    g->SetTextSize(TextSizeAt(TickLabelSize, s));
    // Room for tick labels only when there are two or more of them.
    if (XTickLabel.size() > 1) {
        mMarginBottom = PixelTrunc(static_cast<double>(mMarginBottom) + g->TextAscent() + 3.0 * s);
    }
    if (YTickLabel.size() > 1) {
        std::int64_t wmax = 0;
        for (const QString& label : YTickLabel) {
            const double w = g->StringWidth(label);
            // wmax keeps the truncated width, and later widths are compared against it. Labels of
            // 30.7 and 30.2 pixels both leave wmax at 30.
            if (w > static_cast<double>(wmax)) wmax = PixelTrunc(w);
        }
        // The 4-point gap matches the offset the Y tick labels are drawn at. For example, wmax =
        // 30 and s = 1 add 34 pixels.
        mMarginLeft = PixelTrunc(static_cast<double>(mMarginLeft + wmax) + 4.0 * s);
    }

    // The plot box is the cell less its margins. For example, mLeft = 0, mWidth = 400, and margins
    // of 60 and 20 give x0 = 60 and w = 320, so xr = 379 is the last column inside. A small cell
    // can make w or h zero or negative. FillRect then draws nothing.
    const std::int64_t x0 = mLeft + mMarginLeft;
    const std::int64_t y0 = mTop + mMarginTop;
    const std::int64_t w = mWidth - mMarginLeft - mMarginRight;
    const std::int64_t h = mHeight - mMarginTop - mMarginBottom;
    const std::int64_t xr = x0 + w - 1;
    const std::int64_t yb = y0 + h - 1;
    const double dx0 = static_cast<double>(x0), dy0 = static_cast<double>(y0);
    const double dxr = static_cast<double>(xr), dyb = static_cast<double>(yb);

    // ---- painting -----------------------------------------------------------
    if (GraphSelected) {
        g->SetForeColor(SelectColor);
        g->SetPenSize(3.0 * s);
        g->DrawRect(static_cast<double>(mLeft), static_cast<double>(mTop), static_cast<double>(mWidth),
                    static_cast<double>(mHeight));
        g->SetPenSize(1.0 * s);
    }
    if (Box) {
        g->SetForeColor(BoxColor);
        g->FillRect(dx0, dy0, static_cast<double>(w), static_cast<double>(h));
    }
    // Records the box as laid out by this call.
    BoxDimensions = {x0, y0, w, h};

    g->SetForeColor(TextColor);
    if (!Title.isEmpty()) {
        g->SetTextSize(TextSizeAt(TitleSize, s));
        // A title wider than the cell keeps its beginning (whole words, then
        // "…") rather than losing both ends past the picture's edges.
        const double room = static_cast<double>(mWidth);
        // FitLine receives a width test against the full cell width, measured at the title size
        // just set.
        const QString shown =
            textfit::FitLine(Title, [g, room](const QString& line) { return g->StringWidth(line) <= room; });
        // A title of which no part fits is skipped.
        if (!shown.isEmpty())
            g->DrawString(shown,
                          static_cast<double>(mLeft) + static_cast<double>(mWidth) / 2 - g->StringWidth(shown) / 2,
                          dy0 - 10.0 * s);
    }

    if (Grid) {
        if (MinorGrid) {
            g->SetForeColor(MinorGridColor);
            // Minor grid lines are drawn only on linear axes.
            if (XScaleType() == 0) {
                for (double v : XMinorTick) {
                    const double px = static_cast<double>(Value2PixelX(v));
                    g->DrawLine(px, dyb, px, dy0);
                }
            }
            if (YScaleType() == 0) {
                for (double v : YMinorTick) {
                    const double py = static_cast<double>(Value2PixelY(v));
                    g->DrawLine(dx0, py, dxr, py);
                }
            }
        }
        g->SetForeColor(GridColor);
        for (double v : mXTick) {
            // Only ticks strictly inside the limits get grid lines, so none lie on the frame's
            // edges.
            if (mMinX < v && v < mMaxX) {
                const double px = static_cast<double>(Value2PixelX(v));
                g->DrawLine(px, dyb, px, dy0);
            }
        }
        for (double v : mYTick) {
            if (mMinY < v && v < mMaxY) {
                const double py = static_cast<double>(Value2PixelY(v));
                g->DrawLine(dx0, py, dxr, py);
            }
        }
    }

    // The thick selection outline takes the place of the normal frame.
    if (BoxSelected) {
        g->SetForeColor(SelectColor);
        g->SetPenSize(3.0 * s);
        g->DrawRect(dx0, dy0, static_cast<double>(w), static_cast<double>(h));
        g->SetPenSize(1.0 * s);
    } else if (BoxFrame) {
        g->SetForeColor(BoxFrameColor);
        g->DrawRect(dx0, dy0, static_cast<double>(w), static_cast<double>(h));
    }

    g->SetForeColor(BoxFrameColor);
    g->SetTextSize(TextSizeAt(TickLabelSize, s));
    const double mark = 5.0 * s;
    for (std::size_t i = 0; i < mXTick.size(); ++i) {
        const double v = mXTick[i];
        // Ticks outside the limits are skipped. A tick exactly on a limit is labelled but gets no
        // marks, which would fall on the frame.
        if (!(mMinX <= v && v <= mMaxX)) continue;
        const double px = static_cast<double>(Value2PixelX(v));
        if (mMinX < v && v < mMaxX) {
            g->SetForeColor(BoxFrameColor);
            g->DrawLine(px, dyb, px, dyb - mark);
            g->DrawLine(px, dy0, px, dy0 + mark);
        }
        // Labels pair with ticks by index. A tick with no matching label gets marks only.
        if (i < static_cast<std::size_t>(XTickLabel.size())) {
            const QString& label = XTickLabel.at(static_cast<qsizetype>(i));
            g->SetForeColor(TextColor);
            // The label is centred under the tick, one ascent plus 3 points below the box. This
            // matches the room added to the bottom margin.
            g->DrawString(label, px - g->StringWidth(label) / 2, dyb + g->TextAscent() + 3.0 * s);
        }
    }
    for (std::size_t j = 0; j < mYTick.size(); ++j) {
        const double v = mYTick[j];
        if (!(mMinY <= v && v <= mMaxY)) continue;
        const double py = static_cast<double>(Value2PixelY(v));
        if (mMinY < v && v < mMaxY) {
            g->SetForeColor(BoxFrameColor);
            g->DrawLine(dx0, py, dx0 + mark, py);
            g->DrawLine(dxr, py, dxr - mark, py);
        }
        if (j < static_cast<std::size_t>(YTickLabel.size())) {
            const QString& label = YTickLabel.at(static_cast<qsizetype>(j));
            g->SetForeColor(TextColor);
            // Right-aligned 4 points left of the box. Adding half the ascent roughly centres the
            // text on the tick.
            g->DrawString(label, dx0 - g->StringWidth(label) - 4.0 * s, py + g->TextAscent() / 2);
        }
    }

    g->SetForeColor(TextColor);
    g->SetTextSize(TextSizeAt(AxisLabelSize, s));
    if (!XLabel.isEmpty()) {
        // Centred under the box, with its baseline m above the cell's bottom.
        g->DrawString(XLabel, dx0 + static_cast<double>(w - 1) / 2 - g->StringWidth(XLabel) / 2,
                      static_cast<double>(mTop + mHeight - m));
    }
    if (!YLabel.isEmpty()) {
        TextShape shape;
        shape.text = YLabel;
        shape.font = TextFont;
        shape.size = static_cast<double>(AxisLabelSize) * s;
        shape.rotationRad = -1.5707963268;
        shape.fill = TextColor;
        // Anchored half an ascent right of the left base margin and at the box's vertical middle.
        // TextAscent is read at the axis label size set just above.
        g->DrawTextShape(shape, static_cast<double>(mLeft + m) + g->TextAscent() / 2,
                         dyb - static_cast<double>(h - 1) / 2);
    }

    // Traces over the grid and frame, the legend over the traces, labels last.
    // Index loops: a list entry may be replaced while drawing runs.
    for (std::size_t i = 0; i < mTraces.size(); ++i) {
        // The local copy keeps the trace alive while it draws, even if its list entry is replaced
        // meanwhile.
        const auto t = mTraces[i];
        if (t) t->Draw(g);
    }
    if (const auto legend = mLegend) legend->Draw(g);
    for (std::size_t i = 0; i < mTextLabels.size(); ++i) {
        const auto label = mTextLabels[i];
        if (label) label->Draw(g);
    }
}

}  // namespace plot
