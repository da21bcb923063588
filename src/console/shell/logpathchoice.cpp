#include "console/shell/logpathchoice.h"

namespace qv {

TLogPathChoice chooselogpath(QStringList &monitored, const QString &current, const QString &chosen,
                             bool chosenExists)
{
    monitored.removeOne(current);
    if (!chosenExists)
        return TLogPathChoice::missing;
    if (monitored.size() >= maxmonitoredfiles)
        return TLogPathChoice::full;
    monitored.append(chosen);
    monitored.removeDuplicates();
    return TLogPathChoice::added;
}

TLogPathParts splitlogpath(const QString &path)
{
    const qsizetype cut = path.lastIndexOf(QLatin1Char('/')) + 1;
    return {path.left(cut), path.mid(cut)};
}

} // namespace qv
