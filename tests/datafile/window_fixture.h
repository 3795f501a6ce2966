#pragma once
// The main window as the load and save tests drive it: the file dialogs
// answer from a script, message boxes are recorded, and a temporary folder
// holds the files. Each test gets a fresh window and an empty log.
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "app/window1.h"
#include "platform/alerts.h"
#include "platform/diaglog.h"
#include "platform/file_dialogs.h"

class ScriptedWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        FileDialogs::setCurrent(&dialogs);
        Alerts::setCurrent(&alerts);
        ASSERT_TRUE(tmp.isValid());
        w = Window1::Get();
        ASSERT_NE(w, nullptr);
        DiagLog::clear();
    }
    void TearDown() override {
        delete Window1::instance();
        FileDialogs::setCurrent(nullptr);
        Alerts::setCurrent(nullptr);
        DiagLog::clear();
    }

    ScriptedFileDialogs dialogs;
    RecordingAlerts alerts;
    QTemporaryDir tmp;
    Window1* w = nullptr;
};
