/*
 * Checks how the panel's settings are loaded from and saved to the store file: which values are
 * read, in what order, what a missing or malformed one does, and the exact text a save leaves.
 * Most tests write the file by hand, run the load or save on a plain file store, and compare the
 * whole settings record with one built from the defaults, so a field changed by mistake shows as
 * well. The last test wraps the store to check that a save leaves another copy's changes alone.
 */
#include "settings/changesonlystore.h"
#include "settings/filesettingsstore.h"
#include "settings/panelsettings.h"
#include "settingstestsupport.h"

#include <QTest>

namespace {

const QByteArray header = "Windows Registry Editor Version 5.00\n\n";
const QByteArray mainFormHeader = "[HKEY_CURRENT_USER\\Kavrel\\Pupix2\\MainForm]\n";

// Every value differs from its default, so a value loaded or not loaded shows.
const QByteArray allValues = "\"vis\"=\"0\"\n"
                             "\"shirome\"=\"1\"\n"
                             "\"kurome\"=\"2\"\n"
                             "\"mabuta\"=\"3\"\n"
                             "\"mabataki\"=\"1\"\n"
                             "\"pea\"=\"0\"\n"
                             "\"MonoEye\"=\"0\"\n"
                             "\"top\"=\"4\"\n"
                             "\"kuromeSize\"=\"5\"\n"
                             "\"hiritu\"=\"6\"\n"
                             "\"left\"=\"7\"\n"
                             "\"width\"=\"8\"\n"
                             "\"pupixh\"=\"9\"\n"
                             "\"Lkakudo\"=\"10\"\n"
                             "\"Rkakudo\"=\"11\"\n"
                             "\"rinkaku\"=\"12\"\n"
                             "\"N1\"=\"1\"\n";

// Must match allValues field by field; a value added to one has to be added to the other. N1 is
// held in shut, and topMost and doze keep their defaults because allValues has no lines for them.
PanelSettings allValuesLoaded()
{
    PanelSettings s;
    s.vis = false;
    s.shirome = 1;
    s.kurome = 2;
    s.mabuta = 3;
    s.mabataki = true;
    s.pea = false;
    s.monoEye = false;
    s.top = 4;
    s.kuromeSize = 5;
    s.hiritu = 6;
    s.left = 7;
    s.width = 8;
    s.pupixh = 9;
    s.lkakudo = 10;
    s.rkakudo = 11;
    s.rinkaku = 12;
    s.shut = true;
    return s;
}

// Turns the thrown error into text that can be compared. The settings go in by reference, so
// whatever was loaded before the error stays with the caller for checking. The text for no error
// matches no expected message, so a load that wrongly succeeds fails the test.
std::string loadError(SettingsStore &store, PanelSettings &settings)
{
    try {
        loadPanelSettings(store, settings);
    } catch (const StoreError &error) {
        return error.what();
    }
    return "<no error>";
}

} // namespace

class TestPanelSettings : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void loadsEveryValue();
    void loadStopsAtNonTextValue_data();
    void loadStopsAtNonTextValue();
    void missingValuesKeepCurrentContent();
    void closedStateDefaultsToOpen();
    void saveWritesAllValuesInOrder();
    void saveRepairsNonTextValue();
    void additionsReadByTheirRules_data();
    void additionsReadByTheirRules();
    void anotherCopysChangeToAnyValueStays();

private:
    // Replaced by init() before each test and each data row; m_file is the path of the store
    // inside this folder and is of use only as long as the folder lives.
    std::unique_ptr<ConfigFolder> m_folder;
    std::string m_file;
};

void TestPanelSettings::init()
{
    m_folder = std::make_unique<ConfigFolder>();
    QVERIFY(m_folder->isValid());
    m_file = m_folder->storeFile().toStdString();
}

void TestPanelSettings::loadsEveryValue()
{
    QVERIFY(putFileBytes(QString::fromStdString(m_file), header + mainFormHeader + allValues));
    FileSettingsStore store(m_file, "Kavrel\\Pupix2");
    PanelSettings settings;
    loadPanelSettings(store, settings);
    QVERIFY(settings == allValuesLoaded());
}

// Each row spoils one value of allValues. The count is that value's place in load order: ten
// values come before "left", so ten must be loaded and the rest untouched.
void TestPanelSettings::loadStopsAtNonTextValue_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<int>("valuesLoaded"); // in load order, before the failing one

    QTest::newRow("vis, the first value") << QByteArray("vis") << 0;
    QTest::newRow("left, in the middle") << QByteArray("left") << 10;
    QTest::newRow("N1, the last value") << QByteArray("N1") << 16;
}

