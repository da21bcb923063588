/*
 * Reads a stored output line back into the fields of its form, the reverse of the compose
 * functions. Keywords and names are matched ignoring case. key=value pairs are read through
 * outputkeyvalue, and the log or alert mode through outputlogmode at a fixed colon position. The
 * file, database and csv fillers return false, leaving the form unchanged, when the line does not
 * have their shape.
 */
#include "console/snortconf/outputformfill.h"

#include "console/snortconf/outputformlists.h"
#include "console/snortconf/outputkeyvalue.h"

#include <QRegularExpression>

namespace qv {

namespace {

// The colon after "output database" and "output xml", 1-based.
constexpr int databasecolon = 16;
// "output xml" is ten characters long, so its colon is the 11th; the same count gives 16 for
// "output database".
constexpr int xmlcolon = 11;

// Whether the text holds the syslog name as a word of its own, ignoring case: "LOG_PERROR" does
// not hold the priority "LOG_ERR", nor "LOG_AUTHPRIV" the facility "LOG_AUTH".
bool holdsname(const QString &text, const QString &name)
{
    // The lookarounds reject a letter, digit or underscore on either side, and the name is escaped
    // so that it matches literally.
    const QRegularExpression word(
        QStringLiteral("(?<![A-Za-z0-9_])%1(?![A-Za-z0-9_])").arg(QRegularExpression::escape(name)),
        QRegularExpression::CaseInsensitiveOption);
    return word.match(text).hasMatch();
}

// The last name of the list that the text holds; empty when none.
QString lastnamefound(const QString &text, const QStringList &names)
{
    // When the text holds several names, the one later in the list wins, whatever its position in
    // the text.
    QString found;
    for (const QString &name : names) {
        if (holdsname(text, name))
            found = name;
    }
    return found;
}

bool contains(const QString &text, const char *word)
{
    // Substring match, not a whole word.
    return text.contains(QLatin1String(word), Qt::CaseInsensitive);
}

TXmlProtocol xmlprotocol(const QString &value)
{
    const QString upper = value.toUpper();
    if (upper == QStringLiteral("HTTP"))
        return TXmlProtocol::http;
    if (upper == QStringLiteral("HTTPS"))
        return TXmlProtocol::https;
    if (upper == QStringLiteral("TCP"))
        return TXmlProtocol::tcp;
    // Any other value, including an empty one, means file.
    return TXmlProtocol::file;
}

TXmlEncoding xmlencoding(const QString &value)
{
    const QString upper = value.toUpper();
    if (upper == QStringLiteral("BASE64"))
        return TXmlEncoding::base64;
    if (upper == QStringLiteral("ASCII"))
        return TXmlEncoding::ascii;
    // Any other value, including an empty one, means hex.
    return TXmlEncoding::hex;
}

} // namespace

bool fillfileoutputform(const QString &text, TFileOutputForm &form)
{
    const std::pair<const char *, TFileOutputChoice> keywords[] = {
        {"ALERT_FULL:", TFileOutputChoice::full},
        {"ALERT_FAST:", TFileOutputChoice::fast},
        {"LOG_TCPDUMP:", TFileOutputChoice::tcpdump},
        {"ALERT_UNIFIED:", TFileOutputChoice::unified},
        {"LOG_UNIFIED:", TFileOutputChoice::unifiedlog},
    };
    // The first keyword in table order found anywhere in the text wins.
    for (const auto &[keyword, choice] : keywords) {
        if (!contains(text, keyword))
            continue;
        form.choice = choice;
        // This is the text's first colon, which for a composed line is the one after the keyword.
        const qsizetype colon = text.indexOf(QLatin1Char(':'));
        const QString after = text.mid(colon + 1);
        // The text after the colon must be at least two characters long: "output alert_fast: a"
        // gives "a", but "output alert_fast:a" gives an empty filename.
        form.filename = after.size() >= 2 ? after.trimmed() : QString();
        return true;
    }
    return false;
}

void fillsyslogoutputform(const QString &text, TSyslogOutputForm &form)
{
    // Host and port are cleared first, so a line without "host=" leaves them empty; every other
    // field is always overwritten.
    form.host.clear();
    form.port.clear();
    if (contains(text, "HOST=")) {
        QString value = outputkeyvalue(text, QStringLiteral("host="));
        // The composed line puts a comma right after the host part, so a trailing comma is
        // dropped.
        if (value.endsWith(QLatin1Char(',')))
            value.chop(1);
        // For example, "h:514" gives host "h" and port "514"; without a colon the whole value is
        // the host.
        const qsizetype colon = value.indexOf(QLatin1Char(':'));
        if (colon >= 0) {
            form.host = value.left(colon);
            form.port = value.mid(colon + 1);
        } else {
            form.host = value;
        }
    }
    form.facility = lastnamefound(text, syslogfacilities());
    form.priority = lastnamefound(text, syslogpriorities());
    const QStringList switches = syslogoptionnames();
    // Indexes 0 to 3 assume syslogoptionnames lists cons, ndelay, perror and pid in that order.
    form.cons = holdsname(text, switches.at(0));
    form.ndelay = holdsname(text, switches.at(1));
    form.perror = holdsname(text, switches.at(2));
    form.pid = holdsname(text, switches.at(3));
}

bool filldatabaseoutputform(const QString &text, TDatabaseOutputForm &form)
{
    const qsizetype first = text.indexOf(QLatin1Char(','));
    // Two commas are needed, one after the mode and one after the type; with fewer, the form is
    // left untouched.
    const qsizetype second = first < 0 ? -1 : text.indexOf(QLatin1Char(','), first + 1);
    if (second < 0)
        return false;
    form.log = outputlogmode(text, databasecolon);
    form.type = text.mid(first + 1, second - first - 1).trimmed();
    // Only the text after the second comma is searched for keys.
    const QString options = text.mid(second + 1).trimmed();
    auto value = [&options](const char *key) {
        return outputkeyvalue(options, QLatin1String(key));
    };
    form.host = value("host=");
    form.port = value("port=");
    form.dbname = value("dbname=");
    form.user = value("user=");
    form.password = value("password=");
    form.sensor = value("sensor_name=");
    form.encoding = value("encoding=");
    form.detail = value("detail=");
    return true;
}

void fillxmloutputform(const QString &text, TXmlOutputForm &form)
{
    auto value = [&text](const char *key) { return outputkeyvalue(text, QLatin1String(key)); };
    form.log = outputlogmode(text, xmlcolon);
    form.file = value("file=");
    form.host = value("host=");
    form.port = value("port=");
    form.clientcert = value("cert=");
    form.privatekey = value("key=");
    form.servercert = value("ca=");
    form.serverfile = value("server=");
    // A line without "protocol=" reads as file.
    form.protocol = xmlprotocol(value("protocol="));
    // Every "sanatize=" value is kept, joined by single blanks.
    form.sanatize =
        outputkeyvalues(text, QStringLiteral("sanatize=")).join(QLatin1Char(' ')).trimmed();
    form.encoding = xmlencoding(value("encoding="));
    const QString detail = value("detail=");
    const QString upper = detail.toUpper();
    // The detail is kept as written when it is full or fast in any case; anything else becomes
    // "full".
    form.detail = upper == QStringLiteral("FULL") || upper == QStringLiteral("FAST")
                      ? detail
                      : QStringLiteral("full");
}

bool fillcsvoutputform(const QString &text, TCsvOutputForm &form)
{
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    // Without a colon, the form is left untouched.
    if (colon < 0)
        return false;
    const QString after = text.mid(colon + 1).trimmed();
    // The file ends at the first blank and the rest is options; for example, "output csv: /a.csv
    // timestamp,msg" gives "/a.csv" and "timestamp,msg".
    const qsizetype blank = after.indexOf(QLatin1Char(' '));
    if (blank < 0) {
        form.file = after;
        form.options.clear();
    } else {
        form.file = after.left(blank);
        form.options = after.mid(blank + 1).trimmed();
    }
    return true;
}

} // namespace qv
