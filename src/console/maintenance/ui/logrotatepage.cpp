/*
 * Builds the log rotation page and keeps its info lines current. The constructor creates and lays
 * out the widgets, then wires them so that each edit emits changed() and each schedule field
 * change passes fields() to m_proposal. A 500 ms timer redraws the "Today" and "Next rotation
 * would be on" labels, but only when what they show has changed. load() fills the widgets from the
 * settings while the page's own signals are blocked, and store() writes the widgets back.
 * setclock() replaces the wall clock that all of the page's date math uses.
 */
#include "console/maintenance/ui/logrotatepage.h"

#include "console/base/ui/filedialog.h"
#include "console/base/ui/messagebox.h"
#include "console/maintenance/daycount.h"
#include "console/maintenance/logfolderguard.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace qv {

namespace {

// Returns the same pointer so that a widget can be created and named in one expression.
template <typename W> W *named(W *widget, const char *name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// The validator limits entries to 0..top. width sets the maximum number of characters and also
// picks the pixel width: 2 gives 40, any other value 56.
QLineEdit *numberfield(const char *name, int top, int width)
{
    auto *field = named(new QLineEdit, name);
    field->setValidator(new QIntValidator(0, top, field));
    field->setMaxLength(width);
    field->setFixedWidth(width == 2 ? 40 : 56);
    return field;
}

QString datetimetext(const QDateTime &moment)
{
    // Uses the short date-time format of the default locale.
    return QLocale().toString(moment, QLocale::ShortFormat);
}

} // namespace

LogRotatePage::LogRotatePage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("logrotatepan"));
    m_logrotatecheck = named(new QCheckBox(QStringLiteral("Enable log rotator")), "logrotatecheck");
    m_rotatetargetdiredit = named(new QLineEdit, "rotatetargetdiredit");
    m_setrotatefolderbutton =
        named(new QPushButton(QStringLiteral("...")), "setrotatefolderbutton");
    m_setrotatefolderbutton->setFixedWidth(32);
    m_rotatedailyradio = named(new QRadioButton(QStringLiteral("Daily")), "rotatedailyradio");
    // Daily is checked from the start, so fields() never reports none until another choice is
    // made.
    m_rotatedailyradio->setChecked(true);
    m_rotateweeklyradio = named(new QRadioButton(QStringLiteral("Weekly,")), "rotateweeklyradio");
    m_rotatedaycombo = named(new QComboBox, "rotatedaycombo");
    m_rotatedaycombo->addItems({QStringLiteral("Monday"), QStringLiteral("Tuesday"),
                                QStringLiteral("Wednesday"), QStringLiteral("Thursday"),
                                QStringLiteral("Friday"), QStringLiteral("Saturday"),
                                QStringLiteral("Sunday")});
    // Index -1 means no weekday is chosen; fields() passes -1 on, and a weekly schedule then keeps
    // its previous proposal.
    m_rotatedaycombo->setCurrentIndex(-1);
    m_rotatemonthlyradio =
        named(new QRadioButton(QStringLiteral("Monthly (last day)")), "rotatemonthlyradio");
    m_rotateintervalradio =
        named(new QRadioButton(QStringLiteral("Set interval")), "rotateintervalradio");
    // Days 0..365, at most three characters.
    m_rotateidayedit = numberfield("rotateidayedit", 365, 3);
    m_rotatecalendar = named(new QCalendarWidget, "rotatecalendar");
    m_rotatecalendar->setVerticalHeaderFormat(QCalendarWidget::ISOWeekNumbers);
    m_rotatehourobject = numberfield("rotatehourobject", 23, 2);
    m_rotateminuteobject = numberfield("rotateminuteobject", 59, 2);
    m_rotatelogdisplaycheck =
        named(new QCheckBox(QStringLiteral("Show rotation progress")), "rotatelogdisplaycheck");
    m_rotatenextinfolabel =
        named(new QLabel(QStringLiteral("Next rotation:")), "rotatenextinfolabel");
    m_rotatelastinfolabel =
        named(new QLabel(QStringLiteral("Last rotation:")), "rotatelastinfolabel");
    m_rotatetodayinfolabel = named(new QLabel(QStringLiteral("Today:")), "rotatetodayinfolabel");
    m_rotatenextinfocouldlabel =
        named(new QLabel(QStringLiteral("Next rotation would be on:")), "rotatenextinfocouldlabel");

    auto *target = new QHBoxLayout;
    target->addWidget(new QLabel(QStringLiteral("Target folder:")));
    target->addWidget(m_rotatetargetdiredit, 1);
    target->addWidget(m_setrotatefolderbutton);

    auto *schedule = new QGroupBox(QStringLiteral("Schedule"));
    auto *grid = new QGridLayout(schedule);
    grid->addWidget(m_rotatedailyradio, 0, 0);
    grid->addWidget(m_rotateweeklyradio, 1, 0);
    grid->addWidget(m_rotatedaycombo, 1, 1);
    grid->addWidget(m_rotatemonthlyradio, 2, 0);
    grid->addWidget(m_rotateintervalradio, 3, 0);
    auto *days = new QHBoxLayout;
    days->addWidget(m_rotateidayedit);
    days->addWidget(new QLabel(QStringLiteral("day(s)")));
    days->addStretch();
    grid->addLayout(days, 3, 1);
    auto *time = new QHBoxLayout;
    time->addWidget(new QLabel(QStringLiteral("at:")));
    time->addWidget(m_rotatehourobject);
    time->addWidget(new QLabel(QStringLiteral("h")));
    time->addWidget(m_rotateminuteobject);
    time->addWidget(new QLabel(QStringLiteral("m")));
    time->addStretch();
    grid->addLayout(time, 4, 0, 1, 2);
    // The calendar spans all six rows in the third column; the stretch on row 5 takes any spare
    // height.
    grid->addWidget(m_rotatecalendar, 0, 2, 6, 1);
    grid->setRowStretch(5, 1);

    auto *info = new QVBoxLayout;
    for (QLabel *label : {m_rotatetodayinfolabel, m_rotatenextinfolabel, m_rotatelastinfolabel,
                          m_rotatenextinfocouldlabel})
        info->addWidget(label);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_logrotatecheck);
    layout->addLayout(target);
    layout->addWidget(schedule);
    layout->addWidget(m_rotatelogdisplaycheck);
    layout->addLayout(info);
    layout->addWidget(new QLabel(QStringLiteral(
        "The log folder is archived whole (ZIP) into a folder per month below the target folder. "
        "The root, the system folders and the home folder itself are never rotated.")));
    layout->addStretch();
    // The stretch was added last, so count()-2 is the explanatory label, which is set to wrap its
    // text.
    layout->itemAt(layout->count() - 2)->widget()->setProperty("wordWrap", true);

    connect(m_logrotatecheck, &QCheckBox::toggled, this, &LogRotatePage::logrotatorset);
    connect(m_setrotatefolderbutton, &QPushButton::clicked, this,
            &LogRotatePage::setrotatefolderclick);
    connect(m_rotatecalendar, &QCalendarWidget::clicked, this, &LogRotatePage::rotatecalendarClick);
    for (QLineEdit *field : {m_rotatehourobject, m_rotateminuteobject, m_rotateidayedit})
        connect(field, &QLineEdit::textEdited, this, [this, field] { numberfieldchanged(field); });
    for (QRadioButton *radio :
         {m_rotatedailyradio, m_rotateweeklyradio, m_rotatemonthlyradio, m_rotateintervalradio})
        connect(radio, &QRadioButton::toggled, this, &LogRotatePage::changed);
    connect(m_rotatedaycombo, &QComboBox::currentIndexChanged, this, &LogRotatePage::changed);
    connect(m_rotatetargetdiredit, &QLineEdit::textEdited, this, &LogRotatePage::changed);
    connect(m_rotatelogdisplaycheck, &QCheckBox::toggled, this, &LogRotatePage::changed);
    // The proposal is computed again only when a schedule field changes (by hand or by load).
    for (QLineEdit *field : {m_rotatehourobject, m_rotateminuteobject, m_rotateidayedit})
        connect(field, &QLineEdit::textChanged, this, &LogRotatePage::schedulechanged);
    for (QRadioButton *radio :
         {m_rotatedailyradio, m_rotateweeklyradio, m_rotatemonthlyradio, m_rotateintervalradio})
        connect(radio, &QRadioButton::toggled, this, &LogRotatePage::schedulechanged);
    connect(m_rotatedaycombo, &QComboBox::currentIndexChanged, this,
            &LogRotatePage::schedulechanged);
    connect(&m_timerforrotationpan, &QTimer::timeout, this, &LogRotatePage::timerforinforotate);
    // A 500 ms period keeps the seconds shown at most half a second behind.
    m_timerforrotationpan.start(500);
    // Applies the initial enabled state and computes the first proposal once the wiring is in
    // place.
    logrotatorset();
    schedulechanged();
}

