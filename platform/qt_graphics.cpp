#include "platform/qt_graphics.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPaintDevice>
#include <QPolygonF>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace {

// The resolution of the pictures made here: the one the widgets are drawn at.
// Qt shares one font engine among the fonts of one pixel size, whatever
// resolution each font was asked at, and the engine keeps the point size of
// the font that made it; a style that asks a font for its point size (the
// menus' items do, before they draw) is told that one. Text of 12 pixels in a
// picture of 72 dpi is 12 points, the widgets' 12-pixel font is 9 points at 96
// dpi: once the graph was drawn, the menus drew their items at 12 points, a
// third larger than they were sized for. At the widgets' resolution the two
// are the same point size. Text sizes are set in device pixels whatever the
// resolution (SetDevicePixelSize), so a picture's pixels do not depend on it.
int PictureDpi() {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const int dpi = qRound(screen->logicalDotsPerInchY());
        if (dpi > 0)
            return dpi;
    }
    return 96;
}

QColor ToQColor(plot::Color c) { return QColor((c >> 16) & 255, (c >> 8) & 255, c & 255); }

// A font size in device pixels, whatever the device's logical resolution.
void SetDevicePixelSize(QFont& font, const QPaintDevice* device, double size) {
    const int dpi = device && device->logicalDpiY() > 0 ? device->logicalDpiY() : 72;
    font.setPointSizeF(size * 72.0 / dpi);
}

// The kit's points as a Qt polygon, each shifted by offset on both axes.
QPolygonF ToPolygon(const std::vector<plot::IPoint>& v, double offset) {
    QPolygonF poly;
    poly.reserve(static_cast<qsizetype>(v.size()));
    for (const auto& p : v) poly.append(QPointF(static_cast<double>(p.x) + offset, static_cast<double>(p.y) + offset));
    return poly;
}

bool Finite(double a) { return std::isfinite(a); }
bool Finite(double a, double b, double c, double d) {
    return std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(d);
}

}  // namespace

QImage QtGraphics::NewImage(int w, int h) {
    QImage image(w > 0 ? w : 0, h > 0 ? h : 0, QImage::Format_ARGB32_Premultiplied);
    const int dotsPerMeter = qRound(PictureDpi() / 0.0254);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    if (!image.isNull()) image.fill(Qt::transparent);
    return image;
}

QtGraphics::QtGraphics(QPaintDevice* device, double width, double height)
    : mDevice(device), mWidth(width), mHeight(height) {
    if (mDevice && mDevice->width() > 0 && mDevice->height() > 0) mPainter.begin(mDevice);
}

QtGraphics::~QtGraphics() { finish(); }

void QtGraphics::finish() {
    if (!mPainter.isActive()) return;
    Flush();
    mPainter.end();
}

// Bands of one colour are collected and filled together; any other drawing
// (or a colour change) fills them first, so the order of what is painted
// never changes.
void QtGraphics::BeginRun() {
    if (mBandColor == mColor) return;
    Flush();
    mBandColor = mColor;
}

void QtGraphics::Band(const QRectF& r) {
    BeginRun();
    mBands.append(r);
    if (mBands.size() >= 4096) PaintBands();
}

// True when the outline was already painted in the current run and painting
// it again would change no pixel; otherwise it is remembered as painted. A
// noisy test of a million samples puts most of its markers on cells that
// already hold one, so this saves most of the painting.
// Painting is idempotent for an opaque colour filled over whole cells: bands
// on the device's pixel grid (identity transform, no scaling, whole-pixel
// position, size and pen) and inside the device, which the raster engine
// covers fully even with antialiasing. Anything else is always painted.
bool QtGraphics::OutlineRepeats(double x, double y, double w, double h) {
    constexpr double kMaxCoord = 16383;  // 14 bits
    constexpr double kMaxPen = 255;      // 8 bits
    const double p = mPenWidth;
    if (!mDevice || !(x >= 0 && y >= 0 && x + w <= mDevice->width() && y + h <= mDevice->height()) ||
        !(x + w <= kMaxCoord && y + h <= kMaxCoord && p <= kMaxPen))
        return false;
    if (std::floor(x) != x || std::floor(y) != y || std::floor(w) != w || std::floor(h) != h || std::floor(p) != p)
        return false;
    if (mColor.alpha() != 255 || mPainter.opacity() != 1.0 ||
        mPainter.compositionMode() != QPainter::CompositionMode_SourceOver || mDevice->devicePixelRatio() != 1.0 ||
        mPainter.deviceTransform().type() != QTransform::TxNone)
        return false;
    // w >= 1 keeps the key non-zero.
    const auto bits = [](double v) { return static_cast<std::uint64_t>(v); };
    const std::uint64_t key = bits(x) << 50 | bits(y) << 36 | bits(w) << 22 | bits(h) << 8 | bits(p);
    return !mRunOutlines.insert(key);
}

