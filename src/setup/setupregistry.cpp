/*
 * Maps the setup answers to and from the settings tree, under an Apache key, a Snort key and the
 * console's key with its Objects, Options and Settings subkeys. loadanswers reads a previous run's
 * values into a record and leaves a field unchanged when no value is stored for it. The write
 * methods change the tree only in memory. commandline builds the Snort command line that is stored
 * in the console settings and also passed to the Snort service by SetupRun.
 */
#include "setup/setupregistry.h"

#include "common/platform/consolekey.h"
#include "common/platform/settingstree.h"

#include <QFile>

namespace qv {

namespace {

// These are the stored AuthType numbers. Any other stored number leaves the record's
// authentication unchanged.
constexpr quint32 authTypeMd5 = 1;
constexpr quint32 authTypeBasic = 2;

QString quoted(const QString &text)
{
    // The text is only wrapped in quotes; quotes inside it are not escaped.
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// The user name of the password file's first line: the text before its first ":", when there
// is at least one character before it.
QString passwordFileUser(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Only the first line counts. "admin:x" gives "admin", while ":x" or a line without a colon
    // gives an empty name.
    const QString line = QString::fromUtf8(file.readLine()).trimmed();
    const qsizetype colon = line.indexOf(QLatin1Char(':'));
    return colon >= 1 ? line.left(colon) : QString();
}

} // namespace

SetupRegistry::SetupRegistry(SettingsTree &tree) : m_tree(tree) {}

QString SetupRegistry::apacheKey()
{
    return machineRootKey() + QLatin1String("Software\\Tallowmere\\Marshlight\\Apache");
}

QString SetupRegistry::snortKey()
{
    return machineRootKey() + QLatin1String("Software\\Tallowmere\\Marshlight\\Snort");
}

QString SetupRegistry::consoleKey(const QString &subKey)
{
    const QString base = machineRootKey() + consoleProductKey();
    // "Objects", for example, gives the base key, a backslash and "Objects".
    return subKey.isEmpty() ? base : base + QLatin1Char('\\') + subKey;
}

void SetupRegistry::loadanswers(SetupRecord &record, const BundleFolder &folder,
                                const QStringList &adapterNames) const
{
    const QString apache = apacheKey();
    // The Apache answers are read only when their key exists, while each Snort value is read on
    // its own.
    if (m_tree.keyExists(apache)) {
        if (const auto value = m_tree.readString(apache, QStringLiteral("ServerName")))
            record.webname = *value;
        if (const auto value = m_tree.readDword(apache, QStringLiteral("Port")))
            record.port = QString::number(*value);
        if (const auto value = m_tree.readString(apache, QStringLiteral("AdminMail")))
            record.adminmail = *value;
        if (const auto value = m_tree.readDword(apache, QStringLiteral("AuthType"))) {
            if (*value == authTypeMd5)
                record.authentication = WebAuthentication::Md5;
            else if (*value == authTypeBasic)
                record.authentication = WebAuthentication::Basic;
        }
    }
    const QString snort = snortKey();
    if (const auto value = m_tree.readString(snort, QStringLiteral("Homenet")))
        record.snorthomeedit = *value;
    if (const auto value = m_tree.readString(snort, QStringLiteral("PrimaryDNS")))
        record.primarydns = *value;
    if (const auto value = m_tree.readString(snort, QStringLiteral("SecondaryDNS")))
        record.secondarydns = *value;
    // A stored interface name found in adapterNames is shown as its 1-based number, so the second
    // listed adapter gives "2". A name that is not listed is kept as text, and checksetup then
    // refuses it unless it is itself a valid number.
    if (const auto value =
            m_tree.readString(consoleKey(QStringLiteral("Objects")), QStringLiteral("Interface"))) {
        const qsizetype listed = adapterNames.indexOf(*value);
        record.nic = listed >= 0 ? QString::number(listed + 1) : *value;
    }
    // The user name comes from the password file only under Basic authentication, and only when
    // the file's first line holds one.
    if (record.authentication == WebAuthentication::Basic) {
        const QString user = passwordFileUser(folder.apachePasswords());
        if (!user.isEmpty())
            record.username = user;
    }
}

void SetupRegistry::writeanswers(const SetupRecord &record)
{
    const QString apache = apacheKey();
    m_tree.writeString(apache, QStringLiteral("ServerName"), record.webname);
    // In run, checksetup has already limited the port to digits in 1..65535 before this call, so
    // toUInt gives that number.
    m_tree.writeDword(apache, QStringLiteral("Port"), record.port.toUInt());
    m_tree.writeString(apache, QStringLiteral("AdminMail"), record.adminmail);
    m_tree.writeDword(apache, QStringLiteral("AuthType"),
                      record.authentication == WebAuthentication::Md5 ? authTypeMd5
                                                                      : authTypeBasic);
    const QString snort = snortKey();
    m_tree.writeString(snort, QStringLiteral("Homenet"), record.snorthomeedit);
    m_tree.writeString(snort, QStringLiteral("PrimaryDNS"), record.primarydns);
    m_tree.writeString(snort, QStringLiteral("SecondaryDNS"), record.secondarydns);
}

void SetupRegistry::writeconsolepaths(const BundleFolder &folder)
{
    const QString objects = consoleKey(QStringLiteral("Objects"));
    const QString options = consoleKey(QStringLiteral("Options"));
    const QString settings = consoleKey(QStringLiteral("Settings"));
    m_tree.writeString(objects, QStringLiteral("Snortexeedit"), folder.snortProgram());
    m_tree.writeString(objects, QStringLiteral("Rulefile"), folder.snortConf());
    m_tree.writeString(objects, QStringLiteral("Classification"), folder.snortClassification());
    // The alert log is the file alert.ids inside Snort's log folder.
    m_tree.writeString(options, QStringLiteral("SnortLogfile"),
                       folder.snortLogs() + QLatin1String("/alert.ids"));
    m_tree.writeString(settings, QStringLiteral("OinkPerl"), folder.oinkStartScript());
    m_tree.writeString(settings, QStringLiteral("Oinkscript"), folder.oinkScript());
    m_tree.writeString(settings, QStringLiteral("Oinkconf"), folder.oinkConf());
    m_tree.writeString(settings, QStringLiteral("Oinkrules"), folder.snortRules());
}

void SetupRegistry::writeconsoleoptions(const BundleFolder &folder, const SetupRecord &record,
                                        const QString &interfaceName)
{
    const QString options = consoleKey(QStringLiteral("Options"));
    m_tree.writeString(consoleKey(QStringLiteral("Objects")), QStringLiteral("Interface"),
                       interfaceName);
    m_tree.writeString(consoleKey(), QStringLiteral("Commandline"),
                       commandline(folder, interfaceName));
    m_tree.writeDword(options, QStringLiteral("Logview"), 1);
    // The ACID address is built from the DNS/IP and port answers as they were typed, with "/acid"
    // as the path.
    m_tree.writeString(options, QStringLiteral("ExternHTML"),
                       QStringLiteral("http://%1:%2/acid").arg(record.webname, record.port));
    m_tree.writeDword(consoleKey(QStringLiteral("Settings")), QStringLiteral("ExternHTMLRun"), 1);
}

QString SetupRegistry::commandline(const BundleFolder &folder, const QString &interfaceName)
{
    // The program, the configuration and the log folder are quoted so that paths with blanks each
    // stay one argument. The interface name is added without quotes. With an empty name, the line
    // ends in "-d -e -X".
    QString line = quoted(folder.snortProgram()) + QLatin1String(" -c ") +
                   quoted(folder.snortConf()) + QLatin1String(" -l ") + quoted(folder.snortLogs()) +
                   QLatin1String(" -d -e -X");
    if (!interfaceName.isEmpty())
        line += QLatin1String(" -i ") + interfaceName;
    return line;
}

} // namespace qv
