#pragma once
// A text drawn at a point given in data units of its graph.
#include <QString>

#include <cstdint>
#include <memory>

#include "plot/graphics.h"

namespace plot {

class Graph;

class TextLabel {
public:
    explicit TextLabel(std::weak_ptr<Graph> graph);
    TextLabel(std::weak_ptr<Graph> graph, const QString& text, double x, double y);

    // 0 starts at the anchor, 1 centred on it, 2 ends at it; others as 0.
    std::int64_t HorizontalAlignment = 0;
    QString Text;
    Color TextColor = 0x000000;
    // Kept for completeness; drawing uses the graph's font.
    QString TextFont = QStringLiteral("Arial");
    std::int64_t TextSize = 12;
    // 0 baseline on the anchor's row, 1 half a text height below, 2 a full
    // text height below; others as 0.
    std::int64_t VerticalAlignment = 0;
    bool Visible = true;
    double x = 0;
    double y = 0;

    // Throws std::logic_error when the label has no graph.
    float ScalingFactor() const;

    void Draw(Graphics* g) const;

private:
    void SetDefaults();

    std::weak_ptr<Graph> mGraph;
};

}  // namespace plot
