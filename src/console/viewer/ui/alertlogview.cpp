/*
 * Draws an AlertLogText as a read-only text view without wrapping, using the text's rowstart,
 * rowend, nextrow and previousrow calls to find row boundaries as byte offsets. The top row m_top,
 * the anchor and the caret are all byte offsets. The vertical scroll bar shows them shifted right
 * by m_shift so that a large file fits the bar's int. Every scroll goes through settop, which
 * clamps to lasttop and snaps to a row start. Every selection change goes through select, which
 * scrolls the caret into sight and emits selectionchanged. Each drawn row is decoded with
 * decoderow so byte offsets map to characters.
 */
#include "console/viewer/ui/alertlogview.h"

#include "console/viewer/rowtext.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextLayout>
#include <QWheelEvent>

namespace qv {

namespace {

// Pixels kept free left and right of the text; multiples of it are also used as slack when
// scrolling sideways.
constexpr int margin = 3;
// What the scroll bar can count: the file's offsets are shifted down until they fit.
constexpr qint64 scrollLimit = qint64(1) << 30;

// Bytes at or above 0x80 count as word bytes, so a double click never splits a multi-byte UTF-8
// character.
bool isWordByte(char c)
{
    const auto u = static_cast<unsigned char>(c);
    return std::isalnum(u) || c == '.' || c == '_' || c == '-' || u >= 0x80;
}

} // namespace

AlertLogView::AlertLogView(QWidget *parent) : QAbstractScrollArea(parent)
{
    setObjectName(QStringLiteral("alertlog"));
    QFont arial(QStringLiteral("Arial"));
    arial.setPixelSize(13);
    setFont(arial);
    QPalette colours = palette();
    colours.setColor(QPalette::Text, Qt::black);
    colours.setColor(QPalette::Base, Qt::white);
    // The selection stays as visible without the focus as with it.
    colours.setColor(QPalette::Inactive, QPalette::Highlight,
                     colours.color(QPalette::Active, QPalette::Highlight));
    colours.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     colours.color(QPalette::Active, QPalette::HighlightedText));
    setPalette(colours);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setCursor(Qt::IBeamCursor);
    setFocusPolicy(Qt::StrongFocus);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Every move of the vertical bar is turned into whole rows here, so the bar's byte units
    // never show half a line.
    connect(verticalScrollBar(), &QScrollBar::actionTriggered, this, [this](int action) {
        switch (action) {
        case QAbstractSlider::SliderSingleStepAdd:
            settop(rowsdown(m_top, 1));
            break;
        case QAbstractSlider::SliderSingleStepSub:
            settop(rowsup(m_top, 1));
            break;
        case QAbstractSlider::SliderPageStepAdd:
            // A page moves one row less than the view holds, so one row stays in sight; the max
            // keeps a one-row view moving.
            settop(rowsdown(m_top, std::max(1, visiblerows() - 1)));
            break;
        case QAbstractSlider::SliderPageStepSub:
            settop(rowsup(m_top, std::max(1, visiblerows() - 1)));
            break;
        case QAbstractSlider::SliderToMinimum:
            settop(0);
            break;
        case QAbstractSlider::SliderToMaximum:
            settop(lasttop());
            break;
        case QAbstractSlider::SliderMove:
            // A drag turns the slider's shifted value back into a byte offset and snaps it to its
            // row; with m_shift 2, slider position 100 means byte 400.
            settop(m_text.rowstart(qint64(verticalScrollBar()->sliderPosition()) << m_shift));
            break;
        default:
            return;
        }
        // The slider is set back to the value of the row actually chosen, so it never rests in the
        // middle of a row.
        verticalScrollBar()->setSliderPosition(int(scrollvalue(m_top)));
    });
}

