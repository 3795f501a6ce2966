#pragma once
// What the seven input panels of the main window's left column share: a
// transparent panel that takes no focus itself and paints a grey separator
// line along its bottom, the call by which a panel posts a change notice to
// the main window's hub, the wheel-to-notch conversion, and the small control
// factories that give every label and field the same look.
#include <QString>
#include <QStringView>
#include <QWidget>

#include <cstdint>

#include "app/basinscope_enums.h"
#include "platform/numbers.h"

class QLabel;
class QLineEdit;
class QPainter;

class InputPanelFrame : public QWidget {
    Q_OBJECT
public:
    InputPanelFrame(int width, int height, QWidget* parent);

    virtual void EnableControls(bool enable) = 0;
    virtual void SetFontSize(std::int64_t size) = 0;

    // The separator line: grey, from (20, H - 2) to (W - 20, H - 2) of the
    // panel's current size.
    virtual void Event_Paint(QPainter& g);

    // The panel's wheel handler, with the wheel amounts in notches and the Alt
    // key state of the event. Returns whether the panel handled the event; an
    // unhandled event goes on to the panel's parent. Panels without a wheel
    // behaviour leave it unhandled.
    virtual bool Event_MouseWheel(int x, int y, std::int64_t deltaX, std::int64_t deltaY, bool altKey);

    // Reports a change to the main window's notification hub and returns when
    // the hub has done all its work. Without a main window nothing happens.
    static void PostNotice(BasinscopeEnums::Notification kind, const QString& text);

    // Sets a field's text with its signals blocked, so that no notice is
    // raised from inside Qt; returns whether the text changed. A caller that
    // owes a notice then calls its own change handler directly, in plain C++
    // frames, so the notice runs in order and its failures reach the caller.
    static bool SetTextQuietly(QLineEdit* field, const QString& text);

protected:
    // What finishing an edit of a numeric field does. A text pasted, cut or
    // dropped with the mouse raises no key-up, so the text is taken in as a
    // key-up would (`takeIn`) unless it already gives the stored value: as
    // the mask formats it, as its plain text, or as any text that reads as it
    // under the field's comma rule. A number written with a point, as the
    // field shows numbers itself ("300.0", "39.50", ".2500"), then stays as
    // typed; any other text ("39,5", "1,250", "1/4", "", "12.") gives way to
    // the number in use, shown as the arrows show it (`show`).
    struct EditEnd {
        bool takeIn = false;
        bool show = false;
    };
    static EditEnd AtEditEnd(const QString& text, double stored, QStringView mask, num::Comma rule);

    static QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, const QRect& geometry);
    static QLineEdit* MakeTextField(QWidget* parent, const char* name, const QString& text, const QRect& geometry);

    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    // Wheel amounts come in eighths of a degree, 120 per notch; high-resolution
    // wheels send fractions of a notch, which are carried to the next event;
    // an event that completes no notch does not reach Event_MouseWheel.
    std::int64_t mWheelRemainderX = 0;
    std::int64_t mWheelRemainderY = 0;
};
