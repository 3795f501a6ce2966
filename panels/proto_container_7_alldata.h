#pragma once
// The graph-options panel: whether the graph shows the data points, the
// best-fit line, and the best-fit line moved through the origin. The three
// boxes are the options themselves: the main window and the report view read
// them whenever they need them. A user's toggle is recorded in the main
// window, then reported to it.
#include <QString>

#include <cstdint>

#include "panels/input_panel_frame.h"

class QCheckBox;
class QLabel;

class Proto_Container_7_AllData : public InputPanelFrame {
    Q_OBJECT
public:
    explicit Proto_Container_7_AllData(QWidget* parent = nullptr);

    virtual void cb_Points_Action();
    virtual void cb_Points_Open();
    virtual void cb_BestFit_Action();
    virtual void cb_BestFit_Open();
    virtual void cb_TranslateIntercept_Action();
    virtual void cb_TranslateIntercept_Open();
    void EnableControls(bool enable) override;
    void SetFontSize(std::int64_t size) override;

    QLabel* Label1() const { return mLabel1; }
    QCheckBox* cb_Points() const { return mPoints; }
    QCheckBox* cb_BestFit() const { return mBestFit; }
    QCheckBox* cb_TranslateIntercept() const { return mTranslateIntercept; }

private:
    QLabel* mLabel1;
    QCheckBox* mPoints;
    QCheckBox* mBestFit;
    QCheckBox* mTranslateIntercept;
};
