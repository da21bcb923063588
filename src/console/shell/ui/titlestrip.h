#pragma once

#include <QWidget>

namespace qv {

// The strip over the page area that names the current page: white text on a horizontal gradient
// from grey to black.
class TitleStrip : public QWidget
{
    Q_OBJECT

public:
    explicit TitleStrip(QWidget *parent = nullptr);

    QString text() const;
    void setText(const QString &text);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
};

} // namespace qv
