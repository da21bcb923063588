#include "console/shell/logpathchoice.h"

namespace qv {

TLogPathChoice chooselogpath(QStringList &monitored, const QString &current, const QString &chosen,
                             bool chosenExists)
{
    monitored.removeOne(current);
    if (monitored.size() >= maxmonitoredfiles)
        return TLogPathChoice::full;
    // A file Snort has not written yet is watched too: its first alert creates it, and that
    // is the alarm the operator is told about. Without it a first set-up has nothing to watch.
    monitored.append(chosen);
    monitored.removeDuplicates();
    return chosenExists ? TLogPathChoice::added : TLogPathChoice::missing;
}

TLogPathParts splitlogpath(const QString &path)
{
    const qsizetype cut = path.lastIndexOf(QLatin1Char('/')) + 1;
    return {path.left(cut), path.mid(cut)};
}

} // namespace qv