void AlertLogView::textchanged()
{
    m_shift = 0;
    // Uses the smallest shift that brings the size below 2^30. For a size of 3·2^30, a shift of 1
    // gives 1.5·2^30, which is still too large, and a shift of 2 gives 0.75·2^30.
    while ((m_text.size() >> m_shift) >= scrollLimit)
        ++m_shift;
    // Old offsets may lie past the end of the new text, so the position and selection restart at
    // 0. The widest-row width is relearned while painting.
    m_top = 0;
    m_anchor = m_caret = 0;
    m_widest = 0;
    horizontalScrollBar()->setValue(0);
    updatescrollbars();
    viewport()->update();
    emit selectionchanged();
}

void AlertLogView::clear()
{
    m_text.clear();
    textchanged();
}

int AlertLogView::lineheight() const
{
    return fontMetrics().lineSpacing();
}

int AlertLogView::visiblerows() const
{
    // At least one row, even when the viewport is shorter than a line, so page moves and lasttop
    // always advance.
    return std::max(1, viewport()->height() / lineheight());
}

qint64 AlertLogView::scrollvalue(qint64 position) const
{
    return position >> m_shift;
}

// Walks down by nextrow but never past lasttop, so the last row never rises above the bottom of
// the view; it stops early at the end of the text.
qint64 AlertLogView::rowsdown(qint64 rowStart, int rows) const
{
    const qint64 last = lasttop();
    for (int i = 0; i < rows && rowStart < last; ++i) {
        const qint64 next = m_text.nextrow(rowStart);
        if (next < 0)
            break;
        rowStart = next;
    }
    return std::min(rowStart, last);
}

qint64 AlertLogView::rowsup(qint64 rowStart, int rows) const
{
    for (int i = 0; i < rows; ++i) {
        const qint64 previous = m_text.previousrow(rowStart);
        if (previous < 0)
            break;
        rowStart = previous;
    }
    return rowStart;
}

// Starts at the row that holds the end of the text and walks up visiblerows()-1 rows. With 10 rows
// in sight and 4 rows in the text, the result is 0.
qint64 AlertLogView::lasttop() const
{
    qint64 row = m_text.rowstart(m_text.size());
    for (int i = 1; i < visiblerows(); ++i) {
        const qint64 previous = m_text.previousrow(row);
        if (previous < 0)
            break;
        row = previous;
    }
    return row;
}

void AlertLogView::settop(qint64 rowStart)
{
    // After clamping, rowstart snaps an offset in the middle of a row to the start of that row.
    m_top = std::clamp<qint64>(rowStart, 0, std::max<qint64>(0, lasttop()));
    m_top = m_text.rowstart(m_top);
    verticalScrollBar()->setValue(int(scrollvalue(m_top)));
    viewport()->update();
}

void AlertLogView::updatescrollbars()
{
    QScrollBar *vertical = verticalScrollBar();
    // The bar counts shifted bytes, so its page step is estimated as 80 bytes for each visible
    // row.
    vertical->setRange(0, int(scrollvalue(lasttop())));
    vertical->setPageStep(int(std::max<qint64>(1, scrollvalue(qint64(visiblerows()) * 80))));
    vertical->setSingleStep(1);
    vertical->setValue(int(scrollvalue(m_top)));
    QScrollBar *horizontal = horizontalScrollBar();
    // The horizontal range comes from the widest row seen so far, plus both margins, minus the
    // viewport width.
    horizontal->setRange(0, std::max(0, m_widest + 2 * margin - viewport()->width()));
    horizontal->setPageStep(viewport()->width());
    horizontal->setSingleStep(fontMetrics().averageCharWidth() * 4);
}

void AlertLogView::scrollContentsBy(int, int)
{
    // Painting reads the bar values directly instead of moving pixels, so any scroll just redraws
    // the viewport.
    viewport()->update();
}

void AlertLogView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    // A resize changes how many rows fit, so m_top is pulled back to the new lasttop before the
    // bars are reset.
    m_top = std::min(m_top, lasttop());
    updatescrollbars();
}

