#include "panels/proto_container_4_poolarea.h"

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
constexpr auto kMask = u"#.0";
// A comma is the decimal point ("39,5") unless it separates thousands the
// English way ("1,250").
constexpr auto kComma = num::Comma::DecimalOrThousands;
}

Proto_Container_4_PoolArea::Proto_Container_4_PoolArea(QWidget* parent)
    : InputPanelFrame(234, 65, parent),
      mLblTitle(MakeLabel(this, "lbl_Title", QStringLiteral("Pool Area:"), QRect(20, 3, 100, 20))),
      mTextField(MakeTextField(this, "TextField1", QString(), QRect(20, 36, 100, 22))),
      mArrows(new UpDownArrows(this)),
      mLblUnits(MakeLabel(this, "lbl_Units", QStringLiteral("Label"), QRect(155, 36, 59, 20))) {
    setObjectName(QStringLiteral("Proto_Container_4_PoolArea"));
    mArrows->setObjectName(QStringLiteral("UpDownArrows1"));
    mArrows->setGeometry(123, 36, 20, 23);

    // No text-change handler: a change of the text alone reports nothing, so
    // the unit switch can set the area without re-entering the main window.
    mTextField->installEventFilter(this);
    new NumericField(mTextField, kMask, kComma,
                     {.inUse = [this] { return p_PoolAreaValue; },
                      .takeIn = [this] { TextField1_KeyUp(); },
                      .show = [this] { ShowPlain(p_PoolAreaValue); }});
    connect(mArrows, &UpDownArrows::Up, this, [this] { LastResort::run([&] { UpDownArrows1_Up(); }); });
    connect(mArrows, &UpDownArrows::Down, this, [this] { LastResort::run([&] { UpDownArrows1_Down(); }); });
}

void Proto_Container_4_PoolArea::TextField1_KeyUp() {
    // The text stays as typed, as in the rate's field: shown as read, a slip
    // after the point ("39..", "39.a") would drop the point the user typed,
    // and the next digit would land after "39" (395). The end of the edit
    // shows the number in use wherever the text is no plain number.
    p_PoolAreaValue = num::WrittenNumber(QStringView(mTextField->text()), kComma);
    PostNotice(BasinscopeEnums::Notification::PoolAreaChanged, mTextField->text());
}

void Proto_Container_4_PoolArea::UpDownArrows1_Up() { StepFromText(kArrowStep, QStringLiteral("Up: ")); }

void Proto_Container_4_PoolArea::UpDownArrows1_Down() { StepFromText(-kArrowStep, QStringLiteral("Down: ")); }

void Proto_Container_4_PoolArea::StepFromText(double delta, const QString& prefix) {
    const double v = std::max(num::WrittenNumber(QStringView(mTextField->text()), kComma) + delta, 0.0);
    ShowPlain(v);
    p_PoolAreaValue = v;
    PostNotice(BasinscopeEnums::Notification::PoolAreaChanged, prefix + mTextField->text());
}

bool Proto_Container_4_PoolArea::Event_MouseWheel(int, int, std::int64_t, std::int64_t deltaY, bool altKey) {
    if (!mTextField->isEnabled())
        return false;
    double d = static_cast<double>(deltaY) * kWheelStep;
    if (altKey)
        d = d / 100;
    StepFromText(d, deltaY > 0 ? QStringLiteral("Up: ") : QStringLiteral("Down: "));
    return false;
}

// A text that was selected whole (Ctrl+A, or Shift+Home from the end) is
// selected whole again, so the next digit typed replaces it instead of being
// added to it. Otherwise the insertion point goes to the end, where typing
// goes on, also where the step leaves the text as it was (no vertical amount,
// or at 0): a part left selected would be replaced by the next digit.
void Proto_Container_4_PoolArea::ShowPlain(double v) {
    const bool allSelected = !mTextField->text().isEmpty() && mTextField->selectedText() == mTextField->text();
    mTextField->setText(num::PlainText(v));
    if (allSelected)
        mTextField->selectAll();
}

void Proto_Container_4_PoolArea::EnableControls(bool enable) {
    mTextField->setEnabled(enable);
    mArrows->setEnabled(enable);
}

QString Proto_Container_4_PoolArea::GetPoolAreaString() const { return mTextField->text(); }

double Proto_Container_4_PoolArea::GetPoolAreaValue() const { return p_PoolAreaValue; }

void Proto_Container_4_PoolArea::SetFontSize(std::int64_t size) {
    SetFontPixelSize(mLblTitle, size);
    SetFontPixelSize(mLblUnits, size);
    SetFontPixelSize(mTextField, size);
}

void Proto_Container_4_PoolArea::SetPoolAreaValue(double area) {
    p_PoolAreaValue = area;
    mTextField->setText(num::FormatMask(p_PoolAreaValue, kMask));
}

void Proto_Container_4_PoolArea::SetUnitsLabel(const QString& text) { mLblUnits->setText(text); }

bool Proto_Container_4_PoolArea::eventFilter(QObject* watched, QEvent* event) {
    // Every key released in the field counts, also one that changed nothing;
    // the releases that auto-repeat generates while a key is held do not.
    if (watched == mTextField && event->type() == QEvent::KeyRelease &&
        !static_cast<QKeyEvent*>(event)->isAutoRepeat())
        LastResort::run([&] { TextField1_KeyUp(); });
    return InputPanelFrame::eventFilter(watched, event);
}
