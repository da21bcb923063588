#include "console/snortconf/rulesettext.h"

#include "console/snortconf/textlines.h"

#include <QFile>
#include <QSaveFile>

namespace qv {

TRulesetText rulesettextof(const QString &content)
{
    TRulesetText result;
    const qsizetype lf = content.indexOf(QLatin1Char('\n'));
    if (lf == 0 || (lf > 0 && content.at(lf - 1) != QLatin1Char('\r')))
        result.lineend = QStringLiteral("\n");
    result.text = content;
    result.text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return result;
}

bool loadrulesettext(const QString &path, TRulesetText &text, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("Cannot open file \"%1\". %2").arg(path, file.errorString());
        return false;
    }
    const QByteArray content = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        if (error)
            *error = QStringLiteral("Cannot read file \"%1\". %2").arg(path, file.errorString());
        return false;
    }
    text = rulesettextof(QString::fromUtf8(content));
    return true;
}

QByteArray rulesetbytes(const TRulesetText &text)
{
    QString out;
    for (const QString &line : textlines(text.text))
        out += line + text.lineend;
    return out.toUtf8();
}

bool saverulesettext(const QString &path, const TRulesetText &text, QString *error)
{
    const QByteArray bytes = rulesetbytes(text);
    QSaveFile file(path);
    QString failure;
    if (!file.open(QIODevice::WriteOnly))
        failure = QStringLiteral("Cannot create file \"%1\". %2");
    else if (file.write(bytes) != bytes.size() || !file.commit())
        failure = QStringLiteral("Cannot write file \"%1\". %2");
    if (failure.isEmpty())
        return true;
    if (error)
        *error = failure.arg(path, file.errorString());
    file.cancelWriting();
    return false;
}

} // namespace qv
