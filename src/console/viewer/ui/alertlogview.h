#pragma once

#include "console/viewer/alertlogtext.h"

#include <QAbstractScrollArea>
#include <QFont>

namespace qv {

struct RowText;

// The text page's log view ("alertlog"): read-only, both scroll bars, the selection shown also
// without focus. It draws only the rows in sight, straight from the mapped working copy, so the
// size of the log costs nothing until a row is seen. The vertical scroll bar moves through the
// file's bytes, which needs no count of its lines. Positions and the selection are byte offsets.
class AlertLogView : public QAbstractScrollArea
{
    Q_OBJECT

public:
    explicit AlertLogView(QWidget *parent = nullptr);

    AlertLogText &text() { return m_text; }
    const AlertLogText &text() const { return m_text; }
    // Call after the text changed: the selection and the scroll position start over at the top.
    void textchanged();
    void clear();

    qint64 selectionstart() const { return std::min(m_anchor, m_caret); }
    qint64 selectionlength() const { return std::abs(m_caret - m_anchor); }
    qint64 caret() const { return m_caret; }
    // Selects length bytes from start (0: puts the caret there) and scrolls it into sight.
    void setselection(qint64 start, qint64 length);
    void setcaret(qint64 position) { setselection(position, 0); }
    QString selectedtext() const;
    // The first row in sight.
    qint64 toprow() const { return m_top; }
    // The byte under a point of the viewport.
    qint64 positionat(const QPoint &point) const;

signals:
    void selectionchanged();
    // A right click: the byte under it and where the menu goes.
    void contextmenurequested(qint64 position, const QPoint &globalPosition);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void wheelEvent(QWheelEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    int lineheight() const;
    int visiblerows() const;
    void select(qint64 anchor, qint64 caret);
    void ensurevisible(qint64 position);
    void settop(qint64 rowStart);
    void updatescrollbars();
    qint64 scrollvalue(qint64 position) const;
    qint64 rowsdown(qint64 rowStart, int rows) const;
    qint64 rowsup(qint64 rowStart, int rows) const;
    qint64 lasttop() const;
    int xof(const RowText &row, qint64 byteInRow) const;
    void selectword(qint64 position);
    void copy() const;

    AlertLogText m_text;
    qint64 m_top = 0;
    qint64 m_anchor = 0;
    qint64 m_caret = 0;
    int m_shift = 0;
    int m_widest = 0;
};

} // namespace qv
