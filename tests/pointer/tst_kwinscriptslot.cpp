/*
 * Checks how copies of a program share one folder through numbered slots, each with a lock and a
 * script file named after its index. The tests take slots with takeFree(), gather those of ended
 * copies with takeAbandoned(), and then look at what stands on disk. A slot is held as long as its
 * object lives, so the lifetime of the local slot objects decides which index comes next. Each row
 * works in temporary folders of its own, so no files pass from one row to the next.
 */
#include "pointer/kwinscriptslot.h"
#include "pointer/privatefolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <sys/stat.h>

namespace {
QByteArray contentOf(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened gives "(none)", which keeps it apart from an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
}
} // namespace

class TestKWinScriptSlot : public QObject
{
    Q_OBJECT

private slots:
    void takesLowestFreeSlot_data();
    void takesLowestFreeSlot();
    void plantedLinksAreNeverFollowed_data();
    void plantedLinksAreNeverFollowed();
    void privateRuntimeFolder_data();
    void privateRuntimeFolder();
};

void TestKWinScriptSlot::takesLowestFreeSlot_data()
{
    // running lists the slots still held, scriptFiles the indexes with a script on disk; an index
    // only in the second is a killed copy's.
    QTest::addColumn<QList<int>>("running");
    QTest::addColumn<QList<int>>("scriptFiles");
    QTest::addColumn<int>("expectedIndex");
    QTest::addColumn<QList<int>>("expectedAbandoned");

    // Running copies hold their slots and keep their script files.
    QTest::newRow("alone: the plain per-user name")
        << QList<int>{} << QList<int>{} << 0 << QList<int>{};
    QTest::newRow("beside a running copy") << QList{0} << QList{0} << 1 << QList<int>{};
    // Slots 0, 1 and 2 are taken and 1 is let go, so the next copy gets 1, not 3.
    QTest::newRow("the gap an ended copy left") << QList{0, 2} << QList{0, 2} << 1 << QList<int>{};
    QTest::newRow("a killed lone copy's script is this copy's to replace")
        << QList<int>{} << QList{0} << 0 << QList<int>{};
    // This copy takes the free slot 0 and slot 1 is held, so of the files 0, 1, 2 and 5 only the
    // last two have no holder.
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
    // With no running copy, -1 keeps the loop below from taking any slot.
    const int highest = running.isEmpty() ? -1 : *std::max_element(running.begin(), running.end());
    for (int index = 0; index <= highest; ++index) {
        others.push_back(KWinScriptSlot::takeFree(folder.path()));
        QCOMPARE(others.back().index(), index);
    }
    // Destroying a slot object gives its index back. The script files are made only afterwards, so
    // letting go has no say in which of them exist.
    std::erase_if(others,
                  [&](const KWinScriptSlot &slot) { return !running.contains(slot.index()); });
    for (const int index : scriptFiles) {
        QFile file(folder.filePath(KWinScriptSlot::scriptName(index) + QStringLiteral(".js")));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }

    // Must stay alive past takeAbandoned(): holding the slot is what keeps this copy's own index
    // out of the abandoned ones.
    const KWinScriptSlot own = KWinScriptSlot::takeFree(folder.path());
    QVERIFY(own.held());
    QCOMPARE(own.index(), expectedIndex);
    QCOMPARE(own.scriptPath(),
             folder.filePath(KWinScriptSlot::scriptName(expectedIndex) + QStringLiteral(".js")));

    QList<int> abandoned;
    for (const KWinScriptSlot &slot : KWinScriptSlot::takeAbandoned(folder.path()))
        abandoned.append(slot.index());
    // The order in which abandoned slots come is not part of what is checked.
    std::sort(abandoned.begin(), abandoned.end());
    QCOMPARE(abandoned, expectedAbandoned);

    // Each name is distinct, and the first is the plain per-user one.
    QCOMPARE(KWinScriptSlot::scriptName(0), QStringLiteral("pupix2-pointer-%1").arg(getuid()));
    QVERIFY(KWinScriptSlot::scriptName(1) != KWinScriptSlot::scriptName(0));
}

void TestKWinScriptSlot::plantedLinksAreNeverFollowed_data()
{
    QTest::addColumn<QString>("planted"); // a file name in the folder, or none
    QTest::addColumn<int>("expectedIndex");

    const QString plain = KWinScriptSlot::scriptName(0);
    QTest::newRow("a link at the lock's name: that slot is passed over")
        << plain + QStringLiteral(".lock") << 1;
    QTest::newRow("a link at the script's name: no script is written through it")
        << plain + QStringLiteral(".js") << 0;
}