void AlertLogView::paintEvent(QPaintEvent *)
{
    QPainter painter(viewport());
    painter.setPen(palette().color(QPalette::Text));
    const int height = lineheight();
    const int left = margin - horizontalScrollBar()->value();
    const qint64 selStart = selectionstart();
    const qint64 selEnd = selStart + selectionlength();
    const qint64 caretRow = m_text.rowstart(m_caret);
    // Always uses the active colours; together with the palette set in the constructor, the
    // selection looks the same without focus.
    const QPalette::ColorGroup group = QPalette::Active;
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    int widest = m_widest;
    qint64 row = m_top;
    // The loop stops when nextrow returns a negative value at the end of the text, or below the
    // viewport.
    for (int y = 0; row >= 0 && y < viewport()->height(); y += height) {
        const qint64 end = m_text.rowend(row);
        const RowText decoded = decoderow(m_text.bytes(row, end - row));
        QTextLayout layout(decoded.text, font());
        layout.setTextOption(option);
        layout.setCacheEnabled(true);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        if (line.isValid())
            line.setPosition(QPointF(0, 0));
        layout.endLayout();
        QList<QTextLayout::FormatRange> selections;
        // A row is highlighted only for a non-empty selection that ends after the row's start and
        // starts at or before the row's end.
        if (selEnd > row && selStart <= end && selEnd != selStart) {
            const qint64 from = std::max(selStart, row) - row;
            const qint64 to = std::min(selEnd, end) - row;
            QTextLayout::FormatRange range;
            range.start = int(decoded.characterAt(from));
            range.length = int(decoded.characterAt(to) - range.start);
            // A selection that runs to the row's end is highlighted through the row's last
            // character.
            if (to == end - row)
                range.length = int(decoded.text.size() - range.start);
            range.format.setBackground(palette().color(group, QPalette::Highlight));
            range.format.setForeground(palette().color(group, QPalette::HighlightedText));
            selections.append(range);
        }
        layout.draw(&painter, QPointF(left, y), selections);
        if (line.isValid())
            widest = std::max(widest, int(line.naturalTextWidth()));
        // The caret is drawn only with focus, and only on the row that holds it.
        if (hasFocus() && row == caretRow)
            layout.drawCursor(&painter, QPointF(left, y), int(decoded.characterAt(m_caret - row)));
        row = m_text.nextrow(row);
    }
    // The horizontal range only grows as wider rows come into sight; it is reset only by
    // textchanged.
    if (widest != m_widest) {
        m_widest = widest;
        QScrollBar *horizontal = horizontalScrollBar();
        horizontal->setRange(0, std::max(0, m_widest + 2 * margin - viewport()->width()));
    }
}

// Lays the row out once without wrapping and turns the byte offset into a pixel x through its
// character index; gives 0 for a row with no line.
int AlertLogView::xof(const RowText &row, qint64 byteInRow) const
{
    QTextLayout layout(row.text, font());
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    return line.isValid() ? int(line.cursorToX(int(row.characterAt(byteInRow)))) : 0;
}

qint64 AlertLogView::positionat(const QPoint &point) const
{
    if (m_text.size() == 0)
        return 0;
    qint64 row = m_top;
    // Moves down one row for each full line height of y; with a line height of 16, y = 40 is two
    // rows below m_top. A point below the last row gives the end of the text.
    for (int i = 0; i < point.y() / lineheight(); ++i) {
        const qint64 next = m_text.nextrow(row);
        if (next < 0)
            return m_text.size();
        row = next;
    }
    const qint64 end = m_text.rowend(row);
    const RowText decoded = decoderow(m_text.bytes(row, end - row));
    QTextLayout layout(decoded.text, font());
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    if (!line.isValid())
        return row;
    // The x is moved into text coordinates by adding the horizontal scroll and removing the
    // margin.
    const int x = point.x() + horizontalScrollBar()->value() - margin;
    const int character = line.xToCursor(x, QTextLine::CursorBetweenCharacters);
    // A character index past the byteOf list falls back to the end of the row.
    return row + decoded.byteOf.value(character, end - row);
}

