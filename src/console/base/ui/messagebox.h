#pragma once

#include <QList>
#include <QMessageBox>
#include <QString>

class QWidget;

namespace qv {

// Every message box of the console goes through here, so that window tests can answer the boxes
// and see what was shown without a modal dialog blocking the test.
class MessageBox
{
public:
    enum class Kind
    {
        Information,
        Warning,
        Critical,
        Question
    };

    struct Shown
    {
        Kind kind;
        QString title;
        QString text;
    };

    // The console's information box: the application title and one OK button.
    static void information(QWidget *parent, const QString &text);
    static void warning(QWidget *parent, const QString &text);
    static void critical(QWidget *parent, const QString &text);
    // Yes/No (or the given buttons); returns the button chosen.
    static QMessageBox::StandardButton
    question(QWidget *parent, const QString &text,
             QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No,
             QMessageBox::StandardButton defaultButton = QMessageBox::No);

    // Test mode: boxes are recorded instead of shown, and answered with the queued answers in
    // order, or with their default button (OK for the one-button boxes) when none is queued.
    static void setTestMode(bool on);
    static bool testMode();
    static void setNextAnswer(QMessageBox::StandardButton answer);
    static QList<Shown> shown();
    static void clearShown();

private:
    static QMessageBox::StandardButton show(QWidget *parent, Kind kind, const QString &text,
                                            QMessageBox::StandardButtons buttons,
                                            QMessageBox::StandardButton defaultButton);
};

} // namespace qv
