#include <QApplication>

#include "app/window1.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    auto* window = new Window1;
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->resize(958, 880);
    window->show();
    return app.exec();
}
