#include "panels/title_field_layout.h"

#include <QLineEdit>

#include <algorithm>
#include <limits>

namespace panels {

void KeepTitleFieldRightMargin(QLineEdit* field, int panelWidth) {
    const int width = std::max(0, panelWidth - kTitleFieldLeft - kTitleFieldRightMargin);
    field->setGeometry(kTitleFieldLeft, kTitleFieldTop, width, kTitleFieldHeight);
}

void TakeTitlesOfAnyLength(QLineEdit* field) { field->setMaxLength(std::numeric_limits<int>::max()); }

}  // namespace panels
