/*
 * Assembles the preprocessor page from four tabs that share one PreprocessorBindings over the
 * model, so every control is registered with the same object. The page refreshes all controls
 * through the bindings when it is built, whenever the model emits settingschanged, and each time
 * the page is shown.
 */
#include "console/snortconf/ui/preprocessorwizard.h"

#include "console/snortconf/snortconfig.h"
#include "console/snortconf/ui/portscantab.h"
#include "console/snortconf/ui/preprocessorbindings.h"
#include "console/snortconf/ui/preprocessormisctab.h"
#include "console/snortconf/ui/protocolpreprocessorstab.h"
#include "console/snortconf/ui/stream4frag2tab.h"

#include <QTabWidget>
#include <QVBoxLayout>

namespace qv {

PreprocessorWizard::PreprocessorWizard(TSnortConfig *config, QWidget *parent)
    : QWidget(parent), m_bindings(new PreprocessorBindings(config, this)),
      m_tabs(new QTabWidget(this))
{
    setObjectName(QStringLiteral("preprocessorwizard"));
    m_tabs->setObjectName(QStringLiteral("preprocessortabs"));
    m_tabs->addTab(buildStream4Frag2Tab(*m_bindings), QStringLiteral("Stream4 and Frag2"));
    m_tabs->addTab(buildProtocolPreprocessorsTab(*m_bindings),
                   QStringLiteral("Protocol preprocessors"));
    m_tabs->addTab(buildPortscanTab(*m_bindings), QStringLiteral("Portscan detection"));
    // Created without a parent; addTab reparents it into the tab widget.
    m_tabs->addTab(new PreprocessorMiscTab(*m_bindings), QStringLiteral("Misc"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 4, 6, 4);
    layout->addWidget(m_tabs);
    // Whatever changed the model (this page, the reader, a switch rule), the page follows it.
    connect(config, &TSnortConfig::settingschanged, this, &PreprocessorWizard::showConfig);
    // The first fill runs only after all four tabs have registered their controls with the
    // bindings.
    showConfig();
}

void PreprocessorWizard::showConfig()
{
    // Delegates entirely to the bindings, which hold every registered control and its refill.
    m_bindings->showConfig();
}

QTabWidget *PreprocessorWizard::tabs() const
{
    return m_tabs;
}

void PreprocessorWizard::showEvent(QShowEvent *event)
{
    showConfig();
    QWidget::showEvent(event);
}

} // namespace qv
