#pragma once
// Placeholder until the plotting kit's canvas widget is built.
#include <QWidget>

class FigureWidget : public QWidget {
    Q_OBJECT
public:
    explicit FigureWidget(QWidget* parent = nullptr) : QWidget(parent) {}
};
