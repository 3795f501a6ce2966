#pragma once
// One data series of a Graph: a private copy of its X and Y values and how it
// is drawn (line, colour, marker, stems), its legend name and two flags.
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

#include "plot/graphics.h"

namespace plot {

class Graph;

class Trace {
public:
    // Line styles
    static constexpr std::int64_t kSolid = 0, kDotted = 1, kDashDot = 2, kDashed = 3, kNoLine = 4;
    // Marker styles
    static constexpr std::int64_t kPoint = 0, kCircle = 1, kX = 2, kPlus = 3, kStar = 4, kSquare = 5,
                                  kDiamond = 6, kTriangle = 7, kNoMarker = 8;

    // A trace with no points: solid line, width 1, no colour chosen, no marker.
    explicit Trace(std::weak_ptr<Graph> graph);
    // Copies x and y and takes line style, marker, width and colour from the
    // style string ("r -- o 2": space-separated, case-insensitive tokens).
    Trace(std::weak_ptr<Graph> graph, std::vector<double> xValues, std::vector<double> yValues,
          const QString& style);

    std::vector<double> x;
    std::vector<double> y;
    QString DisplayName;
    Color LineColor = 0;
    std::int64_t LineStyle = 0;
    std::int64_t LineWidth = 1;
    std::int64_t MarkerStyle = kNoMarker;
    std::int64_t MarkerSize = 7;
    bool MarkerSolid = false;
    bool Visible = true;
    bool Selected = false;
    bool Stem = false;

    // The owning graph's scaling factor, read anew on every call. Throws
    // std::logic_error when the trace has no graph.
    float ScalingFactor() const;

    // Hit test of a device-pixel position; on a marker hit index receives the
    // data index of the point, on a segment or stem hit -1.
    bool Contains(double px, double py, std::int64_t& index) const;
    // Draws the whole trace (nothing without a graph or a context).
    void Draw(Graphics* g) const;
    // One segment in the trace's line style with the context's current pen.
    void DrawLine(Graphics* g, std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2) const;
    // One marker in the trace's marker style centred on (px, py).
    void DrawMarker(Graphics* g, std::int64_t px, std::int64_t py) const;
    // One solid vertical line at column px from row y1 to row y2.
    void DrawStem(Graphics* g, std::int64_t px, std::int64_t y1, std::int64_t y2) const;

    // The style-string scans, exposed for the graph and for tests.
    static Color GetColor(const QString& style);
    static std::int64_t GetLineStyle(const QString& style);
    static std::int64_t GetMarkerStyle(const QString& style);
    static std::int64_t GetLineWidth(const QString& style);

private:
    std::shared_ptr<Graph> OwnerOrThrow() const;
    bool FindEdgePoint(const Graph& gr, double x1, double y1, double x2, double y2, double& ex,
                       double& ey) const;
    static bool LineContains(double px, double py, double x1, double y1, double x2, double y2);
    bool MarkerContains(double px, double py, double mx, double my) const;

    std::weak_ptr<Graph> mGraph;
};

}  // namespace plot
