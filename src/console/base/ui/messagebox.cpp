#include "console/base/ui/messagebox.h"

#include "console/base/productinfo.h"

namespace qv {

namespace {

struct TestState
{
    bool on = false;
    QList<QMessageBox::StandardButton> answers;
    QList<MessageBox::Shown> shown;
};

TestState &testState()
{
    static TestState state;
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

void MessageBox::setTestMode(bool on)
{
    TestState &state = testState();
    state.on = on;
    state.answers.clear();
    state.shown.clear();
}

bool MessageBox::testMode()
{
    return testState().on;
}

void MessageBox::setNextAnswer(QMessageBox::StandardButton answer)
{
    testState().answers.append(answer);
}

QList<MessageBox::Shown> MessageBox::shown()
{
    return testState().shown;
}

void MessageBox::clearShown()
{
    testState().shown.clear();
}

QMessageBox::StandardButton MessageBox::show(QWidget *parent, Kind kind, const QString &text,
                                             QMessageBox::StandardButtons buttons,
                                             QMessageBox::StandardButton defaultButton)
{
    const QString title = productName();
    TestState &state = testState();
    if (state.on) {
        state.shown.append({kind, title, text});
        return state.answers.isEmpty() ? defaultButton : state.answers.takeFirst();
    }
    QMessageBox box(iconOf(kind), title, text, buttons, parent);
    box.setDefaultButton(defaultButton);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

} // namespace qv
