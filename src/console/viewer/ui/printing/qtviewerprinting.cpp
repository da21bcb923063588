/*
 * Prints the alert log's text or the web page, asking first through a print dialog that the
 * constructor can replace. printtext chooses the whole text or the selection and hands the byte
 * range to printrows. printrows lays out each row wrapped to the page width and starts a new page
 * when a line no longer fits. printweb keeps its printer in m_webPrinter until the browser emits
 * printed, and ignores new requests while a job is pending.
 */
#include "console/viewer/ui/printing/qtviewerprinting.h"

#include "console/viewer/alertlogtext.h"
#include "console/viewer/rowtext.h"
#include "console/viewer/ui/viewerbrowser.h"

#include <QPainter>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QTextLayout>

namespace qv {

namespace {

const QString jobTitle = QStringLiteral("Quorvane - Alert log");

bool showDialog(QPrinter *printer, QWidget *parent, bool hasSelection)
{
    QPrintDialog dialog(printer, parent);
    dialog.setObjectName(QStringLiteral("PrintDialog1"));
    // The selection choice is offered only when something is selected.
    dialog.setOption(QAbstractPrintDialog::PrintSelection, hasSelection);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace

QtViewerPrinting::QtViewerPrinting(Dialog dialog)
    : m_dialog(dialog ? std::move(dialog) : Dialog(showDialog))
{}

QtViewerPrinting::~QtViewerPrinting() = default;

bool QtViewerPrinting::printtext(QWidget *parent, const AlertLogText &text, qint64 selectionStart,
                                 qint64 selectionLength, const QFont &font)
{
    QPrinter printer;
    printer.setDocName(jobTitle);
    if (!m_dialog(&printer, parent, selectionLength > 0))
        return false;
    // Only the selection is printed when the operator picked it and it is not empty.
    const bool selection = printer.printRange() == QPrinter::Selection && selectionLength > 0;
    const qint64 from = selection ? selectionStart : 0;
    const qint64 to = selection ? selectionStart + selectionLength : text.size();
    // printrows returns 0 on failure, so success means at least one page was counted.
    return printrows(&printer, text, from, to, font) > 0;
}

void QtViewerPrinting::printweb(QWidget *parent, ViewerBrowser *browser)
{
    // A web print still in progress blocks a new one.
    if (!browser || m_webPrinter)
        return;
    auto printer = std::make_unique<QPrinter>();
    printer->setDocName(jobTitle);
    if (!m_dialog(printer.get(), parent, false))
        return;
    m_webPrinter = std::move(printer);
    // The single-shot connection frees the printer once the browser reports that printing is done.
    QObject::connect(
        browser, &ViewerBrowser::printed, browser, [this] { m_webPrinter.reset(); },
        Qt::SingleShotConnection);
    browser->print(m_webPrinter.get());
}

int printrows(QPrinter *printer, const AlertLogText &text, qint64 from, qint64 to,
              const QFont &font)
{
    QPainter painter;
    if (!painter.begin(printer))
        return 0;
    // The screen's 13 pixels are about 10 points on paper.
    QFont paperFont(font);
    paperFont.setPointSizeF(10);
    painter.setFont(paperFont);
    painter.setPen(Qt::black);
    // The page's printable rectangle in device pixels sets the wrap width and the page height.
    const QRectF page = printer->pageLayout().paintRectPixels(printer->resolution());
    const qreal width = page.width();
    const qreal height = page.height();
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    int pages = 1;
    qreal y = 0;
    // The loop starts at the row that holds from and ends after the row that reaches to. Because
    // of from < to, an empty range draws no row.
    for (qint64 row = text.rowstart(from); row >= 0 && row <= to && from < to;
         row = text.nextrow(row)) {
        // The first and last rows are clipped to the range, so a selection that starts mid-row
        // prints from its start.
        const qint64 start = std::max(row, from);
        const qint64 end = std::min(text.rowend(row), to);
        QTextLayout layout(decoderow(text.bytes(start, end - start)).text, paperFont,
                           painter.device());
        layout.setTextOption(option);
        layout.beginLayout();
        qreal lineY = 0;
        // Each wrapped line is placed under the one before, inside the row's own layout.
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            line.setPosition(QPointF(0, lineY));
            lineY += line.height();
        }
        layout.endLayout();
        for (int i = 0; i < layout.lineCount(); ++i) {
            const QTextLine line = layout.lineAt(i);
            // A new page starts when a line would overflow, except at the top of a page, so a line
            // taller than the page is drawn anyway.
            if (y + line.height() > height && y > 0) {
                // A failed page feed ends the job with 0.
                if (!printer->newPage())
                    return 0;
                ++pages;
                y = 0;
            }
            // Subtracting the line's own y puts each wrapped line at the page position y.
            line.draw(&painter, QPointF(0, y - line.y()));
            y += line.height();
        }
        // Stops once the next row starts past to; at the end of the text, nextrow's negative value
        // ends the loop through its condition.
        if (text.nextrow(row) > to)
            break;
    }
    painter.end();
    return pages;
}

} // namespace qv
