#pragma once

#include <QList>
#include <QString>

class QWidget;

namespace qv {

// Every file dialog of the console goes through here, so that window tests can answer the
// dialogs and see which were asked without a modal dialog blocking the test.
class FileDialog
{
public:
    enum class Kind
    {
        Open,
        Save,
        Directory
    };

    struct Asked
    {
        Kind kind;
        QString title;
        QString dir;
        QString filter;
    };

    // An empty result means the dialog was cancelled.
    static QString getOpenFileName(QWidget *parent, const QString &title,
                                   const QString &dir = QString(),
                                   const QString &filter = QString());
    static QString getSaveFileName(QWidget *parent, const QString &title,
                                   const QString &dir = QString(),
                                   const QString &filter = QString());
    static QString getExistingDirectory(QWidget *parent, const QString &title,
                                        const QString &dir = QString());

    // Test mode: dialogs are recorded instead of shown and answered with the queued names in
    // order; an empty queued name, or none queued, answers as a cancelled dialog.
    static void setTestMode(bool on);
    static bool testMode();
    static void setNextFileName(const QString &name);
    static QList<Asked> asked();
    static void clearAsked();

private:
    static bool answer(Kind kind, const QString &title, const QString &dir, const QString &filter,
                       QString &name);
};

} // namespace qv
