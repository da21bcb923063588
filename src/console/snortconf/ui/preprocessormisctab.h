#pragma once

#include <QWidget>

class QLineEdit;
class QListWidget;
class QPlainTextEdit;

namespace qv {

class PreprocessorBindings;

// The tab "Misc": ARP spoof detection with its host list, and the lines of preprocessors the
// wizard does not know.
class PreprocessorMiscTab : public QWidget
{
    Q_OBJECT

public:
    explicit PreprocessorMiscTab(PreprocessorBindings &bindings, QWidget *parent = nullptr);

public slots:
    // "Add": the text of the host field becomes one more entry of the list.
    void prearpaddhostbuttonClick();
    // "Delete": the selected entries leave the list.
    void prearpdeletehostbuttonClick();

private:
    QLayout *buildArp();
    QLayout *buildUnsupported();
    void fillHostList();

    PreprocessorBindings &m_bindings;
    QLineEdit *m_arpipedit = nullptr;
    QListWidget *m_arphostlist = nullptr;
    QPlainTextEdit *m_preunsupported = nullptr;
};

} // namespace qv
