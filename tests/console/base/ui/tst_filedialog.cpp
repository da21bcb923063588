/*
 * Exercises FileDialog's test mode, where each request is recorded with its kind, title, folder
 * and filter and is answered from a queue of names. A queued empty name and an empty queue both
 * answer like a cancel, with an empty string. Switching test mode on clears both the records and
 * the queue. init relies on this so every test starts clean.
 */
#include "console/base/ui/filedialog.h"

#include <QTest>

using namespace qv;

class TestFileDialog : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void dialogsAreRecorded_data();
    void dialogsAreRecorded();
    void queuedNamesInOrderEmptyCancels();
    void switchingTestModeForgets();
};

void TestFileDialog::init()
{
    FileDialog::setTestMode(true);
}

void TestFileDialog::dialogsAreRecorded_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("filter");
    QTest::newRow("open") << int(FileDialog::Kind::Open) << QStringLiteral("Rules (*.rules)");
    QTest::newRow("save") << int(FileDialog::Kind::Save) << QStringLiteral("Text (*.txt)");
    // The directory chooser takes no filter, so its record holds an empty one.
    QTest::newRow("directory") << int(FileDialog::Kind::Directory) << QString();
}

void TestFileDialog::dialogsAreRecorded()
{
    QFETCH(int, kind);
    QFETCH(QString, filter);
    const QString title = QStringLiteral("Select a rule file");
    const QString dir = QStringLiteral("/tmp/rules");
    FileDialog::setNextFileName(QStringLiteral("/tmp/rules/a.rules"));
    QString name;
    switch (FileDialog::Kind(kind)) {
    case FileDialog::Kind::Open:
        name = FileDialog::getOpenFileName(nullptr, title, dir, filter);
        break;
    case FileDialog::Kind::Save:
        name = FileDialog::getSaveFileName(nullptr, title, dir, filter);
        break;
    case FileDialog::Kind::Directory:
        name = FileDialog::getExistingDirectory(nullptr, title, dir);
        break;
    }
    QCOMPARE(name, QStringLiteral("/tmp/rules/a.rules"));
    QCOMPARE(FileDialog::asked().size(), 1);
    const FileDialog::Asked asked = FileDialog::asked().first();
    QCOMPARE(int(asked.kind), kind);
    QCOMPARE(asked.title, title);
    QCOMPARE(asked.dir, dir);
    QCOMPARE(asked.filter, filter);
}

// Names are taken in queue order whatever dialog kind asks; four requests leave four records,
// including the cancelled second one.
void TestFileDialog::queuedNamesInOrderEmptyCancels()
{
    FileDialog::setNextFileName(QStringLiteral("/a"));
    FileDialog::setNextFileName(QString());
    FileDialog::setNextFileName(QStringLiteral("/c"));
    QCOMPARE(FileDialog::getOpenFileName(nullptr, QStringLiteral("1")), QStringLiteral("/a"));
    QVERIFY(FileDialog::getOpenFileName(nullptr, QStringLiteral("2")).isEmpty());
    QCOMPARE(FileDialog::getSaveFileName(nullptr, QStringLiteral("3")), QStringLiteral("/c"));
    // Nothing queued: cancelled.
    QVERIFY(FileDialog::getExistingDirectory(nullptr, QStringLiteral("4")).isEmpty());
    QCOMPARE(FileDialog::asked().size(), 4);
    QCOMPARE(FileDialog::asked().at(1).title, QStringLiteral("2"));
    FileDialog::clearAsked();
    QVERIFY(FileDialog::asked().isEmpty());
}

void TestFileDialog::switchingTestModeForgets()
{
    // A leftover record and a leftover queued name are both forgotten by setTestMode(true), even
    // though test mode is already on. The test ends with test mode off, and the next init turns it
    // back on.
    FileDialog::setNextFileName(QStringLiteral("/left/over"));
    FileDialog::getOpenFileName(nullptr, QStringLiteral("seen"));
    FileDialog::setNextFileName(QStringLiteral("/left/over"));
    FileDialog::setTestMode(true);
    QVERIFY(FileDialog::testMode());
    QVERIFY(FileDialog::asked().isEmpty());
    QVERIFY(FileDialog::getOpenFileName(nullptr, QStringLiteral("fresh")).isEmpty());
    FileDialog::setTestMode(false);
    QVERIFY(!FileDialog::testMode());
}

QTEST_MAIN(TestFileDialog)
#include "tst_filedialog.moc"
