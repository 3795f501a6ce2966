#pragma once
// A graph's key: a framed box inside the plot box with one row per visible
// trace (name and a short sample of its line and marker).
#include <cstdint>
#include <memory>

#include "plot/graphics.h"

namespace plot {

class Graph;

class Legend {
public:
    // Placement codes inside the plot box.
    static constexpr std::int64_t kTopRight = 0, kTopLeft = 1, kBottomRight = 2, kBottomLeft = 3,
                                  kTopCentre = 4, kBottomCentre = 5, kMiddleRight = 6, kMiddleLeft = 7;

    explicit Legend(std::weak_ptr<Graph> graph);
    Legend(std::weak_ptr<Graph> graph, std::int64_t location);

    Color BoxColor = 0xFFFFFF;
    Color BoxFrameColor = 0x000000;
    Color TextColor = 0x000000;
    std::int64_t TextSize = 11;
    bool Visible = false;

    std::int64_t Location() const { return mLocation; }
    // Values outside 0..7 store 0.
    void Location(std::int64_t v);

    // Throws std::logic_error when the legend has no graph.
    float ScalingFactor() const;

    void Draw(Graphics* g) const;

private:
    void SetDefaults();

    std::weak_ptr<Graph> mGraph;
    std::int64_t mLocation = 0;
};

}  // namespace plot
