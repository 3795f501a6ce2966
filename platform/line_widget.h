#pragma once
// A straight separator line of one exact colour. (QFrame's lines take their
// colours from the style's palette instead.)
#include <QColor>
#include <QWidget>

class LineWidget : public QWidget {
    Q_OBJECT
public:
    explicit LineWidget(QWidget* parent = nullptr);

    void setLineColor(const QColor& color);
    QColor lineColor() const { return mColor; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor mColor{Qt::black};
};
