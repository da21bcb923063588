/*
 * Checks moveitem on a four-row tree with a second column and check states. It returns the moved
 * row's new index, or -1 for the two out-of-range rows, where order and selection stay as they
 * were. After a move only the moved row is selected and current, and its texts and check state go
 * with it.
 */
#include "console/base/ui/moveitem.h"

#include <QTest>
#include <QTreeWidget>

using namespace qv;

// Moving a row of a list with its texts and check state, as the up/down spins of the wizards do.
class TestMoveItem : public QObject
{
    Q_OBJECT

private slots:
    void move_data();
    void move();
};

namespace {

// Converts a Latin-1 literal for comparison with item texts.
QString text(const char *latin1)
{
    return QLatin1String(latin1);
}

} // namespace

void TestMoveItem::move_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QString>("order");
    QTest::addColumn<int>("selected");

    // Down passes position + 2, up position - 1.
    QTest::newRow("first down") << 0 << 2 << "BACD" << 1;
    // Example: moving from 2 to 4 inserts C after the last row, giving ABDC with C at 3; moving
    // from 1 to 1 changes nothing and still returns 1.
    QTest::newRow("third down to last") << 2 << 4 << "ABDC" << 3;
    QTest::newRow("second up to first") << 1 << 0 << "BACD" << 0;
    QTest::newRow("last up") << 3 << 2 << "ABDC" << 2;
    QTest::newRow("to its own place") << 1 << 1 << "ABCD" << 1;
    QTest::newRow("from outside") << 4 << 2 << "ABCD" << -1;
    QTest::newRow("to outside") << 3 << 5 << "ABCD" << -1;
}

void TestMoveItem::move()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QString, order);
    QFETCH(int, selected);

    QTreeWidget list;
    list.setColumnCount(2);
    list.setSelectionMode(QAbstractItemView::ExtendedSelection);
    for (const char *name : {"A", "B", "C", "D"}) {
        auto *item = new QTreeWidgetItem({text(name), text(name).toLower()});
        item->setCheckState(0, QLatin1String(name) == QLatin1String("B") ? Qt::Unchecked
                                                                         : Qt::Checked);
        list.addTopLevelItem(item);
    }
    // Row D starts selected; a successful move replaces this selection, while a refused one keeps
    // it.
    list.topLevelItem(3)->setSelected(true);

    QCOMPARE(moveitem(&list, from, to), selected);
    QString texts;
    for (int row = 0; row < list.topLevelItemCount(); ++row) {
        const QTreeWidgetItem *item = list.topLevelItem(row);
        texts += item->text(0);
        // Sub-texts and check states travel with their row.
        QCOMPARE(item->text(1), item->text(0).toLower());
        QCOMPARE(item->checkState(0), item->text(0) == text("B") ? Qt::Unchecked : Qt::Checked);
    }
    QCOMPARE(texts, order);
    if (selected >= 0) {
        QCOMPARE(list.selectedItems().size(), 1);
        QCOMPARE(list.selectedItems().first(), list.topLevelItem(selected));
        QCOMPARE(list.currentItem(), list.topLevelItem(selected));
    } else {
        QCOMPARE(list.selectedItems().size(), 1);
        QCOMPARE(list.selectedItems().first()->text(0), text("D"));
    }
}

QTEST_MAIN(TestMoveItem)
#include "tst_moveitem.moc"
