/*
 * Builds the "Stream4 and Frag2" preprocessor tab as three stacked sections: stream4 with its
 * option checks, keep-statistics format radios and numeric fields, the stream4 reassembly
 * directive, and frag2. Almost every widget comes from PreprocessorBindings, given the
 * preprocessor it belongs to and a pair of member pointers that select the options struct and the
 * field it edits. addRadio alone binds by hand, with a loader, an availability test and a toggled
 * handler that writes the format through bindings.edited. The layout helpers optionGrid,
 * sectionColumn, tabColumn and optionIndent supply the shared spacing.
 */
#include "console/snortconf/ui/stream4frag2tab.h"

#include "console/snortconf/snortconfig.h"
#include "console/snortconf/ui/preprocessorbindings.h"
#include "console/snortconf/ui/preprocessorlayout.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace qv {

namespace {

using P = TPreprocessorOptions;

// Puts a caption and its field into a grid of caption/field pairs.
void addPair(PreprocessorBindings &bindings, QGridLayout *grid, int row, int column,
             const QString &caption, QLineEdit *edit, QWidget *tab)
{
    // The caption goes at column and its field at column + 1, so a pair at column 0 fills columns
    // 0–1 and a pair at column 2 fills columns 2–3.
    grid->addWidget(bindings.label(caption, edit, tab), row, column);
    grid->addWidget(edit, row, column + 1);
}

// Two caption/field columns whose fields share the spare width.
QGridLayout *pairGrid()
{
    // Only field columns 1 and 3 stretch, so captions keep their natural width and both fields
    // grow equally.
    QGridLayout *grid = optionGrid();
    grid->setVerticalSpacing(1);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    return grid;
}

QRadioButton *addRadio(PreprocessorBindings &bindings, QButtonGroup *group, const QString &name,
                       const QString &caption, TKeepStatsFormat format, QWidget *tab)
{
    // The model pointer is captured by value in every lambda below, so they do not depend on
    // bindings for it.
    TSnortConfig *config = bindings.config();
    auto *radio = new QRadioButton(caption, tab);
    radio->setObjectName(name);
    group->addButton(radio);
    // The loader only checks the radio whose format equals the stored s4format; the button group
    // then unchecks the other radio. The second lambda hands keepstatsformatavailable to the
    // bindings.
    bindings.bind(
        radio,
        [config, radio, format] {
            if (config->preprocessors.stream4.s4format == format)
                radio->setChecked(true);
        },
        [config] { return config->keepstatsformatavailable(); });
    // Using bindings as the connection context ends the connection when bindings is destroyed,
    // which is what makes the captured reference to it usable.
    QObject::connect(radio, &QRadioButton::toggled, &bindings,
                     [&bindings, config, format](bool on) {
                         // Switching format emits toggled on both radios; only the one turned on
                         // writes, so one change gives one write.
                         if (on)
                             bindings.edited([config, format] {
                                 config->preprocessors.stream4.s4format = format;
                             });
                     });
    return radio;
}

QLayout *buildStream4(PreprocessorBindings &bindings, QWidget *tab)
{
    const TPreprocessor s4 = TPreprocessor::stream4;
    // The lambda fixes the preprocessor and the &P::stream4 options member, so each call below
    // names only the widget, its caption and the bool field of TStream4Options.
    const auto check = [&bindings, tab](const char *name, const char *caption,
                                        bool TStream4Options::*field) {
        return bindings.check(s4, QLatin1String(name), QLatin1String(caption), &P::stream4, field,
                              tab);
    };
    auto *column = sectionColumn();
    column->addWidget(bindings.enableSwitch(
        s4, QStringLiteral("Stream4: Stateful inspection/stream reassembly"), tab));

    // Column 0 holds four checks in rows 0–3; column 1 holds flush and keep statistics, with the
    // two format radios below them in rows 2 and 3.
    auto *checks = optionGrid();
    checks->addWidget(
        check("s4detectcheck", "Detect scans (recommended)", &TStream4Options::s4detectcheck), 0,
        0);
    checks->addWidget(
        check("s4statecheck", "Detect state problems (noisy)", &TStream4Options::s4statecheck), 1,
        0);
    checks->addWidget(
        check("s4noevasioncheck", "Disable evasion alerts", &TStream4Options::s4noevasioncheck), 2,
        0);
    checks->addWidget(check("s4nostatefullcheck", "Disable stateful inspection (not recommended)",
                            &TStream4Options::s4nostatefullcheck),
                      3, 0);
    checks->addWidget(check("s4flush", "Log flushed streams", &TStream4Options::s4flush), 0, 1);
    checks->addWidget(
        check("s4keepcheck", "Keep session statistics", &TStream4Options::s4keepcheck), 1, 1);
    // The group is parented to the tab, so it is deleted with it; it makes the two format radios
    // exclusive of each other.
    auto *format = new QButtonGroup(tab);
    checks->addWidget(addRadio(bindings, format, QStringLiteral("s4machine"),
                               QStringLiteral("Machine/Flat log format"),
                               TKeepStatsFormat::s4machine, tab),
                      2, 1);
    checks->addWidget(addRadio(bindings, format, QStringLiteral("s4binary"),
                               QStringLiteral("Binary/Unified log format"),
                               TKeepStatsFormat::s4binary, tab),
                      3, 1);
    // Column 2 stays empty and takes the stretch, keeping both check columns at their natural
    // width on the left.
    checks->setColumnStretch(2, 1);
    column->addLayout(checks);

    // Row 0 holds timeout and memory cap; row 1 holds minimum TTL and TTL limit, each field
    // sharing spare width through pairGrid.
    QGridLayout *fields = pairGrid();
    addPair(bindings, fields, 0, 0, QStringLiteral("Timeout (s, 30):"),
            bindings.edit(s4, QStringLiteral("s4timeoutedit"), &P::stream4,
                          &TStream4Options::s4timeoutedit, tab),
            tab);
    addPair(bindings, fields, 0, 2, QStringLiteral("Memory usage (Bytes):"),
            bindings.edit(s4, QStringLiteral("s4memcapedit"), &P::stream4,
                          &TStream4Options::s4memcapedit, tab),
            tab);
    addPair(bindings, fields, 1, 0, QStringLiteral("Minimum TTL of packets (1):"),
            bindings.edit(s4, QStringLiteral("s4minttledit"), &P::stream4,
                          &TStream4Options::s4minttledit, tab),
            tab);
    addPair(bindings, fields, 1, 2, QStringLiteral("TTL limit (+/- min_ttl, 5):"),
            bindings.edit(s4, QStringLiteral("s4ttllimitedit"), &P::stream4,
                          &TStream4Options::s4ttllimitedit, tab),
            tab);
    column->addLayout(fields);
    return column;
}

QLayout *buildReassemble(PreprocessorBindings &bindings, QWidget *tab)
{
    const TPreprocessor re = TPreprocessor::stream4_reassemble;
    auto *column = sectionColumn();
    column->addWidget(
        bindings.enableSwitch(re, QStringLiteral("Stream4 tcp stream reassembly directive"), tab));

    auto *checks = new QHBoxLayout;
    // The reassembly checks sit in a row indented by optionIndent, with a trailing stretch keeping
    // them left.
    checks->setContentsMargins(optionIndent(), 0, 0, 0);
    checks->setSpacing(8);
    checks->addWidget(bindings.check(re, QStringLiteral("s4clientcheck"),
                                     QStringLiteral("Client side"), &P::stream4_reassemble,
                                     &TStream4ReassembleOptions::s4clientcheck, tab));
    checks->addWidget(bindings.check(re, QStringLiteral("s4servercheck"),
                                     QStringLiteral("Server side"), &P::stream4_reassemble,
                                     &TStream4ReassembleOptions::s4servercheck, tab));
    checks->addWidget(bindings.check(re, QStringLiteral("s4noalertscheck"),
                                     QStringLiteral("No alerts from Stream4 (not recommended)"),
                                     &P::stream4_reassemble,
                                     &TStream4ReassembleOptions::s4noalertscheck, tab));
    checks->addStretch(1);
    column->addLayout(checks);

    QGridLayout *fields = optionGrid();
    fields->setVerticalSpacing(0);
    QLineEdit *ports = bindings.edit(re, QStringLiteral("s4portedit"), &P::stream4_reassemble,
                                     &TStream4ReassembleOptions::s4portedit, tab);
    fields->addWidget(bindings.label(QStringLiteral("Ports (space separated):"), ports, tab), 0, 0);
    fields->addWidget(ports, 0, 1);
    // Both notes span columns 0–1, under the ports caption and field, in rows 1 and 2.
    fields->addWidget(
        bindings.note(re, QStringLiteral("Default settings: client only, ports default, alerts"),
                      tab),
        1, 0, 1, 2);
    fields->addWidget(
        bindings.note(re, QStringLiteral("Ports default: 21 23 25 53 80 143 110 111 513"), tab), 2,
        0, 1, 2);
    fields->setColumnStretch(1, 1);
    column->addLayout(fields);
    return column;
}

QLayout *buildFrag2(PreprocessorBindings &bindings, QWidget *tab)
{
    const TPreprocessor f2 = TPreprocessor::frag2;
    auto *column = sectionColumn();
    column->addWidget(bindings.enableSwitch(f2, QStringLiteral("Frag2 defrag"), tab));
    QGridLayout *fields = pairGrid();
    addPair(bindings, fields, 0, 0, QStringLiteral("Timeout (s, 60):"),
            bindings.edit(f2, QStringLiteral("frag2timeoutedit"), &P::frag2,
                          &TFrag2Options::frag2timeoutedit, tab),
            tab);
    addPair(bindings, fields, 0, 2, QStringLiteral("Memory usage (Bytes):"),
            bindings.edit(f2, QStringLiteral("frag2memcapedit"), &P::frag2,
                          &TFrag2Options::frag2memcapedit, tab),
            tab);
    addPair(bindings, fields, 1, 0, QStringLiteral("Minimum TTL of packets (0):"),
            bindings.edit(f2, QStringLiteral("frag2minttledit"), &P::frag2,
                          &TFrag2Options::frag2minttledit, tab),
            tab);
    // The default-memory note sits right-aligned across columns 2–3 of row 1, under the memory
    // field and beside the minimum-TTL pair.
    fields->addWidget(bindings.note(f2, QStringLiteral("Default: 4194304 Bytes"), tab), 1, 2, 1, 2,
                      Qt::AlignRight);
    addPair(bindings, fields, 2, 0, QStringLiteral("TTL limit (+/- min_ttl, 5):"),
            bindings.edit(f2, QStringLiteral("frag2ttllimitedit"), &P::frag2,
                          &TFrag2Options::frag2ttllimitedit, tab),
            tab);
    // The state check takes columns 2–3 of row 2, beside the TTL-limit pair.
    fields->addWidget(bindings.check(f2, QStringLiteral("frag2statecheck"),
                                     QStringLiteral("Detect state problems"), &P::frag2,
                                     &TFrag2Options::frag2statecheck, tab),
                      2, 2, 1, 2);
    column->addLayout(fields);
    return column;
}

} // namespace

QWidget *buildStream4Frag2Tab(PreprocessorBindings &bindings)
{
    // The tab has no parent; whoever calls this takes ownership, for example by adding it to a tab
    // widget.
    auto *tab = new QWidget;
    tab->setObjectName(QStringLiteral("stream4tab"));
    QVBoxLayout *layout = tabColumn(tab);
    layout->addLayout(buildStream4(bindings, tab));
    layout->addLayout(buildReassemble(bindings, tab));
    layout->addLayout(buildFrag2(bindings, tab));
    // The final stretch keeps the three sections at the top of the tab.
    layout->addStretch(1);
    return tab;
}

} // namespace qv
