/*
 * Keeps one Binding per control: a show function that copies the model's value in, and an
 * availability rule. showConfig runs every show with m_filling set, so the change signals that
 * follow are ignored, and then enables the controls. Edits go through edited, which writes the
 * model, calls dowriteconf and reruns availability. Enable switches go through setenabled instead,
 * after which every switch is redrawn from the model.
 */
#include "console/snortconf/ui/preprocessorbindings.h"

#include "console/snortconf/snortconfig.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <utility>

namespace qv {

PreprocessorBindings::PreprocessorBindings(TSnortConfig *config, QObject *parent)
    : QObject(parent), m_config(config)
{}

TSnortConfig *PreprocessorBindings::config() const
{
    return m_config;
}

TPreprocessorOptions *PreprocessorBindings::optionsOf() const
{
    return &m_config->preprocessors;
}

std::function<bool()> PreprocessorBindings::optionRule(TPreprocessor preprocessor) const
{
    TSnortConfig *config = m_config;
    // Captures the config pointer, not this, and asks the model on each call, so the answer
    // follows the current configuration.
    return [config, preprocessor] { return config->optionsavailable(preprocessor); };
}

QCheckBox *PreprocessorBindings::enableSwitch(TPreprocessor preprocessor, const QString &caption,
                                              QWidget *parent)
{
    auto *box = new QCheckBox(caption, parent);
    box->setObjectName(preprocessorswitchname(preprocessor));
    TSnortConfig *config = m_config;
    // Left empty for every other preprocessor; updateAvailability treats an empty rule as always
    // available.
    std::function<bool()> available;
    // The reassembly directive is the one switch that depends on another preprocessor.
    if (preprocessor == TPreprocessor::stream4_reassemble)
        available = [config] { return config->stream4reassembleavailable(); };
    const std::function<void()> show = [box, config, preprocessor] {
        box->setChecked(config->isenabled(preprocessor));
    };
    // Kept in a separate list as well, so switchChanged can redraw every switch without refilling
    // the other controls.
    m_switchShows.append(show);
    bind(box, show, available);
    connect(box, &QCheckBox::toggled, this,
            [this, preprocessor](bool on) { switchChanged(preprocessor, on); });
    return box;
}

QLineEdit *PreprocessorBindings::edit(TPreprocessor preprocessor, const QString &name,
                                      const std::function<QString &()> &field, QWidget *parent,
                                      int maxLength)
{
    auto *line = new QLineEdit(parent);
    line->setObjectName(name);
    if (maxLength > 0)
        line->setMaxLength(maxLength);
    // Setting the same text again would move the cursor of a field being typed in.
    bindOption(line, preprocessor, [line, field] {
        if (line->text() != field())
            line->setText(field());
    });
    connect(line, &QLineEdit::textChanged, this,
            [this, field](const QString &text) { edited([&field, &text] { field() = text; }); });
    return line;
}

QCheckBox *PreprocessorBindings::check(TPreprocessor preprocessor, const QString &name,
                                       const QString &caption, const std::function<bool &()> &field,
                                       QWidget *parent)
{
    auto *box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    bindOption(box, preprocessor, [box, field] { box->setChecked(field()); });
    connect(box, &QCheckBox::toggled, this,
            [this, field](bool on) { edited([&field, on] { field() = on; }); });
    return box;
}

QLabel *PreprocessorBindings::label(const QString &text, QWidget *buddy, QWidget *parent)
{
    auto *caption = new QLabel(text, parent);
    caption->setBuddy(buddy);
    // A buddy that is not bound yet gives an empty rule, which leaves the label always available.
    bind(caption, {}, m_rules.value(buddy));
    return caption;
}

QLabel *PreprocessorBindings::note(TPreprocessor preprocessor, const QString &text, QWidget *parent)
{
    auto *caption = new QLabel(text, parent);
    // A note has no value to show; it only follows its preprocessor's availability.
    bindOption(caption, preprocessor, {});
    return caption;
}

void PreprocessorBindings::bind(QWidget *widget, const std::function<void()> &show,
                                const std::function<bool()> &available)
{
    m_bindings.append({widget, show, available});
    // Binding the same widget twice keeps both entries in m_bindings but only the latest rule in
    // m_rules.
    m_rules.insert(widget, available);
}

void PreprocessorBindings::bindOption(QWidget *widget, TPreprocessor preprocessor,
                                      const std::function<void()> &show)
{
    bind(widget, show, optionRule(preprocessor));
}

void PreprocessorBindings::edited(const std::function<void()> &edit)
{
    // While filling, setText and setChecked emit change signals. Without this return, each fill
    // would write the value back and call dowriteconf, marking the file for rewriting on a mere
    // reload.
    if (m_filling)
        return;
    edit();
    m_config->dowriteconf();
    updateAvailability();
}

void PreprocessorBindings::showConfig()
{
    {
        // The rollback restores the earlier value at the end of the block, before availability is
        // updated.
        const QScopedValueRollback filling(m_filling, true);
        for (const Binding &binding : std::as_const(m_bindings)) {
            if (binding.show)
                binding.show();
        }
    }
    updateAvailability();
}

void PreprocessorBindings::updateAvailability()
{
    for (const Binding &binding : std::as_const(m_bindings))
        binding.widget->setEnabled(!binding.available || binding.available());
}

void PreprocessorBindings::switchChanged(TPreprocessor preprocessor, bool on)
{
    // setChecked in the redraw below emits toggled again; this return keeps that signal from
    // re-entering the model.
    if (m_filling)
        return;
    m_config->setenabled(preprocessor, on);
    // The model may have switched others too (stream4 takes its directive off, portscan2 turns
    // conversation on) or refused the change; the switches show what it holds now.
    {
        const QScopedValueRollback filling(m_filling, true);
        for (const std::function<void()> &show : std::as_const(m_switchShows))
            show();
    }
    updateAvailability();
}

} // namespace qv
