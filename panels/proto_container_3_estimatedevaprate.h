#pragma once
// Placeholder until the panel is built: the operations the main window calls.
#include <QString>
#include <QWidget>

#include <cstdint>

class QCheckBox;

class Proto_Container_3_EstimatedEvapRate : public QWidget {
    Q_OBJECT
public:
    explicit Proto_Container_3_EstimatedEvapRate(QWidget* parent = nullptr);

    void EnableControls(bool enable);
    void SetFontSize(std::int64_t size);
    void SetEvaporationRateValue(double rate);
    double GetEvaporationRateValue() const;
    QString GetTextFieldValue() const;
    void SetUnitsLabel(const QString& text);
};
