/*
 * Plays out the taking of script slots in a fresh temporary folder, with slots held by the test
 * itself acting as other running copies. A row says which slots are held and which script files
 * lie in the folder. The test builds that state, takes one slot of its own and checks its index
 * and path, and then asks for the abandoned ones. That order matters: its own slot must already be
 * held, or its file would count as abandoned too.
 */
#include "pointer/kwinscriptslot.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

class TestKWinScriptSlot : public QObject
{
    Q_OBJECT

private slots:
    void takesLowestFreeSlot_data();
    void takesLowestFreeSlot();
};

void TestKWinScriptSlot::takesLowestFreeSlot_data()
{
    QTest::addColumn<QList<int>>("running");
    QTest::addColumn<QList<int>>("scriptFiles");
    QTest::addColumn<int>("expectedIndex");
    QTest::addColumn<QList<int>>("expectedAbandoned");

    // Running copies hold their slots and keep their script files.
    QTest::newRow("alone: the plain per-user name")
        << QList<int>{} << QList<int>{} << 0 << QList<int>{};
    QTest::newRow("beside a running copy") << QList{0} << QList{0} << 1 << QList<int>{};
    QTest::newRow("the gap an ended copy left") << QList{0, 2} << QList{0, 2} << 1 << QList<int>{};
    QTest::newRow("a killed lone copy's script is this copy's to replace")
        << QList<int>{} << QList{0} << 0 << QList<int>{};
    // Slot 1 is held, so 0 is the lowest free one and becomes our own. Of the files 0, 1, 2 and 5
    // that leaves 2 and 5 with no holder.
    QTest::newRow("killed copies' scripts abandoned, a running one's not")
        << QList{1} << QList{0, 1, 2, 5} << 0 << QList{2, 5};
}

void TestKWinScriptSlot::takesLowestFreeSlot()
{
    QFETCH(QList<int>, running);
    QFETCH(QList<int>, scriptFiles);
    QFETCH(int, expectedIndex);
    QFETCH(QList<int>, expectedAbandoned);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // Other copies take slots in order; then those not running let theirs go.
    std::vector<KWinScriptSlot> others;
    // A gap cannot be asked for directly, so the slots are filled up to the highest and some let
    // go: running {0, 2} takes 0, 1 and 2 and then drops 1. With nothing running, -1 skips the
    // loop.
    const int highest = running.isEmpty() ? -1 : *std::max_element(running.begin(), running.end());
    for (int index = 0; index <= highest; ++index) {
        others.push_back(KWinScriptSlot::takeFree(folder.path()));
        QCOMPARE(others.back().index(), index);
    }
    std::erase_if(others,
                  [&](const KWinScriptSlot &slot) { return !running.contains(slot.index()); });
    // Planted after the unwanted slots are let go, so that their ending cannot touch these files.
    for (const int index : scriptFiles) {
        QFile file(folder.filePath(KWinScriptSlot::scriptName(index) + QStringLiteral(".js")));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }

    const KWinScriptSlot own = KWinScriptSlot::takeFree(folder.path());
    QVERIFY(own.held());
    QCOMPARE(own.index(), expectedIndex);
    QCOMPARE(own.scriptPath(),
             folder.filePath(KWinScriptSlot::scriptName(expectedIndex) + QStringLiteral(".js")));

    QList<int> abandoned;
    for (const KWinScriptSlot &slot : KWinScriptSlot::takeAbandoned(folder.path()))
        abandoned.append(slot.index());
    // The order in which abandoned slots come back is not part of the check.
    std::sort(abandoned.begin(), abandoned.end());
    QCOMPARE(abandoned, expectedAbandoned);

    // Each name is distinct, and the first is the plain per-user one.
    QCOMPARE(KWinScriptSlot::scriptName(0), QStringLiteral("pupix2-pointer-%1").arg(getuid()));
    QVERIFY(KWinScriptSlot::scriptName(1) != KWinScriptSlot::scriptName(0));
}

QTEST_GUILESS_MAIN(TestKWinScriptSlot)
#include "tst_kwinscriptslot.moc"
