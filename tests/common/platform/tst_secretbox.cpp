/*
 * Tests SecretBox, which turns a password into stored text and back with a 32-byte key file kept
 * beside the settings. protect returns base64 text whose decoded bytes start with QVP1, reports
 * success through ok and error, and creates the key file with mode 0600 when it first needs it.
 * unprotect returns a form and the clear text. Protected means the value decrypted. Clear means
 * the value has no mark and is taken as written. Undecryptable means a marked value failed, and
 * its clear text is then empty.
 */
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
    void markedValueThatDoesNotDecryptIsNeverClear_data();
    void markedValueThatDoesNotDecryptIsNeverClear();
    void damagedKeyFileIsNotReplaced();

private:
    // The object lives for the whole test run, so keyPath's default key file is shared and reused
    // by every test function and row.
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
    // A stored value must never carry the password in readable form.
    QVERIFY(!stored.contains(clear));
    // The decoded QVP1 mark is what separates protected values from older clear ones.
    QVERIFY(QByteArray::fromBase64(stored.toLatin1()).startsWith("QVP1"));
    // A second SecretBox on the same path must decrypt the value, so the key file and the stored
    // text hold all that is needed.
    const auto back = SecretBox(keyPath()).unprotect(stored);
    QCOMPARE(back.form, SecretBox::Form::Protected);
    QCOMPARE(back.clearText, clear);
    // A fresh nonce every time: the same password never gives the same stored text.
    QVERIFY(box.protect(clear) != stored);
}

void TestSecretBox::emptyStaysEmpty()
{
    const QString path = keyPath(QStringLiteral("empty.key"));
    SecretBox box(path);
    bool ok = false;
    // Empty input gives empty output and creates no key file, so saving an empty password never
    // writes a key.
    QCOMPARE(box.protect(QString(), &ok), QString());
    QVERIFY(ok);
    QVERIFY(!QFile::exists(path));
    const auto back = box.unprotect(QString());
    QCOMPARE(back.clearText, QString());
    // Empty stored text counts as Clear, not Undecryptable.
    QCOMPARE(back.form, SecretBox::Form::Clear);
}

void TestSecretBox::keyFileIsPrivateAndReused()
{
    // The parent folders do not exist; protect must create them along with the key.
    const QString path = m_dir.filePath(QStringLiteral("sub/folder/private.key"));
    SecretBox box(path);
    bool ok = false;
    const QString stored = box.protect(QStringLiteral("pw"), &ok);
    QVERIFY(ok);
    struct stat st
    {
    };
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
    // Masking with 0777 drops the file type bits, leaving only owner read and write.
    QCOMPARE(st.st_mode & 0777, 0600u);
    QFile key(path);
    QVERIFY(key.open(QIODevice::ReadOnly));
    const QByteArray first = key.readAll();
    QCOMPARE(first.size(), 32);
    key.close();
    box.protect(QStringLiteral("again"), &ok);
    QVERIFY(key.open(QIODevice::ReadOnly));
    // A later protect must reuse the existing key, since a new one would make earlier values
    // undecryptable.
    QCOMPARE(key.readAll(), first);
    QCOMPARE(box.unprotect(stored).clearText, QStringLiteral("pw"));
}

void TestSecretBox::keyFileBesideSettings()
{
    // The key file takes the settings file's base name with .key, in the same folder.
    QCOMPARE(SecretBox::keyFileBeside(QStringLiteral("/home/u/.config/tallowmere/registry.reg")),
             QStringLiteral("/home/u/.config/tallowmere/registry.key"));
}

void TestSecretBox::olderClearValueIsTakenAsClearText_data()
{
    QTest::addColumn<QString>("stored");
    QTest::newRow("word") << QStringLiteral("mysqlpass");
    // Valid base64 that lacks the mark still counts as clear text.
    QTest::newRow("looks like base64") << QStringLiteral("QUJDRA==");
    QTest::newRow("not latin") << QStringLiteral("\u4e2d\u6587");
    // Leading and trailing spaces must survive, because clear text comes back unchanged.
    QTest::newRow("spaces") << QStringLiteral("  pass word ");
}

void TestSecretBox::olderClearValueIsTakenAsClearText()
{
    QFETCH(QString, stored);
    SecretBox box(keyPath());
    // The key exists, so Clear can only come from the missing mark, not from a missing key.
    box.protect(QStringLiteral("make sure a key exists"));
    const auto back = box.unprotect(stored);
    QCOMPARE(back.form, SecretBox::Form::Clear);
    QCOMPARE(back.clearText, stored);
}

void TestSecretBox::markedValueThatDoesNotDecryptIsNeverClear_data()
{
    QTest::addColumn<QString>("keyFile");     // "" keeps the key that protected the value
    QTest::addColumn<QByteArray>("keyBytes"); // written over keyFile unless empty
    QTest::addColumn<QString>("damage");      // "", "tamper" or "cut"

    // No key file exists at all, yet the marked value must still count as Undecryptable, not
    // Clear.
    QTest::newRow("key file missing") << QStringLiteral("missing.key") << QByteArray() << QString();
    QTest::newRow("another installation's key")
        << QStringLiteral("other.key") << QByteArray(32, 'k') << QString();
    QTest::newRow("key file of the wrong size")
        << QStringLiteral("short.key") << QByteArray("short") << QString();
    QTest::newRow("tampered value") << QString() << QByteArray() << QStringLiteral("tamper");
    QTest::newRow("cut value") << QString() << QByteArray() << QStringLiteral("cut");
}

void TestSecretBox::markedValueThatDoesNotDecryptIsNeverClear()
{
    QFETCH(QString, keyFile);
    QFETCH(QByteArray, keyBytes);
    QFETCH(QString, damage);

    QString stored = SecretBox(keyPath()).protect(QStringLiteral("password"));
    if (damage == QLatin1String("tamper")) {
        QByteArray raw = QByteArray::fromBase64(stored.toLatin1());
        // Flipping one bit of the last byte must be caught, so any change to the stored bytes
        // makes the value fail.
        raw[raw.size() - 1] = char(raw.at(raw.size() - 1) ^ 1);
        stored = QString::fromLatin1(raw.toBase64());
    } else if (damage == QLatin1String("cut")) {
        // 12 base64 characters decode to 9 bytes: the mark survives, but the rest is far too
        // short.
        stored.truncate(12);
    }
    const QString key = keyFile.isEmpty() ? keyPath() : keyPath(keyFile);
    if (!keyBytes.isEmpty()) {
        QFile file(key);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(keyBytes);
    }

    const auto back = SecretBox(key).unprotect(stored);
    QCOMPARE(back.form, SecretBox::Form::Undecryptable);
    // A failed value never hands back the stored text as the password.
    QCOMPARE(back.clearText, QString());
}

void TestSecretBox::damagedKeyFileIsNotReplaced()
{
    const QString path = keyPath(QStringLiteral("damaged.key"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("short");
    file.close();
    // ok starts true, so the check below proves protect set it to false.
    bool ok = true;
    QString error;
    QCOMPARE(SecretBox(path).protect(QStringLiteral("pw"), &ok, &error), QString());
    QVERIFY(!ok);
    QVERIFY(error.contains(path));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // A key file of the wrong size makes protect fail with an error naming the path, and the file
    // is left as it was.
    QCOMPARE(file.readAll(), QByteArray("short"));
}

QTEST_GUILESS_MAIN(TestSecretBox)
#include "tst_secretbox.moc"
