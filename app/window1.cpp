#include "app/window1.h"

Window1* Window1::sInstance = nullptr;

Window1* Window1::instance() { return sInstance; }

Window1::Window1(QWidget* parent) : QMainWindow(parent) {
    // Registered first, so that anything reaching the window while it is being
    // built finds this one instead of building a second.
    sInstance = this;
}

Window1::~Window1() {
    if (sInstance == this)
        sInstance = nullptr;
}
