#include "panels/numeric_field.h"

#include <QApplication>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>

#include "platform/last_resort.h"

namespace {

// Whether a text is a number written with a point: an optional sign, digits
// and/or a point with digits.
bool IsPlainPointNumber(QStringView text) {
    for (const QChar c : text)
        if (!((c >= u'0' && c <= u'9') || c == u'.' || c == u'+' || c == u'-'))
            return false;
    // Commas and blanks are out already, so either rule reads the same.
    return num::PlainNumber(text, num::Comma::Decimal).has_value();
}

}  // namespace

NumericField::NumericField(QLineEdit* field, QStringView mask, num::Comma rule, Panel panel)
    : QObject(field), mField(field), mMask(mask.toString()), mRule(rule), mPanel(std::move(panel)),
      mAltGr(AltGrOfThisSystem()) {
    field->installEventFilter(this);
    // Not editingFinished: Qt raises it on every focus-out, pauses included.
    connect(field, &QLineEdit::returnPressed, this, [this] { LastResort::run([&] { Left(Leave::End); }); });
    // The menu bar's keyboard mode holds the focus itself: a click on another
    // control from there ends a paused edit, as a click from the field does.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (mPaused && now && now != mField && now->window() == mField->window() && !qobject_cast<QMenuBar*>(now))
            LastResort::run([&] { Left(Leave::End); });
    });
}

bool NumericField::IsBeingTyped(QStringView text) {
    return text.isEmpty() || num::IsNumberBeingTyped(text) || text == u"-" || text == u"+";
}

NumericField::AltGr NumericField::AltGrOfThisSystem() {
    return QGuiApplication::platformName() == u"windows" ? AltGr::OwnKeyOrCtrlAlt : AltGr::OwnKey;
}

bool NumericField::TypesNothing(const QKeyEvent& key, AltGr altGr) {
    const QString text = key.text();
    if (text.isEmpty() || !text.front().isPrint())
        return false;  // an editing key, or a control character the field does not insert
    const Qt::KeyboardModifiers held =
        key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    // Ctrl alone is the line edit's own commands (select all, paste), and
    // never inserts. Where AltGr arrives as Ctrl with Alt, that pair types
    // the layout's own characters; elsewhere it is Alt held by mistake, and
    // the line edit would insert a point or a comma ("39." with Ctrl+Alt+.
    // gave "39..", shown as 39, and the next "5" made it 395).
    const bool isAltGr = altGr == AltGr::OwnKeyOrCtrlAlt && held == (Qt::ControlModifier | Qt::AltModifier);
    return (held & (Qt::AltModifier | Qt::MetaModifier)) && !isAltGr;
}

NumericField::Outcome NumericField::OnLeave(Leave leave, const QString& text, double inUse, QStringView mask,
                                            num::Comma rule) {
    const bool reads = num::WrittenNumber(QStringView(text), rule) == inUse;
    if (IsPlainPointNumber(text) || (leave == Leave::Pause && IsBeingTyped(text))) {
        const bool shown = reads || text == num::FormatMask(inUse, mask) || text == num::PlainText(inUse);
        return {.takeIn = !shown, .show = false};
    }
    return {.takeIn = !reads, .show = true};
}

NumericField::Leave NumericField::LeaveOf(Qt::FocusReason reason) {
    switch (reason) {
    case Qt::ActiveWindowFocusReason:  // another window, or a dialog of the program
    case Qt::PopupFocusReason:         // a menu, or the field's context menu
    case Qt::MenuBarFocusReason:       // the menu bar's keyboard mode, the way to its menus
        return Leave::Pause;
    default:
        return Leave::End;
    }
}

bool NumericField::eventFilter(QObject* watched, QEvent* event) {
    // A key with Alt or Meta that no menu took is a slip of the fingers, not
    // a character of the number: Qt's line edit would insert its letter.
    if (watched == mField && event->type() == QEvent::KeyPress &&
        TypesNothing(*static_cast<QKeyEvent*>(event), mAltGr))
        return true;
    if (watched == mField && event->type() == QEvent::FocusOut) {
        const Leave leave = LeaveOf(static_cast<QFocusEvent*>(event)->reason());
        LastResort::run([&] { Left(leave); });
    }
    return false;
}

// So that the field never keeps showing one number while another is used.
void NumericField::Left(Leave leave) {
    mPaused = leave == Leave::Pause;
    const Outcome outcome = OnLeave(leave, mField->text(), mPanel.inUse(), mMask, mRule);
    if (outcome.takeIn)
        mPanel.takeIn();
    if (outcome.show)
        mPanel.show();
}