void QtGraphics::PaintBands() {
    if (mBands.isEmpty()) return;
    mPainter.setPen(Qt::NoPen);
    mPainter.setBrush(mBandColor);
    mPainter.drawRects(mBands.constData(), static_cast<int>(mBands.size()));
    mBands.clear();
    mMode = Mode::Unknown;
}

void QtGraphics::Flush() {
    PaintBands();
    // Whatever is drawn next may cover the run's bands: the run ends here.
    mRunOutlines.clear();
}

bool QtGraphics::KeySet::insert(std::uint64_t key) {
    // Grow at half full.
    if (2 * (mCount + 1) > mSlots.size()) {
        std::vector<std::uint64_t> old(std::max<std::size_t>(64, 2 * mSlots.size()), 0);
        old.swap(mSlots);
        mCount = 0;
        for (const std::uint64_t k : old) {
            if (k != 0) insert(k);
        }
    }
    const std::size_t mask = mSlots.size() - 1;
    // Every bit of the key reaches the slot index (the murmur finaliser).
    std::uint64_t h = key;
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 33;
    h *= 0xC4CEB9FE1A85EC53ull;
    h ^= h >> 33;
    std::size_t i = static_cast<std::size_t>(h) & mask;
    while (mSlots[i] != 0) {
        if (mSlots[i] == key) return false;
        i = (i + 1) & mask;
    }
    mSlots[i] = key;
    ++mCount;
    return true;
}

void QtGraphics::KeySet::clear() {
    if (mCount == 0) return;
    std::fill(mSlots.begin(), mSlots.end(), 0);
    mCount = 0;
}

void QtGraphics::SetForeColor(plot::Color c) {
    mColor = ToQColor(c);
    mMode = Mode::Unknown;
}

void QtGraphics::SetPenSize(double w) {
    mPenWidth = w;
    mMode = Mode::Unknown;
}

void QtGraphics::SetTextFont(const QString& family) {
    if (family == mFamily) return;
    mFamily = family;
    mFontDirty = true;
}

void QtGraphics::SetTextSize(float sizeDevicePx) {
    if (sizeDevicePx == mTextSize) return;
    mTextSize = sizeDevicePx;
    mFontDirty = true;
}

void QtGraphics::SetAntiAlias(bool on) {
    if (!mPainter.isActive()) return;
    Flush();
    mPainter.setRenderHint(QPainter::Antialiasing, on);
    mPainter.setRenderHint(QPainter::TextAntialiasing, on);
}

bool QtGraphics::HasText() const { return mTextSize > 0 && std::isfinite(mTextSize); }

void QtGraphics::ApplyFont() {
    if (!mFontDirty) return;
    mFontDirty = false;
    mFont = QFont(mFamily);
    if (HasText()) SetDevicePixelSize(mFont, mDevice, static_cast<double>(mTextSize));
    mMetrics.reset();
    if (mPainter.isActive()) mPainter.setFont(mFont);
}

const QFontMetricsF& QtGraphics::Metrics() {
    ApplyFont();
    if (!mMetrics) mMetrics.emplace(mFont, mDevice);
    return *mMetrics;
}

double QtGraphics::TextAscent() {
    if (!HasText()) return 0;
    return Metrics().ascent();
}

double QtGraphics::StringWidth(const QString& s) {
    if (!HasText() || s.isEmpty()) return 0;
    return Metrics().horizontalAdvance(s);
}

