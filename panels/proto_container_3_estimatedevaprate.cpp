#include "panels/proto_container_3_estimatedevaprate.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>

#include "panels/numeric_field.h"
#include "platform/fonts.h"
#include "platform/last_resort.h"
#include "platform/numbers.h"
#include "platform/up_down_arrows.h"

namespace {
constexpr auto kMask = u"#.0000";
// No rate needs thousands: a comma is always the decimal point ("1,270" is 1.27).
constexpr auto kComma = num::Comma::Decimal;
}

Proto_Container_3_EstimatedEvapRate::Proto_Container_3_EstimatedEvapRate(QWidget* parent)
    : InputPanelFrame(234, 65, parent),
      mLblTitle(MakeLabel(this, "lbl_Title", QStringLiteral("Estimated Evaporation Rate:"), QRect(20, 3, 173, 20))),
      mTextField(MakeTextField(this, "TextField_EER", QStringLiteral("0.1875"), QRect(20, 36, 100, 22))),
      mArrows(new UpDownArrows(this)),
      mLblUnits(MakeLabel(this, "lbl_Units", QStringLiteral("Label"), QRect(155, 36, 59, 20))) {
    setObjectName(QStringLiteral("Proto_Container_3_EstimatedEvapRate"));
    mArrows->setObjectName(QStringLiteral("UpDownArrows1"));
    mArrows->setGeometry(123, 36, 20, 23);

    mTextField->installEventFilter(this);
    connect(mTextField, &QLineEdit::textChanged, this, [this] { LastResort::run([&] { TextField_EER_TextChange(); }); });
    auto showInUse = [this] {
        if (SetTextQuietly(mTextField, num::PlainText(p_EstimatedEvaporationRateValue)))
            TextField_EER_TextChange();
    };
    new NumericField(mTextField, kMask, kComma,
                     {.inUse = [this] { return p_EstimatedEvaporationRateValue; },
                      .takeIn = [this] { TextField_EER_KeyUp(); },
                      .show = showInUse});
    connect(mArrows, &UpDownArrows::Up, this, [this] { LastResort::run([&] { UpDownArrows1_Up(); }); });
    connect(mArrows, &UpDownArrows::Down, this, [this] { LastResort::run([&] { UpDownArrows1_Down(); }); });
}

void Proto_Container_3_EstimatedEvapRate::TextField_EER_KeyUp() {
    // The text stays as typed.
    p_EstimatedEvaporationRateValue = num::WrittenNumber(QStringView(mTextField->text()), kComma);
    PostNotice(BasinscopeEnums::Notification::EvaporationRateChanged, mTextField->text());
}

void Proto_Container_3_EstimatedEvapRate::TextField_EER_TextChange() {
    // The stored rate is left alone: the key-up that follows a typed
    // character stores it.
    PostNotice(BasinscopeEnums::Notification::EvaporationRateChanged, mTextField->text());
}

void Proto_Container_3_EstimatedEvapRate::UpDownArrows1_Up() { StepFromText(kStep); }

void Proto_Container_3_EstimatedEvapRate::UpDownArrows1_Down() { StepFromText(-kStep); }

// The arrows step from the number shown, store it first, and report it only
// through the text change, which therefore already finds the new rate.
void Proto_Container_3_EstimatedEvapRate::StepFromText(double delta) {
    const double v = std::max(num::WrittenNumber(QStringView(mTextField->text()), kComma) + delta, 0.0);
    p_EstimatedEvaporationRateValue = v;
    if (SetTextQuietly(mTextField, num::PlainText(v)))
        TextField_EER_TextChange();
}

bool Proto_Container_3_EstimatedEvapRate::Event_MouseWheel(int, int, std::int64_t, std::int64_t deltaY, bool altKey) {
    if (!mTextField->isEnabled())
        return false;
    double d = static_cast<double>(deltaY) * kStep;
    if (altKey)
        d = d / 100;
    const double v = std::max(num::WrittenNumber(QStringView(mTextField->text()), kComma) + d, 0.0);
    // The text change reports while the previous rate is still stored; the
    // wheel's own notice below finds the new one.
    if (SetTextQuietly(mTextField, num::PlainText(v)))
        TextField_EER_TextChange();
    p_EstimatedEvaporationRateValue = v;
    const QString prefix = deltaY > 0 ? QStringLiteral("Up: ") : QStringLiteral("Down: ");
    PostNotice(BasinscopeEnums::Notification::EvaporationRateChanged, prefix + mTextField->text());
    return false;
}

void Proto_Container_3_EstimatedEvapRate::EnableControls(bool enable) {
    mTextField->setEnabled(enable);
    mArrows->setEnabled(enable);
}

double Proto_Container_3_EstimatedEvapRate::GetEvaporationRateValue() const { return p_EstimatedEvaporationRateValue; }

QString Proto_Container_3_EstimatedEvapRate::GetTextFieldValue() const { return mTextField->text(); }

void Proto_Container_3_EstimatedEvapRate::SetEvaporationRateValue(double rate) {
    p_EstimatedEvaporationRateValue = rate;
    if (SetTextQuietly(mTextField, num::FormatMask(p_EstimatedEvaporationRateValue, kMask)))
        TextField_EER_TextChange();
}

void Proto_Container_3_EstimatedEvapRate::SetFontSize(std::int64_t size) {
    SetFontPixelSize(mLblTitle, size);
    SetFontPixelSize(mLblUnits, size);
    SetFontPixelSize(mTextField, size);
}

void Proto_Container_3_EstimatedEvapRate::SetUnitsLabel(const QString& text) { mLblUnits->setText(text); }

bool Proto_Container_3_EstimatedEvapRate::eventFilter(QObject* watched, QEvent* event) {
    // Every key released in the field counts, also one that changed nothing;
    // the releases that auto-repeat generates while a key is held do not.
    if (watched == mTextField && event->type() == QEvent::KeyRelease &&
        !static_cast<QKeyEvent*>(event)->isAutoRepeat())
        LastResort::run([&] { TextField_EER_KeyUp(); });
    return InputPanelFrame::eventFilter(watched, event);
}
