#pragma once
// What the seven input panels of the main window's left column share: a
// transparent panel that takes no focus itself and paints a grey separator
// line along its bottom, the call by which a panel posts a change notice to
// the main window's hub, the wheel-to-notch conversion, and the small control
// factories that give every label and field the same look.
#include <QString>
#include <QWidget>

#include <cstdint>

#include "app/basinscope_enums.h"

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
