#pragma once
// One rule for every font size the program sets: a size n is n logical pixels.
// At 96 dpi a point size of 11 would be a third larger than the 20-22 pixel
// controls it has to fit in.
#include <QFont>

#include <cstdint>

class QWidget;

namespace Fonts {

// Sets the font's size to `size` logical pixels. A size below 1 keeps the
// application's standard size (the platform's own choice).
void SetPixelSize(QFont& font, std::int64_t size);

}  // namespace Fonts

// Gives the widget its current font at `size` logical pixels (see above).
void SetFontPixelSize(QWidget* widget, std::int64_t size);
