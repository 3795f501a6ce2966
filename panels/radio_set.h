#pragma once
// The radio-button sets of the report-period and unit-system panels: buttons
// that share one name, told apart by their index in creation order, in one
// exclusive group whose clicks carry that index.
#include <QList>
#include <QRect>
#include <QString>

#include <cstdint>

class QButtonGroup;
class QRadioButton;
class QWidget;

namespace panels {

struct RadioSpec {
    QString caption;
    QRect geometry;
};

// Creates the buttons in order, named `name`, with ids 0..n-1 in `group`;
// the first one starts selected.
QList<QRadioButton*> MakeRadioSet(QWidget* parent, QButtonGroup* group, const char* name,
                                  const QList<RadioSpec>& specs);

// The member with that index; std::out_of_range for any other index.
QRadioButton* RadioAt(const QList<QRadioButton*>& buttons, std::int64_t index);

}  // namespace panels
