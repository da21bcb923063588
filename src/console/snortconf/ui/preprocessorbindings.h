#pragma once

#include "console/snortconf/preprocessors.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QWidget;

namespace qv {

class TSnortConfig;

// Ties the controls of the preprocessor wizard to the preprocessor records of the model. Every
// control is filled from the model (showConfig) and writes its edits straight into it, ending
// with dowriteconf; whether a control is available is asked of the model each time, so the
// dependency rules stay in one place.
class PreprocessorBindings : public QObject
{
    Q_OBJECT

public:
    explicit PreprocessorBindings(TSnortConfig *config, QObject *parent = nullptr);

    TSnortConfig *config() const;

    // The enable switch of a preprocessor, named after it; changing it runs the model's switch
    // operation.
    QCheckBox *enableSwitch(TPreprocessor preprocessor, const QString &caption, QWidget *parent);

    // A text option of a preprocessor; maxLength 0 means no limit.
    template <class R>
    QLineEdit *edit(TPreprocessor preprocessor, const QString &name,
                    R TPreprocessorOptions::*record, QString R::*field, QWidget *parent,
                    int maxLength = 0)
    {
        return edit(preprocessor, name, member(record, field), parent, maxLength);
    }
    QLineEdit *edit(TPreprocessor preprocessor, const QString &name,
                    const std::function<QString &()> &field, QWidget *parent, int maxLength);

    // A switch option of a preprocessor.
    template <class R>
    QCheckBox *check(TPreprocessor preprocessor, const QString &name, const QString &caption,
                     R TPreprocessorOptions::*record, bool R::*field, QWidget *parent)
    {
        return check(preprocessor, name, caption, member(record, field), parent);
    }
    QCheckBox *check(TPreprocessor preprocessor, const QString &name, const QString &caption,
                     const std::function<bool &()> &field, QWidget *parent);

    // A caption for a control; it is available together with that control.
    QLabel *label(const QString &text, QWidget *buddy, QWidget *parent);
    // A fixed text of a preprocessor's options.
    QLabel *note(TPreprocessor preprocessor, const QString &text, QWidget *parent);

    // A control with its own filling and availability rule; available may be empty (always).
    void bind(QWidget *widget, const std::function<void()> &show,
              const std::function<bool()> &available);
    // A control available while the preprocessor's options are.
    void bindOption(QWidget *widget, TPreprocessor preprocessor, const std::function<void()> &show);

    // Runs an edit from a control: ignored while the controls are being filled from the model;
    // otherwise the model is changed, dowriteconf marks it, and availability follows.
    void edited(const std::function<void()> &edit);

    // Fills every control from the model and sets every control's availability.
    void showConfig();
    void updateAvailability();

private:
    struct Binding
    {
        QWidget *widget;
        std::function<void()> show;
        std::function<bool()> available;
    };

    // The field of one option record, found anew in the model at every use.
    template <class R, class T>
    std::function<T &()> member(R TPreprocessorOptions::*record, T R::*field) const
    {
        TPreprocessorOptions *options = optionsOf();
        return [options, record, field]() -> T & { return (options->*record).*field; };
    }
    TPreprocessorOptions *optionsOf() const;
    std::function<bool()> optionRule(TPreprocessor preprocessor) const;
    void switchChanged(TPreprocessor preprocessor, bool on);

    TSnortConfig *m_config;
    QList<Binding> m_bindings;
    QList<std::function<void()>> m_switchShows;
    QHash<QWidget *, std::function<bool()>> m_rules;
    bool m_filling = false;
};

} // namespace qv
