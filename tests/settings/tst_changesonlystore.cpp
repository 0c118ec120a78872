/*
 * Checks that a store which writes only changed values leaves the same file as one which writes
 * them all, and that two copies of the program sharing a file do not undo each other's saves. A
 * file store, bare or wrapped, is opened for one short session per read or write. The record of
 * seen values lives outside the store, one per copy, and carries what an earlier session read to
 * the comparison made at a later save. Results are checked as raw bytes or through a copy that has
 * seen nothing yet.
 */
#include "settings/changesonlystore.h"
#include "settings/filesettingsstore.h"
#include "settingstestsupport.h"

#include <QTest>
#include <sys/stat.h>

namespace {

const QByteArray header = "Windows Registry Editor Version 5.00\n\n";
const QByteArray mainFormHeader = "[HKEY_CURRENT_USER\\Kavrel\\Pupix2\\MainForm]\n";
constexpr const char *keyPath = "Kavrel\\Pupix2";

// One copy of the program: what it has seen of the file lives from one store session to the next.
class Copy
{
public:
    explicit Copy(std::string file) : m_file(std::move(file)) {}

    // Builds a new store on the same path for each session but hands over the same m_seen. With a
    // fresh record each time, a later write could not tell a changed value from one that was
    // merely read.
    std::unique_ptr<SettingsStore> open()
    {
        return std::make_unique<ChangesOnlyStore>(
            std::make_unique<FileSettingsStore>(m_file, keyPath), m_seen);
    }
    // The default of -1 is none of the numbers these tests store, so a missing value cannot pass
    // for a stored one.
    int read(const char *name, int defaultValue = -1)
    {
        auto store = open();
        const int value = store->readInteger("MainForm", name, defaultValue);
        store->close();
        return value;
    }
    // One value per session. A save that fails leaves this method as a StoreError, which
    // failedSaveIsTriedAgain waits for.
    void write(const char *name, int value)
    {
        auto store = open();
        store->writeInteger("MainForm", name, value);
        store->close();
    }

private:
    std::string m_file;
    SeenValues m_seen;
};

} // namespace

class TestChangesOnlyStore : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void oneCopyEndsAsIfEverythingWereWritten_data();
    void oneCopyEndsAsIfEverythingWereWritten();
    void twoCopiesKeepEachOthersChanges_data();
    void twoCopiesKeepEachOthersChanges();
    void valueRemovedMeanwhileIsWrittenAgain();
    void failedSaveIsTriedAgain();

private:
    QByteArray storeBytes() const { return fileBytes(QString::fromStdString(m_file)); }
    bool putFile(const QByteArray &bytes) const
    {
        return putFileBytes(QString::fromStdString(m_file), bytes);
    }

    std::unique_ptr<ConfigFolder> m_folder;
    std::string m_file;
};

// Qt Test calls this before each test function and again before each data row, so no row finds a
// file left by another.
void TestChangesOnlyStore::init()
{
    m_folder = std::make_unique<ConfigFolder>();
    QVERIFY(m_folder->isValid());
    m_file = m_folder->storeFile().toStdString();
}