void LogRotatePage::setclock(std::function<QDateTime()> clock)
{
    // A new clock can give another date, so the proposal is computed again.
    m_clock = std::move(clock);
    schedulechanged();
}

QDateTime LogRotatePage::now() const
{
    // Without a clock set, the local system time is used.
    return m_clock ? m_clock() : QDateTime::currentDateTime();
}

qint64 LogRotatePage::nowMs() const
{
    // Reads the clock in milliseconds directly when no clock is set.
    return m_clock ? m_clock().toMSecsSinceEpoch() : QDateTime::currentMSecsSinceEpoch();
}

void LogRotatePage::schedulechanged()
{
    m_proposal.setfields(fields());
    // -1 forces the "Today" label to be redrawn on the call below.
    m_todayshownsecond = -1;
    timerforinforotate();
}

void LogRotatePage::setlogfolder(const QString &folder)
{
    m_logfolder = folder;
}

void LogRotatePage::showtoday()
{
    // Uses the page's clock, so a replaced clock also moves the calendar.
    const QDate today = now().date();
    m_rotatecalendar->setSelectedDate(today);
    m_rotatecalendar->setCurrentPage(today.year(), today.month());
}

void LogRotatePage::logrotatorset()
{
    const bool on = m_logrotatecheck->isChecked();
    // Only the settings widgets follow the checkbox; the checkbox and the info labels stay
    // enabled.
    for (QWidget *widget : std::initializer_list<QWidget *>{
             m_rotatetargetdiredit, m_setrotatefolderbutton, m_rotatedailyradio,
             m_rotateweeklyradio, m_rotatedaycombo, m_rotatemonthlyradio, m_rotateintervalradio,
             m_rotateidayedit, m_rotatecalendar, m_rotatehourobject, m_rotateminuteobject,
             m_rotatelogdisplaycheck})
        widget->setEnabled(on);
    emit changed();
}

