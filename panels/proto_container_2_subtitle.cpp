/*
 * Builds the subtitle panel's label and text field at a pixel font size of 12. Each change of the
 * field's text posts a SubtitleChanged notice carrying the new text. Edits made in the field
 * arrive through textChanged. SetSubtitle instead posts the notice itself, and only when
 * SetTextQuietly returns true.
 */
#include "panels/proto_container_2_subtitle.h"

#include <QLabel>
#include <QLineEdit>
#include <QResizeEvent>

#include "panels/title_field_layout.h"
#include "platform/fonts.h"
#include "platform/last_resort.h"

Proto_Container_2_SubTitle::Proto_Container_2_SubTitle(QWidget* parent)
    : InputPanelFrame(234, 65, parent),
      mLabel1(MakeLabel(this, "Label1", QStringLiteral("SubTitle:"), QRect(20, 3, 100, 20))),
      mTextField1(MakeTextField(this, "TextField1", QString(), QRect(20, 35, 196, 22))) {
    setObjectName(QStringLiteral("Proto_Container_2_SubTitle"));
    panels::AllowLongTitles(mTextField1);
    connect(mTextField1, &QLineEdit::textChanged, this, [this] { LastResort::run([&] { TextField1_TextChange(); }); });
    // Called last, once both the label and the field exist, because SetFontSize sets the font of
    // each of them.
    TextField1_Open();
}

void Proto_Container_2_SubTitle::TextField1_Open() { SetFontSize(12); }

void Proto_Container_2_SubTitle::TextField1_TextChange() {
    PostNotice(BasinscopeEnums::Notification::SubtitleChanged, mTextField1->text());
}

void Proto_Container_2_SubTitle::EnableControls(bool enable) { mTextField1->setEnabled(enable); }

QString Proto_Container_2_SubTitle::GetTextFieldValue() const { return mTextField1->text(); }

void Proto_Container_2_SubTitle::SetFontSize(std::int64_t size) {
    SetFontPixelSize(mLabel1, size);
    SetFontPixelSize(mTextField1, size);
}

void Proto_Container_2_SubTitle::SetSubtitle(const QString& text) {
    if (SetTextQuietly(mTextField1, text))
        TextField1_TextChange();
}

void Proto_Container_2_SubTitle::resizeEvent(QResizeEvent* event) {
    InputPanelFrame::resizeEvent(event);
    // The base frame handles the resize first; the field's right margin is then kept against the
    // new width.
    panels::KeepTitleFieldRightMargin(mTextField1, width());
}
