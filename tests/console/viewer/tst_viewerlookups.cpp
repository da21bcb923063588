/*
 * Tests the viewer's look-up helpers. They cover how a selected text is sorted into the whois or
 * keyword field, how text is percent-encoded into a look-up address template, how settings replace
 * the built-in addresses, and how host names resolve to dotted addresses. Each data-driven test
 * pairs a _data function, which adds named rows, with a test function that fetches the columns by
 * the same names; QTest runs the test function once per row. The fields start from fixed old
 * values, so each row also shows which field a selection leaves untouched.
 */
#include "console/alerts/addresshelpers.h"
#include "console/viewer/lookupaddresses.h"
#include "console/viewer/lookupfields.h"

#include <QTest>
#include <QUrlQuery>

using namespace qv;

// What a selection puts into the look-up fields and the addresses the look-ups open.
class TestViewerLookups : public QObject
{
    Q_OBJECT

private slots:
    void selectionFillsFields_data();
    void selectionFillsFields();
    void lookupTextIsEncoded_data();
    void lookupTextIsEncoded();
    void settingsReplaceAddresses();
    void hostNamesResolveToDottedQuads();
};

void TestViewerLookups::selectionFillsFields_data()
{
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QString>("whois");
    QTest::addColumn<QString>("keyword");
    // The fields hold "old-host" and "old-keyword" before the selection.
    QTest::newRow("a click clears both") << QString() << QString() << QString();
    // A text with exactly three dots goes to whois, and the keyword field keeps its old value.
    QTest::newRow("an address fills whois only")
        << u"10.0.0.1"_qs << u"10.0.0.1"_qs << u"old-keyword"_qs;
    // A near-address with the wrong number of dots leaves both fields as they were, unlike a word,
    // which clears whois.
    QTest::newRow("two dots change nothing") << u"10.0.0"_qs << u"old-host"_qs << u"old-keyword"_qs;
    QTest::newRow("four dots change nothing")
        << u"1.2.3.4.5"_qs << u"old-host"_qs << u"old-keyword"_qs;
    QTest::newRow("with a port it is a keyword")
        << u"10.0.0.1:80"_qs << QString() << u"10.0.0.1:80"_qs;
    QTest::newRow("16 characters are a keyword")
        << u"192.168.100.100x"_qs << QString() << u"192.168.100.100x"_qs;
    // Only the count of dots is checked, not whether the parts are digits.
    QTest::newRow("three dots count, whatever between")
        << u"a.b.c.d"_qs << u"a.b.c.d"_qs << u"old-keyword"_qs;
    QTest::newRow("a word is a keyword") << u"SHELLCODE"_qs << QString() << u"SHELLCODE"_qs;
    QTest::newRow("a blank makes it a keyword") << u"ms sql.x"_qs << QString() << u"ms sql.x"_qs;
}

void TestViewerLookups::selectionFillsFields()
{
    QFETCH(QString, selected);
    QFETCH(QString, whois);
    QFETCH(QString, keyword);
    const LookupFields before{u"old-host"_qs, u"old-keyword"_qs};
    // The extra parentheses keep the comma inside the braced initializer from splitting the
    // QCOMPARE macro's arguments.
    QCOMPARE(selectiontolookup(selected, before), (LookupFields{whois, keyword}));
}

void TestViewerLookups::lookupTextIsEncoded_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("url");
    const QString base = u"http://127.0.0.1:8080/search?keyword=%1&x=1"_qs;
    QTest::newRow("plain") << u"SHELLCODE"_qs
                           << u"http://127.0.0.1:8080/search?keyword=SHELLCODE&x=1"_qs;
    // Reserved characters in the text must be percent-encoded, so the query keeps exactly the
    // keyword and x parameters.
    QTest::newRow("ampersand cannot add a parameter")
        << u"a&admin=1"_qs << u"http://127.0.0.1:8080/search?keyword=a%26admin%3D1&x=1"_qs;
    QTest::newRow("hash cannot cut the address")
        << u"a#b c"_qs << u"http://127.0.0.1:8080/search?keyword=a%23b%20c&x=1"_qs;
    // The template's %1 is filled once; a %1 typed as text is encoded to %251 instead of being
    // substituted again.
    QTest::newRow("a %1 in the text stays text")
        << u"%1"_qs << u"http://127.0.0.1:8080/search?keyword=%251&x=1"_qs;
    // Non-ASCII text is encoded as its UTF-8 bytes, each with uppercase hex.
    QTest::newRow("non-ASCII") << QString::fromUtf8("\xc3\xa4")
                               << u"http://127.0.0.1:8080/search?keyword=%C3%A4&x=1"_qs;
}

void TestViewerLookups::lookupTextIsEncoded()
{
    QFETCH(QString, text);
    QFETCH(QString, url);
    const QUrl made = lookupurl(u"http://127.0.0.1:8080/search?keyword=%1&x=1"_qs, text);
    QVERIFY(made.isValid());
    // Comparing the fully encoded string checks the escaping; reading the keyword item back
    // decoded checks that nothing was lost.
    QCOMPARE(made.toString(QUrl::FullyEncoded), url);
    QCOMPARE(QUrlQuery(made).queryItemValue(u"keyword"_qs, QUrl::FullyDecoded), text);
}

void TestViewerLookups::settingsReplaceAddresses()
{
    TConsoleSettings settings;
    const LookupAddresses builtin = lookupAddressesOf(settings);
    // Default settings give built-in templates that carry the %1 placeholder.
    QVERIFY(builtin.cvesearch.endsWith(u"keyword=%1"_qs));
    QVERIFY(builtin.whois.contains(u"%1"_qs));
    // Blanks around a setting are trimmed before it replaces the built-in address.
    settings.Lookupcvesearch = u" http://127.0.0.1:1/cve?keyword=%1 "_qs;
    settings.Lookupwhois = u"http://127.0.0.1:1/whois?q=%1"_qs;
    const LookupAddresses set = lookupAddressesOf(settings);
    QCOMPARE(set.cvesearch, u"http://127.0.0.1:1/cve?keyword=%1"_qs);
    QCOMPARE(set.whois, u"http://127.0.0.1:1/whois?q=%1"_qs);
}

void TestViewerLookups::hostNamesResolveToDottedQuads()
{
    QCOMPARE(hosttoip(u"127.0.0.1"_qs), u"127.0.0.1"_qs);
    // A name is resolved to a dotted address; a dotted address comes back unchanged, and empty
    // input gives empty output.
    QCOMPARE(hosttoip(u"localhost"_qs), u"127.0.0.1"_qs);
    QCOMPARE(hosttoip(QString()), QString());
    // Not a name at all: refused without asking any name server.
    QCOMPARE(hosttoip(u"no such host!"_qs), QString());
}

QTEST_GUILESS_MAIN(TestViewerLookups)
#include "tst_viewerlookups.moc"
