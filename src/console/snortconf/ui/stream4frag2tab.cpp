#include "console/snortconf/ui/stream4frag2tab.h"

#include "console/snortconf/snortconfig.h"
#include "console/snortconf/ui/preprocessorbindings.h"
#include "console/snortconf/ui/preprocessorlayout.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace qv {

namespace {

using P = TPreprocessorOptions;

void addField(PreprocessorBindings &bindings, QFormLayout *form, QWidget *tab,
              const QString &caption, QLineEdit *edit)
{
    form->addRow(bindings.label(caption, edit, tab), edit);
}

// The statistics format pair: available only with stream4 and "Keep session statistics".
QLayout *buildKeepFormat(PreprocessorBindings &bindings, QWidget *tab)
{
    TSnortConfig *config = bindings.config();
    auto *machine = new QRadioButton(QStringLiteral("Machine/Flat log format"), tab);
    machine->setObjectName(QStringLiteral("s4machine"));
    auto *binary = new QRadioButton(QStringLiteral("Binary/Unified log format"), tab);
    binary->setObjectName(QStringLiteral("s4binary"));
    auto *group = new QButtonGroup(tab);
    group->addButton(machine);
    group->addButton(binary);

    const auto available = [config] { return config->keepstatsformatavailable(); };
    bindings.bind(
        machine,
        [config, machine, binary] {
            const bool isBinary =
                config->preprocessors.stream4.s4format == TKeepStatsFormat::s4binary;
            (isBinary ? binary : machine)->setChecked(true);
        },
        available);
    bindings.bind(binary, {}, available);
    const auto choose = [&bindings, config](TKeepStatsFormat format) {
        return [&bindings, config, format](bool on) {
            if (on)
                bindings.edited(
                    [config, format] { config->preprocessors.stream4.s4format = format; });
        };
    };
    QObject::connect(machine, &QRadioButton::toggled, &bindings,
                     choose(TKeepStatsFormat::s4machine));
    QObject::connect(binary, &QRadioButton::toggled, &bindings, choose(TKeepStatsFormat::s4binary));

    auto *layout = new QVBoxLayout;
    layout->setContentsMargins(20, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(machine);
    layout->addWidget(binary);
    return layout;
}

QLayout *buildStream4(PreprocessorBindings &bindings, QWidget *tab)
{
    const TPreprocessor s4 = TPreprocessor::stream4;
    auto *column = sectionColumn();
    column->addWidget(bindings.enableSwitch(
        s4, QStringLiteral("Stream4: Stateful inspection/stream reassembly"), tab));

    auto *checks = new QVBoxLayout;
    checks->setSpacing(0);
    checks->addWidget(bindings.check(s4, QStringLiteral("s4detectcheck"),
                                     QStringLiteral("Detect scans (recommended)"), &P::stream4,
                                     &TStream4Options::s4detectcheck, tab));
    checks->addWidget(bindings.check(s4, QStringLiteral("s4statecheck"),
                                     QStringLiteral("Detect state problems (noisy)"), &P::stream4,
                                     &TStream4Options::s4statecheck, tab));
    checks->addWidget(bindings.check(s4, QStringLiteral("s4noevasioncheck"),
                                     QStringLiteral("Disable evasion alerts"), &P::stream4,
                                     &TStream4Options::s4noevasioncheck, tab));
    checks->addWidget(
        bindings.check(s4, QStringLiteral("s4nostatefullcheck"),
                       QStringLiteral("Disable stateful inspection (not recommended)"), &P::stream4,
                       &TStream4Options::s4nostatefullcheck, tab));
    checks->addWidget(bindings.check(s4, QStringLiteral("s4flush"),
                                     QStringLiteral("Log flushed streams"), &P::stream4,
                                     &TStream4Options::s4flush, tab));
    checks->addWidget(bindings.check(s4, QStringLiteral("s4keepcheck"),
                                     QStringLiteral("Keep session statistics"), &P::stream4,
                                     &TStream4Options::s4keepcheck, tab));
    checks->addLayout(buildKeepFormat(bindings, tab));
    checks->addStretch(1);

    auto *form = optionForm();
    form->setContentsMargins(0, 0, 0, 0);
    addField(bindings, form, tab, QStringLiteral("Timeout (s, 30):"),
             bindings.edit(s4, QStringLiteral("s4timeoutedit"), &P::stream4,
                           &TStream4Options::s4timeoutedit, tab));
    addField(bindings, form, tab, QStringLiteral("Memory usage (Bytes):"),
             bindings.edit(s4, QStringLiteral("s4memcapedit"), &P::stream4,
                           &TStream4Options::s4memcapedit, tab));
    addField(bindings, form, tab, QStringLiteral("Minimum TTL of packets (1):"),
             bindings.edit(s4, QStringLiteral("s4minttledit"), &P::stream4,
                           &TStream4Options::s4minttledit, tab));
    addField(bindings, form, tab, QStringLiteral("TTL limit (+/- min_ttl, 5):"),
             bindings.edit(s4, QStringLiteral("s4ttllimitedit"), &P::stream4,
                           &TStream4Options::s4ttllimitedit, tab));

    auto *options = new QHBoxLayout;
    options->setContentsMargins(20, 0, 0, 0);
    options->setSpacing(12);
    options->addLayout(checks);
    auto *fields = new QVBoxLayout;
    fields->addLayout(form);
    fields->addStretch(1);
    options->addLayout(fields, 1);
    column->addLayout(options);
    return column;
}

QLayout *buildReassemble(PreprocessorBindings &bindings, QWidget *tab)
{
    const TPreprocessor re = TPreprocessor::stream4_reassemble;
    auto *column = sectionColumn();
    column->addWidget(
        bindings.enableSwitch(re, QStringLiteral("Stream4 tcp stream reassembly directive"), tab));

    auto *grid = optionGrid();
    grid->addWidget(bindings.check(re, QStringLiteral("s4clientcheck"),
                                   QStringLiteral("Client side"), &P::stream4_reassemble,
                                   &TStream4ReassembleOptions::s4clientcheck, tab),
                    0, 0);
    grid->addWidget(bindings.check(re, QStringLiteral("s4servercheck"),
                                   QStringLiteral("Server side"), &P::stream4_reassemble,
                                   &TStream4ReassembleOptions::s4servercheck, tab),
                    0, 1);
    grid->addWidget(bindings.check(re, QStringLiteral("s4noalertscheck"),
                                   QStringLiteral("No alerts from Stream4 (not recommended)"),
                                   &P::stream4_reassemble,
                                   &TStream4ReassembleOptions::s4noalertscheck, tab),
                    1, 0, 1, 2);
    grid->setColumnStretch(2, 1);
    column->addLayout(grid);

    auto *form = optionForm();
    addField(bindings, form, tab, QStringLiteral("Ports (space separated):"),
             bindings.edit(re, QStringLiteral("s4portedit"), &P::stream4_reassemble,
                           &TStream4ReassembleOptions::s4portedit, tab));
    column->addLayout(form);
    for (const QString &text :
         {QStringLiteral("Default settings: client only, ports default, alerts"),
          QStringLiteral("Ports default: 21 23 25 53 80 143 110 111 513")}) {
        QLabel *note = bindings.note(re, text, tab);
        note->setWordWrap(true);
        note->setContentsMargins(20, 0, 0, 0);
        column->addWidget(note);
    }
    column->addStretch(1);
    return column;
}

QLayout *buildFrag2(PreprocessorBindings &bindings, QWidget *tab)
{
    const TPreprocessor f2 = TPreprocessor::frag2;
    auto *column = sectionColumn();
    column->addWidget(bindings.enableSwitch(f2, QStringLiteral("Frag2 defrag"), tab));
    auto *form = optionForm();
    addField(bindings, form, tab, QStringLiteral("Timeout (s, 60):"),
             bindings.edit(f2, QStringLiteral("frag2timeoutedit"), &P::frag2,
                           &TFrag2Options::frag2timeoutedit, tab));
    addField(bindings, form, tab, QStringLiteral("Memory usage (Bytes):"),
             bindings.edit(f2, QStringLiteral("frag2memcapedit"), &P::frag2,
                           &TFrag2Options::frag2memcapedit, tab));
    form->addRow(QString(), bindings.note(f2, QStringLiteral("Default: 4194304 Bytes"), tab));
    addField(bindings, form, tab, QStringLiteral("Minimum TTL of packets (0):"),
             bindings.edit(f2, QStringLiteral("frag2minttledit"), &P::frag2,
                           &TFrag2Options::frag2minttledit, tab));
    addField(bindings, form, tab, QStringLiteral("TTL limit (+/- min_ttl, 5):"),
             bindings.edit(f2, QStringLiteral("frag2ttllimitedit"), &P::frag2,
                           &TFrag2Options::frag2ttllimitedit, tab));
    form->addRow(bindings.check(f2, QStringLiteral("frag2statecheck"),
                                QStringLiteral("Detect state problems"), &P::frag2,
                                &TFrag2Options::frag2statecheck, tab));
    column->addLayout(form);
    column->addStretch(1);
    return column;
}

} // namespace

QWidget *buildStream4Frag2Tab(PreprocessorBindings &bindings)
{
    auto *tab = new QWidget;
    tab->setObjectName(QStringLiteral("stream4tab"));
    QVBoxLayout *layout = tabColumn(tab);
    layout->addLayout(buildStream4(bindings, tab));
    auto *lower = new QHBoxLayout;
    lower->setSpacing(12);
    lower->addLayout(buildReassemble(bindings, tab), 1);
    lower->addLayout(buildFrag2(bindings, tab), 1);
    layout->addLayout(lower, 1);
    return tab;
}

} // namespace qv
