/*
 * Provides test doubles for the plotting kit. RecordingGraphics implements the drawing interface
 * by appending one Call per drawing operation, each stamped with the colour, pen, font and size
 * set beforehand. It answers text metrics from fixed formulas, so expected positions can be worked
 * out by hand. Pictures it creates draw into their own recorders, which are kept in its pictures
 * list. FakeHost stands in for the figure's host, returning settable values and counting or
 * storing requests, and tests read the record back through Of and FirstIndex.
 */
#pragma once
// A drawing surface that records every call with the state in force, and has
// fixed text metrics: ascent 0.75 x size, width 0.5 x size per character,
// height 1.2 x size at any wrapping width.
#include <QString>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "plot/graphics.h"

namespace plottest {

// One recorded operation. The state fields are copied from the recorder at the time of the call,
// not passed as arguments.
struct Call {
    std::string op;
    std::vector<double> a;             // numeric arguments in call order
    std::vector<plot::IPoint> points;  // polygons
    QString text;
    plot::Color color = 0;
    double pen = 0;
    QString font;
    float size = 0;
    const void* picture = nullptr;     // DrawPicture: the picture drawn
};

class RecordingGraphics;

// Shares its recorder with the parent's pictures list, so calls made through G() stay readable
// after the picture is destroyed.
class RecordingPicture : public plot::Picture {
public:
    RecordingPicture(int w, int h, std::shared_ptr<RecordingGraphics> g) : mW(w), mH(h), mG(std::move(g)) {}
    int Width() const override { return mW; }
    int Height() const override { return mH; }
    plot::Graphics& G() override;

private:
    int mW, mH;
    std::shared_ptr<RecordingGraphics> mG;
};

class RecordingGraphics : public plot::Graphics {
public:
    RecordingGraphics(double w = 700, double h = 490) : mW(w), mH(h) {}

    std::vector<Call> calls;
    // Every picture made through NewPicture, in order; they outlive the picture.
    std::vector<std::shared_ptr<RecordingGraphics>> pictures;
    std::vector<std::pair<int, int>> pictureSizes;

    // Current drawing state, copied into every Call. It starts at colour 0, pen 1 and size 12
    // until a setter changes it.
    plot::Color color = 0;
    double pen = 1;
    QString font;
    float size = 12;
    bool antiAlias = false;

    double Width() const override { return mW; }
    double Height() const override { return mH; }
    void SetForeColor(plot::Color c) override { color = c; }
    void SetPenSize(double w) override { pen = w; }
    double PenWidth() const override { return pen; }
    void SetTextFont(const QString& f) override { font = f; }
    void SetTextSize(float s) override { size = s; }
    void SetAntiAlias(bool on) override { antiAlias = on; }
    // At size 11, "Leaks" measures 5 x 5.5 = 27.5 wide with an ascent of 8.25, and every string is
    // 13.2 high.
    double TextAscent() override { return 0.75 * size; }
    double StringWidth(const QString& s) override { return 0.5 * size * s.size(); }
    double StringHeight(const QString&, double) override { return 1.2 * size; }

    void DrawLine(double x1, double y1, double x2, double y2) override { Add("DrawLine", {x1, y1, x2, y2}); }
    void DrawRect(double x, double y, double w, double h) override { Add("DrawRect", {x, y, w, h}); }
    void FillRect(double x, double y, double w, double h) override { Add("FillRect", {x, y, w, h}); }
    void DrawOval(double x, double y, double w, double h) override { Add("DrawOval", {x, y, w, h}); }
    void FillOval(double x, double y, double w, double h) override { Add("FillOval", {x, y, w, h}); }
    void DrawPolygon(const std::vector<plot::IPoint>& v) override { Add("DrawPolygon", {}).points = v; }
    void FillPolygon(const std::vector<plot::IPoint>& v) override { Add("FillPolygon", {}).points = v; }
    void DrawString(const QString& s, double x, double b) override { Add("DrawString", {x, b}).text = s; }
    void DrawStringCondensed(const QString& s, double x, double b, double maxW) override {
        Add("DrawStringCondensed", {x, b, maxW}).text = s;
    }
    // The shape's own size, rotation, fill and font replace the recorder's colour and font in the
    // record, while pen and size still come from the recorder.
    void DrawTextShape(const plot::TextShape& t, double x, double y) override {
        Call& c = Add("DrawTextShape", {x, y, t.size, t.rotationRad});
        c.text = t.text;
        c.color = t.fill;
        c.font = t.font;
    }
    std::unique_ptr<plot::Picture> NewPicture(int w, int h) override {
        auto g = std::make_shared<RecordingGraphics>(w, h);
        pictures.push_back(g);
        pictureSizes.emplace_back(w, h);
        return std::make_unique<RecordingPicture>(w, h, g);
    }
    // The last two numbers are the picture's own pixel size, kept apart from the destination
    // rectangle.
    void DrawPicture(const plot::Picture& p, double x, double y, double w, double h) override {
        Add("DrawPicture", {x, y, w, h, static_cast<double>(p.Width()), static_cast<double>(p.Height())});
    }

    // Calls of one kind, in order.
    std::vector<Call> Of(const std::string& op) const {
        std::vector<Call> out;
        for (const Call& c : calls) {
            if (c.op == op) out.push_back(c);
        }
        return out;
    }
    // Index of the first call matching op and colour, or -1.
    int FirstIndex(const std::string& op, plot::Color c) const {
        for (std::size_t i = 0; i < calls.size(); ++i) {
            if (calls[i].op == op && calls[i].color == c) return static_cast<int>(i);
        }
        return -1;
    }

private:
    // The returned reference points into calls, so it is valid only until the next push_back, and
    // callers set text or points on it at once.
    Call& Add(const char* op, std::vector<double> a) {
        Call c;
        c.op = op;
        c.a = std::move(a);
        c.color = color;
        c.pen = pen;
        c.font = font;
        c.size = size;
        calls.push_back(std::move(c));
        return calls.back();
    }

    double mW, mH;
};

// Defined after RecordingGraphics is complete, because converting it to plot::Graphics& needs the
// full type.
inline plot::Graphics& RecordingPicture::G() { return *mG; }

// A host with a settable window scale, control size and thread answer.
class FakeHost : public plot::FigureHost {
public:
    // Set scale to no value to make WindowScaleFactor report none.
    std::optional<double> scale = 1.0;
    int width = 700, height = 490;
    bool mainThread = true;
    int invalidations = 0;
    // Posted functions are only stored, never run, so a test decides when and whether they
    // execute.
    std::vector<std::function<void()>> posted;

    std::optional<double> WindowScaleFactor() const override { return scale; }
    int ControlWidth() const override { return width; }
    int ControlHeight() const override { return height; }
    void Invalidate() override { ++invalidations; }
    bool OnMainThread() const override { return mainThread; }
    void PostToMainThread(std::function<void()> f) override { posted.push_back(std::move(f)); }
};

}  // namespace plottest
