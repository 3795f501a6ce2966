#pragma once
// Placeholder until the panel is built: the operations the main window calls.
#include <QString>
#include <QWidget>

#include <cstdint>

class QCheckBox;

class Proto_Container_4_PoolArea : public QWidget {
    Q_OBJECT
public:
    explicit Proto_Container_4_PoolArea(QWidget* parent = nullptr);

    void EnableControls(bool enable);
    void SetFontSize(std::int64_t size);
    void SetPoolAreaValue(double area);
    double GetPoolAreaValue() const;
    QString GetPoolAreaString() const;
    void SetUnitsLabel(const QString& text);
};
