/*
 * Runs a fixed-size progress dialog for one LogRotator, driven by the rotator signals wired in the
 * constructor. archivestarted resets the texts and can centre and show the window. totalfiles sets
 * the bar's maximum, filesdone moves the bar and the count label, batchended turns Cancel into
 * Close, and rotationended arms a single-shot 10-second timer that hides the dialog. Cancel and
 * the dialog's rejected signal both hide the window, and both first ask the rotator to abort if a
 * rotation is still running.
 */
#include "console/maintenance/ui/logrotateprogress.h"

#include "console/maintenance/logrotator.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv {

// CustomizeWindowHint with only WindowTitleHint gives a title bar without a close button, so the
// Cancel button and Escape are the ways out.
LogRotateProgress::LogRotateProgress(LogRotator *rotator, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint),
      m_rotator(rotator)
{
    setObjectName(QStringLiteral("Tformlogrotate"));
    setWindowTitle(QStringLiteral("Quorvane - Log rotation"));
    auto *label1 = new QLabel(
        QStringLiteral("This window closes automatically 10 seconds after rotation was done."));
    label1->setObjectName(QStringLiteral("Label1"));
    label1->setWordWrap(true);
    m_progressbar = new QProgressBar;
    m_progressbar->setObjectName(QStringLiteral("ProgressBar1"));
    // The bar starts empty, and totalfiles replaces this range with the real file count.
    m_progressbar->setRange(0, 10);
    m_progressbar->setValue(0);
    m_rotatelogrich = new QPlainTextEdit;
    m_rotatelogrich->setObjectName(QStringLiteral("rotatelogrich"));
    m_rotatelogrich->setReadOnly(true);
    m_rotatelogrich->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_statuslabel = new QLabel(QStringLiteral("Please wait..."));
    m_statuslabel->setObjectName(QStringLiteral("Statuslabel"));
    m_countlabel = new QLabel(QStringLiteral("-"));
    m_countlabel->setObjectName(QStringLiteral("countlabel"));
    m_cancelbutton = new QPushButton(QStringLiteral("Cancel"));
    m_cancelbutton->setObjectName(QStringLiteral("Cancelbutton"));

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(m_statuslabel);
    bottom->addStretch();
    bottom->addWidget(m_countlabel);
    bottom->addWidget(m_cancelbutton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(label1);
    layout->addWidget(m_progressbar);
    layout->addWidget(m_rotatelogrich, 1);
    layout->addLayout(bottom);
    setFixedSize(421, 203);

    m_timerforhide.setObjectName(QStringLiteral("timerforhide"));
    // 10000 ms matches the 10 seconds promised in label1; single-shot, so each rotationended hides
    // the window once.
    m_timerforhide.setInterval(10000);
    m_timerforhide.setSingleShot(true);
    connect(&m_timerforhide, &QTimer::timeout, this, &LogRotateProgress::nowshowedcanclose);
    connect(m_cancelbutton, &QPushButton::clicked, this, &LogRotateProgress::abortzipping);
    // rejected fires on Escape or any other reject of the dialog, so closing it aborts a running
    // archive just as Cancel does.
    connect(this, &QDialog::rejected, this, &LogRotateProgress::abortzipping);

    connect(rotator, &LogRotator::archivestarted, this, &LogRotateProgress::started);
    connect(rotator, &LogRotator::message, this, &LogRotateProgress::addrotationlog);
    connect(rotator, &LogRotator::statuschanged, m_statuslabel, &QLabel::setText);
    connect(rotator, &LogRotator::totalfiles, this, [this](qint64 files) {
        // QProgressBar ranges are int, so the count is clamped; e.g. 3000000000 files sets a
        // maximum of 2147483647.
        m_progressbar->setRange(0, int(std::min<qint64>(files, INT_MAX)));
        m_progressbar->setValue(0);
    });
    connect(rotator, &LogRotator::filesdone, this, [this](qint64 done) {
        // The total in this label is the bar's maximum, so it shows the clamped count when
        // totalfiles exceeded INT_MAX.
        m_countlabel->setText(
            QStringLiteral("%1 of %2 files zipped").arg(done).arg(m_progressbar->maximum()));
        m_progressbar->setValue(int(std::min<qint64>(done, m_progressbar->maximum())));
    });
    // After a batch the button reads Close but still calls abortzipping, which then only hides
    // because no rotation is running.
    connect(rotator, &LogRotator::batchended, this, [this] {
        m_progressbar->setValue(0);
        m_cancelbutton->setText(QStringLiteral("Close"));
    });
    connect(rotator, &LogRotator::rotationended, this, [this] { m_timerforhide.start(); });
}

// Each run clears what the previous run left; with show false the visibility stays as it was, and
// a hidden window collects no log text.
void LogRotateProgress::started(bool show)
{
    m_cancelbutton->setText(QStringLiteral("Cancel"));
    m_rotatelogrich->clear();
    m_countlabel->setText(QStringLiteral("-"));
    m_statuslabel->setText(QStringLiteral("Please wait..."));
    if (show) {
        QWidget *screen = parentWidget();
        if (screen)
            move(screen->geometry().center() - rect().center());
        this->show();
    }
}

void LogRotateProgress::addrotationlog(const QString &text)
{
    // Messages that arrive while the window is hidden are dropped, not buffered.
    if (isVisible())
        m_rotatelogrich->appendPlainText(text);
}

void LogRotateProgress::abortzipping()
{
    // Abort is only requested during a run, so pressing Close after a batch just hides.
    if (m_rotator->rotationrunning())
        m_rotator->abortzipping();
    hide();
}

// Hides without touching the rotator, so the window closing on its own never aborts anything.
void LogRotateProgress::nowshowedcanclose()
{
    m_timerforhide.stop();
    hide();
}

} // namespace qv
