#include "console/alerts/ui/multimedia/multimediaalarmsound.h"

#include <QApplication>
#include <QUrl>

namespace qv {

void MultimediaAlarmSound::playLooping(const QString &wavFile)
{
    m_effect.stop();
    m_effect.setSource(QUrl::fromLocalFile(wavFile));
    m_effect.setLoopCount(QSoundEffect::Infinite);
    // The effect starts once the file is loaded; a file that cannot be read plays nothing, as
    // the alarm expects of a missing sound.
    m_effect.play();
}

void MultimediaAlarmSound::stop()
{
    m_effect.stop();
}

void MultimediaAlarmSound::beep()
{
    QApplication::beep();
}

} // namespace qv