// Clamps both ends to the text. An unchanged selection does nothing. A move from an empty
// selection to another empty one is not signalled here; setselection signals that itself.
void AlertLogView::select(qint64 anchor, qint64 caret)
{
    anchor = std::clamp<qint64>(anchor, 0, m_text.size());
    caret = std::clamp<qint64>(caret, 0, m_text.size());
    if (anchor == m_anchor && caret == m_caret)
        return;
    const bool wasEmpty = m_anchor == m_caret;
    m_anchor = anchor;
    m_caret = caret;
    ensurevisible(m_caret);
    viewport()->update();
    if (!(wasEmpty && m_anchor == m_caret))
        emit selectionchanged();
}

void AlertLogView::setselection(qint64 start, qint64 length)
{
    start = std::clamp<qint64>(start, 0, m_text.size());
    // A negative length counts as 0, and the end is clamped to the text size.
    const qint64 end = std::clamp<qint64>(start + std::max<qint64>(0, length), 0, m_text.size());
    const bool wasEmpty = m_anchor == m_caret;
    select(start, end);
    // A new place for an empty selection is a change too (a click elsewhere).
    if (wasEmpty && start == end)
        emit selectionchanged();
}

QString AlertLogView::selectedtext() const
{
    return QString::fromUtf8(m_text.bytes(selectionstart(), selectionlength()));
}

void AlertLogView::ensurevisible(qint64 position)
{
    const qint64 row = m_text.rowstart(position);
    // Vertically, a row above the top becomes the new top. A row below the last visible row
    // becomes the bottom row, found visiblerows()-1 rows up from it.
    if (row < m_top) {
        settop(row);
    } else {
        qint64 bottom = m_top;
        // The bottom row is found by walking at most visiblerows()-1 rows down from m_top,
        // stopping once it reaches the target row.
        for (int i = 1; i < visiblerows() && bottom < row; ++i) {
            const qint64 next = m_text.nextrow(bottom);
            if (next < 0)
                break;
            bottom = next;
        }
        if (row > bottom)
            settop(rowsup(row, visiblerows() - 1));
    }
    const qint64 end = m_text.rowend(row);
    const int x = xof(decoderow(m_text.bytes(row, end - row)), position - row) + margin;
    QScrollBar *horizontal = horizontalScrollBar();
    // Past the right edge, m_widest and the range are widened first so the new value is not
    // clamped, then the view scrolls until x sits four margins inside.
    if (x > horizontal->value() + viewport()->width() - margin) {
        m_widest = std::max(m_widest, x);
        horizontal->setRange(0, std::max(0, m_widest + 2 * margin - viewport()->width()));
        horizontal->setValue(x - viewport()->width() + 4 * margin);
    } else if (x < horizontal->value()) {
        horizontal->setValue(std::max(0, x - 4 * margin));
    }
}

void AlertLogView::wheelEvent(QWheelEvent *event)
{
    // Three rows a notch, as text views scroll; the bar itself counts bytes.
    const int rows = -event->angleDelta().y() / 40;
    if (rows > 0)
        settop(rowsdown(m_top, rows));
    else if (rows < 0)
        settop(rowsup(m_top, -rows));
    if (event->angleDelta().x() != 0)
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() -
                                        event->angleDelta().x() / 2);
    event->accept();
}

void AlertLogView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const qint64 position = positionat(event->position().toPoint());
    // Shift extends the selection from the anchor. A plain click goes through setselection so that
    // moving an empty caret is still signalled.
    if (event->modifiers() & Qt::ShiftModifier)
        select(m_anchor, position);
    else
        setselection(position, 0);
}

void AlertLogView::mouseMoveEvent(QMouseEvent *event)
{
    if (event->buttons() & Qt::LeftButton)
        select(m_anchor, positionat(event->position().toPoint()));
}

void AlertLogView::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        selectword(positionat(event->position().toPoint()));
}

