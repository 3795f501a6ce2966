#include "platform/fonts.h"

#include <QApplication>
#include <QWidget>

#include <algorithm>

namespace Fonts {

void SetPixelSize(QFont& font, std::int64_t size) {
    if (size < 1) {
        const QFont standard = QApplication::font();
        if (standard.pixelSize() > 0)
            font.setPixelSize(standard.pixelSize());
        else
            font.setPointSizeF(standard.pointSizeF());
        return;
    }
    // QFont takes an int; a huge request is clamped rather than wrapped.
    font.setPixelSize(static_cast<int>(std::min<std::int64_t>(size, 4096)));
}

}  // namespace Fonts

void SetFontPixelSize(QWidget* widget, std::int64_t size) {
    if (!widget)
        return;
    QFont font = widget->font();
    Fonts::SetPixelSize(font, size);
    widget->setFont(font);
}
