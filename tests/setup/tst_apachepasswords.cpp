/*
 * Checks the Apache password-file lines against outside tools, not against the code's own output.
 * A basic line must be accepted by Apache's htpasswd for its password and refused for a wrong one.
 * It must use an apr1 hash with a new salt on each call and hold no plain password. apr1 must
 * reproduce a fixed known hash. A digest line must carry the MD5 of user, realm and password as
 * md5sum computes it.
 */
#include "setup/apachepasswords.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace qv;

// The password file lines, checked against Apache's own password tool and an independent MD5.
class TestApachePasswords : public QObject
{
    Q_OBJECT

private slots:
    void basicLineIsAcceptedByApachesTool_data();
    void basicLineIsAcceptedByApachesTool();
    void basicLineHasAFreshSaltAndNoPassword();
    void apr1MatchesAKnownHash();
    void digestLineIsTheMd5OfUserRealmAndPassword_data();
    void digestLineIsTheMd5OfUserRealmAndPassword();
};

void TestApachePasswords::basicLineIsAcceptedByApachesTool_data()
{
    QTest::addColumn<QString>("password");
    QTest::newRow("plain") << QStringLiteral("secret");
    // Quotes, blanks, dollar signs and backticks must reach the hash unchanged. htpasswd gets the
    // password as one process argument, not through a shell.
    QTest::newRow("quotes blanks dollar") << QStringLiteral("a \"b\" 'c' $HOME `x`");
    QTest::newRow("non-ASCII") << QStringLiteral("p\u00e4ssw\u00f6rt\u20ac");
    QTest::newRow("one character") << QStringLiteral("x");
    QTest::newRow("long") << QString(200, QLatin1Char('z'));
}

void TestApachePasswords::basicLineIsAcceptedByApachesTool()
{
    QFETCH(QString, password);
    const QString htpasswd = QStandardPaths::findExecutable(QStringLiteral("htpasswd"));
    // A missing tool fails the test instead of skipping it, so the check never passes unnoticed.
    if (htpasswd.isEmpty())
        QFAIL("htpasswd (apache2-utils) is not installed");
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("admin.txt"));
    const QString line = ApachePasswords::basicLine(QStringLiteral("marsh"), password);
    {
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        // The line ends with CR LF, so the tool must accept that ending too.
        out.write(line.toUtf8() + "\r\n");
    }
    const auto verify = [&](const QString &candidate) {
        QProcess tool;
        // -v verifies and -b takes the password from the command line. Exit code 0 means the
        // password matched.
        tool.start(htpasswd, {QStringLiteral("-vb"), file, QStringLiteral("marsh"), candidate});
        return tool.waitForFinished(10000) && tool.exitStatus() == QProcess::NormalExit &&
               tool.exitCode() == 0;
    };
    QVERIFY2(verify(password), qPrintable(line));
    // A wrong password must be refused, so a tool that accepts anything cannot make the test pass.
    QVERIFY(!verify(password + QLatin1Char('!')));
}

void TestApachePasswords::basicLineHasAFreshSaltAndNoPassword()
{
    const QString password = QStringLiteral("hunter22");
    const QString first = ApachePasswords::basicLine(QStringLiteral("marsh"), password);
    const QString second = ApachePasswords::basicLine(QStringLiteral("marsh"), password);
    // A line is the user, then $apr1$, an 8-character salt and a 22-character hash, both drawn
    // from dot, slash, digits and letters.
    static const QRegularExpression form(
        QStringLiteral("^marsh:\\$apr1\\$[./0-9A-Za-z]{8}\\$[./0-9A-Za-z]{22}$"));
    QVERIFY2(form.match(first).hasMatch(), qPrintable(first));
    QVERIFY(form.match(second).hasMatch());
    // Two calls with the same password differ only if each call takes a new salt.
    QVERIFY(first != second);
    QVERIFY(!first.contains(password));
}

void TestApachePasswords::apr1MatchesAKnownHash()
{
    // Written by `openssl passwd -apr1 -salt 8sFt66rZ password`.
    QCOMPARE(ApachePasswords::apr1(QStringLiteral("password"), QStringLiteral("8sFt66rZ")),
             QStringLiteral("$apr1$8sFt66rZ$CwW5jnBTcCMb9M9VZMRdm/"));
}

void TestApachePasswords::digestLineIsTheMd5OfUserRealmAndPassword_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::newRow("plain") << "marsh"
                           << "secret";
    QTest::newRow("quotes and blanks") << "admin"
                                       << "a \"b\" $c";
    QTest::newRow("non-ASCII") << "jos\u00e9"
                               << "\u00fcber";
}

void TestApachePasswords::digestLineIsTheMd5OfUserRealmAndPassword()
{
    QFETCH(QString, user);
    QFETCH(QString, password);
    const QString realm = QStringLiteral("Marshlight IDS authentication");
    QProcess md5sum;
    md5sum.start(QStringLiteral("md5sum"));
    QVERIFY(md5sum.waitForStarted());
    // The hash input is user:realm:password in UTF-8, so the non-ASCII row also checks the
    // encoding.
    md5sum.write((user + QLatin1Char(':') + realm + QLatin1Char(':') + password).toUtf8());
    md5sum.closeWriteChannel();
    QVERIFY(md5sum.waitForFinished());
    // md5sum prints 32 hex digits and then a name; only the digits are kept.
    const QString digest = QString::fromLatin1(md5sum.readAllStandardOutput().left(32));
    QCOMPARE(ApachePasswords::digestLine(user, realm, password),
             user + QLatin1Char(':') + realm + QLatin1Char(':') + digest);
}

QTEST_GUILESS_MAIN(TestApachePasswords)
#include "tst_apachepasswords.moc"
