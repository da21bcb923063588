/*
 * Routes every message box through show(): in test mode the box is recorded, with the product name
 * as title, and answered from a queue; once modal dialogs have ended it answers with a refusal;
 * otherwise a QMessageBox runs modally. information, warning and critical offer only Ok, while
 * question passes on the caller's buttons and default.
 */
#include "console/base/ui/messagebox.h"

#include "console/base/productinfo.h"
#include "console/base/ui/modaldialogs.h"

namespace qv {

namespace {

struct MessageBoxTestState
{
    bool on = false;
    QList<QMessageBox::StandardButton> answers;
    QList<MessageBox::Shown> shown;
};

MessageBoxTestState &messageBoxTestState()
{
    static MessageBoxTestState state;
    return state;
}

QMessageBox::Icon iconOf(MessageBox::Kind kind)
{
    switch (kind) {
    case MessageBox::Kind::Information:
        return QMessageBox::Information;
    case MessageBox::Kind::Warning:
        return QMessageBox::Warning;
    case MessageBox::Kind::Critical:
        return QMessageBox::Critical;
    case MessageBox::Kind::Question:
        return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

// The answer of a box closed without a choice: the refusing button where there is one.
QMessageBox::StandardButton refusal(QMessageBox::StandardButtons buttons,
                                    QMessageBox::StandardButton defaultButton)
{
    // No wins over Cancel when both are offered: Yes|No|Cancel gives No, and Ok alone gives the
    // default button.
    if (buttons.testFlag(QMessageBox::No))
        return QMessageBox::No;
    if (buttons.testFlag(QMessageBox::Cancel))
        return QMessageBox::Cancel;
    return defaultButton;
}

} // namespace

void MessageBox::information(QWidget *parent, const QString &text)
{
    show(parent, Kind::Information, text, QMessageBox::Ok, QMessageBox::Ok);
}

void MessageBox::warning(QWidget *parent, const QString &text)
{
    show(parent, Kind::Warning, text, QMessageBox::Ok, QMessageBox::Ok);
}

void MessageBox::critical(QWidget *parent, const QString &text)
{
    show(parent, Kind::Critical, text, QMessageBox::Ok, QMessageBox::Ok);
}

QMessageBox::StandardButton MessageBox::question(QWidget *parent, const QString &text,
                                                 QMessageBox::StandardButtons buttons,
                                                 QMessageBox::StandardButton defaultButton)
{
    return show(parent, Kind::Question, text, buttons, defaultButton);
}

// Switching mode either way clears the queued answers and the record.
void MessageBox::setTestMode(bool on)
{
    MessageBoxTestState &state = messageBoxTestState();
    state.on = on;
    state.answers.clear();
    state.shown.clear();
}

bool MessageBox::testMode()
{
    return messageBoxTestState().on;
}

void MessageBox::setNextAnswer(QMessageBox::StandardButton answer)
{
    messageBoxTestState().answers.append(answer);
}

QList<MessageBox::Shown> MessageBox::shown()
{
    return messageBoxTestState().shown;
}

void MessageBox::clearShown()
{
    messageBoxTestState().shown.clear();
}

QMessageBox::StandardButton MessageBox::show(QWidget *parent, Kind kind, const QString &text,
                                             QMessageBox::StandardButtons buttons,
                                             QMessageBox::StandardButton defaultButton)
{
    const QString title = productName();
    MessageBoxTestState &state = messageBoxTestState();
    if (state.on) {
        state.shown.append({kind, title, text});
        // An empty answer queue gives the default button, so unanswered questions take their
        // default in tests.
        return state.answers.isEmpty() ? defaultButton : state.answers.takeFirst();
    }
    // Checked before the box is built, so no dialog opens once ending has begun.
    if (modaldialogsended())
        return refusal(buttons, defaultButton);
    QMessageBox box(iconOf(kind), title, text, buttons, parent);
    box.setDefaultButton(defaultButton);
    const auto answer = static_cast<QMessageBox::StandardButton>(box.exec());
    // Checked again after exec returns, since ending may have begun while the box was open; the
    // button chosen is then replaced by the refusal.
    return modaldialogsended() ? refusal(buttons, defaultButton) : answer;
}

} // namespace qv
