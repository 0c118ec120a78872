// The settings kept ready for a save from another thread: saved as the close query saves them.
#include "app/settingssnapshot.h"
#include "settings/settingskeypath.h"
#include "settings/settingsstore.h"
#include "support/configfolder.h"

#include <QTest>
#include <sys/stat.h>
#include <thread>

namespace {
// Holds no hiritu and no eye sections, so when those are found after the save, the save wrote
// them.
const QByteArray stored = "Windows Registry Editor Version 5.00\n\n"
                          "[HKEY_CURRENT_USER\\Kavrel\\Pupix2\\MainForm]\n"
                          "\"width\"=\"40\"\n\"kuromeSize\"=\"100\"\n";

// Opens the store afresh each time, so the value comes from the file; -1 means it is missing.
int readBack(const char *section, const char *name)
{
    return openSettingsStore(kSettingsKeyPath)->readInteger(section, name, -1);
}
} // namespace

class TestSettingsSnapshot : public QObject
{
    Q_OBJECT

private slots:
    void savesLikeTheCloseQuery_data();
    void savesLikeTheCloseQuery();
};

void TestSettingsSnapshot::savesLikeTheCloseQuery_data()
{
    QTest::addColumn<bool>("rightShown");
    QTest::addColumn<bool>("saveFails");

    QTest::newRow("both eyes shown") << true << false;
    QTest::newRow("right eye hidden: its place stays") << false << false;
    QTest::newRow("the save fails: nothing changes") << true << true;
}

void TestSettingsSnapshot::savesLikeTheCloseQuery()
{
    QFETCH(bool, rightShown);
    QFETCH(bool, saveFails);

    ConfigFolder folder;
    QVERIFY(folder.writeStore(stored));
    SettingsSnapshot::Settings settings;
    {
        // panelSeen travels with the loaded values into the snapshot. The inner block ends this
        // store before the other copy writes.
        auto store = openSettingsStore(kSettingsKeyPath, settings.panelSeen);
        loadPanelSettings(*store, settings.panel);
    }
    // This copy's own change, 40 to 42, which the save must write.
    settings.panel.width = 42;
    settings.left = SettingsSnapshot::Eye{{10, 20, 30, 40}, {}};
    if (rightShown)
        settings.right = SettingsSnapshot::Eye{{50, 60, 0, 0}, {}};
    SettingsSnapshot snapshot;
    QVERIFY(snapshot.isEmpty());
    snapshot.update(settings);
    QVERIFY(!snapshot.isEmpty());

    // Another copy changes a value meanwhile.
    {
        // A record of its own makes this store behave as a second copy of the program would.
        SeenValues other;
        auto store = openSettingsStore(kSettingsKeyPath, other);
        store->writeInteger("MainForm", "kuromeSize", 120);
        store->close();
    }
    // Taken after the other copy's write, so a failed save must leave its 120 in place too.
    const QByteArray before = folder.storeText();
    const QByteArray kavrel = QFile::encodeName(folder.path() + "/Kavrel");
    // The save is made to fail by opening the folder to every user, not by withdrawing rights.
    if (saveFails)
        QCOMPARE(::chmod(kavrel.constData(), 0777), 0);
    int exitCode = -1;
    // The join comes before exitCode is read, so the plain int needs no lock.
    std::thread([&] { exitCode = snapshot.save(); }).join();
    // Put back before the checks, as a failed check leaves the function at once.
    QCOMPARE(::chmod(kavrel.constData(), 0700), 0);

    if (saveFails) {
        QCOMPARE(exitCode, 1);
        QCOMPARE(folder.storeText(), before);
        return;
    }
    QCOMPARE(exitCode, 0);
    QCOMPARE(readBack("MainForm", "width"), 42);
    // The snapshot still holds 100 here, but this copy never changed it, so the other copy's 120
    // must survive.
    QCOMPARE(readBack("MainForm", "kuromeSize"), 120);
    QCOMPARE(readBack("MainForm", "hiritu"), 100);
    QCOMPARE(readBack("LeftEye", "left"), 10);
    QCOMPARE(readBack("LeftEye", "height"), 40);
    // A hidden eye leaves settings.right unset, and the save must then add no place for it.
    QCOMPARE(readBack("RightEye", "left"), rightShown ? 50 : -1);
}

QTEST_GUILESS_MAIN(TestSettingsSnapshot)
#include "tst_settingssnapshot.moc"