void TestKWinScriptSlot::plantedLinksAreNeverFollowed()
{
    QFETCH(QString, planted);
    QFETCH(int, expectedIndex);

    QTemporaryDir folder, elsewhere;
    QVERIFY(folder.isValid() && elsewhere.isValid());
    const QString target = elsewhere.filePath(QStringLiteral("target"));
    const QString missing = elsewhere.filePath(QStringLiteral("missing"));
    QFile targetFile(target);
    QVERIFY(targetFile.open(QIODevice::WriteOnly));
    targetFile.write("precious");
    targetFile.close();
    // One link to a file that exists, one to a name that does not yet.
    const QString link = folder.filePath(planted);
    // Opening a dangling link for writing would create the file it points to, so this one shows a
    // follow that a link to an existing file could hide.
    const QString danglingLink = folder.filePath(KWinScriptSlot::scriptName(1) + ".lock");
    QVERIFY(QFile::link(target, link));
    if (expectedIndex == 1)
        QVERIFY(QFile::link(missing, danglingLink));

    KWinScriptSlot slot = KWinScriptSlot::takeFree(folder.path());
    // An expected index of 1 marks the row where the dangling link blocks slot 1 as well, which
    // leaves 2 as the lowest free one.
    const int expected = expectedIndex == 1 ? 2 : expectedIndex;
    QVERIFY(slot.held());
    QCOMPARE(slot.index(), expected);
    // Writing must fail just where the script's path is the planted link: it succeeds for slot 2
    // in the lock row and is refused for slot 0 in the script row.
    QCOMPARE(slot.writeScript("script"), slot.scriptPath() != link);
    // Removal is tried even after a refused write; the planted link has to outlast it, as the
    // checks below show.
    slot.removeScript();
    for (const KWinScriptSlot &abandoned : KWinScriptSlot::takeAbandoned(folder.path()))
        abandoned.removeScript();

    QCOMPARE(QFileInfo(link).symLinkTarget(), target);
    QCOMPARE(contentOf(target), QByteArray("precious"));
    QVERIFY(!QFileInfo::exists(missing));
}

void TestKWinScriptSlot::privateRuntimeFolder_data()
{
    QTest::addColumn<int>("runtimeMode");
    QTest::addColumn<QString>(
        "standing"); // at the program's folder: "", "dir 0755", "link", "file"
    QTest::addColumn<bool>("usable");

    QTest::newRow("the user's own runtime folder") << 0700 << "" << true;
    QTest::newRow("a folder left by an earlier run") << 0700 << "dir 0700" << true;
    QTest::newRow("a runtime folder others may write to") << 0777 << "" << false;
    QTest::newRow("a runtime folder its group may write to") << 0770 << "" << false;
    QTest::newRow("the program's folder open to others") << 0700 << "dir 0755" << false;
    QTest::newRow("a link at the program's folder") << 0700 << "link" << false;
    QTest::newRow("a file at the program's folder") << 0700 << "file" << false;
}

void TestKWinScriptSlot::privateRuntimeFolder()
{
    QFETCH(int, runtimeMode);
    QFETCH(QString, standing);
    QFETCH(bool, usable);

    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QString runtime = root.filePath(QStringLiteral("runtime"));
    QVERIFY(QDir().mkdir(runtime));
    const QString own = runtime + QStringLiteral("/pupix2");
    const QString elsewhere = root.filePath(QStringLiteral("elsewhere"));
    QVERIFY(QDir().mkdir(elsewhere));
    if (standing.startsWith(QLatin1String("dir"))) {
        QVERIFY(QDir().mkdir(own));
        // chmod() sets the mode outright, while the mode given at creation is cut by the umask.
        QCOMPARE(chmod(QFile::encodeName(own), standing.endsWith("0700") ? 0700 : 0755), 0);
    } else if (standing == QLatin1String("link")) {
        QVERIFY(QFile::link(elsewhere, own));
    } else if (standing == QLatin1String("file")) {
        QFile file(own);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    QCOMPARE(chmod(QFile::encodeName(runtime), mode_t(runtimeMode)), 0);

    // The leading :: picks the free function; inside this class the bare name means the test
    // itself.
    const QString folder = ::privateRuntimeFolder(runtime);
    QCOMPARE(folder, usable ? own : QString());
    // Slots are taken only in a folder of this user's alone.
    if (usable)
        QVERIFY(KWinScriptSlot::takeFree(folder).held());
    // Here the runtime folder itself is to hold the slots, so its own mode decides: 0770 and 0777
    // give a slot that is not held.
    QCOMPARE(KWinScriptSlot::takeFree(runtime).held(), runtimeMode == 0700);
    // A link followed in the "link" row would have left lock or script files here.
    QVERIFY(QDir(elsewhere).isEmpty());
    chmod(QFile::encodeName(runtime), 0700);
}

QTEST_GUILESS_MAIN(TestKWinScriptSlot)
#include "tst_kwinscriptslot.moc"
