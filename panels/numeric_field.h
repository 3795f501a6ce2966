#pragma once
// The edit of a numeric field (the evaporation rate's and the pool area's):
// what the field keeps while a number is being typed, where its edit pauses
// and where it ends, and what the field shows then.
//
// The edit ends where the user ends it: Tab, Backtab, Enter or Return, or
// the keyboard focus going to another control of the window (a click, a
// shortcut, the program), also by way of the menu bar. A pause is no end:
// another window or one of the program's own dialogs taking the focus, the
// menu bar taking it (Alt), or a menu opening (the menu bar's or a context
// menu). Both take the field's text in as a key-up does, since a paste with
// the mouse raises no key-up; they differ in what the field shows then. A
// click on a control that takes no focus (the graph, the arrows) is neither.
// Only characters of the number are typed: a key held with Alt or Meta that
// opens no menu types nothing.
#include <QObject>
#include <QString>
#include <QStringView>

#include <functional>

#include "platform/numbers.h"

class QKeyEvent;
class QLineEdit;

class NumericField : public QObject {
public:
    // What the panel of the field does for it.
    struct Panel {
        std::function<double()> inUse;  // the number the panel stores
        std::function<void()> takeIn;   // the panel's key-up
        std::function<void()> show;     // shows the number in use as the arrows show it
    };

    // Watches `field`, whose panel shows its number with `mask` and reads its
    // commas by `rule`. Owned by the field.
    NumericField(QLineEdit* field, QStringView mask, num::Comma rule, Panel panel);

    // Whether a text is a number still being typed, which showing it as its
    // plain number would change under the user's fingers: one the number
    // rules call so ("39.", "42.0", "39,", "1,25", "."), a sign alone, the
    // first key of a negative number, or nothing yet: a field emptied for a
    // new number, which a "0" shown there would be pasted or typed behind.
    static bool IsBeingTyped(QStringView text);

    // How AltGr, the key that types a layout's third character of a key,
    // reaches the program: as Ctrl with Alt under the Windows platform only;
    // everywhere else (X11, Wayland, the offscreen platform) as a key of its
    // own, and Ctrl with Alt there is the two keys held.
    enum class AltGr { OwnKey, OwnKeyOrCtrlAlt };
    static AltGr AltGrOfThisSystem();

    // Whether a key press is one the field swallows instead of inserting its
    // character: one held with Alt or Meta that no shortcut or menu took.
    // Ctrl with Alt types where it is how AltGr arrives.
    static bool TypesNothing(const QKeyEvent& key, AltGr altGr);

    enum class Leave { Pause, End };
    // What leaving the field does with a text when the panel stores `inUse`.
    // The text is taken in unless it already gives the number in use: as the
    // mask formats it, as its plain text, or as any text that reads as it by
    // the rule (so a unit switch's rounding is not taken back). A number
    // written with a point, as the field shows numbers itself ("300.0",
    // "39.50", ".2500"), stays as typed; so does, at a pause, a number still
    // being typed ("39.", "0,", "-", ""). Any other text ("39,5", "1/4", and
    // "12." or "" at the end of an edit) gives way to the number in use.
    struct Outcome {
        bool takeIn = false;
        bool show = false;
    };
    static Outcome OnLeave(Leave leave, const QString& text, double inUse, QStringView mask, num::Comma rule);

    // What a focus-out of the field is, by its reason.
    static Leave LeaveOf(Qt::FocusReason reason);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Left(Leave leave);

    QLineEdit* mField;
    QString mMask;
    num::Comma mRule;
    Panel mPanel;
    AltGr mAltGr;
    bool mPaused = false;  // last left for a pause
};
