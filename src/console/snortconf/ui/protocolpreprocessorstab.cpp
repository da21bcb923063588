/*
 * Builds the Protocol preprocessors tab from one section builder per preprocessor. Each builder
 * makes a column with the preprocessor's enable switch, followed by its options indented beneath
 * it. Every control comes from the shared PreprocessorBindings, given the preprocessor, an object
 * name and a pointer-to-member pair: the option struct within TPreprocessorOptions and the field
 * within that struct. The tab function sets HTTP beside a right column holding BackOrifice and
 * three switches without options, then places RPC and conversation below.
 */
#include "console/snortconf/ui/protocolpreprocessorstab.h"

#include "console/snortconf/ui/preprocessorbindings.h"
#include "console/snortconf/ui/preprocessorlayout.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace qv {

namespace {

using P = TPreprocessorOptions;

QLayout *buildRpc(PreprocessorBindings &bindings, QWidget *tab)
{
    const TPreprocessor rpc = TPreprocessor::rpc_decode;
    // The lambda fixes the preprocessor, the rpc_decode member and the parent, so each RPC check
    // names only its object name, caption and bool field; QLatin1String wraps the C string
    // literals without converting them first.
    const auto check = [&bindings, tab](const char *name, const char *caption,
                                        bool TRpcDecodeOptions::*field) {
        return bindings.check(rpc, QLatin1String(name), QLatin1String(caption), &P::rpc_decode,
                              field, tab);
    };
    auto *column = sectionColumn();
    column->addWidget(
        bindings.enableSwitch(rpc, QStringLiteral("RPC decode (normalize RPC traffic)"), tab));

    QGridLayout *grid = optionGrid();
    QLineEdit *ports = bindings.edit(rpc, QStringLiteral("rpcportedit"), &P::rpc_decode,
                                     &TRpcDecodeOptions::rpcportedit, tab);
    grid->addWidget(bindings.label(QStringLiteral("Ports (111):"), ports, tab), 0, 0);
    // The ports field and the fragment alert check share grid cell (0,1) through a nested row,
    // with the field taking the spare width.
    auto *portsRow = new QHBoxLayout;
    portsRow->setSpacing(8);
    portsRow->addWidget(ports, 1);
    portsRow->addWidget(
        check("rpcalertfrag", "Alert on fragmented packet", &TRpcDecodeOptions::rpcalertfrag));
    grid->addLayout(portsRow, 0, 1);
    // A heading in column 0 for the three checks that follow in column 1, rows 1 to 3.
    grid->addWidget(bindings.note(rpc, QStringLiteral("Don't alert on:"), tab), 1, 0);
    grid->addWidget(
        check("rpcnomultiple", "Multiple RPC requests/packet", &TRpcDecodeOptions::rpcnomultiple),
        1, 1);
    grid->addWidget(check("rpcnofragsize", "Fragmented size exceeds current packet size",
                          &TRpcDecodeOptions::rpcnofragsize),
                    2, 1);
    grid->addWidget(check("rpcnosinglesize", "Single segment exceeds current packet size",
                          &TRpcDecodeOptions::rpcnosinglesize),
                    3, 1);
    // Column 1 takes all extra width, so the labels in column 0 keep their natural width.
    grid->setColumnStretch(1, 1);
    column->addLayout(grid);
    return column;
}

QLayout *buildBo(PreprocessorBindings &bindings, QWidget *tab)
{
    const TPreprocessor bo = TPreprocessor::bo;
    auto *column = sectionColumn();
    column->addWidget(
        bindings.enableSwitch(bo, QStringLiteral("BackOrifice traffic detection"), tab));
    // A form rather than a grid: each label sits beside its field, and the check fills a row of
    // its own.
    auto *form = optionForm();
    QLineEdit *key =
        bindings.edit(bo, QStringLiteral("bokeyedit"), &P::bo, &TBoOptions::bokeyedit, tab);
    form->addRow(bindings.label(QStringLiteral("Default key # (default: 31337):"), key, tab), key);
    form->addRow(bindings.check(bo, QStringLiteral("bobruteforcecheck"),
                                QStringLiteral("Disable Brute-Force (recommended)"), &P::bo,
                                &TBoOptions::bobruteforcecheck, tab));
    column->addLayout(form);
    return column;
}

QLayout *buildHttp(PreprocessorBindings &bindings, QWidget *tab)
{
    const TPreprocessor http = TPreprocessor::http_decode;
    auto *column = sectionColumn();
    column->addWidget(bindings.enableSwitch(http, QStringLiteral("HTTP decode preprocessor"), tab));
    auto *form = optionForm();
    QLineEdit *ports = bindings.edit(http, QStringLiteral("httpportedit"), &P::http_decode,
                                     &THttpDecodeOptions::httpportedit, tab);
    form->addRow(bindings.label(QStringLiteral("Ports (80):"), ports, tab), ports);
    // A local table of object name, caption and field; one form row is made per entry, in table
    // order.
    const struct
    {
        const char *name;
        const char *caption;
        bool THttpDecodeOptions::*field;
    } checks[] = {
        {"httpunicheck", "Normalize unicode", &THttpDecodeOptions::httpunicheck},
        {"httpiisucheck", "IIS %u encoding", &THttpDecodeOptions::httpiisucheck},
        {"httpdoublecheck", "Double encoding alert", &THttpDecodeOptions::httpdoublecheck},
        {"httpslashcheck", "Normalize slashes (\\ as /)", &THttpDecodeOptions::httpslashcheck},
        {"httpwhitecheck", "\\t tab/whitespace (Apache)", &THttpDecodeOptions::httpwhitecheck},
    };
    // addRow with a single widget spans both form columns, so each check fills its own row.
    for (const auto &check : checks) {
        form->addRow(bindings.check(http, QLatin1String(check.name), QLatin1String(check.caption),
                                    &P::http_decode, check.field, tab));
    }
    column->addLayout(form);
    return column;
}

// telnet_decode, asn1_decode and fnord get only an enable switch, with no options beneath it.
QLayout *buildSwitchesWithoutOptions(PreprocessorBindings &bindings, QWidget *tab)
{
    auto *column = sectionColumn();
    column->addWidget(bindings.enableSwitch(TPreprocessor::telnet_decode,
                                            QStringLiteral("Telnet/FTP decode"), tab));
    column->addWidget(bindings.enableSwitch(
        TPreprocessor::asn1_decode, QStringLiteral("ASN1 decode (SSL, SNMP, x.509, etc.)"), tab));
    column->addWidget(bindings.enableSwitch(
        TPreprocessor::fnord, QStringLiteral("Polymorphic shellcode analyzer (Fnord)"), tab));
    return column;
}

QLayout *buildConversation(PreprocessorBindings &bindings, QWidget *tab)
{
    const TPreprocessor conv = TPreprocessor::conversation;
    auto *column = sectionColumn();
    column->addWidget(bindings.enableSwitch(
        conv, QStringLiteral("IP protocol conversation  (TCP,UDP,ICMP traffic)"), tab));

    QLineEdit *allowed = bindings.edit(conv, QStringLiteral("preconvallowededit"), &P::conversation,
                                       &TConversationOptions::preconvallowededit, tab);
    QLineEdit *timeout = bindings.edit(conv, QStringLiteral("preconvtimeoutedit"), &P::conversation,
                                       &TConversationOptions::preconvtimeoutedit, tab);
    QLineEdit *maxconv = bindings.edit(conv, QStringLiteral("preconvmaxconvedit"), &P::conversation,
                                       &TConversationOptions::preconvmaxconvedit, tab);
    // Two label-and-field pairs per row across four columns; columns 1 and 3 stretch equally, so
    // both fields share the spare width.
    auto *grid = optionGrid();
    // Overrides optionGrid's vertical spacing of 0.
    grid->setVerticalSpacing(1);
    grid->addWidget(bindings.label(QStringLiteral("Allowed protocols (all | list):"), allowed, tab),
                    0, 0);
    grid->addWidget(allowed, 0, 1);
    grid->addWidget(bindings.label(QStringLiteral("Conversation timeout:"), timeout, tab), 0, 2);
    grid->addWidget(timeout, 0, 3);
    grid->addWidget(
        bindings.label(QStringLiteral("# of supported conversations at once:"), maxconv, tab), 1,
        0);
    grid->addWidget(maxconv, 1, 1);
    // The alert check spans all four columns of row 2.
    grid->addWidget(bindings.check(conv, QStringLiteral("preconvalertcheck"),
                                   QStringLiteral("Alert on protocols not listed in allowed "
                                                  "protocol list"),
                                   &P::conversation, &TConversationOptions::preconvalertcheck, tab),
                    2, 0, 1, 4);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    column->addLayout(grid);
    return column;
}

} // namespace

QWidget *buildProtocolPreprocessorsTab(PreprocessorBindings &bindings)
{
    auto *tab = new QWidget;
    tab->setObjectName(QStringLiteral("protocoltab"));
    QVBoxLayout *layout = tabColumn(tab);

    // BackOrifice, then the three switches, then a stretch that pushes them to the top beside the
    // taller HTTP section.
    auto *right = new QVBoxLayout;
    right->setSpacing(6);
    right->addLayout(buildBo(bindings, tab));
    right->addLayout(buildSwitchesWithoutOptions(bindings, tab));
    right->addStretch(1);
    auto *columns = new QHBoxLayout;
    columns->setSpacing(12);
    columns->addLayout(buildHttp(bindings, tab));
    // Only the right column stretches, so HTTP keeps its natural width and the right side takes
    // the rest.
    columns->addLayout(right, 1);
    layout->addLayout(columns);
    layout->addLayout(buildRpc(bindings, tab));
    layout->addLayout(buildConversation(bindings, tab));
    // The final stretch keeps every section packed at the top of the tab.
    layout->addStretch(1);
    return tab;
}

} // namespace qv