// The table has no column for the expected file: the test gets that by running the same steps with
// a store that writes everything.
void TestChangesOnlyStore::oneCopyEndsAsIfEverythingWereWritten_data()
{
    QTest::addColumn<QByteArray>("file"); // empty: no file
    QTest::addColumn<QByteArray>("section");
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<int>("written");

    const QByteArray mainForm = header + mainFormHeader;
    QTest::newRow("read 90, saved back as 45")
        << mainForm + "\"Lkakudo\"=\"90\"\n"
        << QByteArray("MainForm") << QByteArray("Lkakudo") << 45;
    QTest::newRow("unchanged") << mainForm + "\"width\"=\"40\"\n"
                               << QByteArray("MainForm") << QByteArray("width") << 40;
    // $1F is 16 + 15 = 31, so the number is unchanged while its text is not. Comparing numbers
    // alone would leave the hexadecimal text where the plain store writes decimal.
    QTest::newRow("hexadecimal text saved in decimal")
        << mainForm + "\"kurome\"=\"$1F\"\n"
        << QByteArray("MainForm") << QByteArray("kurome") << 31;
    QTest::newRow("blank before the digits") << mainForm + "\"vis\"=\" 1\"\n"
                                             << QByteArray("MainForm") << QByteArray("vis") << 1;
    QTest::newRow("text written as bytes") << mainForm + "\"width\"=hex(1):34,00,30,00,00,00\n"
                                           << QByteArray("MainForm") << QByteArray("width") << 40;
    QTest::newRow("expandable text") << mainForm + "\"width\"=hex(2):34,00,30,00,00,00\n"
                                     << QByteArray("MainForm") << QByteArray("width") << 40;
    QTest::newRow("blanks around the equals sign")
        << mainForm + "\"width\" = \"40\"\n"
        << QByteArray("MainForm") << QByteArray("width") << 40;
    QTest::newRow("name in another case") << mainForm + "\"WIDTH\"=\"40\"\n"
                                          << QByteArray("MainForm") << QByteArray("width") << 40;
    QTest::newRow("number value") << mainForm + "\"vis\"=dword:00000001\n"
                                  << QByteArray("MainForm") << QByteArray("vis") << 1;
    QTest::newRow("defined twice") << mainForm + "\"width\"=\"41\"\n\"width\"=\"40\"\n"
                                   << QByteArray("MainForm") << QByteArray("width") << 40;
    // The write names "Mainform" while the file has "MainForm"; both stores must settle on the
    // same block.
    QTest::newRow("section under another spelling")
        << mainForm + "\"top\"=\"146\"\n"
        << QByteArray("Mainform") << QByteArray("top") << 146;
    QTest::newRow("missing value") << mainForm + "\"kept\"=\"1\"\n"
                                   << QByteArray("MainForm") << QByteArray("width") << 40;
    QTest::newRow("missing section") << header << QByteArray("LeftEye") << QByteArray("top") << 3;
    QTest::newRow("no file") << QByteArray() << QByteArray("MainForm") << QByteArray("width") << 40;
    QTest::newRow("CRLF line ends")
        << QByteArray(header + mainFormHeader + "\"width\"=\"40\"\n").replace("\n", "\r\n")
        << QByteArray("MainForm") << QByteArray("width") << 40;
    QTest::newRow("byte-order mark") << "\xEF\xBB\xBF" + mainForm + "\"width\"=\"40\"\n"
                                     << QByteArray("MainForm") << QByteArray("width") << 40;
    QTest::newRow("not a registry file")
        << QByteArray("width=40\n") << QByteArray("MainForm") << QByteArray("width") << 40;
}

// Reads the value, then writes it in a later session, as the panel does from start to close;
// the file must end byte for byte as a store that writes every value leaves it.
void TestChangesOnlyStore::oneCopyEndsAsIfEverythingWereWritten()
{
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, section);
    QFETCH(QByteArray, name);
    QFETCH(int, written);

    // Plays one start and one close of the program in a new folder, so that both runs begin with
    // the same bytes and neither sees files the other made.
    const auto run = [&](bool changesOnly) {
        m_folder = std::make_unique<ConfigFolder>();
        m_file = m_folder->storeFile().toStdString();
        if (!file.isEmpty() && !putFile(file))
            return QByteArray("<cannot write the file>");
        SeenValues seen;
        // Both sessions of a run share the record in seen; the plain store does without it.
        const auto open = [&]() -> std::unique_ptr<SettingsStore> {
            auto store = std::make_unique<FileSettingsStore>(m_file, keyPath);
            if (!changesOnly)
                return store;
            return std::make_unique<ChangesOnlyStore>(std::move(store), seen);
        };
        // Reading first fills the record, as a start of the program would. The dword row throws
        // here, and the run must still go on to the save.
        try {
            auto store = open();
            store->readInteger(section.toStdString(), name.toStdString(), 0);
            store->close();
        } catch (const StoreError &) {
            // A value of another kind: the load stops; the save writes it as text.
        }
        auto store = open();
        store->writeInteger(section.toStdString(), name.toStdString(), written);
        store->close();
        QByteArray result = storeBytes();
        // A file moved aside carries the time in its name: only how many there are counts.
        result += "\nfiles: " + QByteArray::number(QDir(m_folder->path() + "/Kavrel").count());
        return result;
    };
    // The plain store's result is the yardstick, so the test holds whatever layout the file store
    // chooses.
    const QByteArray everyValue = run(false);
    QCOMPARE(run(true), everyValue);
}

