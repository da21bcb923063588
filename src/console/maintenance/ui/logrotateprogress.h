#pragma once

#include <QDialog>
#include <QTimer>

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace qv {

class LogRotator;

// The rotation's progress window (Tformlogrotate): what the archiver does, with Cancel. It hides
// itself 10 seconds after the rotation ended.
class LogRotateProgress : public QDialog
{
    Q_OBJECT

public:
    explicit LogRotateProgress(LogRotator *rotator, QWidget *parent = nullptr);

private:
    void started(bool show);
    void addrotationlog(const QString &text);
    void abortzipping();
    void nowshowedcanclose();

    LogRotator *m_rotator;
    QLabel *m_statuslabel;
    QLabel *m_countlabel;
    QProgressBar *m_progressbar;
    QPlainTextEdit *m_rotatelogrich;
    QPushButton *m_cancelbutton;
    QTimer m_timerforhide;
};

} // namespace qv
