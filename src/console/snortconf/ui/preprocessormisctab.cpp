/*
 * Builds the Misc tab: an ARP spoof section whose host list is edited with Add and Delete buttons,
 * and a free-text box for unsupported preprocessor lines. Every control is registered with the
 * shared PreprocessorBindings, which refills it from the model through the callback given to bind
 * or bindOption. The host list and the text box compare what they show with the model before
 * refilling. Add and Delete change the model's host list directly, then refill the list widget
 * themselves.
 */
#include "console/snortconf/ui/preprocessormisctab.h"

#include "console/snortconf/snortconfig.h"
#include "console/snortconf/textlines.h"
#include "console/snortconf/ui/preprocessorbindings.h"
#include "console/snortconf/ui/preprocessorlayout.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv {

PreprocessorMiscTab::PreprocessorMiscTab(PreprocessorBindings &bindings, QWidget *parent)
    : QWidget(parent), m_bindings(bindings)
{
    setObjectName(QStringLiteral("misctab"));
    QVBoxLayout *layout = tabColumn(this);
    layout->addLayout(buildArp());
    // Stretch factor 1 gives the unsupported-lines box all the height the ARP section leaves over.
    layout->addLayout(buildUnsupported(), 1);
}

QLayout *PreprocessorMiscTab::buildArp()
{
    const TPreprocessor arp = TPreprocessor::arpspoof;
    auto *column = sectionColumn();
    column->addWidget(m_bindings.enableSwitch(arp, QStringLiteral("ARP spoof detection"), this));

    auto *grid = optionGrid();
    grid->setVerticalSpacing(2);
    // The unicast check spans all three grid columns, above the host field row.
    grid->addWidget(m_bindings.check(arp, QStringLiteral("arpunicheck"),
                                     QStringLiteral("Unicast ARP request detection"),
                                     &TPreprocessorOptions::arpspoof,
                                     &TArpspoofOptions::arpunicheck, this),
                    0, 0, 1, 3);
    m_arpipedit = m_bindings.edit(arp, QStringLiteral("arpipedit"), &TPreprocessorOptions::arpspoof,
                                  &TArpspoofOptions::arpipedit, this, 33);
    grid->addWidget(m_bindings.label(QStringLiteral("Add host (IP MAC):"), m_arpipedit, this), 1,
                    0);
    grid->addWidget(m_arpipedit, 1, 1);
    auto *add = new QPushButton(QStringLiteral("Add"), this);
    add->setObjectName(QStringLiteral("prearpaddhostbutton"));
    // Registered with arpspoof but with an empty callback, since a button shows no model value to
    // refill.
    m_bindings.bindOption(add, arp, {});
    connect(add, &QPushButton::clicked, this, &PreprocessorMiscTab::prearpaddhostbuttonClick);
    grid->addWidget(add, 1, 2);

    m_arphostlist = new QListWidget(this);
    m_arphostlist->setObjectName(QStringLiteral("arphostlist"));
    m_arphostlist->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The list's refill callback is fillHostList, so each refresh through the bindings redraws the
    // hosts from the model.
    m_bindings.bindOption(m_arphostlist, arp, [this] { fillHostList(); });
    grid->addWidget(m_arphostlist, 2, 1);
    auto *remove = new QPushButton(QStringLiteral("Delete"), this);
    remove->setObjectName(QStringLiteral("prearpdeletehostbutton"));
    m_bindings.bindOption(remove, arp, {});
    connect(remove, &QPushButton::clicked, this, &PreprocessorMiscTab::prearpdeletehostbuttonClick);
    // AlignTop keeps Delete level with the top of the list row instead of centred beside the tall
    // list.
    grid->addWidget(remove, 2, 2, Qt::AlignTop);
    grid->setColumnStretch(1, 1);
    column->addLayout(grid);
    return column;
}

QLayout *PreprocessorMiscTab::buildUnsupported()
{
    TSnortConfig *config = m_bindings.config();
    auto *column = sectionColumn();
    m_preunsupported = new QPlainTextEdit(this);
    m_preunsupported->setObjectName(QStringLiteral("preunsupported"));
    m_preunsupported->setLineWrapMode(QPlainTextEdit::NoWrap);
    QPlainTextEdit *lines = m_preunsupported;
    m_bindings.bind(lines,
                    [config, lines] {
                        // Refilling with the same lines would only move the cursor.
                        if (textlines(lines->toPlainText()) != config->preunsupported)
                            lines->setPlainText(config->preunsupported.join(QLatin1Char('\n')));
                    },
                    {});
    // Each text change is passed to m_bindings.edited as a writer lambda that splits the text into
    // lines and stores them in the model.
    connect(lines, &QPlainTextEdit::textChanged, &m_bindings, [this, config, lines] {
        m_bindings.edited(
            [config, lines] { config->preunsupported = textlines(lines->toPlainText()); });
    });
    column->addWidget(m_bindings.label(QStringLiteral("Unsupported preprocessors"), lines, this));
    column->addWidget(lines, 1);
    return column;
}

void PreprocessorMiscTab::fillHostList()
{
    // A reference into the model, read again on every call, so the latest host list is always
    // compared.
    const QStringList &hosts = m_bindings.config()->preprocessors.arpspoof.arphostlist;
    QStringList shown;
    // Compares by order as well as content: shown ["a","b"] against hosts ["a","b"] returns early,
    // while ["b","a"] clears and refills.
    for (int row = 0; row < m_arphostlist->count(); ++row)
        shown.append(m_arphostlist->item(row)->text());
    // Refilling an unchanged list would lose the selection.
    if (shown == hosts)
        return;
    m_arphostlist->clear();
    m_arphostlist->addItems(hosts);
}

void PreprocessorMiscTab::prearpaddhostbuttonClick()
{
    const QString host = m_arpipedit->text();
    // An empty host field adds nothing and writes no configuration.
    if (host.isEmpty())
        return;
    TSnortConfig *config = m_bindings.config();
    // The field text goes to the model unchecked. The list is refilled, and then dowriteconf is
    // called.
    config->addarphost(host);
    fillHostList();
    config->dowriteconf();
}

void PreprocessorMiscTab::prearpdeletehostbuttonClick()
{
    QList<int> rows;
    // Rows are collected in selection order, which need not be ascending; removearphosts receives
    // them as they are.
    for (const QListWidgetItem *item : m_arphostlist->selectedItems())
        rows.append(m_arphostlist->row(item));
    // With nothing selected the model is left untouched.
    if (rows.isEmpty())
        return;
    m_bindings.config()->removearphosts(rows);
    fillHostList();
}

} // namespace qv