void LogRotatePage::setrotatefolderclick()
{
    const QString chosen = FileDialog::getExistingDirectory(this, QStringLiteral("Target folder"),
                                                            m_rotatetargetdiredit->text());
    // A cancelled dialog leaves the field as it was but still emits changed().
    if (chosen.isEmpty()) {
        emit changed();
        return;
    }
    // A target is accepted when the log folder is not an existing folder, or when
    // targetinsidelogfolder says the target is not inside it. Otherwise a message is shown, and
    // the field and changed() are left untouched.
    if (!QFileInfo(m_logfolder).isDir() || !targetinsidelogfolder(chosen, m_logfolder)) {
        m_rotatetargetdiredit->setText(chosen);
        emit changed();
    } else {
        MessageBox::information(this,
                                QStringLiteral("Log rotation folder must be in another folder "
                                               "than your logs"));
    }
}

void LogRotatePage::numberfieldchanged(QLineEdit *field)
{
    bool number = false;
    // The validator allows only digits, so in practice this catches an emptied field: clearing the
    // hour field turns it into "0".
    field->text().toInt(&number);
    if (!number)
        field->setText(QStringLiteral("0"));
    emit changed();
}

void LogRotatePage::rotatecalendarClick(const QDate &date)
{
    if (!m_rotateintervalradio->isChecked())
        return;
    // Only dates after today count. Example: a date 400 days ahead sets 365, the validator's top.
    const qint64 days = now().date().daysTo(date);
    if (days > 0) {
        m_rotateidayedit->setText(QString::number(std::min<qint64>(days, 365)));
        emit changed();
    }
}

