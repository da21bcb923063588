/*
 * Builds the file output box: five radios that pick the file plugin, plus one edit for its options
 * or file name. form() maps the checked radio to a TFileOutputChoice and setForm() maps it back,
 * so the page can show an existing line and read it again. Add only re-emits addClicked.
 */
#include "console/snortconf/ui/outputfileform.h"

#include "console/snortconf/ui/outputformwidgets.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace qv {

OutputFileForm::OutputFileForm(QWidget *parent)
    : QGroupBox(QStringLiteral("File output plugins"), parent),
      m_filefullradio(newoutputradio(this, "filefullradio",
                                     QStringLiteral("Full alert (full packet header, slow)"))),
      m_filefastradio(newoutputradio(this, "filefastradio", QStringLiteral("Fast alert (fast)"))),
      m_fileunifiedradio(
          newoutputradio(this, "fileunifiedradio", QStringLiteral("Unified alert (very fast)"))),
      m_fileunifiedlog(
          newoutputradio(this, "fileunifiedlog", QStringLiteral("Unified log (very fast)"))),
      m_filetcpdumpradio(
          newoutputradio(this, "filetcpdumpradio", QStringLiteral("TCPDump log (fast)"))),
      m_outfilenameedit(newoutputedit(this, "outfilenameedit"))
{
    QFormLayout *layout = newoutputformlayout(this);
    // All five radios are direct children of the box, so they are mutually exclusive. Checking
    // full right after keeps one radio checked from the start.
    for (QRadioButton *radio : {m_filefullradio, m_filefastradio, m_fileunifiedradio,
                                m_fileunifiedlog, m_filetcpdumpradio})
        layout->addRow(radio);
    m_filefullradio->setChecked(true);
    layout->addRow(QStringLiteral("Options / Filename:"), m_outfilenameedit);
    QPushButton *add = newoutputaddbutton(this, "addfilelog");
    layout->addRow(newoutputrow(this, {add}));
    connect(add, &QPushButton::clicked, this, &OutputFileForm::addClicked);
}

TFileOutputForm OutputFileForm::form() const
{
    TFileOutputForm form;
    // Full has no test of its own: when it is checked, choice keeps the value TFileOutputForm is
    // constructed with.
    if (m_filefastradio->isChecked())
        form.choice = TFileOutputChoice::fast;
    else if (m_fileunifiedradio->isChecked())
        form.choice = TFileOutputChoice::unified;
    else if (m_fileunifiedlog->isChecked())
        form.choice = TFileOutputChoice::unifiedlog;
    else if (m_filetcpdumpradio->isChecked())
        form.choice = TFileOutputChoice::tcpdump;
    // The filename is taken whichever radio is checked.
    form.filename = m_outfilenameedit->text();
    return form;
}

void OutputFileForm::setForm(const TFileOutputForm &form)
{
    // Every enumerator has a case, so any stored choice checks exactly one radio and exclusivity
    // clears the others.
    switch (form.choice) {
    case TFileOutputChoice::full:
        m_filefullradio->setChecked(true);
        break;
    case TFileOutputChoice::fast:
        m_filefastradio->setChecked(true);
        break;
    case TFileOutputChoice::unified:
        m_fileunifiedradio->setChecked(true);
        break;
    case TFileOutputChoice::unifiedlog:
        m_fileunifiedlog->setChecked(true);
        break;
    case TFileOutputChoice::tcpdump:
        m_filetcpdumpradio->setChecked(true);
        break;
    }
    m_outfilenameedit->setText(form.filename);
}

} // namespace qv
