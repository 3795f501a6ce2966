/*
 * Builds a panel's radio set: each spec becomes a button parented to the panel and added to the
 * group under its list position. The lookup guards that same range of positions.
 */
#include "panels/radio_set.h"

#include <QButtonGroup>
#include <QRadioButton>

#include <stdexcept>
#include <string>

namespace panels {

QList<QRadioButton*> MakeRadioSet(QWidget* parent, QButtonGroup* group, const char* name,
                                  const QList<RadioSpec>& specs) {
    QList<QRadioButton*> buttons;
    group->setExclusive(true);
    for (const RadioSpec& spec : specs) {
        auto* button = new QRadioButton(spec.caption, parent);
        button->setObjectName(QString::fromLatin1(name));
        button->setGeometry(spec.geometry);
        button->setFocusPolicy(Qt::StrongFocus);
        group->addButton(button, static_cast<int>(buttons.size()));
        buttons.append(button);
    }
    if (!buttons.isEmpty())
        buttons.front()->setChecked(true);
    return buttons;
}

QRadioButton* RadioAt(const QList<QRadioButton*>& buttons, std::int64_t index) {
    // The check is made on the 64-bit index before it is narrowed to qsizetype, so any negative or
    // too-large index throws instead of reaching QList::at.
    if (index < 0 || index >= buttons.size())
        throw std::out_of_range("RadioButton1: no button with index " + std::to_string(index));
    return buttons.at(static_cast<qsizetype>(index));
}

}  // namespace panels