TRotationFields LogRotatePage::fields() const
{
    TRotationFields fields;
    // With no radio checked, the type is none, and proposerotation() keeps its previous proposal.
    fields.type = m_rotatedailyradio->isChecked()      ? TRotationFields::daily
                  : m_rotateweeklyradio->isChecked()   ? TRotationFields::weekly
                  : m_rotatemonthlyradio->isChecked()  ? TRotationFields::monthly
                  : m_rotateintervalradio->isChecked() ? TRotationFields::interval
                                                       : TRotationFields::none;
    bool ok = false;
    // An empty field becomes -1, so proposerotation() uses midnight and store() writes 0.
    fields.hour = m_rotatehourobject->text().toInt(&ok);
    if (!ok)
        fields.hour = -1;
    fields.minute = m_rotateminuteobject->text().toInt(&ok);
    if (!ok)
        fields.minute = -1;
    fields.weekday = m_rotatedaycombo->currentIndex();
    fields.intervaldays = m_rotateidayedit->text();
    return fields;
}

QDateTime LogRotatePage::proposedrotation()
{
    // Reads the same cached proposal as the label, computing it again only when it has expired.
    return m_proposal.at(nowMs());
}

void LogRotatePage::timerforinforotate()
{
    // Every 500 ms: texts are made only when what they show changed.
    const qint64 current = nowMs();
    // Whole seconds since the epoch: the label text is made once per second, not on every tick.
    if (current / 1000 != m_todayshownsecond) {
        m_todayshownsecond = current / 1000;
        m_rotatetodayinfolabel->setText(QStringLiteral("Today: ") +
                                        datetimetext(QDateTime::fromMSecsSinceEpoch(current)));
    }
    const QDateTime &proposal = m_proposal.at(current);
    // An invalid proposal leaves the label with its last text.
    if (proposal != m_proposalshown) {
        m_proposalshown = proposal;
        if (proposal.isValid())
            m_rotatenextinfocouldlabel->setText(QStringLiteral("Next rotation would be on: ") +
                                                datetimetext(proposal));
    }
}

void LogRotatePage::showschedule(double nextrotate, double lastrotate)
{
    // Zero means no moment is known, and the label keeps its text.
    if (nextrotate != 0)
        m_rotatenextinfolabel->setText(QStringLiteral("Next rotation: ") +
                                       datetimetext(fromdaycount(nextrotate)));
    if (lastrotate != 0)
        m_rotatelastinfolabel->setText(QStringLiteral("Last rotation: ") +
                                       datetimetext(fromdaycount(lastrotate)));
}

void LogRotatePage::load(const TConsoleSettings &settings)
{
    // Blocks only this page's own signals, so loading emits no changed(). The child widgets still
    // emit, so slots such as schedulechanged() still run.
    const QSignalBlocker blocker(this);
    m_logrotatecheck->setChecked(settings.Logrotator);
    m_rotatetargetdiredit->setText(settings.Rotatedir);
    switch (settings.Rotatetype) {
    case TRotationFields::weekly:
        m_rotateweeklyradio->setChecked(true);
        break;
    case TRotationFields::monthly:
        m_rotatemonthlyradio->setChecked(true);
        break;
    case TRotationFields::interval:
        m_rotateintervalradio->setChecked(true);
        break;
    // Any other type, none included, loads as daily.
    default:
        m_rotatedailyradio->setChecked(true);
    }
    m_rotatehourobject->setText(QString::number(settings.LogRotateHour));
    m_rotateminuteobject->setText(QString::number(settings.LogRotateMinute));
    m_rotatedaycombo->setCurrentIndex(settings.LogRotateCombo);
    m_rotateidayedit->setText(settings.LogRotateInterval);
    m_rotatelogdisplaycheck->setChecked(settings.ShowRotation);
    showschedule(settings.Nextrotate, settings.Lastrotate);
    m_logfolder = settings.logfolder;
    // The changed() that logrotatorset() emits is swallowed by the blocker.
    logrotatorset();
    schedulechanged();
}

void LogRotatePage::store(TConsoleSettings &settings) const
{
    const TRotationFields current = fields();
    settings.Logrotator = m_logrotatecheck->isChecked();
    settings.Rotatedir = m_rotatetargetdiredit->text();
    settings.Rotatetype = current.type;
    // An empty hour or minute, held as -1, is stored as 0.
    settings.LogRotateHour = std::max(current.hour, 0);
    settings.LogRotateMinute = std::max(current.minute, 0);
    // -1 is stored when no weekday is chosen.
    settings.LogRotateCombo = current.weekday;
    settings.LogRotateInterval = current.intervaldays;
    settings.ShowRotation = m_rotatelogdisplaycheck->isChecked();
}

} // namespace qv