double QtGraphics::StringHeight(const QString& s, double wrapWidth) {
    if (!HasText()) return 0;
    return Metrics().boundingRect(QRectF(0, 0, wrapWidth, 1e9), Qt::TextWordWrap, s).height();
}

// Only called once Stroking() holds, so the pen always has a positive width.
void QtGraphics::UseStroke() {
    Flush();
    if (mMode == Mode::Stroke) return;
    mPainter.setPen(QPen(mColor, mPenWidth, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    mPainter.setBrush(Qt::NoBrush);
    mMode = Mode::Stroke;
}

void QtGraphics::UseFill() {
    Flush();
    if (mMode == Mode::Fill) return;
    mPainter.setPen(Qt::NoPen);
    mPainter.setBrush(mColor);
    mMode = Mode::Fill;
}

void QtGraphics::UseText() {
    Flush();
    ApplyFont();
    if (mMode == Mode::Text) return;
    mPainter.setPen(mColor);
    mPainter.setBrush(Qt::NoBrush);
    mMode = Mode::Text;
}

// Qt's width 0 would be a one-pixel cosmetic pen: a kit pen of width 0 (or
// less) draws no outline at all.
bool QtGraphics::Stroking() const { return mPainter.isActive() && mPenWidth > 0 && std::isfinite(mPenWidth); }

void QtGraphics::DrawLine(double x1, double y1, double x2, double y2) {
    if (!Stroking() || !Finite(x1, y1, x2, y2)) return;
    // The kit puts a stroke of width w on the cells x .. x+w-1 (it subtracts
    // half the pen itself). A horizontal or vertical line is exactly that band
    // of cells, filled directly: the most common case (grid, ticks, stems,
    // flat data) and far cheaper than a stroke.
    const double w = mPenWidth;
    if (y1 == y2 || x1 == x2) {
        Band(QRectF(std::min(x1, x2), std::min(y1, y2), std::fabs(x2 - x1) + w, std::fabs(y2 - y1) + w));
        return;
    }
    // Qt centres strokes: shift by w/2 and extend the ends by w/2 with a
    // square cap to get the same footprint.
    UseStroke();
    const double o = w / 2;
    mPainter.drawLine(QPointF(x1 + o, y1 + o), QPointF(x2 + o, y2 + o));
}

void QtGraphics::DrawRect(double x, double y, double w, double h) {
    if (!Stroking() || !Finite(x, y, w, h) || w <= 0 || h <= 0) return;
    // The pen lies inside the rectangle's cells: the outline is the ring
    // between the rectangle and the rectangle inset by the pen width, filled
    // as four bands (a stroked path leaves its corners partly covered).
    BeginRun();
    if (OutlineRepeats(x, y, w, h)) return;
    const double p = mPenWidth;
    if (2 * p >= w || 2 * p >= h) {
        Band(QRectF(x, y, w, h));
        return;
    }
    Band(QRectF(x, y, w, p));
    Band(QRectF(x, y + h - p, w, p));
    Band(QRectF(x, y + p, p, h - 2 * p));
    Band(QRectF(x + w - p, y + p, p, h - 2 * p));
}

void QtGraphics::FillRect(double x, double y, double w, double h) {
    // Qt would fill the mirrored rectangle of a negative size.
    if (!mPainter.isActive() || !Finite(x, y, w, h) || w <= 0 || h <= 0) return;
    Band(QRectF(x, y, w, h));
}

void QtGraphics::DrawOval(double x, double y, double w, double h) {
    if (!Stroking() || !Finite(x, y, w, h) || w <= 0 || h <= 0) return;
    UseStroke();
    const double p = mPenWidth;
    mPainter.drawEllipse(QRectF(x + p / 2, y + p / 2, std::max(0.0, w - p), std::max(0.0, h - p)));
}

void QtGraphics::FillOval(double x, double y, double w, double h) {
    if (!mPainter.isActive() || !Finite(x, y, w, h) || w <= 0 || h <= 0) return;
    UseFill();
    mPainter.drawEllipse(QRectF(x, y, w, h));
}

void QtGraphics::DrawPolygon(const std::vector<plot::IPoint>& v) {
    if (!Stroking() || v.size() < 2) return;
    // An axis-aligned rectangle (the square marker) is outlined as the band
    // of cells its stroke covers, like DrawRect: cheap for thousands of markers.
    if (v.size() == 4 && v[0].x == v[1].x && v[1].y == v[2].y && v[2].x == v[3].x && v[3].y == v[0].y) {
        const double left = static_cast<double>(std::min(v[0].x, v[2].x));
        const double top = static_cast<double>(std::min(v[0].y, v[1].y));
        const double right = static_cast<double>(std::max(v[0].x, v[2].x));
        const double bottom = static_cast<double>(std::max(v[0].y, v[1].y));
        DrawRect(left, top, right - left + mPenWidth, bottom - top + mPenWidth);
        return;
    }
    UseStroke();
    mPainter.drawPolygon(ToPolygon(v, mPenWidth / 2));
}

void QtGraphics::FillPolygon(const std::vector<plot::IPoint>& v) {
    if (!mPainter.isActive() || v.size() < 3) return;
    UseFill();
    mPainter.drawPolygon(ToPolygon(v, 0));
}

void QtGraphics::DrawString(const QString& s, double x, double baseline) {
    if (!mPainter.isActive() || !HasText() || s.isEmpty() || !Finite(x) || !Finite(baseline)) return;
    UseText();
    mPainter.drawText(QPointF(x, baseline), s);
}

void QtGraphics::DrawStringCondensed(const QString& s, double x, double baseline, double maxWidth) {
    if (!mPainter.isActive() || !HasText() || s.isEmpty() || !Finite(x) || !Finite(baseline)) return;
    if (!(maxWidth > 0)) return;
    const QString shown = Metrics().elidedText(s, Qt::ElideRight, maxWidth);
    if (shown.isEmpty()) return;
    UseText();
    mPainter.drawText(QPointF(x, baseline), shown);
}

void QtGraphics::DrawTextShape(const plot::TextShape& t, double x, double y) {
    if (!mPainter.isActive() || t.text.isEmpty() || !(t.size > 0) || !std::isfinite(t.size) || !Finite(x) ||
        !Finite(y) || !std::isfinite(t.rotationRad)) {
        return;
    }
    QFont font(t.font);
    SetDevicePixelSize(font, mDevice, t.size);
    const QFontMetricsF fm(font, mDevice);
    const double width = fm.horizontalAdvance(t.text);
    Flush();
    mPainter.save();
    mPainter.translate(x, y);
    mPainter.rotate(t.rotationRad * 180.0 / M_PI);
    mPainter.setFont(font);
    mPainter.setPen(ToQColor(t.fill));
    mPainter.drawText(QPointF(-width / 2, 0), t.text);
    mPainter.restore();
    // restore() brought back the painter's pen and font of before; the cached
    // mode still describes them.
}

std::unique_ptr<plot::Picture> QtGraphics::NewPicture(int w, int h) { return std::make_unique<QtPicture>(w, h); }

void QtGraphics::DrawPicture(const plot::Picture& p, double x, double y, double w, double h) {
    const auto* picture = dynamic_cast<const QtPicture*>(&p);
    if (!picture || !mPainter.isActive() || !Finite(x, y, w, h) || w <= 0 || h <= 0) return;
    const QImage& image = picture->Image();
    if (image.isNull()) return;
    Flush();
    if (w == image.width() && h == image.height()) {
        mPainter.drawImage(QPointF(x, y), image);
        return;
    }
    const bool smooth = mPainter.testRenderHint(QPainter::SmoothPixmapTransform);
    mPainter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    mPainter.drawImage(QRectF(x, y, w, h), image);
    mPainter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
}

// ---- QtPicture ---------------------------------------------------------------

QtPicture::QtPicture(int w, int h) : mImage(QtGraphics::NewImage(w, h)) {}

QtPicture::~QtPicture() { mGraphics.reset(); }

plot::Graphics& QtPicture::G() {
    if (!mGraphics) mGraphics = std::make_unique<QtGraphics>(&mImage, mImage.width(), mImage.height());
    return *mGraphics;
}

const QImage& QtPicture::Image() const {
    if (mGraphics) mGraphics->finish();
    return mImage;
}
