#pragma once

#include <QPixmap>
#include <QWidget>

namespace qv {

// The start-up picture: borderless, on top, centred; it waits for a click or for its time.
class Tidssplash : public QWidget
{
    Q_OBJECT

public:
    static constexpr int DefaultWaitMs = 2200;

    explicit Tidssplash(QWidget *parent = nullptr);

    // Shows the window centred and paints it at once.
    void showAndPaint();
    // Processes events until the window is clicked or more than waitMs have passed; true when it
    // was clicked.
    bool waitForClickOrTimeout(int waitMs);
    bool wasClicked() const;

    static QPixmap picture();

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    QPixmap m_picture;
    bool m_clicked = false;
};

} // namespace qv
