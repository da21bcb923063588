#include "common/platform/secretbox.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

using namespace qv;

class TestSecretBox : public QObject
{
    Q_OBJECT

private slots:
    void roundTrip_data();
    void roundTrip();
    void emptyStaysEmpty();
    void keyFileIsPrivateAndReused();
    void keyFileBesideSettings();
    void olderClearValueIsTakenAsClearText_data();
    void olderClearValueIsTakenAsClearText();
    void wrongKeyGivesStoredText();
    void tamperedValueGivesStoredText();
    void damagedKeyFileIsNotReplaced();

private:
    QTemporaryDir m_dir;
    QString keyPath(const QString &name = QStringLiteral("registry.key")) const
    {
        return m_dir.filePath(name);
    }
};

void TestSecretBox::roundTrip_data()
{
    QTest::addColumn<QString>("clear");
    QTest::newRow("plain") << QStringLiteral("secret");
    QTest::newRow("unicode") << QStringLiteral("p\u00e4ss\u00b4w\u00f6rd \u4e2d");
    QTest::newRow("quotes and backslashes") << QStringLiteral("a\"b\\c'd");
    QTest::newRow("long") << QString(1000, QLatin1Char('x'));
}

void TestSecretBox::roundTrip()
{
    QFETCH(QString, clear);
    SecretBox box(keyPath());
    bool ok = false;
    QString error;
    const QString stored = box.protect(clear, &ok, &error);
    QVERIFY2(ok, qPrintable(error));
    QVERIFY(!stored.contains(clear));
    QVERIFY(QByteArray::fromBase64(stored.toLatin1()).startsWith("QVP1"));
    const auto back = SecretBox(keyPath()).unprotect(stored);
    QVERIFY(back.wasProtected);
    QCOMPARE(back.clearText, clear);
    // A fresh nonce every time: the same password never gives the same stored text.
    QVERIFY(box.protect(clear) != stored);
}

void TestSecretBox::emptyStaysEmpty()
{
    const QString path = keyPath(QStringLiteral("empty.key"));
    SecretBox box(path);
    bool ok = false;
    QCOMPARE(box.protect(QString(), &ok), QString());
    QVERIFY(ok);
    QVERIFY(!QFile::exists(path));
    const auto back = box.unprotect(QString());
    QCOMPARE(back.clearText, QString());
    QVERIFY(!back.wasProtected);
}

void TestSecretBox::keyFileIsPrivateAndReused()
{
    const QString path = m_dir.filePath(QStringLiteral("sub/folder/private.key"));
    SecretBox box(path);
    bool ok = false;
    const QString stored = box.protect(QStringLiteral("pw"), &ok);
    QVERIFY(ok);
    struct stat st
    {
    };
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
    QCOMPARE(st.st_mode & 0777, 0600u);
    QFile key(path);
    QVERIFY(key.open(QIODevice::ReadOnly));
    const QByteArray first = key.readAll();
    QCOMPARE(first.size(), 32);
    key.close();
    box.protect(QStringLiteral("again"), &ok);
    QVERIFY(key.open(QIODevice::ReadOnly));
    QCOMPARE(key.readAll(), first);
    QCOMPARE(box.unprotect(stored).clearText, QStringLiteral("pw"));
}

void TestSecretBox::keyFileBesideSettings()
{
    QCOMPARE(SecretBox::keyFileBeside(QStringLiteral("/home/u/.config/tallowmere/registry.reg")),
             QStringLiteral("/home/u/.config/tallowmere/registry.key"));
}

void TestSecretBox::olderClearValueIsTakenAsClearText_data()
{
    QTest::addColumn<QString>("stored");
    QTest::newRow("word") << QStringLiteral("mysqlpass");
    QTest::newRow("looks like base64") << QStringLiteral("QUJDRA==");
    QTest::newRow("magic but short") << QString::fromLatin1(QByteArray("QVP1abc").toBase64());
    QTest::newRow("not latin") << QStringLiteral("\u4e2d\u6587");
    QTest::newRow("spaces") << QStringLiteral("  pass word ");
}

void TestSecretBox::olderClearValueIsTakenAsClearText()
{
    QFETCH(QString, stored);
    SecretBox box(keyPath());
    box.protect(QStringLiteral("make sure a key exists"));
    const auto back = box.unprotect(stored);
    QVERIFY(!back.wasProtected);
    QCOMPARE(back.clearText, stored);
}

void TestSecretBox::wrongKeyGivesStoredText()
{
    const QString stored =
        SecretBox(keyPath(QStringLiteral("one.key"))).protect(QStringLiteral("pw"));
    SecretBox other(keyPath(QStringLiteral("two.key")));
    QVERIFY(!other.unprotect(stored).wasProtected); // no key file yet
    QVERIFY(QFile::exists(keyPath(QStringLiteral("one.key"))));
    QVERIFY(!QFile::exists(keyPath(QStringLiteral("two.key"))));
    other.protect(QStringLiteral("creates the other key"));
    const auto back = other.unprotect(stored);
    QVERIFY(!back.wasProtected);
    QCOMPARE(back.clearText, stored);
}

void TestSecretBox::tamperedValueGivesStoredText()
{
    SecretBox box(keyPath());
    const QString stored = box.protect(QStringLiteral("password"));
    QByteArray raw = QByteArray::fromBase64(stored.toLatin1());
    raw[raw.size() - 1] = char(raw.at(raw.size() - 1) ^ 1);
    const QString tampered = QString::fromLatin1(raw.toBase64());
    const auto back = box.unprotect(tampered);
    QVERIFY(!back.wasProtected);
    QCOMPARE(back.clearText, tampered);
}

void TestSecretBox::damagedKeyFileIsNotReplaced()
{
    const QString path = keyPath(QStringLiteral("damaged.key"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("short");
    file.close();
    bool ok = true;
    QString error;
    QCOMPARE(SecretBox(path).protect(QStringLiteral("pw"), &ok, &error), QString());
    QVERIFY(!ok);
    QVERIFY(error.contains(path));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("short"));
}

QTEST_GUILESS_MAIN(TestSecretBox)
#include "tst_secretbox.moc"
