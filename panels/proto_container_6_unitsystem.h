#pragma once
// Placeholder until the panel is built: the operations the main window calls.
#include <QString>
#include <QWidget>

#include <cstdint>

class QCheckBox;

class Proto_Container_6_UnitSystem : public QWidget {
    Q_OBJECT
public:
    explicit Proto_Container_6_UnitSystem(QWidget* parent = nullptr);

    void EnableControls(bool enable);
    void SetFontSize(std::int64_t size);
    void SetButton(std::int64_t index);
};
