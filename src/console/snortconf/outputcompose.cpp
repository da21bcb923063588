/*
 * Each compose function turns the fields of one output form into a Snort output line, or refuses.
 * The file, syslog, database and csv forms refuse silently when a key field is empty. The xml and
 * snmp forms collect one message for each missing field, in field order, and return no line when
 * there are any. The helpers in the anonymous namespace map enum values to fixed text and build
 * the target and sanatize parts of the xml line.
 */
#include "console/snortconf/outputcompose.h"

#include "console/snortconf/outputformlists.h"

namespace qv {

namespace {

// The prefix includes the trailing ": ", so the filename follows it directly; a value no case
// names gives an empty prefix.
QString fileprefix(TFileOutputChoice choice)
{
    switch (choice) {
    case TFileOutputChoice::full:
        return QStringLiteral("output alert_full: ");
    case TFileOutputChoice::fast:
        return QStringLiteral("output alert_fast: ");
    case TFileOutputChoice::unified:
        return QStringLiteral("output alert_unified: ");
    case TFileOutputChoice::unifiedlog:
        return QStringLiteral("output log_unified: ");
    case TFileOutputChoice::tcpdump:
        return QStringLiteral("output log_tcpdump: ");
    }
    return {};
}

// The leading blank lets the result be appended straight after the previous option.
QString xmlencoding(TXmlEncoding encoding)
{
    switch (encoding) {
    case TXmlEncoding::hex:
        return QStringLiteral(" encoding=hex");
    case TXmlEncoding::ascii:
        return QStringLiteral(" encoding=ascii");
    case TXmlEncoding::base64:
        return QStringLiteral(" encoding=base64");
    }
    return {};
}

// Adds the message when the field is empty.
void require(const QString &field, const char *message, QStringList &messages)
{
    if (field.isEmpty())
        messages.append(QString::fromLatin1(message));
}

// Which fields are required depends on the protocol, and each empty one adds its own message, so
// an https form with nothing filled gives six messages.
QStringList xmlmissing(const TXmlOutputForm &form)
{
    QStringList messages;
    switch (form.protocol) {
    case TXmlProtocol::file:
        require(form.file, "Specifiy a file you're using file logging", messages);
        break;
    case TXmlProtocol::tcp:
        require(form.host, "Specifiy a host if you're using TCP", messages);
        require(form.port, "Specifiy a port if you're using TCP", messages);
        break;
    case TXmlProtocol::http:
        require(form.file, "Specifiy a script/file if you're using HTTP", messages);
        require(form.host, "Specifiy a host if you're using HTTP", messages);
        break;
    case TXmlProtocol::https:
        require(form.file, "Specifiy a script/file if you're using HTTPS", messages);
        require(form.host, "Specifiy a host if you're using HTTPS", messages);
        require(form.clientcert, "Specifiy a client certificate file if you're using HTTPS",
                messages);
        require(form.privatekey, "Specifiy a client public key file if you're using HTTPS",
                messages);
        require(form.servercert, "Specifiy a server certificate file if you're using HTTPS",
                messages);
        require(form.serverfile,
                "Specifiy a file with valid servers addresses if you're using HTTPS", messages);
        break;
    }
    return messages;
}

QString xmltarget(const TXmlOutputForm &form)
{
    // The port is optional for http and https and left out when empty; tcp always writes it,
    // because xmlmissing has already required it. For example, http with file "/x", host "h" and
    // no port gives "file=/x protocol=http host=h".
    const QString port = form.port.isEmpty() ? QString() : QStringLiteral(" port=") + form.port;
    switch (form.protocol) {
    case TXmlProtocol::file:
        return QStringLiteral("file=") + form.file;
    case TXmlProtocol::tcp:
        return QStringLiteral("protocol=tcp host=") + form.host + QStringLiteral(" port=") +
               form.port;
    case TXmlProtocol::http:
        return QStringLiteral("file=") + form.file + QStringLiteral(" protocol=http host=") +
               form.host + port;
    case TXmlProtocol::https:
        return QStringLiteral("file=") + form.file + QStringLiteral(" protocol=https host=") +
               form.host + port + QStringLiteral(" cert=") + form.clientcert +
               QStringLiteral(" key=") + form.privatekey + QStringLiteral(" ca=") +
               form.servercert + QStringLiteral(" server=") + form.serverfile;
    }
    return {};
}

// Snort's xml plugin takes one "sanatize=" per network; entries stand two blanks apart.
QString xmlsanatize(const QString &entries)
{
    const QString trimmed = entries.trimmed();
    if (trimmed.isEmpty())
        return {};
    // Runs of blanks separate entries too; an empty "sanatize=" would spoil the line.
    const QStringList parts = trimmed.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QString text;
    for (int i = 0; i < parts.size(); ++i) {
        // For example, "a  b" gives " sanatize=a  sanatize=b".
        text += QStringLiteral(" sanatize=") + parts.at(i);
        if (i + 1 < parts.size())
            text += QLatin1Char(' ');
    }
    return text;
}

} // namespace

TComposedOutput composefileoutput(const TFileOutputForm &form)
{
    // An empty result: no line and no message.
    if (form.filename.isEmpty())
        return {};
    return {fileprefix(form.choice) + form.filename, {}};
}

TComposedOutput composesyslogoutput(const TSyslogOutputForm &form)
{
    // Facility and priority are required; host is optional.
    if (form.facility.isEmpty() || form.priority.isEmpty())
        return {};
    QString line = QStringLiteral("output alert_syslog: ");
    // The port is written only with a host. For example, host "h", port "514", LOG_AUTH and
    // LOG_ALERT give "output alert_syslog: host=h:514, LOG_AUTH LOG_ALERT".
    if (!form.host.isEmpty()) {
        line += QStringLiteral("host=") + form.host;
        if (!form.port.isEmpty())
            line += QLatin1Char(':') + form.port;
        line += QStringLiteral(", ");
    }
    line += form.facility + QLatin1Char(' ') + form.priority;
    // The switches follow the order of syslogoptionnames, which must name the same four in the
    // same order.
    const bool switches[] = {form.cons, form.ndelay, form.perror, form.pid};
    const QStringList names = syslogoptionnames();
    for (int i = 0; i < names.size(); ++i) {
        if (switches[i])
            line += QLatin1Char(' ') + names.at(i);
    }
    return {line, {}};
}

TComposedOutput composedatabaseoutput(const TDatabaseOutputForm &form)
{
    // Type, database name and user are required; every other key is optional.
    if (form.type.isEmpty() || form.dbname.isEmpty() || form.user.isEmpty())
        return {};
    // The line ends in a comma. Each non-empty key then follows with a leading blank, and empty
    // keys are left out. For example, log, "mysql", "snort" and "u" give "output database: log,
    // mysql, dbname=snort user=u".
    QString line = QStringLiteral("output database: ") +
                   (form.log ? QStringLiteral("log") : QStringLiteral("alert")) +
                   QStringLiteral(", ") + form.type + QLatin1Char(',');
    const std::pair<const char *, const QString *> keys[] = {
        {" host=", &form.host},         {" port=", &form.port},
        {" dbname=", &form.dbname},     {" user=", &form.user},
        {" password=", &form.password}, {" sensor_name=", &form.sensor},
        {" encoding=", &form.encoding}, {" detail=", &form.detail},
    };
    for (const auto &[key, value] : keys) {
        if (!value->isEmpty())
            line += QLatin1String(key) + *value;
    }
    return {line, {}};
}

TComposedOutput composexmloutput(const TXmlOutputForm &form)
{
    // Any missing field stops here, and its messages go back to the caller.
    const QStringList missing = xmlmissing(form);
    if (!missing.isEmpty())
        return {std::nullopt, missing};
    // The parts go in a fixed order: mode, target, sanatize entries, encoding, then detail, which
    // is "full" when the form leaves it empty.
    QString line = QStringLiteral("output xml: ") +
                   (form.log ? QStringLiteral("log, ") : QStringLiteral("alert, ")) +
                   xmltarget(form) + xmlsanatize(form.sanatize) + xmlencoding(form.encoding) +
                   QStringLiteral(" detail=") +
                   (form.detail.isEmpty() ? QStringLiteral("full") : form.detail);
    return {line, {}};
}

TComposedOutput composesnmpoutput(const TSnmpOutputForm &form)
{
    QStringList missing;
    // All four fields are checked before refusing, so every message is shown at once.
    require(form.sensorid, "Specify a Sensor ID please", missing);
    require(form.version, "Specify a version number please", missing);
    require(form.address, "Specify the address please", missing);
    require(form.community, "Specify a community please", missing);
    // Privacy without authentication is refused.
    if (form.priv && !form.auth)
        missing.append(QStringLiteral(
            "Possible authentication modes are: Auth, AuthPriv or nothing selected"));
    if (!missing.isEmpty())
        return {std::nullopt, missing};

    QString line = QStringLiteral("output trap_snmp: alert, ") + form.sensorid +
                   QStringLiteral(", ") +
                   (form.inform ? QStringLiteral("inform, ") : QStringLiteral("trap, "));
    // Each option ends in a blank, so the address can follow directly after the last one written.
    auto option = [&line](const char *flag, const QString &value) {
        if (!value.isEmpty())
            line += QLatin1String(flag) + value + QLatin1Char(' ');
    };
    option("-v ", form.version);
    option("-p ", form.port);
    option("-u ", form.security);
    // The level is never empty, so "-l" is always written. For example, sensor "s1", version "2c",
    // no other options and no auth give "output trap_snmp: alert, s1, trap, -v 2c -l noAuthNoPriv"
    // followed by the address and community.
    const QString level =
        form.auth ? (form.priv ? QStringLiteral("authPriv") : QStringLiteral("authNoPriv"))
                  : QStringLiteral("noAuthNoPriv");
    option("-l ", level);
    option("-a ", form.authprotocol);
    option("-A ", form.authpassword);
    option("-x ", form.cipher);
    option("-X ", form.privpassword);
    line += form.address + QLatin1Char(' ') + form.community;
    return {line, {}};
}

TComposedOutput composecsvoutput(const TCsvOutputForm &form)
{
    if (form.file.isEmpty())
        return {};
    // The options follow after a blank even when empty, which leaves a trailing blank.
    return {QStringLiteral("output csv: ") + form.file + QLatin1Char(' ') + form.options, {}};
}

} // namespace qv
