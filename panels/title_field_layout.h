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

// Qt's default of 32,767 characters cut long titles without a word, and the
// next save wrote the cut text. A million characters holds any title a person
// types or pastes, while drawing the field, which lays out the whole line at
// about 66 bytes a character, stays near 70 MB (a 30-million-character line
// took 2 GB). A unit's own title line longer than that is still kept whole
// among the file's lines on a save; the load logs the cut.
inline constexpr int kTitleFieldMaxLength = 1'000'000;

void AllowLongTitles(QLineEdit* field);

}  // namespace panels