void AlertLogView::selectword(qint64 position)
{
    // An address is one word: letters, digits, dots, dashes and underscores.
    const qint64 row = m_text.rowstart(position);
    const qint64 end = m_text.rowend(row);
    const QByteArrayView bytes = m_text.bytes(row, end - row);
    qint64 from = position - row;
    qint64 to = from;
    // The scan works on the row's raw bytes and stops at the row's bounds, so a word never spans
    // rows.
    while (from > 0 && isWordByte(bytes[from - 1]))
        --from;
    while (to < bytes.size() && isWordByte(bytes[to]))
        ++to;
    select(row + from, row + to);
}

void AlertLogView::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Copy)) {
        copy();
        return;
    }
    if (event->matches(QKeySequence::SelectAll)) {
        select(0, m_text.size());
        return;
    }
    const bool extend = event->modifiers() & Qt::ShiftModifier;
    const bool control = event->modifiers() & Qt::ControlModifier;
    const qint64 row = m_text.rowstart(m_caret);
    const qint64 column = m_caret - row;
    const auto moveTo = [this, extend](qint64 position) {
        select(extend ? m_anchor : position, position);
    };
    // Up, Down and the page keys keep the caret's byte column, capped at the target row's end.
    const auto inRow = [this, column](qint64 target) {
        return std::min(target + column, m_text.rowend(target));
    };
    switch (event->key()) {
    case Qt::Key_Left: {
        qint64 position = std::max<qint64>(0, m_caret - 1);
        // Steps back over UTF-8 continuation bytes (bits 10xxxxxx), so the caret lands on a
        // character's first byte. With a caret at 2 after "é" (C3 A9), position 1 holds A9, so the
        // caret moves to 0.
        while (position > 0 && (m_text.bytes(position, 1)[0] & 0xC0) == 0x80)
            --position;
        moveTo(position);
        return;
    }
    case Qt::Key_Right: {
        qint64 position = std::min(m_text.size(), m_caret + 1);
        // Steps forward over continuation bytes in the same way.
        while (position < m_text.size() && (m_text.bytes(position, 1)[0] & 0xC0) == 0x80)
            ++position;
        moveTo(position);
        return;
    }
    case Qt::Key_Up:
        moveTo(inRow(rowsup(row, 1)));
        return;
    case Qt::Key_Down: {
        const qint64 next = m_text.nextrow(row);
        // Down on the last row leaves the caret where it is.
        moveTo(next < 0 ? m_caret : inRow(next));
        return;
    }
    case Qt::Key_PageUp:
        moveTo(inRow(rowsup(row, std::max(1, visiblerows() - 1))));
        return;
    case Qt::Key_PageDown: {
        qint64 target = row;
        // Walks rows directly instead of calling rowsdown, so the caret can reach rows below
        // lasttop.
        for (int i = 0; i < std::max(1, visiblerows() - 1); ++i) {
            const qint64 next = m_text.nextrow(target);
            if (next < 0)
                break;
            target = next;
        }
        moveTo(inRow(target));
        return;
    }
    case Qt::Key_Home:
        // With Control, Home and End go to the start and the end of the whole text.
        moveTo(control ? 0 : row);
        return;
    case Qt::Key_End:
        moveTo(control ? m_text.size() : m_text.rowend(row));
        return;
    default:
        QAbstractScrollArea::keyPressEvent(event);
    }
}

void AlertLogView::copy() const
{
    // An empty selection leaves the clipboard as it was.
    if (selectionlength() == 0)
        return;
    QApplication::clipboard()->setText(selectedtext());
}

void AlertLogView::contextMenuEvent(QContextMenuEvent *event)
{
    emit contextmenurequested(positionat(event->pos()), event->globalPos());
}

void AlertLogView::focusInEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusInEvent(event);
    // The caret is drawn only with focus, so each change of focus needs a repaint.
    viewport()->update();
}

void AlertLogView::focusOutEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

} // namespace qv
