#include "platform/window_back.h"

#include <QApplication>

WindowBack::WindowBack() : mWindow(QApplication::activeWindow()) {}

WindowBack::~WindowBack() {
    if (mWindow && mWindow->isVisible())
        mWindow->activateWindow();
}
