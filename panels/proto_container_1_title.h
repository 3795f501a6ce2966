#pragma once
// Placeholder until the panel is built: the operations the main window calls.
#include <QString>
#include <QWidget>

#include <cstdint>

class QCheckBox;

class Proto_Container_1_Title : public QWidget {
    Q_OBJECT
public:
    explicit Proto_Container_1_Title(QWidget* parent = nullptr);

    void EnableControls(bool enable);
    void SetFontSize(std::int64_t size);
    void SetTitle(const QString& text);
    QString GetTextFieldValue() const;
};