void TestPanelSettings::loadStopsAtNonTextValue()
{
    QFETCH(QByteArray, name);
    QFETCH(int, valuesLoaded);

    QByteArray values = allValues;
    // The quotes and the equals sign are part of the search, so only a whole name at the start of
    // its value is found.
    const QByteArray line = "\"" + name + "\"=\"";
    const qsizetype at = values.indexOf(line);
    // Replaces the line up to its line end, which stays: "left"="7" becomes "left"=dword:00000001.
    // The other lines are still good text, so only this one can stop the load.
    values.replace(at, values.indexOf('\n', at) - at, "\"" + name + "\"=dword:00000001");
    QVERIFY(putFileBytes(QString::fromStdString(m_file), header + mainFormHeader + values));

    FileSettingsStore store(m_file, "Kavrel\\Pupix2");
    PanelSettings settings;
    // The message must name the value at fault.
    QCOMPARE(loadError(store, settings), "'" + name.toStdString() + "' のデータ型が不正です");

    // Load order: vis shirome kurome mabuta mabataki pea MonoEye top kuromeSize hiritu left ...
    const PanelSettings loaded = allValuesLoaded();
    // Starts from the defaults. Comparing the whole record afterwards shows both that the values
    // before the bad one arrived and that none after it did.
    PanelSettings expected;
    // One step per value, in load order, so that running the first n steps gives the state after n
    // loaded values. N1 has no step, since no row gets past it. A value added to the load needs
    // its step at the same place, and the counts of the rows behind it go up by one.
    const std::function<void()> copies[] = {
        [&] { expected.vis = loaded.vis; },
        [&] { expected.shirome = loaded.shirome; },
        [&] { expected.kurome = loaded.kurome; },
        [&] { expected.mabuta = loaded.mabuta; },
        [&] { expected.mabataki = loaded.mabataki; },
        [&] { expected.pea = loaded.pea; },
        [&] { expected.monoEye = loaded.monoEye; },
        [&] { expected.top = loaded.top; },
        [&] { expected.kuromeSize = loaded.kuromeSize; },
        [&] { expected.hiritu = loaded.hiritu; },
        [&] { expected.left = loaded.left; },
        [&] { expected.width = loaded.width; },
        [&] { expected.pupixh = loaded.pupixh; },
        [&] { expected.lkakudo = loaded.lkakudo; },
        [&] { expected.rkakudo = loaded.rkakudo; },
        [&] { expected.rinkaku = loaded.rinkaku; },
    };
    for (int i = 0; i < valuesLoaded; ++i)
        copies[i]();
    QVERIFY(settings == expected);
}

void TestPanelSettings::missingValuesKeepCurrentContent()
{
    // "width" missing while "pupixh" is present: the width keeps what the panel already had.
    QVERIFY(putFileBytes(QString::fromStdString(m_file),
                         header + mainFormHeader + "\"pupixh\"=\"77\"\n"));
    FileSettingsStore store(m_file, "Kavrel\\Pupix2");
    PanelSettings settings;
    // Set by hand to stand for what the panel already has; neither value is in the file, so both
    // must come through the load unchanged.
    settings.width = 40;
    settings.top = 500;
    loadPanelSettings(store, settings);

    PanelSettings expected;
    expected.width = 40;
    expected.top = 500;
    expected.pupixh = 77;
    QVERIFY(settings == expected);
}

// N1 is the exception to keeping the current content: when it is missing, the load sets shut to
// false even though it was true before. Nothing is written to the store beforehand, so every value
// is missing here.
void TestPanelSettings::closedStateDefaultsToOpen()
{
    FileSettingsStore store(m_file, "Kavrel\\Pupix2");
    PanelSettings settings;
    settings.shut = true;
    loadPanelSettings(store, settings);
    QCOMPARE(settings.shut, false);
}

