/*
 * Exercises MessageBox's test mode, where each box is recorded with its kind, a fixed title and
 * its text. Questions are answered from a queue of answers. With nothing queued, a question
 * returns its default button, or No when none is given. Setting test mode on clears both the
 * records and the queue.
 */
#include "console/base/ui/messagebox.h"

#include <QTest>

using namespace qv;

class TestMessageBox : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void boxesAreRecorded_data();
    void boxesAreRecorded();
    void queuedAnswersInOrder();
    void switchingTestModeForgets();
};

void TestMessageBox::init()
{
    MessageBox::setTestMode(true);
}

void TestMessageBox::boxesAreRecorded_data()
{
    // One row per kind; the question row also checks that an unanswered question returns No.
    QTest::addColumn<int>("kind");
    QTest::newRow("information") << int(MessageBox::Kind::Information);
    QTest::newRow("warning") << int(MessageBox::Kind::Warning);
    QTest::newRow("critical") << int(MessageBox::Kind::Critical);
    QTest::newRow("question") << int(MessageBox::Kind::Question);
}

void TestMessageBox::boxesAreRecorded()
{
    QFETCH(int, kind);
    const QString text = QStringLiteral("Stop Snort first!");
    switch (MessageBox::Kind(kind)) {
    case MessageBox::Kind::Information:
        MessageBox::information(nullptr, text);
        break;
    case MessageBox::Kind::Warning:
        MessageBox::warning(nullptr, text);
        break;
    case MessageBox::Kind::Critical:
        MessageBox::critical(nullptr, text);
        break;
    case MessageBox::Kind::Question:
        QCOMPARE(MessageBox::question(nullptr, text), QMessageBox::No);
        break;
    }
    QCOMPARE(MessageBox::shown().size(), 1);
    QCOMPARE(int(MessageBox::shown().first().kind), kind);
    QCOMPARE(MessageBox::shown().first().title, QStringLiteral("Quorvane"));
    QCOMPARE(MessageBox::shown().first().text, text);
}

// Example: two answers are queued and three questions asked. The first two get Yes and Cancel; the
// third finds the queue empty and returns its default, Yes. All three are recorded.
void TestMessageBox::queuedAnswersInOrder()
{
    MessageBox::setNextAnswer(QMessageBox::Yes);
    MessageBox::setNextAnswer(QMessageBox::Cancel);
    QCOMPARE(MessageBox::question(nullptr, QStringLiteral("first")), QMessageBox::Yes);
    QCOMPARE(MessageBox::question(nullptr, QStringLiteral("second"),
                                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel),
             QMessageBox::Cancel);
    // With no answer queued the default button answers.
    QCOMPARE(MessageBox::question(nullptr, QStringLiteral("third"),
                                  QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes),
             QMessageBox::Yes);
    QCOMPARE(MessageBox::shown().size(), 3);
    MessageBox::clearShown();
    QVERIFY(MessageBox::shown().isEmpty());
}

void TestMessageBox::switchingTestModeForgets()
{
    // The Yes queued before switching is dropped, so the next question gets the plain default No.
    MessageBox::setNextAnswer(QMessageBox::Yes);
    MessageBox::information(nullptr, QStringLiteral("seen"));
    MessageBox::setTestMode(true);
    QVERIFY(MessageBox::testMode());
    QVERIFY(MessageBox::shown().isEmpty());
    QCOMPARE(MessageBox::question(nullptr, QStringLiteral("again")), QMessageBox::No);
}

QTEST_MAIN(TestMessageBox)
#include "tst_messagebox.moc"
