/*
 * Builds and runs the alert notification page: three exclusive alarm radios with a WAV path and a
 * test button, a check box with the program to start on an alert, and the AutoBlock plugin row.
 * fields() and setFields() move the control states to and from AlertNotifyFields, and every radio
 * or check box click reruns enableControls and emits changed. The sound test keeps its state in
 * the button caption plus m_soundtestrunning and m_soundplaying. Hooks set by the owner can refuse
 * the test or open the plugin setup.
 */
#include "console/alerts/ui/alertnotifypage.h"

#include "console/alerts/alarm.h"
#include "console/alerts/autoblockplugin.h"
#include "console/base/ui/filedialog.h"
#include "console/base/ui/messagebox.h"
#include "console/base/ui/namedwidget.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace qv {

namespace {

// The test button's caption doubles as its state: testalarmsound compares the text with
// StartCaption to choose between starting and stopping.
const QString StartCaption = QStringLiteral("Start sound test");
const QString StopCaption = QStringLiteral("Stop sound test");
// Beep mode plays this many beeps per test click and leaves the caption unchanged.
constexpr int TestBeeps = 3;

QPushButton *browseButton(const char *name, QWidget *parent)
{
    auto *button = newnamed<QPushButton>(name, parent);
    button->setText(QStringLiteral("..."));
    return button;
}

} // namespace

AlertNotifyPage::AlertNotifyPage(AlarmSound &sound, QWidget *parent)
    : QWidget(parent), m_sound(sound)
{
    setObjectName(QStringLiteral("alertnotifypan"));
    auto *layout = new QVBoxLayout(this);

    m_alarmgroupbox = newnamed<QGroupBox>("alarmgroupbox", this);
    m_alarmgroupbox->setTitle(tr("Alarm sound"));
    auto *alarmLayout = new QVBoxLayout(m_alarmgroupbox);
    m_alarmnosoundradio = newnamed<QRadioButton>("alarmnosoundradio", m_alarmgroupbox);
    m_alarmnosoundradio->setText(tr("No alarm sound"));
    // No sound is the start state; enableControls at the end of the constructor then disables the
    // WAV row and the test button to match.
    m_alarmnosoundradio->setChecked(true);
    m_alarmsoundradio = newnamed<QRadioButton>("alarmsoundradio", m_alarmgroupbox);
    m_alarmsoundradio->setText(tr("Start alarm sound when an alert is logged"));
    m_alarmbeepradio = newnamed<QRadioButton>("alarmbeepradio", m_alarmgroupbox);
    m_alarmbeepradio->setText(tr("Start alarm beep when an alert is logged"));
    auto *wavRow = new QHBoxLayout;
    m_alarmsoundedit = newnamed<QLineEdit>("alarmsoundedit", m_alarmgroupbox);
    m_setalarmsoundbutton = browseButton("setalarmsoundbutton", m_alarmgroupbox);
    wavRow->addWidget(m_alarmsoundedit, 1);
    wavRow->addWidget(m_setalarmsoundbutton);
    m_soundtestbutton = newnamed<QToolButton>("soundtestbutton", m_alarmgroupbox);
    m_soundtestbutton->setText(StartCaption);
    for (QWidget *control :
         std::initializer_list<QWidget *>{m_alarmnosoundradio, m_alarmsoundradio, m_alarmbeepradio})
        alarmLayout->addWidget(control);
    alarmLayout->addLayout(wavRow);
    alarmLayout->addWidget(m_soundtestbutton, 0, Qt::AlignLeft);
    layout->addWidget(m_alarmgroupbox);

    m_startexebyalertcheck = newnamed<QCheckBox>("startexebyalertcheck", this);
    m_startexebyalertcheck->setText(
        tr("Start this program when receiving an alert (e.x. net send...)"));
    layout->addWidget(m_startexebyalertcheck);
    auto *exeRow = new QHBoxLayout;
    m_executingedit = newnamed<QLineEdit>("executingedit", this);
    m_executingedit->setToolTip(tr("This program will be executed, if an alert occurs"));
    m_setexecutionbutton = browseButton("setexecutionbutton", this);
    exeRow->addWidget(m_executingedit, 1);
    exeRow->addWidget(m_setexecutionbutton);
    layout->addLayout(exeRow);

    m_autoblockcheck = newnamed<QCheckBox>("autoblockcheck", this);
    m_autoblockcheck->setText(tr("Quorvane AutoBlock plugin"));
    layout->addWidget(m_autoblockcheck);
    auto *pluginRow = new QHBoxLayout;
    auto *pluginLabel = newnamed<QLabel>("Label38", this);
    pluginLabel->setText(tr("AutoBlock plugin:"));
    m_autoblockplugedit = newnamed<QLineEdit>("autoblockplugedit", this);
    // Caps both typed and set text at the plugin module's path limit.
    m_autoblockplugedit->setMaxLength(autoblockplugin::MaxPathLength);
    m_pluginopenbutton = browseButton("pluginopenbutton", this);
    m_pluginsetupbutton = newnamed<QToolButton>("pluginsetupbutton", this);
    m_pluginsetupbutton->setText(tr("Plugin setup"));
    pluginRow->addWidget(pluginLabel);
    pluginRow->addWidget(m_autoblockplugedit, 1);
    pluginRow->addWidget(m_pluginopenbutton);
    pluginRow->addWidget(m_pluginsetupbutton);
    layout->addLayout(pluginRow);
    layout->addStretch();

    connect(m_soundtestbutton, &QToolButton::clicked, this, &AlertNotifyPage::testalarmsound);
    connect(m_alarmnosoundradio, &QRadioButton::clicked, this, &AlertNotifyPage::noalarmsound);
    connect(m_alarmsoundradio, &QRadioButton::clicked, this, &AlertNotifyPage::setalarmtypewav);
    connect(m_alarmbeepradio, &QRadioButton::clicked, this, &AlertNotifyPage::alarmtypebeep);
    connect(m_startexebyalertcheck, &QCheckBox::clicked, this,
            &AlertNotifyPage::executingcheckclick);
    connect(m_autoblockcheck, &QCheckBox::clicked, this, &AlertNotifyPage::autoblockclick);
    connect(m_setalarmsoundbutton, &QPushButton::clicked, this, &AlertNotifyPage::setalarmsound);
    connect(m_setexecutionbutton, &QPushButton::clicked, this,
            &AlertNotifyPage::setexecutionbyalert);
    connect(m_pluginopenbutton, &QPushButton::clicked, this, &AlertNotifyPage::setfirewallini);
    connect(m_pluginsetupbutton, &QToolButton::clicked, this,
            &AlertNotifyPage::pluginsetupbuttonClick);
    // textEdited fires only on user typing, not on setText, so setFields and the browse handlers
    // never trigger changed through this connection.
    for (QLineEdit *field : {m_alarmsoundedit, m_executingedit, m_autoblockplugedit})
        connect(field, &QLineEdit::textEdited, this, &AlertNotifyPage::changed);
    enableControls();
}