void TestPanelSettings::saveWritesAllValuesInOrder()
{
    // An existing "MainForm" block takes "top" although it is written to "Mainform".
    QVERIFY(putFileBytes(QString::fromStdString(m_file),
                         header + "[HKEY_CURRENT_USER\\Kavrel\\Pupix2]\n\n" + mainFormHeader +
                             "\"kept\"=\"1\"\n\n[HKEY_CURRENT_USER\\Kavrel\\Pupix2\\LeftEye]\n"
                             "\"top\"=\"3\"\n"));
    FileSettingsStore store(m_file, "Kavrel\\Pupix2");
    savePanelSettings(store, allValuesLoaded());
    store.close();

    // The save order is not the load order: "MonoEye" comes before "mabuta", for example, and
    // "left" before "pea". TopMost and Doze come last, as 0, because allValuesLoaded() leaves them
    // at their defaults.
    const QByteArray savedOrder = "\"vis\"=\"0\"\n"
                                  "\"shirome\"=\"1\"\n"
                                  "\"kurome\"=\"2\"\n"
                                  "\"MonoEye\"=\"0\"\n"
                                  "\"mabuta\"=\"3\"\n"
                                  "\"mabataki\"=\"1\"\n"
                                  "\"top\"=\"4\"\n"
                                  "\"left\"=\"7\"\n"
                                  "\"pea\"=\"0\"\n"
                                  "\"kuromeSize\"=\"5\"\n"
                                  "\"hiritu\"=\"6\"\n"
                                  "\"width\"=\"8\"\n"
                                  "\"pupixh\"=\"9\"\n"
                                  "\"Lkakudo\"=\"10\"\n"
                                  "\"Rkakudo\"=\"11\"\n"
                                  "\"rinkaku\"=\"12\"\n"
                                  "\"N1\"=\"1\"\n"
                                  "\"TopMost\"=\"0\"\n"
                                  "\"Doze\"=\"0\"\n";
    // The whole file is compared, so the save must also leave alone what it does not own: "kept"
    // stays ahead of the new values, the empty key stays, and the "top" of LeftEye is still 3
    // although the panel saves a "top" too.
    QCOMPARE(fileBytes(QString::fromStdString(m_file)),
             header + "[HKEY_CURRENT_USER\\Kavrel\\Pupix2]\n\n" + mainFormHeader +
                 "\"kept\"=\"1\"\n" + savedOrder +
                 "\n[HKEY_CURRENT_USER\\Kavrel\\Pupix2\\LeftEye]\n\"top\"=\"3\"\n");

    // The key is spelled with a small k here, so finding the values again shows that the key's
    // case does not matter.
    FileSettingsStore reopened(m_file, "kavrel\\Pupix2");
    PanelSettings settings;
    loadPanelSettings(reopened, settings);
    QVERIFY(settings == allValuesLoaded());
}

// A value of the wrong kind stops the load but must not last: the next save writes it as text, and
// later loads run through.
void TestPanelSettings::saveRepairsNonTextValue()
{
    QVERIFY(putFileBytes(QString::fromStdString(m_file),
                         header + mainFormHeader + "\"vis\"=dword:00000000\n"));
    {
        FileSettingsStore store(m_file, "Kavrel\\Pupix2");
        PanelSettings settings;
        QCOMPARE(loadError(store, settings), std::string("'vis' のデータ型が不正です"));
        // "vis" is the first value loaded, so the error leaves every field at its default, and
        // those defaults are what gets saved.
        QVERIFY(settings == PanelSettings());
        savePanelSettings(store, settings);
    }
    FileSettingsStore store(m_file, "Kavrel\\Pupix2");
    // Starts from values that differ from the defaults, so ending with the defaults shows that
    // they were read from the file. Had the dword survived the save, this load would throw and
    // fail the test.
    PanelSettings settings = allValuesLoaded();
    loadPanelSettings(store, settings);
    PanelSettings expected;
    QVERIFY(settings == expected);
}

// Unlike a value of the wrong kind, a bad text here raises no error: the setting falls back to
// off. Doze takes 1 to 60, and both ends have a row, as does 61 just past the range.
void TestPanelSettings::additionsReadByTheirRules_data()
{
    QTest::addColumn<QByteArray>("values"); // of section "MainForm"
    QTest::addColumn<bool>("topMost");
    QTest::addColumn<int>("doze");

    QTest::newRow("neither stored: both off") << QByteArray() << false << 0;
    QTest::newRow("TopMost 1") << QByteArray("\"TopMost\"=\"1\"\n") << true << 0;
    // A number other than 0 and 1 still counts as true. The small letters check that the name is
    // found in any case.
    QTest::newRow("TopMost 2 reads true") << QByteArray("\"topmost\"=\"2\"\n") << true << 0;
    QTest::newRow("TopMost abc: the default") << QByteArray("\"TopMost\"=\"abc\"\n") << false << 0;
    QTest::newRow("Doze 1, the shortest") << QByteArray("\"Doze\"=\"1\"\n") << false << 1;
    QTest::newRow("Doze 60, the longest") << QByteArray("\"Doze\"=\"60\"\n") << false << 60;
    // $1E is 16 + 14 = 30, within the range.
    QTest::newRow("Doze $1E reads 30") << QByteArray("\"doze\"=\"$1E\"\n") << false << 30;
    QTest::newRow("Doze 61 reads off") << QByteArray("\"Doze\"=\"61\"\n") << false << 0;
    QTest::newRow("Doze -5 reads off") << QByteArray("\"Doze\"=\"-5\"\n") << false << 0;
    QTest::newRow("Doze 5 and a blank reads off") << QByteArray("\"Doze\"=\"5 \"\n") << false << 0;
    QTest::newRow("both") << QByteArray("\"Doze\"=\"5\"\n\"TopMost\"=\"1\"\n") << true << 5;
}

