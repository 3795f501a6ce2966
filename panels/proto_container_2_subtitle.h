#pragma once
// The subtitle panel: the report subtitle, which becomes the subtitle of the
// graph, of the saved data file and of the PDF report. Every change of the
// field's text is reported to the main window.
#include <QString>

#include <cstdint>

#include "panels/input_panel_frame.h"

class QLabel;
class QLineEdit;

class Proto_Container_2_SubTitle : public InputPanelFrame {
    Q_OBJECT
public:
    explicit Proto_Container_2_SubTitle(QWidget* parent = nullptr);

    virtual void TextField1_Open();
    virtual void TextField1_TextChange();
    void EnableControls(bool enable) override;
    virtual QString GetTextFieldValue() const;
    void SetFontSize(std::int64_t size) override;
    // Sets the field's text; a change is reported before this returns.
    virtual void SetSubtitle(const QString& text);

    QLabel* Label1() const { return mLabel1; }
    QLineEdit* TextField1() const { return mTextField1; }

    // Declared for the panel's kind of notice; nothing reads or writes it.
    BasinscopeEnums::Notification p_NotificationType = BasinscopeEnums::Notification::TitleChanged;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QLabel* mLabel1;
    QLineEdit* mTextField1;
};
