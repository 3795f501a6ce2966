#pragma once
// The drawing surface the plotting kit paints on, and the canvas control it
// lives in. The kit draws only through these interfaces, so its model, layout,
// drawing order and mouse walks run against a recording fake in tests; the
// QPainter implementation lives in platform/qt_graphics.h.
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace plot {

// A 24-bit colour, 0xRRGGBB. For Trace::LineColor the value 0 also means
// "no colour chosen yet".
using Color = std::uint32_t;

struct IPoint {
    std::int64_t x = 0;
    std::int64_t y = 0;
    bool operator==(const IPoint&) const = default;
};

// A text drawn rotated about its anchor (the Y axis label).
struct TextShape {
    QString text;
    QString font;
    double size = 0;          // device pixels
    double rotationRad = 0;   // -pi/2 reads bottom to top in y-down coordinates
    Color fill = 0;
};

class Picture;

// All coordinates and sizes are device pixels of the surface. The state set
// here (colour, pen, font, size) stays in force until it is set again: the
// kit never expects it to be restored.
class Graphics {
public:
    virtual ~Graphics() = default;

    // surface
    virtual double Width() const = 0;
    virtual double Height() const = 0;

    // state
    virtual void SetForeColor(Color c) = 0;
    // Pen width and height are always equal in the kit. A width <= 0 draws no
    // outline at all (fills are unaffected).
    virtual void SetPenSize(double w) = 0;
    // The width last set through SetPenSize, exactly.
    virtual double PenWidth() const = 0;
    virtual void SetTextFont(const QString& family) = 0;
    // Text size in device pixels; <= 0 draws no text.
    virtual void SetTextSize(float sizeDevicePx) = 0;
    virtual void SetAntiAlias(bool on) = 0;

    // metrics at the current font and size
    virtual double TextAscent() = 0;
    virtual double StringWidth(const QString& s) = 0;
    virtual double StringHeight(const QString& s, double wrapWidth) = 0;

    // drawing
    virtual void DrawLine(double x1, double y1, double x2, double y2) = 0;
    // Outline with the pen inside the cells x .. x+w-1, y .. y+h-1.
    virtual void DrawRect(double x, double y, double w, double h) = 0;
    // Nothing is drawn when w <= 0 or h <= 0.
    virtual void FillRect(double x, double y, double w, double h) = 0;
    virtual void DrawOval(double x, double y, double w, double h) = 0;
    virtual void FillOval(double x, double y, double w, double h) = 0;
    virtual void DrawPolygon(const std::vector<IPoint>& v) = 0;
    virtual void FillPolygon(const std::vector<IPoint>& v) = 0;
    // Text with its baseline starting at (x, baseline).
    virtual void DrawString(const QString& s, double x, double baseline) = 0;
    // One line of text, shortened to fit maxWidth when it is wider.
    virtual void DrawStringCondensed(const QString& s, double x, double baseline, double maxWidth) = 0;
    // Centred on (x, y) along its baseline, rotated about that point.
    virtual void DrawTextShape(const TextShape& t, double x, double y) = 0;

    // offscreen: a new 32-bit picture of w x h pixels at 72 dpi
    virtual std::unique_ptr<Picture> NewPicture(int w, int h) = 0;
    // The whole picture scaled into the rectangle.
    virtual void DrawPicture(const Picture& p, double x, double y, double w, double h) = 0;
};

class Picture {
public:
    virtual ~Picture() = default;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual Graphics& G() = 0;
};

// What a Figure needs of the canvas control that shows it.
class FigureHost {
public:
    virtual ~FigureHost() = default;
    // Device pixels per point of the window holding the control; none when
    // there is no window (any more).
    virtual std::optional<double> WindowScaleFactor() const = 0;
    // The control's size in points.
    virtual int ControlWidth() const = 0;
    virtual int ControlHeight() const = 0;
    // Repaint the whole control later, from the event loop.
    virtual void Invalidate() = 0;
    virtual bool OnMainThread() const = 0;
    // Runs f later on the main thread's event loop.
    virtual void PostToMainThread(std::function<void()> f) = 0;
};

}  // namespace plot
