#pragma once
// Placeholder until the panel is built: the operations the main window calls.
#include <QString>
#include <QWidget>

#include <cstdint>

class QCheckBox;

class Proto_Container_7_AllData : public QWidget {
    Q_OBJECT
public:
    explicit Proto_Container_7_AllData(QWidget* parent = nullptr);

    void EnableControls(bool enable);
    void SetFontSize(std::int64_t size);
    QCheckBox* cb_Points() const;
    QCheckBox* cb_BestFit() const;
    QCheckBox* cb_TranslateIntercept() const;
};
