#pragma once

#include <QString>
#include <functional>
#include <memory>

class QFont;
class QWidget;

namespace qv {

class AlertLogText;
class ViewerBrowser;

// Printing of the viewer's pages. The printer and its dialog ("PrintDialog1") live in a library
// of their own, so that only the programs that print link Qt's print support.
class ViewerPrinting
{
public:
    virtual ~ViewerPrinting() = default;

    // Asks for a printer and prints the text log (or its selection when the dialog asks for
    // the selection) under the job title "Quorvane - Alert log". False when the dialog was
    // cancelled or nothing could be printed.
    virtual bool printtext(QWidget *parent, const AlertLogText &text, qint64 selectionStart,
                           qint64 selectionLength, const QFont &font) = 0;
    // Asks for a printer and lets the web page print itself; its errors are ignored.
    virtual void printweb(QWidget *parent, ViewerBrowser *browser) = 0;
};

void setviewerprintingfactory(std::function<std::unique_ptr<ViewerPrinting>()> factory);
std::unique_ptr<ViewerPrinting> makeviewerprinting();

} // namespace qv
