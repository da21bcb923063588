#pragma once

#include <QWidget>

class QTabWidget;

namespace qv {

class PreprocessorBindings;
class TSnortConfig;

// Page 22, "Wizards - Preprocessor configuration wizard": the preprocessor switches and options
// of the model on four tabs. Edits go straight into the model; the model's rules decide what is
// available and which switches follow another.
class PreprocessorWizard : public QWidget
{
    Q_OBJECT

public:
    explicit PreprocessorWizard(TSnortConfig *config, QWidget *parent = nullptr);

    // Fills every control from the model, as after a configuration file was read.
    void showConfig();

    QTabWidget *tabs() const;

protected:
    // The model may have been read again while the page was hidden.
    void showEvent(QShowEvent *event) override;

private:
    PreprocessorBindings *m_bindings;
    QTabWidget *m_tabs;
};

} // namespace qv
