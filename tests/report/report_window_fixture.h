#pragma once
// A real main window (built and opened by Window1::Get()) for the report view's
// tests, destroyed after each test, with its temporary files kept in a folder
// of the test's own.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QSignalBlocker>
#include <QString>
#include <QTemporaryDir>

#include <vector>

#include "app/window1.h"
#include "panels/proto_container_3_estimatedevaprate.h"
#include "panels/proto_container_4_poolarea.h"
#include "panels/proto_container_7_alldata.h"
#include "platform/diaglog.h"
#include "platform/folders.h"

class ReportWindowTest : public ::testing::Test {
public:
    void SetUp() override {
        ASSERT_TRUE(tempDir.isValid());
        Folders::setTemporary(tempDir.path());
        w = Window1::Get();
        ASSERT_NE(w, nullptr);
        ASSERT_NE(w->HTMLViewer1(), nullptr);
        ASSERT_NE(w->Figure1(), nullptr);
        ASSERT_NE(w->Container_7_AllData(), nullptr);
        ASSERT_NE(w->p_bestFit_US, nullptr);
        ASSERT_NE(w->p_bestFit_Metric, nullptr);
        DiagLog::clear();
    }

    void TearDown() override {
        delete w;
        Folders::setTemporary(QString());
    }

    // The samples as a load leaves them, without going through a file.
    void SetSamples(const std::vector<QString>& stamps, const std::vector<double>& readings) {
        w->p_data_TimeStamps_Strings = stamps;
        w->p_data_Values = readings;
    }

    // Panel values in the units the panels show; the hub ignores the notices
    // while no file is loaded.
    void SetPanels(double rate, double area) {
        w->Container_3_EstimatedEvapRate()->SetEvaporationRateValue(rate);
        w->Container_4_PoolArea()->SetPoolAreaValue(area);
    }

    // Ticks the graph-option boxes without notifying anyone.
    void SetBoxes(bool bestFit, bool translate) {
        QCheckBox* b = w->Container_7_AllData()->cb_BestFit();
        QCheckBox* t = w->Container_7_AllData()->cb_TranslateIntercept();
        const QSignalBlocker blockB(b), blockT(t);
        b->setChecked(bestFit);
        t->setChecked(translate);
    }

    QTemporaryDir tempDir;
    Window1* w = nullptr;
};
