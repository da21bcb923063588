/*
 * Runs data-driven tests for the alert-mail setting checks. isvalidemail decides whether one
 * address is acceptable. checkalertmailsettings reports each problem with the server, sender and
 * recipients through a callback and may rewrite Recipients in the settings. mailrecipients splits
 * the recipient string into a list. Each test function reads its row columns and compares the
 * results exactly, including the order of reported messages.
 */
#include "console/alerts/alertmailcheck.h"

#include <QTest>

using namespace qv;
using namespace Qt::StringLiterals;

class TestAlertMailCheck : public QObject
{
    Q_OBJECT

private slots:
    void isvalidemail_data();
    void isvalidemail();
    void checkalertmailsettings_data();
    void checkalertmailsettings();
    void mailrecipients_data();
    void mailrecipients();
};

// Rows accept letters, digits, dots, dashes and underscores around one "@". They reject a missing
// or second "@", an empty local part, a domain without a dot or with "..", the short domains
// shown, blanks, "+", and line breaks that would add another mail header line.
void TestAlertMailCheck::isvalidemail_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("valid");
    QTest::newRow("plain") << u"ops@example.org"_s << true;
    QTest::newRow("dashes and digits") << u"ids-1_a.b@mail-2.example.org"_s << true;
    QTest::newRow("no at") << u"ops.example.org"_s << false;
    QTest::newRow("double dot") << u"ops@example..org"_s << false;
    QTest::newRow("no local part") << u"@example.org"_s << false;
    QTest::newRow("short domain") << u"ops@a.b"_s << false;
    QTest::newRow("domain without dot") << u"ops@localhost"_s << false;
    QTest::newRow("dot too late") << u"ops@exampleo.r"_s << false;
    QTest::newRow("second at") << u"ops@x@example.org"_s << false;
    QTest::newRow("blank") << u"o ps@example.org"_s << false;
    QTest::newRow("plus") << u"ops+ids@example.org"_s << false;
    QTest::newRow("line feed") << u"ops@example.org\nBcc: x@example.org"_s << false;
    QTest::newRow("carriage return") << u"ops@example.org\r"_s << false;
}

void TestAlertMailCheck::isvalidemail()
{
    QFETCH(QString, address);
    QFETCH(bool, valid);
    QCOMPARE(qv::isvalidemail(address), valid);
}

// Messages come in the order server, sender, recipients. An empty sender or recipient list is
// named by the words "From" and "To", and a non-empty bad value by its own text. Trailing
// semicolons are trimmed from Recipients. In every other row Recipients is left as given.
void TestAlertMailCheck::checkalertmailsettings_data()
{
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("sender");
    QTest::addColumn<QString>("recipients");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QString>("tidied");
    const QString ok = u"ops@example.org"_s;
    QTest::newRow("all good") << u"mail"_s << ok << ok << QStringList() << ok;
    QTest::newRow("everything empty")
        << QString() << QString() << QString()
        << QStringList{u"AlertMail: Choose a SMTP server"_s,
                       u"AlertMail: \"From\" is an invalid e-mail address"_s,
                       u"AlertMail: \"To\" is an invalid e-mail address"_s}
        << QString();
    QTest::newRow("server with a line break")
        << u"mail\r\nRSET"_s << ok << ok
        << QStringList{u"AlertMail: mail\r\nRSET is an invalid SMTP server"_s} << ok;
    QTest::newRow("bad sender") << u"mail"_s << u"nobody"_s << ok
                                << QStringList{u"AlertMail: nobody is an invalid e-mail address"_s}
                                << ok;
    QTest::newRow("sender with header")
        << u"mail"_s << ok + u"\nBcc: x@example.org"_s << ok
        << QStringList{u"AlertMail: "_s + ok +
                       u"\nBcc: x@example.org is an invalid e-mail address"_s}
        << ok;
    QTest::newRow("trailing semicolons") << u"mail"_s << ok << u"a@example.org;b@example.org;;"_s
                                         << QStringList() << u"a@example.org;b@example.org"_s;
    QTest::newRow("one bad of two")
        << u"mail"_s << ok << u"a@example.org;bad"_s
        << QStringList{u"AlertMail: bad is an invalid e-mail address"_s} << u"a@example.org;bad"_s;
    // An empty piece between semicolons, or a piece too short to be an address such as "ab", gives
    // the list syntax message instead of a per-address one.
    QTest::newRow("double semicolon inside")
        << u"mail"_s << ok << u"a@example.org;;b@example.org"_s
        << QStringList{u"AlertMail: Syntax error in receipients address list"_s}
        << u"a@example.org;;b@example.org"_s;
    QTest::newRow("short piece")
        << u"mail"_s << ok << u"ab;c@example.org"_s
        << QStringList{u"AlertMail: Syntax error in receipients address list"_s}
        << u"ab;c@example.org"_s;
}

void TestAlertMailCheck::checkalertmailsettings()
{
    QFETCH(QString, server);
    QFETCH(QString, sender);
    QFETCH(QString, recipients);
    QFETCH(QStringList, messages);
    QFETCH(QString, tidied);
    TConsoleSettings settings;
    settings.SMTPserver = server;
    settings.Sender = sender;
    settings.Recipients = recipients;
    QStringList reported;
    // The callback appends each message in turn, so the comparison also checks the order of the
    // messages.
    qv::checkalertmailsettings(settings, [&reported](const QString &m) { reported.append(m); });
    QCOMPARE(reported, messages);
    QCOMPARE(settings.Recipients, tidied);
}

// The whole string is trimmed and split on ";", and a trailing empty piece is dropped. Pieces
// after the first keep their leading blank, as the second row shows.
void TestAlertMailCheck::mailrecipients_data()
{
    QTest::addColumn<QString>("recipients");
    QTest::addColumn<QStringList>("list");
    QTest::newRow("one, trimmed") << u" a@example.org "_s << QStringList{u"a@example.org"_s};
    QTest::newRow("two keep their blank") << u"a@example.org; b@example.org"_s
                                          << QStringList{u"a@example.org"_s, u" b@example.org"_s};
    QTest::newRow("trailing semicolon")
        << u"a@example.org;b@example.org;"_s << QStringList{u"a@example.org"_s, u"b@example.org"_s};
}

void TestAlertMailCheck::mailrecipients()
{
    QFETCH(QString, recipients);
    QFETCH(QStringList, list);
    QCOMPARE(qv::mailrecipients(recipients), list);
}

// Runs the test slots with a QCoreApplication and no GUI.
QTEST_GUILESS_MAIN(TestAlertMailCheck)
#include "tst_alertmailcheck.moc"
