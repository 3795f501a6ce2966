/*
 * Builds the three graph-option check boxes and ticks all three at construction. Each user click
 * goes through LastResort::run to an action that reads the box's new state, stores it through the
 * main window's matching setter and posts a graph-option notice naming the box. The Open methods
 * only set the starting state. EnableControls and SetFontSize work on the boxes, and SetFontSize
 * also on the heading label.
 */
#include "panels/proto_container_7_alldata.h"

#include <QCheckBox>
#include <QLabel>

#include "app/window1.h"
#include "platform/fonts.h"
#include "platform/last_resort.h"

namespace {
// Shared setup for the boxes: the object name is taken as Latin-1, and StrongFocus lets each box
// take the keyboard by tab as well as by click.
QCheckBox* makeBox(QWidget* parent, const char* name, const QString& caption, const QRect& geometry) {
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setGeometry(geometry);
    box->setFocusPolicy(Qt::StrongFocus);
    return box;
}
}  // namespace

Proto_Container_7_AllData::Proto_Container_7_AllData(QWidget* parent)
    : InputPanelFrame(234, 95, parent),
      mLabel1(MakeLabel(this, "Label1", QStringLiteral("All Data:"), QRect(20, 3, 70, 20))),
      mPoints(makeBox(this, "cb_Points", QStringLiteral("Points"), QRect(20, 35, 70, 20))),
      mBestFit(makeBox(this, "cb_BestFit", QStringLiteral("Best Fit"), QRect(20, 65, 70, 20))),
      // Wider than the design's 121 points: with the fonts of a
      // Linux desktop the caption would be cut off, and the panel has room.
      mTranslateIntercept(
          makeBox(this, "cb_TranslateIntercept", QStringLiteral("Translate Intercept"), QRect(93, 65, 136, 20))) {
    setObjectName(QStringLiteral("Proto_Container_7_AllData"));
    // clicked, not toggled: only the user's toggle is reported, never a value
    // set from code (the main window's setter of the Points option sets the
    // box it was called from).
    connect(mPoints, &QCheckBox::clicked, this, [this] { LastResort::run([&] { cb_Points_Action(); }); });
    connect(mBestFit, &QCheckBox::clicked, this, [this] { LastResort::run([&] { cb_BestFit_Action(); }); });
    connect(mTranslateIntercept, &QCheckBox::clicked, this,
            [this] { LastResort::run([&] { cb_TranslateIntercept_Action(); }); });
    // The boxes are ticked after the connections exist, but setChecked emits toggled, not clicked,
    // so these starting values are never reported.
    cb_Points_Open();
    cb_BestFit_Open();
    cb_TranslateIntercept_Open();
}

// isChecked already holds the new state, because clicked is emitted after the box has toggled. The
// value is recorded before the notice, so whoever handles the notice finds it.
void Proto_Container_7_AllData::cb_Points_Action() {
    const bool value = mPoints->isChecked();
    if (Window1* window = Window1::instance())
        window->cp_ui_checkbox_Points(value);
    PostNotice(BasinscopeEnums::Notification::GraphOptionChanged, QStringLiteral("cb_Points"));
}

void Proto_Container_7_AllData::cb_Points_Open() { mPoints->setChecked(true); }

void Proto_Container_7_AllData::cb_BestFit_Action() {
    const bool value = mBestFit->isChecked();
    if (Window1* window = Window1::instance())
        window->cp_ui_checkbox_BestFit(value);
    PostNotice(BasinscopeEnums::Notification::GraphOptionChanged, QStringLiteral("cb_BestFit"));
}

void Proto_Container_7_AllData::cb_BestFit_Open() { mBestFit->setChecked(true); }

void Proto_Container_7_AllData::cb_TranslateIntercept_Action() {
    const bool value = mTranslateIntercept->isChecked();
    if (Window1* window = Window1::instance())
        window->cp_ui_checkbox_TranslateIntercept(value);
    PostNotice(BasinscopeEnums::Notification::GraphOptionChanged, QStringLiteral("cb_TranslateIntercept"));
}

void Proto_Container_7_AllData::cb_TranslateIntercept_Open() { mTranslateIntercept->setChecked(true); }

// The heading label stays enabled; only the three boxes follow enable.
void Proto_Container_7_AllData::EnableControls(bool enable) {
    mBestFit->setEnabled(enable);
    mPoints->setEnabled(enable);
    mTranslateIntercept->setEnabled(enable);
}

void Proto_Container_7_AllData::SetFontSize(std::int64_t size) {
    SetFontPixelSize(mLabel1, size);
    SetFontPixelSize(mPoints, size);
    SetFontPixelSize(mBestFit, size);
    SetFontPixelSize(mTranslateIntercept, size);
}
