/*
 * Sizes a title field to the panel's width and raises its length limit.
 */
#include "panels/title_field_layout.h"

#include <QLineEdit>

#include <algorithm>

namespace panels {

void KeepTitleFieldRightMargin(QLineEdit* field, int panelWidth) {
    // A 300-point panel gives 300 − 20 − 18 = 262 points; a panel narrower than 38 points gives
    // width 0, never a negative one.
    const int width = std::max(0, panelWidth - kTitleFieldLeft - kTitleFieldRightMargin);
    field->setGeometry(kTitleFieldLeft, kTitleFieldTop, width, kTitleFieldHeight);
}

void AllowLongTitles(QLineEdit* field) { field->setMaxLength(kTitleFieldMaxLength); }

}  // namespace panels