// The file starts with width 40 and size 100, and both copies have read that. In the first row B
// saves 40 and 120, then A saves 42 and 100. A's 100 equals what it read, so B's 120 stays, and
// the file ends with 42 and 120.
void TestChangesOnlyStore::twoCopiesKeepEachOthersChanges_data()
{
    QTest::addColumn<int>("bWidth"); // B saves first, then A
    QTest::addColumn<int>("bSize");
    QTest::addColumn<int>("aWidth");
    QTest::addColumn<int>("aSize");
    QTest::addColumn<int>("savedWidth");
    QTest::addColumn<int>("savedSize");

    QTest::newRow("each changes another value") << 40 << 120 << 42 << 100 << 42 << 120;
    QTest::newRow("only the first to save changes") << 42 << 100 << 40 << 100 << 42 << 100;
    QTest::newRow("only the last to save changes") << 40 << 100 << 40 << 120 << 40 << 120;
    // Both differ from the 40 they read, so both write: B's 50 goes in first and A's 42 replaces
    // it.
    QTest::newRow("both change one value: the last save holds")
        << 50 << 100 << 42 << 100 << 42 << 100;
    QTest::newRow("a change undone before saving") << 40 << 100 << 40 << 100 << 40 << 100;
}

void TestChangesOnlyStore::twoCopiesKeepEachOthersChanges()
{
    QFETCH(int, bWidth);
    QFETCH(int, bSize);
    QFETCH(int, aWidth);
    QFETCH(int, aSize);
    QFETCH(int, savedWidth);
    QFETCH(int, savedSize);

    QVERIFY(putFile(header + mainFormHeader + "\"width\"=\"40\"\n\"kuromeSize\"=\"100\"\n"));
    Copy a(m_file), b(m_file);
    // Both copies must read before either writes. These reads set the numbers that the later saves
    // are compared with.
    QCOMPARE(a.read("width"), 40);
    QCOMPARE(a.read("kuromeSize"), 100);
    QCOMPARE(b.read("width"), 40);
    QCOMPARE(b.read("kuromeSize"), 100);
    // Each save writes every value, as the panel's close query does.
    b.write("width", bWidth);
    b.write("kuromeSize", bSize);
    a.write("width", aWidth);
    a.write("kuromeSize", aSize);

    // A third copy with an empty record shows what the file holds, apart from what a and b
    // remember.
    Copy reader(m_file);
    QCOMPARE(reader.read("width"), savedWidth);
    QCOMPARE(reader.read("kuromeSize"), savedSize);
}

// A writes the same 40 it read, but the line has gone from the file since. Comparing with the
// record alone would skip the write and lose the value; the file's present content has to count
// too.
void TestChangesOnlyStore::valueRemovedMeanwhileIsWrittenAgain()
{
    QVERIFY(putFile(header + mainFormHeader + "\"width\"=\"40\"\n"));
    Copy a(m_file);
    QCOMPARE(a.read("width"), 40);
    QVERIFY(putFile(header + mainFormHeader + "\"kept\"=\"1\"\n"));
    a.write("width", 40);
    QCOMPARE(storeBytes(), header + mainFormHeader + "\"kept\"=\"1\"\n\"width\"=\"40\"\n");
}

// The record may take in a new value only once the save has succeeded. If the failed attempt had
// already noted 42, the second write of 42 would look unchanged and the other copy's 50 would
// stand.
void TestChangesOnlyStore::failedSaveIsTriedAgain()
{
    QVERIFY(putFile(header + mainFormHeader + "\"width\"=\"40\"\n"));
    Copy a(m_file), b(m_file);
    QCOMPARE(a.read("width"), 40);
    QCOMPARE(b.read("width"), 40);

    // A folder others may write to makes the save fail.
    const QByteArray folder = QFile::encodeName(m_folder->path() + "/Kavrel");
    QCOMPARE(::chmod(folder.constData(), 0777), 0);
    QVERIFY_THROWS_EXCEPTION(StoreError, a.write("width", 42));
    // The folder must be private again before the next writes, or they would fail in the same way.
    QCOMPARE(::chmod(folder.constData(), 0700), 0);

    // Another copy saves meanwhile; the failed change is still this copy's own to save.
    b.write("width", 50);
    a.write("width", 42);
    QCOMPARE(Copy(m_file).read("width"), 42);
}

QTEST_GUILESS_MAIN(TestChangesOnlyStore)
#include "tst_changesonlystore.moc"
