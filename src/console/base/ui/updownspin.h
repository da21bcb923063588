#pragma once

#include <QWidget>

class QToolButton;

namespace qv {

// A pair of arrow buttons, one above the other, that move the selected row of a list. The
// buttons are named after the spin with "Up" and "Down" appended.
class UpDownSpin : public QWidget
{
    Q_OBJECT

public:
    explicit UpDownSpin(const QString &name, QWidget *parent = nullptr);

    QToolButton *upButton() const { return m_up; }
    QToolButton *downButton() const { return m_down; }

signals:
    void upClick();
    void downClick();

private:
    QToolButton *m_up;
    QToolButton *m_down;
};

} // namespace qv
