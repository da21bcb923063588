/*
 * Declares the file output box, with one radio per file plugin and a shared options edit,
 * exchanged with the wizard page as a TFileOutputForm.
 */
#pragma once

#include "console/snortconf/outputforms.h"

#include <QGroupBox>

class QLineEdit;
class QRadioButton;

namespace qv {

// "File output plugins": alert_full, alert_fast, alert_unified, log_unified, log_tcpdump.
class OutputFileForm : public QGroupBox
{
    Q_OBJECT

public:
    explicit OutputFileForm(QWidget *parent = nullptr);

    TFileOutputForm form() const;
    void setForm(const TFileOutputForm &form);

signals:
    void addClicked();

private:
    // The five exclusive radios; the checked one is the plugin choice.
    QRadioButton *m_filefullradio;
    QRadioButton *m_filefastradio;
    QRadioButton *m_fileunifiedradio;
    QRadioButton *m_fileunifiedlog;
    QRadioButton *m_filetcpdumpradio;
    QLineEdit *m_outfilenameedit;
};

} // namespace qv
