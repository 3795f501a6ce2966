#pragma once
// A pair of small stacked arrow buttons (up above down) that never take the
// keyboard focus, so clicking them leaves the focus in the text field beside
// them. Clicking the upper one emits Up(), the lower one Down().
#include <QWidget>

class QToolButton;

class UpDownArrows : public QWidget {
    Q_OBJECT
public:
    explicit UpDownArrows(QWidget* parent = nullptr);

    QToolButton* upButton() const { return mUp; }
    QToolButton* downButton() const { return mDown; }

    QSize sizeHint() const override;

signals:
    void Up();
    void Down();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QToolButton* mUp;
    QToolButton* mDown;
};
