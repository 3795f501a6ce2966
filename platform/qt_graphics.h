#pragma once
// The QPainter implementation of the plotting kit's drawing surface, on a
// widget or on a QImage. Coordinates are the kit's device pixels; a QImage made
// here carries the widgets' resolution and no device-pixel ratio, and a text
// size n is n pixels at any resolution, so nothing is scaled twice.
#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QRectF>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "plot/graphics.h"

class QPaintDevice;

class QtGraphics : public plot::Graphics {
public:
    // Draws on device through a painter of its own; width and height are the
    // surface's size in the painter's coordinates (a widget's logical size).
    QtGraphics(QPaintDevice* device, double width, double height);
    ~QtGraphics() override;
    QtGraphics(const QtGraphics&) = delete;
    QtGraphics& operator=(const QtGraphics&) = delete;

    // A new ARGB32-premultiplied picture of w x h pixels at the widgets' resolution.
    static QImage NewImage(int w, int h);

    // The painter, for drawing of one's own: whatever the kit left pending is
    // painted first.
    QPainter& painter() {
        Flush();
        return mPainter;
    }
    // Ends painting (also done by the destructor).
    void finish();

    double Width() const override { return mWidth; }
    double Height() const override { return mHeight; }
    void SetForeColor(plot::Color c) override;
    void SetPenSize(double w) override;
    double PenWidth() const override { return mPenWidth; }
    void SetTextFont(const QString& family) override;
    void SetTextSize(float sizeDevicePx) override;
    void SetAntiAlias(bool on) override;
    double TextAscent() override;
    double StringWidth(const QString& s) override;
    double StringHeight(const QString& s, double wrapWidth) override;
    void DrawLine(double x1, double y1, double x2, double y2) override;
    void DrawRect(double x, double y, double w, double h) override;
    void FillRect(double x, double y, double w, double h) override;
    void DrawOval(double x, double y, double w, double h) override;
    void FillOval(double x, double y, double w, double h) override;
    void DrawPolygon(const std::vector<plot::IPoint>& v) override;
    void FillPolygon(const std::vector<plot::IPoint>& v) override;
    void DrawString(const QString& s, double x, double baseline) override;
    void DrawStringCondensed(const QString& s, double x, double baseline, double maxWidth) override;
    void DrawTextShape(const plot::TextShape& t, double x, double y) override;
    std::unique_ptr<plot::Picture> NewPicture(int w, int h) override;
    void DrawPicture(const plot::Picture& p, double x, double y, double w, double h) override;

private:
    enum class Mode { Unknown, Stroke, Fill, Text };
    void ApplyFont();
    const QFontMetricsF& Metrics();
    bool HasText() const;
    bool Stroking() const;
    void UseStroke();
    void UseFill();
    void UseText();
    void BeginRun();
    void Band(const QRectF& r);
    bool OutlineRepeats(double x, double y, double w, double h);
    void PaintBands();
    void Flush();

    // A set of non-zero 64-bit keys (open addressing, linear probing).
    class KeySet {
    public:
        // False when the key was already in the set.
        bool insert(std::uint64_t key);
        void clear();

    private:
        std::vector<std::uint64_t> mSlots;  // 0: empty
        std::size_t mCount = 0;
    };

    QPaintDevice* mDevice;
    QPainter mPainter;
    double mWidth;
    double mHeight;
    QColor mColor{0, 0, 0};
    double mPenWidth = 1;
    QString mFamily = QStringLiteral("Arial");
    float mTextSize = 12;
    QFont mFont;
    bool mFontDirty = true;
    std::optional<QFontMetricsF> mMetrics;
    Mode mMode = Mode::Unknown;
    QList<QRectF> mBands;
    QColor mBandColor;
    // The outlines painted in the current run of bands (one colour, nothing
    // else drawn since the run began) whose cells they fully cover.
    KeySet mRunOutlines;
};

// A QImage picture with its own QtGraphics.
class QtPicture : public plot::Picture {
public:
    QtPicture(int w, int h);
    ~QtPicture() override;
    int Width() const override { return mImage.width(); }
    int Height() const override { return mImage.height(); }
    plot::Graphics& G() override;
    // Ends painting and hands out the picture.
    const QImage& Image() const;

private:
    mutable QImage mImage;
    mutable std::unique_ptr<QtGraphics> mGraphics;
};
