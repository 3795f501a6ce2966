#pragma once
// The title and subtitle fields keep their left edge and their distance to the
// panel's right edge when the main window embeds the panel wider than its own
// 234 points.
class QLineEdit;

namespace panels {

inline constexpr int kTitleFieldLeft = 20;
inline constexpr int kTitleFieldTop = 35;
inline constexpr int kTitleFieldHeight = 22;
inline constexpr int kTitleFieldRightMargin = 234 - (20 + 196);

void KeepTitleFieldRightMargin(QLineEdit* field, int panelWidth);

// Lifts the field's limit of 32,767 characters: a title that a loaded file
// carries must come back whole in the next save, not cut without a word.
void TakeTitlesOfAnyLength(QLineEdit* field);

}  // namespace panels