AlertNotifyFields AlertNotifyPage::fields() const
{
    // The radios are exclusive within the group box, so the chain picks whichever one is checked;
    // with neither sound radio checked the result is NoSound.
    AlertNotifyFields fields;
    fields.Soundtype = m_alarmsoundradio->isChecked()  ? Alarm::WavSound
                       : m_alarmbeepradio->isChecked() ? Alarm::BeepSound
                                                       : Alarm::NoSound;
    fields.AlarmWAV = m_alarmsoundedit->text();
    fields.AlertExeRun = m_startexebyalertcheck->isChecked();
    fields.AlertEXE = m_executingedit->text();
    fields.AutoBlock = m_autoblockcheck->isChecked();
    fields.Firewallplugin = m_autoblockplugedit->text();
    return fields;
}

void AlertNotifyPage::setFields(const AlertNotifyFields &fields)
{
    // Any Soundtype other than WavSound or BeepSound, an out-of-range value for instance, lands on
    // No alarm sound. setChecked and setText emit neither clicked nor textEdited, so loading
    // fields emits no changed, and enableControls is called by hand instead.
    m_alarmnosoundradio->setChecked(fields.Soundtype != Alarm::WavSound &&
                                    fields.Soundtype != Alarm::BeepSound);
    m_alarmsoundradio->setChecked(fields.Soundtype == Alarm::WavSound);
    m_alarmbeepradio->setChecked(fields.Soundtype == Alarm::BeepSound);
    m_alarmsoundedit->setText(fields.AlarmWAV);
    m_startexebyalertcheck->setChecked(fields.AlertExeRun);
    m_executingedit->setText(fields.AlertEXE);
    m_autoblockcheck->setChecked(fields.AutoBlock);
    m_autoblockplugedit->setText(fields.Firewallplugin);
    enableControls();
}

