#pragma once

#include "console/viewer/ui/viewerprinting.h"

class QPrinter;

namespace qv {

// The viewer's printing on Qt's print support.
class QtViewerPrinting : public ViewerPrinting
{
public:
    // Asks the operator for the printer (the print dialog by default; tests answer it).
    using Dialog = std::function<bool(QPrinter *printer, QWidget *parent, bool hasSelection)>;

    explicit QtViewerPrinting(Dialog dialog = {});
    ~QtViewerPrinting() override;

    bool printtext(QWidget *parent, const AlertLogText &text, qint64 selectionStart,
                   qint64 selectionLength, const QFont &font) override;
    void printweb(QWidget *parent, ViewerBrowser *browser) override;

private:
    Dialog m_dialog;
    // The web page prints after the call returns; its printer lives until it has.
    std::unique_ptr<QPrinter> m_webPrinter;
};

// Lays the rows of the text from..to out on the printer's pages, wrapped at the page width;
// the number of pages printed, 0 when the printer could not be started.
int printrows(QPrinter *printer, const AlertLogText &text, qint64 from, qint64 to,
              const QFont &font);

} // namespace qv