void TestPanelSettings::additionsReadByTheirRules()
{
    QFETCH(QByteArray, values);
    QFETCH(bool, topMost);
    QFETCH(int, doze);

    QVERIFY(putFileBytes(QString::fromStdString(m_file), header + mainFormHeader + values));
    PanelSettings settings;
    {
        FileSettingsStore store(m_file, "Kavrel\\Pupix2");
        loadPanelSettings(store, settings);
    }
    // Everything else must stay at its default, since the file holds only the values of the row.
    PanelSettings expected;
    expected.topMost = topMost;
    expected.doze = doze;
    QVERIFY(settings == expected);

    // Saved as read, and read back alike.
    {
        FileSettingsStore store(m_file, "Kavrel\\Pupix2");
        savePanelSettings(store, settings);
        store.close();
    }
    // Names keep the case they were first written in.
    const QByteArray saved = fileBytes(QString::fromStdString(m_file)).toLower();
    // The save writes the value as it was understood, not the text that was read: TopMost 2 goes
    // back as 1, Doze $1E as 30 and Doze 61 as 0.
    QVERIFY(saved.contains("\"topmost\"=\"" + QByteArray::number(int(topMost)) + "\"\n"));
    QVERIFY(saved.contains("\"doze\"=\"" + QByteArray::number(doze) + "\"\n"));
    FileSettingsStore reopened(m_file, "Kavrel\\Pupix2");
    PanelSettings reread;
    loadPanelSettings(reopened, reread);
    QVERIFY(reread == expected);
}

// Every value the save writes, whichever the record holds: one copy changes it and saves, then
// the other copy, which changed nothing, saves all its settings.
void TestPanelSettings::anotherCopysChangeToAnyValueStays()
{
    const QString file = QString::fromStdString(m_file);
    {
        // A save of the defaults into a new store gives the list of names to test, so a value
        // added to the save later is covered without a change here.
        FileSettingsStore store(m_file, "Kavrel\\Pupix2");
        savePanelSettings(store, PanelSettings());
    }
    const QByteArray saved = fileBytes(file);
    const std::optional<RegDocument> document = RegDocument::parse(saved.toStdString());
    QVERIFY(document);
    std::vector<std::string> names;
    for (const RegDocument::NamedValue &value : document->values())
        names.push_back(value.name);
    // Without a lower bound, a save or parse that gave no names would leave the loop empty and the
    // test would pass with nothing checked.
    QVERIFY(names.size() >= 17); // the values the panel has always saved, and any added since

    const auto open = [this](SeenValues &seen) {
        return ChangesOnlyStore(std::make_unique<FileSettingsStore>(m_file, "Kavrel\\Pupix2"),
                                seen);
    };
    for (const std::string &name : names) {
        // Each name starts again from the same file and empty records; otherwise the 77 written
        // for the name before would still be there.
        QVERIFY(putFileBytes(file, saved));
        SeenValues seenA, seenB;
        PanelSettings a, b;
        {
            // Both copies load before either writes, so A's record holds the value as it was
            // before B's change.
            ChangesOnlyStore storeA = open(seenA), storeB = open(seenB);
            loadPanelSettings(storeA, a);
            loadPanelSettings(storeB, b);
        }
        {
            ChangesOnlyStore store = open(seenB);
            // Written straight to the store and not through the settings record, so exactly one
            // value changes and any name can take the number, even one the panel treats as true or
            // false.
            store.writeInteger("MainForm", name, 77);
            store.close();
        }
        ChangesOnlyStore store = open(seenA);
        // A passes every value with what it loaded. For this name that is the old value, which a
        // store that writes everything would put over B's 77.
        savePanelSettings(store, a);
        store.close();
        FileSettingsStore reader(m_file, "Kavrel\\Pupix2");
        // Read as a plain number because a load would hide it: 77 is past the range of Doze and
        // would read as off. The name is given as the message, so a failure tells which value was
        // lost.
        QVERIFY2(reader.readInteger("MainForm", name, -1) == 77, name.c_str());
    }
}

QTEST_APPLESS_MAIN(TestPanelSettings)
#include "tst_panelsettings.moc"