void AlertNotifyPage::enableControls()
{
    // Ties each row to its switch: the WAV path only with WAV sound, the test button with either
    // WAV or beep, the program row with its check box, and all three plugin controls with the
    // AutoBlock check box.
    const bool wav = m_alarmsoundradio->isChecked();
    m_setalarmsoundbutton->setEnabled(wav);
    m_alarmsoundedit->setEnabled(wav);
    m_soundtestbutton->setEnabled(!m_alarmnosoundradio->isChecked());
    const bool program = m_startexebyalertcheck->isChecked();
    m_setexecutionbutton->setEnabled(program);
    m_executingedit->setEnabled(program);
    const bool autoblock = m_autoblockcheck->isChecked();
    m_autoblockplugedit->setEnabled(autoblock);
    m_pluginopenbutton->setEnabled(autoblock);
    m_pluginsetupbutton->setEnabled(autoblock);
}

void AlertNotifyPage::testalarmsound()
{
    // Both hooks are optional, and an unset hook counts as false, so the test goes on. The alarm
    // check comes first, so when both are true only "Reset alarm first!" is shown.
    if (m_hooks.alarmRunning && m_hooks.alarmRunning()) {
        MessageBox::information(this, tr("Reset alarm first!"));
        return;
    }
    if (m_hooks.snortrunning && m_hooks.snortrunning()) {
        MessageBox::information(this, tr("Stop Snort first!"));
        return;
    }
    // A caption other than StartCaption means a WAV test is playing: clear both flags, stop
    // playback if it was started and restore the start caption.
    if (m_soundtestbutton->text() != StartCaption) {
        m_soundtestrunning = false;
        if (m_soundplaying) {
            m_sound.stop();
            m_soundplaying = false;
        }
        m_soundtestbutton->setText(StartCaption);
        return;
    }
    if (m_soundtestrunning)
        return;
    if (m_alarmsoundradio->isChecked()) {
        const QFileInfo wav(m_alarmsoundedit->text());
        // An empty or missing WAV path returns silently and leaves the caption and flags
        // untouched.
        if (m_alarmsoundedit->text().isEmpty() || !wav.isFile())
            return;
        m_soundtestrunning = true;
        m_sound.playLooping(m_alarmsoundedit->text());
        m_soundplaying = true;
        m_soundtestbutton->setText(StopCaption);
    }
    // Beep testing sets no running flag and keeps the start caption; each click beeps TestBeeps
    // times.
    if (m_alarmbeepradio->isChecked())
        for (int beep = 0; beep < TestBeeps; ++beep)
            m_sound.beep();
}

// The radio and check box handlers all do the same two steps: refresh the enabled states, then
// report the edit.
void AlertNotifyPage::noalarmsound()
{
    enableControls();
    emit changed();
}

void AlertNotifyPage::setalarmtypewav()
{
    enableControls();
    emit changed();
}

void AlertNotifyPage::alarmtypebeep()
{
    enableControls();
    emit changed();
}

void AlertNotifyPage::executingcheckclick()
{
    enableControls();
    emit changed();
}

void AlertNotifyPage::autoblockclick()
{
    enableControls();
    emit changed();
}

QString AlertNotifyPage::browse(const QString &current, const QString &filter)
{
    // Starts the dialog in the current file's folder when there is one. For example,
    // /opt/alerts/alarm.wav starts in /opt/alerts if that folder exists; otherwise the dialog gets
    // no start folder.
    const QString folder = QFileInfo(current).absolutePath();
    const bool start = !current.isEmpty() && QFileInfo(folder).isDir();
    return FileDialog::getOpenFileName(this, QString(), start ? folder : QString(), filter);
}

void AlertNotifyPage::setalarmsound()
{
    const QString file = browse(m_alarmsoundedit->text(), tr("Alarm sound (*.wav)"));
    // A cancelled dialog returns an empty name and keeps the old path, but changed is still
    // emitted.
    if (!file.isEmpty())
        m_alarmsoundedit->setText(file);
    emit changed();
}

void AlertNotifyPage::setexecutionbyalert()
{
    const QString file = browse(m_executingedit->text(), tr("Executable file (*)"));
    if (!file.isEmpty())
        m_executingedit->setText(file);
    emit changed();
}

void AlertNotifyPage::setfirewallini()
{
    const QString file = browse(m_autoblockplugedit->text(), tr("AutoBlock plugin (*.so)"));
    // Unlike the other browse handlers, this one also requires the chosen name to be an existing
    // regular file.
    if (!file.isEmpty() && QFileInfo(file).isFile())
        m_autoblockplugedit->setText(file);
    emit changed();
}

void AlertNotifyPage::pluginsetupbuttonClick()
{
    const QString plugin = m_autoblockplugedit->text();
    // Runs the setup hook only for a plugin path that autoblockplugin::usable accepts; otherwise
    // the click does nothing.
    if (autoblockplugin::usable(plugin) && m_hooks.autoblocksetup)
        m_hooks.autoblocksetup(plugin);
}

} // namespace qv
