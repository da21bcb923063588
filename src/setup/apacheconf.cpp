/*
 * Builds the lines of httpd.conf from the template in one pass. Each line is rewritten by a fixed
 * chain of substitutions that replace the shipped "C:/Marshlight/" paths and the server settings
 * with root and the setup answers. authenticationBlock's lines are inserted right after the
 * document folder's Directory tag. directoryTag makes the tags both for matching shipped lines and
 * for writing new ones, so the two always have the same form.
 */
#include "setup/apacheconf.h"

namespace qv {

namespace {

// The folder is inserted as given, so "/opt/m/Apache/htdocs" gives <Directory
// "/opt/m/Apache/htdocs">. A template line only matches if its case and separators are exactly the
// same.
QString directoryTag(const QString &folder)
{
    return QStringLiteral("<Directory \"%1\">").arg(folder);
}

// The lines that protect the document folder.
QStringList authenticationBlock(const SetupRecord &answers, const QString &root)
{
    // Md5 selects Digest with AuthDigestFile. Every other authentication value gives Basic with
    // AuthUserFile, which matches the line format ApachePasswords writes for that choice.
    const bool digest = answers.authentication == WebAuthentication::Md5;
    // The password file path keeps the doubled "/" after the bundle folder of the shipped block.
    const QString passwords = QLatin1Char('"') + root + QLatin1String("/Apache/passwd/admin.txt\"");
    return {
        digest ? QStringLiteral("AuthType Digest") : QStringLiteral("AuthType Basic"),
        QStringLiteral("AuthName \"%1\"").arg(QLatin1String(WebRealm)),
        (digest ? QStringLiteral("AuthDigestFile ") : QStringLiteral("AuthUserFile ")) + passwords,
        QStringLiteral("require user ") + answers.username,
    };
}

} // namespace

QStringList apacheconf(const QStringList &templateLines, const SetupRecord &answers,
                       const QString &root, const std::function<void()> &pastHalf)
{
    // Only with Md5 are the two commented-out digest module lines enabled; with Basic they stay
    // commented.
    const bool digest = answers.authentication == WebAuthentication::Md5;
    const QString shippedRoot = QStringLiteral("C:/Marshlight/");
    const QString documentTag = directoryTag(root + QLatin1String("Apache/htdocs"));
    const auto quoted = [&](const char *relative) {
        return QLatin1Char('"') + root + QLatin1String(relative) + QLatin1Char('"');
    };

    QStringList result;
    bool halfReported = false;
    // The rules test the current text of the line, so a later rule sees, and may replace, what an
    // earlier rule wrote.
    for (qsizetype i = 0; i < templateLines.size(); ++i) {
        QString line = templateLines.at(i);
        const auto contains = [&](const QString &text) { return line.contains(text); };
        const auto begins = [&](const QString &text) { return line.startsWith(text); };

        if (contains(QStringLiteral("ServerAdmin ")))
            line = QStringLiteral("ServerAdmin ") + answers.adminmail;
        if (begins(QStringLiteral("ServerName ")))
            line = QStringLiteral("ServerName ") + answers.webname;
        if (begins(QStringLiteral("Port ")))
            line = QStringLiteral("Port ") + answers.port;
        if (digest &&
            begins(QStringLiteral("#LoadModule digest_auth_module modules/mod_auth_digest.so")))
            line = QStringLiteral("LoadModule digest_auth_module modules/mod_auth_digest.so");
        if (digest && begins(QStringLiteral("#AddModule mod_auth_digest.c")))
            line = QStringLiteral("AddModule mod_auth_digest.c");
        if (contains(QStringLiteral("ServerRoot ")))
            line = QStringLiteral("ServerRoot ") + quoted("Apache");
        if (contains(QStringLiteral("LoadModule php4_module ")))
            line = QStringLiteral("LoadModule php4_module ") + quoted("php/sapi/php4apache.so");
        if (contains(QStringLiteral("DocumentRoot ")))
            line = QStringLiteral("DocumentRoot ") + quoted("Apache/htdocs");
        // The shipped document tag is rewritten before protectsDocuments is computed. That way the
        // block follows the rewritten tag, and also a template tag that already names root.
        if (contains(directoryTag(shippedRoot + QLatin1String("Apache/htdocs"))))
            line = documentTag;
        const bool protectsDocuments = contains(documentTag);
        if (contains(QStringLiteral("AuthUserFile c:/Marshlight/Apache/passwd/admin.txt")))
            line = QStringLiteral("AuthUserFile ") + quoted("Apache/passwd/admin.txt");
        if (contains(QStringLiteral("UserDir \"C:/Marshlight/Apache/users")))
            line = QStringLiteral("UserDir ") + quoted("Apache/users");
        if (contains(QStringLiteral("Alias /icons/")))
            line = QStringLiteral("Alias /icons/ ") + quoted("Apache/icons");
        if (contains(directoryTag(shippedRoot + QLatin1String("Apache/icons"))))
            line = directoryTag(root + QLatin1String("Apache/icons"));
        if (contains(QStringLiteral("ScriptAlias /cgi-bin/")))
            line = QStringLiteral("ScriptAlias /cgi-bin/ ") + quoted("Apache/cgi-bin");
        if (contains(QStringLiteral("<Directory \"C:/Marshlight/Apache/cgi-bin")))
            line = directoryTag(root + QLatin1String("Apache/cgi-bin"));

        result.append(line);
        if (protectsDocuments)
            result.append(authenticationBlock(answers, root));
        // (i + 1) * 2 > size fires after the first line past half. For 10 lines it fires at i = 5,
        // after the sixth line. For 1 line it fires after that line. An empty template never calls
        // pastHalf.
        if (!halfReported && (i + 1) * 2 > templateLines.size()) {
            halfReported = true;
            if (pastHalf)
                pastHalf();
        }
    }
    return result;
}

} // namespace qv
