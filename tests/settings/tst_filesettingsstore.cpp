/*
 * Exercises the settings store on real files in a temporary configuration folder made anew for
 * each case. Most tests plant or save some bytes, open a store by its key name, and then compare
 * both the values read and the file itself. A store saves when it is closed or normally destroyed,
 * so the blocks and temporaries that end its life are real steps of a test. Cases that change
 * limits or users, or that might hang, run in a child process and send their outcome back as text.
 */
#include "settings/filesettingsstore.h"
#include "settings/regdocument.h"
#include "settings/safefileio.h"
#include "settingstestsupport.h"

#include <QRegularExpression>
#include <QTest>
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

const QByteArray header = "Windows Registry Editor Version 5.00\n\n";

// Turns the outcome into one string, so a row can expect either an error's text or "<no error>".
// Exceptions of other types pass through.
std::string storeError(const std::function<void()> &action)
{
    try {
        action();
    } catch (const StoreError &error) {
        return error.what();
    }
    return "<no error>";
}

// Gives the permission bits without the file type, or -1 if there is nothing to look at. It
// follows links, unlike isKind.
int fileMode(const QString &path)
{
    struct stat info;
    return ::stat(path.toLocal8Bit().constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}

QStringList setAsideFiles(const QString &folder)
{
    return QDir(folder).entryList({"Pupix2.reg.bad-*"}, QDir::Files, QDir::Name);
}

// Makes the settings folder read-only for the writing child. Root ignores permission bits, so a
// root test drops to "nobody" in the child; the parent folders stay passable for it.
void makeFolderReadOnly(const ConfigFolder &folder)
{
    // Taking the write bit from the folder is what stops a save, as new files can then not be
    // created in it.
    const QString settingsFolder = folder.path() + "/Kavrel";
    QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                             QFile::ReadOther | QFile::ExeOther | QFile::ReadGroup |
                                             QFile::ExeGroup);
    // The files stay readable for others, because a child that dropped root must still load the
    // old value before its write fails.
    for (const QString &name : QDir(settingsFolder).entryList(QDir::Files))
        QFile::setPermissions(settingsFolder + "/" + name, QFile::ReadOwner | QFile::WriteOwner |
                                                               QFile::ReadOther | QFile::ReadGroup);
    QFile::setPermissions(settingsFolder, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther |
                                              QFile::ExeOther | QFile::ReadGroup | QFile::ExeGroup);
}

// The obstacle put beside the settings file, in its place or on its folder before the child opens
// the store.
enum class Planted {
    Nothing,
    Fifo,
    LockHeldByAnother,
    LinkToDevZero,
    OverSizeFile,
    NulInValue,
    LinkedFile,
    FolderWritableByOthers,
    FolderWritableByOwnGroup,
    TmpFolder,
    LockIsLink,
    TmpIsLink,
    StaleTemporaryFiles,
};

// Looks at the entry itself: a link counts as a link here, whatever it points to.
bool isKind(const QString &path, mode_t kind)
{
    struct stat info;
    return ::lstat(path.toLocal8Bit().constData(), &info) == 0 && (info.st_mode & S_IFMT) == kind;
}

// A process that holds the lock file until the returned descriptor is closed.
pid_t holdLock(const QString &lockPath, int &release)
{
    // One pipe tells the parent that the lock is held, the other keeps the child alive until the
    // parent lets go.
    int ready[2], hold[2];
    if (pipe(ready) != 0 || pipe(hold) != 0)
        return -1;
    const pid_t pid = fork();
    if (pid == 0) {
        const int fd = ::open(lockPath.toLocal8Bit().constData(), O_RDWR | O_CREAT, 0600);
        if (fd < 0 || flock(fd, LOCK_EX) != 0)
            _exit(1);
        char byte = 'x';
        if (write(ready[1], &byte, 1) != 1)
            _exit(1);
        // The child has its own copy of this write end. Left open, it would keep the read below
        // from ever seeing the end of the pipe, and the lock would never be released.
        close(hold[1]);
        // Nothing is sent through this pipe; the read just blocks until the last write end is
        // closed. Exiting then drops the lock.
        while (read(hold[0], &byte, 1) > 0) {
        }
        _exit(0);
    }
    // With this end closed, a child that fails before reporting makes the read return 0 and not
    // wait forever.
    close(ready[1]);
    close(hold[0]);
    char byte;
    const bool locked = read(ready[0], &byte, 1) == 1;
    close(ready[0]);
    // The caller owns this descriptor and must close it before waiting for the process.
    release = hold[1];
    return locked ? pid : -1;
}

bool becomeUnprivileged()
{
    if (geteuid() != 0)
        return true;
    // The group goes first: once the user id is given up, the process no longer has the right to
    // change its group.
    return setgid(65534) == 0 && setuid(65534) == 0;
}

} // namespace

class TestFileSettingsStore : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void firstOpenCreatesKeyBlock_data();
    void firstOpenCreatesKeyBlock();
    void namesIgnoreCase_data();
    void namesIgnoreCase();
    void storedTextsRead_data();
    void storedTextsRead();
    void nonTextValueRaisesTypeError();
    void writeReplacesNonTextValue();
    void registryExportIsReadAndRewrittenAsUtf8();
    void nonRegistryFileIsSetAside();
    void failedWriteKeepsOldFile_data();
    void failedWriteKeepsOldFile();
    void unusableFolderStillOpens();
    void concurrentWritersLoseNothing();
    void killedWriterLeavesLoadableFile();
    void specialFilesNeitherHangNorLose_data();
    void specialFilesNeitherHangNorLose();
    void sizeLimitHeldOnWrite_data();
    void sizeLimitHeldOnWrite();
    void sessionIsOneTransaction();
    void sessionsMergeOnlyTheirOwnValues();
    void homeMustBeAbsolute_data();
    void homeMustBeAbsolute();

private:
    std::unique_ptr<ConfigFolder> m_folder;
    QString m_file;
};

// Runs before each test function and each data row, so no case sees settings saved by another.
void TestFileSettingsStore::init()
{
    m_folder = std::make_unique<ConfigFolder>();
    QVERIFY(m_folder->isValid());
    m_file = m_folder->storeFile();
}

void TestFileSettingsStore::firstOpenCreatesKeyBlock_data()
{
    QTest::addColumn<bool>("xdgSet");
    QTest::newRow("XDG_CONFIG_HOME set") << true;
    QTest::newRow("XDG_CONFIG_HOME empty, HOME/.config") << false;
}

void TestFileSettingsStore::firstOpenCreatesKeyBlock()
{
    QFETCH(bool, xdgSet);
    QString file = m_file;
    if (!xdgSet) {
        // An empty variable counts as unset, so the path is built from HOME, which has to lead to
        // the temporary folder.
        setenv("XDG_CONFIG_HOME", "", 1);
        file = m_folder->path() + "/.config/Kavrel/Pupix2.reg";
    }

    {
        auto store = openSettingsStore("Kavrel\\Pupix2");
        // Reading a missing value gives the default and does not store it: the expected file holds
        // the bare key block and no "top".
        QCOMPARE(store->readInteger("MainForm", "top", 146), 146);
    }
    const QByteArray expected = header + "[HKEY_CURRENT_USER\\Kavrel\\Pupix2]\n";
    QCOMPARE(fileBytes(file), expected);
    // File and folder are created for the user alone.
    QCOMPARE(fileMode(file), 0600);
    QCOMPARE(fileMode(QFileInfo(file).absolutePath()), 0700);

    openSettingsStore("kavrel\\pupix2"); // the key exists now: nothing is added
    QCOMPARE(fileBytes(file), expected);
}

void TestFileSettingsStore::namesIgnoreCase_data()
{
    QTest::addColumn<QString>("writeKey");
    QTest::addColumn<QString>("writeSection");
    QTest::addColumn<QString>("writeName");
    QTest::addColumn<QString>("readKey");
    QTest::addColumn<QString>("readSection");
    QTest::addColumn<QString>("readName");
    QTest::addColumn<QByteArray>("fileAfter");

    QTest::newRow("Mainform is MainForm")
        << "Kavrel\\Pupix2"
        << "Mainform"
        << "top"
        << "Kavrel\\Pupix2"
        << "MainForm"
        << "top"
        << header + "[HKEY_CURRENT_USER\\Kavrel\\Pupix2]\n\n"
                    "[HKEY_CURRENT_USER\\Kavrel\\Pupix2\\Mainform]\n\"top\"=\"7\"\n";
    // The key is written as "kavrel" but the file keeps "Kavrel", as the opening before it has
    // already created the block.
    QTest::newRow("Left is left")
        << "kavrel\\Pupix2"
        << "LeftEye"
        << "left"
        << "kavrel\\Pupix2"
        << "LeftEye"
        << "Left"
        << header + "[HKEY_CURRENT_USER\\Kavrel\\Pupix2]\n\n"
                    "[HKEY_CURRENT_USER\\Kavrel\\Pupix2\\LeftEye]\n\"left\"=\"7\"\n";
    QTest::newRow("kavrel\\Pupix2 is Kavrel\\Pupix2")
        << "kavrel\\Pupix2"
        << "RightEye"
        << "top"
        << "Kavrel\\Pupix2"
        << "RIGHTEYE"
        << "TOP"
        << header + "[HKEY_CURRENT_USER\\Kavrel\\Pupix2]\n\n"
                    "[HKEY_CURRENT_USER\\Kavrel\\Pupix2\\RightEye]\n\"top\"=\"7\"\n";
}

void TestFileSettingsStore::namesIgnoreCase()
{
    QFETCH(QString, writeKey);
    QFETCH(QString, writeSection);
    QFETCH(QString, writeName);
    QFETCH(QString, readKey);
    QFETCH(QString, readSection);
    QFETCH(QString, readName);
    QFETCH(QByteArray, fileAfter);

    // The first spelling on file stays, whichever spelling later users write with.
    openSettingsStore("Kavrel\\Pupix2");
    // The temporary store ends with the statement, so the 5 is on file before the next one opens.
    // The second write must then find that line and replace it, leaving a single value of 7.
    openSettingsStore(writeKey.toStdString())
        ->writeInteger(writeSection.toStdString(), writeName.toStdString(), 5);
    openSettingsStore(writeKey.toStdString())
        ->writeInteger(writeSection.toStdString(), writeName.toStdString(), 7);

    QCOMPARE(openSettingsStore(readKey.toStdString())
                 ->readInteger(readSection.toStdString(), readName.toStdString(), -1),
             7);
    QCOMPARE(fileBytes(m_file), fileAfter);
}

// The test passes -1 and false as defaults. An integer of -1 therefore marks a text that could not
// be read, while a false flag can mean either that or a stored zero.
void TestFileSettingsStore::storedTextsRead_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<int>("integer");
    QTest::addColumn<bool>("flagDefaultFalse");

    QTest::newRow("2 is a true flag") << QByteArray("\"2\"") << 2 << true;
    QTest::newRow("abc gives the default") << QByteArray("\"abc\"") << -1 << false;
    // Blanks are treated differently by side: one before the number is skipped, one after it
    // spoils the number.
    QTest::newRow("trailing blank gives the default") << QByteArray("\"12 \"") << -1 << false;
    QTest::newRow("empty text gives the default") << QByteArray("\"\"") << -1 << false;
    QTest::newRow("leading blank read") << QByteArray("\" 12\"") << 12 << true;
    // A dollar sign starts a hexadecimal number: 1 * 16 + 15 = 31. As a flag, any of the non-zero
    // numbers here is true.
    QTest::newRow("dollar hex") << QByteArray("\"$1F\"") << 31 << true;
    QTest::newRow("minus zero is false") << QByteArray("\"-0\"") << 0 << false;
    QTest::newRow("expandable text") << QByteArray("hex(2):35,00,00,00") << 5 << true;
}

void TestFileSettingsStore::storedTextsRead()
{
    QFETCH(QByteArray, stored);
    QFETCH(int, integer);
    QFETCH(bool, flagDefaultFalse);

    QVERIFY(putFileBytes(m_file, header +
                                     "[HKEY_CURRENT_USER\\Kavrel\\Pupix2\\MainForm]\n"
                                     "\"vis\"=" +
                                     stored + "\n"));
    auto store = openSettingsStore("Kavrel\\Pupix2");
    QCOMPARE(store->readInteger("MainForm", "vis", -1), integer);
    QCOMPARE(store->readBool("MainForm", "vis", false), flagDefaultFalse);
}

void TestFileSettingsStore::nonTextValueRaisesTypeError()
{
    // A value that is present but not text is an error, unlike an unreadable text, which quietly
    // gives the default.
    QVERIFY(putFileBytes(m_file, header + "[HKEY_CURRENT_USER\\Kavrel\\Pupix2\\MainForm]\n"
                                          "\"vis\"=dword:00000001\n"
                                          "\"blob\"=hex:31,00\n"));
    auto store = openSettingsStore("Kavrel\\Pupix2");

    QCOMPARE(storeError([&] { store->readBool("MainForm", "vis", true); }),
             std::string("'vis' のデータ型が不正です"));
    // The message repeats the name as the caller wrote it, 'BLOB', not as the file spells it.
    QCOMPARE(storeError([&] { store->readInteger("mainform", "BLOB", 0); }),
             std::string("'BLOB' のデータ型が不正です"));
}

void TestFileSettingsStore::writeReplacesNonTextValue()
{
    // The comment line, the spelling "Vis" and the neighbouring value are there to show that a
    // write leaves them alone.
    const QByteArray before = header + "; kept\n"
                                       "[HKEY_CURRENT_USER\\Kavrel\\Pupix2\\MainForm]\n"
                                       "\"Vis\"=dword:00000000\n"
                                       "\"shirome\"=\"255\"\n";
    QVERIFY(putFileBytes(m_file, before));

    openSettingsStore("Kavrel\\Pupix2")->writeBool("MainForm", "vis", true);

    // Just the part after the equals sign changes, and the type becomes text.
    QCOMPARE(fileBytes(m_file), QByteArray(before).replace("dword:00000000", "\"1\""));
    QCOMPARE(openSettingsStore("Kavrel\\Pupix2")->readBool("MainForm", "vis", false), true);
}

void TestFileSettingsStore::registryExportIsReadAndRewrittenAsUtf8()
{
    const QString exported = QStringLiteral("Windows Registry Editor Version 5.00\r\n\r\n"
                                            "[HKEY_CURRENT_USER\\Kavrel\\Pupix2]\r\n\r\n"
                                            "[HKEY_CURRENT_USER\\Kavrel\\Pupix2\\MainForm]\r\n"
                                            "; 目の設定\r\n"
                                            "\"kurome\"=hex(2):32,00,35,00,35,00,00,00\r\n"
                                            "\"mystery\"=hex(0):\r\n\r\n");
    // The mark at the start announces UTF-16 with the low byte first, the form in which the
    // registry editor exports.
    QByteArray bytes("\xFF\xFE", 2);
    for (QChar c : exported)
        bytes += QByteArray(reinterpret_cast<const char *>(&c), 2);
    QVERIFY(putFileBytes(m_file, bytes));

    auto store = openSettingsStore("Kavrel\\Pupix2");
    QCOMPARE(store->readInteger("MainForm", "kurome", 0), 255);
    store->writeInteger("MainForm", "mabuta", 10);
    // Nothing is on file until the close, so it has to come before the comparison.
    store->close();

    // The rewritten file is UTF-8 without the mark and with plain line ends. The comment and the
    // value of unknown type survive, and the new value goes after the section's last one, ahead of
    // the blank line.
    QCOMPARE(fileBytes(m_file),
             exported.toUtf8()
                 .replace("\r\n", "\n")
                 .replace("\"mystery\"=hex(0):\n", "\"mystery\"=hex(0):\n\"mabuta\"=\"10\"\n"));
}

void TestFileSettingsStore::nonRegistryFileIsSetAside()
{
    const QString folder = QFileInfo(m_file).absolutePath();
    const QByteArray first = "[MainForm]\nvis=0\n";
    const QByteArray second = "not settings either\n";

    QVERIFY(putFileBytes(m_file, first));
    // The file says 0 but the default true comes back, so nothing is picked out of a file in
    // another format.
    QCOMPARE(openSettingsStore("Kavrel\\Pupix2")->readBool("MainForm", "vis", true), true);
    QCOMPARE(fileBytes(m_file), header + "[HKEY_CURRENT_USER\\Kavrel\\Pupix2]\n");

    QVERIFY(putFileBytes(m_file, second));
    openSettingsStore("Kavrel\\Pupix2");

    // Two bad files in the same second: the second one must not replace the first.
    const QStringList aside = setAsideFiles(folder);
    QCOMPARE(aside.size(), 2);
    QList<QByteArray> contents;
    for (const QString &name : aside) {
        // The names carry eight and six digits, and a further number when that name is already
        // taken.
        QVERIFY2(
            QRegularExpression(R"(^Pupix2\.reg\.bad-\d{8}-\d{6}(-\d+)?$)").match(name).hasMatch(),
            qPrintable(name));
        contents << fileBytes(folder + "/" + name);
    }
    QVERIFY(contents.contains(first));
    QVERIFY(contents.contains(second));
}

// The error depends on what had to be done: a value in a section that exists fails as setting the
// value, one in a new section as creating the key.
void TestFileSettingsStore::failedWriteKeepsOldFile_data()
{
    QTest::addColumn<bool>("diskFull");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QByteArray>("error");

    QTest::newRow("disk full, existing section")
        << true << "MainForm" << QByteArray("'vis' の設定に失敗しました");
    QTest::newRow("disk full, new section")
        << true << "LeftEye" << QByteArray("キー LeftEye の作成に失敗しました");
    // "mainform" finds the existing MainForm, so this counts as an existing section.
    QTest::newRow("read-only folder, existing section")
        << false << "mainform" << QByteArray("'vis' の設定に失敗しました");
    QTest::newRow("read-only folder, new section")
        << false << "LeftEye" << QByteArray("キー LeftEye の作成に失敗しました");
}

void TestFileSettingsStore::failedWriteKeepsOldFile()
{
    QFETCH(bool, diskFull);
    QFETCH(QString, section);
    QFETCH(QByteArray, error);

    openSettingsStore("Kavrel\\Pupix2")->writeBool("MainForm", "vis", true);
    const QByteArray before = fileBytes(m_file);
    if (!diskFull)
        makeFolderReadOnly(*m_folder);

    // Done in a child because a lowered hard limit or a dropped user id could not be taken back
    // for the tests that follow.
    const QByteArray result = runInChild([&]() -> std::string {
        if (diskFull) {
            // By default this signal ends the process when a file grows past its limit. Ignored,
            // it lets the write fail with an error that the store can report.
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{16, 16}; // far below the file's size
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
                return "<setrlimit failed>";
        } else if (!becomeUnprivileged()) {
            return "<setuid failed>";
        }
        auto store = openSettingsStore("Kavrel\\Pupix2");
        const std::string read = std::to_string(store->readInteger("MainForm", "vis", -1));
        // The value read first shows that the old file was loaded properly, so what fails is the
        // saving alone. The close belongs inside the action, since the file is not touched before
        // it.
        return read + " " + storeError([&] {
                   store->writeBool(section.toStdString(), "vis", false);
                   store->close();
               });
    });

    QCOMPARE(result, "1 " + error);
    QCOMPARE(fileBytes(m_file), before);
    QVERIFY(!QFile::exists(m_file + ".tmp"));
}

void TestFileSettingsStore::unusableFolderStillOpens()
{
    QVERIFY(QDir().mkpath(QFileInfo(m_file).absolutePath()));
    // The folder is still empty, so even the first opening cannot create its file; it must succeed
    // all the same and serve defaults.
    makeFolderReadOnly(*m_folder);

    const QByteArray result = runInChild([]() -> std::string {
        if (!becomeUnprivileged())
            return "<setuid failed>";
        auto store = openSettingsStore("Kavrel\\Pupix2");
        const std::string read = std::to_string(store->readInteger("MainForm", "top", 146));
        // After the failed save the store can still be read, and it gives the default 146, not the
        // 1 that was never saved.
        return read + " " + storeError([&] {
                   store->writeInteger("MainForm", "top", 1);
                   store->close();
               }) +
               " " + std::to_string(store->readInteger("MainForm", "top", 146));
    });

    QCOMPARE(result, QByteArray("146 キー MainForm の作成に失敗しました 146"));
    QVERIFY(!QFile::exists(m_file));
}

void TestFileSettingsStore::concurrentWritersLoseNothing()
{
    // Two writers with 40 values each leave 80 to be found at the end.
    constexpr int writesEach = 40;
    openSettingsStore("Kavrel\\Pupix2");

    pid_t children[2];
    for (int c = 0; c < 2; ++c) {
        children[c] = fork();
        if (children[c] == 0) {
            try {
                for (int i = 0; i < writesEach; ++i) {
                    // The letter tells the writers apart: a0 to a39 and b0 to b39. As no name is
                    // shared, a missing one means that a writer saved over the other's work.
                    const std::string name = std::string(1, char('a' + c)) + std::to_string(i);
                    // Opens, writes and saves in one statement, so the two processes meet in the
                    // middle of each other's whole cycles and not just once.
                    openSettingsStore("Kavrel\\Pupix2")->writeInteger("MainForm", name, i);
                }
            } catch (...) {
                // Leaves without running destructors or the test framework's ending, which belong
                // to the parent and would remove the shared folder.
                _exit(1);
            }
            _exit(0);
        }
    }
    for (pid_t child : children) {
        int status = 0;
        QCOMPARE(waitpid(child, &status, 0), child);
        QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }

    auto store = openSettingsStore("Kavrel\\Pupix2");
    for (int c = 0; c < 2; ++c) {
        for (int i = 0; i < writesEach; ++i) {
            const std::string name = std::string(1, char('a' + c)) + std::to_string(i);
            QCOMPARE(store->readInteger("MainForm", name, -1), i);
        }
    }
}

void TestFileSettingsStore::killedWriterLeavesLoadableFile()
{
    {
        // A larger file makes each write take long enough to be interrupted inside.
        auto store = openSettingsStore("Kavrel\\Pupix2");
        for (int i = 0; i < 100; ++i)
            store->writeInteger("Padding", "p" + std::to_string(i), i);
    }

    for (int round = 0; round < 8; ++round) {
        int fds[2];
        // The child sends one byte per finished save, which lets the parent time the kill and know
        // how many saves must have survived.
        QCOMPARE(pipe(fds), 0);
        const pid_t child = fork();
        if (child == 0) {
            // With no reader left but the parent, the endless writer is stopped by the broken pipe
            // should the parent go away.
            close(fds[0]);
            for (int i = 0;; ++i) {
                openSettingsStore("Kavrel\\Pupix2")->writeInteger("MainForm", "count", i);
                // Sent after the temporary store has ended, so the value i is already on file when
                // the byte arrives.
                if (write(fds[1], "x", 1) != 1)
                    _exit(1);
            }
        }
        // Without this the read below could not see the end of the pipe, and a writer that died
        // early would hang the test.
        close(fds[1]);
        // Rounds wait for 3, 8, 13 and so on up to 38 saves, so the kill falls at different points
        // of the writing.
        const int wanted = 3 + round * 5;
        int reported = 0;
        char byte;
        while (reported < wanted && read(fds[0], &byte, 1) == 1)
            ++reported;
        // This signal cannot be caught, so the writer gets no chance to clean up behind itself.
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        close(fds[0]);
        QCOMPARE(reported, wanted);

        const QByteArray bytes = fileBytes(m_file);
        QVERIFY(RegDocument::parse(bytes.toStdString()).has_value());
        auto store = openSettingsStore("Kavrel\\Pupix2");
        const int count = store->readInteger("MainForm", "count", -1);
        // Every reported write survives; the writer may have gone on a few more
        // writes before the kill reached it.
        QVERIFY2(count >= reported - 1, qPrintable(QString::number(count)));
        QCOMPARE(store->readInteger("Padding", "p99", -1), 99);
        // A file damaged by the kill would have been set aside on opening, so none may be found.
        QVERIFY(setAsideFiles(QFileInfo(m_file).absolutePath()).isEmpty());

        // The dead writer's lock is gone, and the next save clears any temporary file it left.
        store->writeInteger("MainForm", "count", -5);
        store->close();
        QCOMPARE(openSettingsStore("Kavrel\\Pupix2")->readInteger("MainForm", "count", 0), -5);
        QCOMPARE(QDir(QFileInfo(m_file).absolutePath()).entryList({"Pupix2.reg.tmp*"}, QDir::Files),
                 QStringList());
    }
}

void TestFileSettingsStore::specialFilesNeitherHangNorLose_data()
{
    QTest::addColumn<Planted>("planted");
    QTest::addColumn<QByteArray>("result"); // the value read, then what the close raised
    QTest::addColumn<bool>("saved");

    const QByteArray noError = "<no error>";
    // Which error is raised tells whether the file was read: if it was, MainForm exists and
    // setting the value fails; if not, the section has to be created and that fails.
    const QByteArray setFailed = "'top' の設定に失敗しました";
    const QByteArray createFailed = "キー MainForm の作成に失敗しました";
    QTest::newRow("plain file") << Planted::Nothing << "5 " + noError << true;
    QTest::newRow("FIFO") << Planted::Fifo << "146 " + createFailed << false;
    QTest::newRow("lock held by another process")
        << Planted::LockHeldByAnother << "5 " + setFailed << false;
    QTest::newRow("link to /dev/zero") << Planted::LinkToDevZero << "146 " + createFailed << false;
    // Here reading gives the default, yet the save succeeds, because the large file has been moved
    // away and a new one takes its place.
    QTest::newRow("over-size file, set aside") << Planted::OverSizeFile << "146 " + noError << true;
    // The text counts up to the NUL, so the value still reads as 5.
    QTest::newRow("NUL inside the value") << Planted::NulInValue << "5 " + noError << true;
    QTest::newRow("linked file, saved at its target")
        << Planted::LinkedFile << "5 " + noError << true;
    // Such a folder still lets its settings be read; only the saving is refused.
    QTest::newRow("folder writable by others")
        << Planted::FolderWritableByOthers << "5 " + setFailed << false;
    QTest::newRow("folder writable by the user's own group")
        << Planted::FolderWritableByOwnGroup << "5 " + noError << true;
    QTest::newRow("folder planted as temporary file")
        << Planted::TmpFolder << "5 " + noError << true;
    // A link in place of the lock stops the save, while in the next row one in place of the
    // temporary file is merely passed by.
    QTest::newRow("lock file is a link") << Planted::LockIsLink << "5 " + setFailed << false;
    QTest::newRow("temporary file is a link") << Planted::TmpIsLink << "5 " + noError << true;
    QTest::newRow("temporary files of killed writers, removed")
        << Planted::StaleTemporaryFiles << "5 " + noError << true;
}

void TestFileSettingsStore::specialFilesNeitherHangNorLose()
{
    QFETCH(Planted, planted);
    QFETCH(QByteArray, result);
    QFETCH(bool, saved);

    const QString folder = QFileInfo(m_file).absolutePath();
    // The folder exists but the file does not. If a planted link were followed on creating, the
    // file would appear, and the end of the test checks that it has not.
    const QString foreign = m_folder->path() + "/foreign/victim";
    QVERIFY(QDir().mkpath(QFileInfo(foreign).absolutePath()));
    const QByteArray original =
        header + "[HKEY_CURRENT_USER\\Kavrel\\Pupix2\\MainForm]\n" +
        (planted == Planted::NulInValue ? QByteArray("\"top\"=\"5\0\"\n", 10)
                                        : QByteArray("\"top\"=\"5\"\n"));
    QString target = m_file; // where the settings really live
    QVERIFY(putFileBytes(m_file, original));
    // Starts from a private folder, so that a refusal comes from what is planted and not from the
    // permissions the folder was made with.
    QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

    pid_t holder = -1;
    int release = -1;
    const QByteArray path = QFile::encodeName(m_file);
    switch (planted) {
    case Planted::Fifo:
        // Opening a FIFO for reading normally waits for a writer, and there is none, so a careless
        // open would hang.
        QVERIFY(QFile::remove(m_file) && mkfifo(path.constData(), 0600) == 0);
        break;
    case Planted::LockHeldByAnother:
        holder = holdLock(m_file + ".lock", release);
        QVERIFY(holder > 0);
        // The holder's own temporary file, in use: never removed.
        QVERIFY(putFileBytes(m_file + ".tmp-7", "in use"));
        break;
    case Planted::StaleTemporaryFiles:
        QVERIFY(putFileBytes(m_file + ".tmp", "killed"));
        QVERIFY(putFileBytes(m_file + ".tmp-123456789", "killed"));
        // Only our own names: a file that merely starts alike stays.
        QVERIFY(putFileBytes(m_file + ".tmp-1x", "someone else's"));
        break;
    case Planted::LinkToDevZero:
        // This device never reports an end, so a reader without a limit would go on forever.
        QVERIFY(QFile::remove(m_file) && symlink("/dev/zero", path.constData()) == 0);
        break;
    case Planted::OverSizeFile:
        QVERIFY(putFileBytes(m_file, QByteArray(3 * 1024 * 1024, '\n')));
        break;
    case Planted::LinkedFile:
        target = m_folder->path() + "/dotfiles/Pupix2.reg";
        QVERIFY(putFileBytes(target, original));
        // The save happens at the target, so the target's folder must be private as well.
        QVERIFY(QFile::setPermissions(QFileInfo(target).absolutePath(),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        // A relative link is resolved from the folder it stands in, hence the step up out of the
        // settings folder.
        QVERIFY(QFile::remove(m_file) && symlink("../dotfiles/Pupix2.reg", path.constData()) == 0);
        // A writer through another link to the same file, under another lock.
        QVERIFY(putFileBytes(target + ".tmp-42", "in use"));
        break;
    case Planted::FolderWritableByOthers:
        QVERIFY(chmod(QFile::encodeName(folder).constData(), 0777) == 0);
        break;
    case Planted::FolderWritableByOwnGroup:
        QVERIFY(chmod(QFile::encodeName(folder).constData(), 0770) == 0);
        break;
    case Planted::TmpFolder:
        QVERIFY(QDir().mkdir(m_file + ".tmp"));
        break;
    case Planted::LockIsLink:
        QVERIFY(symlink(QFile::encodeName(foreign).constData(), (path + ".lock").constData()) == 0);
        break;
    case Planted::TmpIsLink:
        QVERIFY(symlink(QFile::encodeName(foreign).constData(), (path + ".tmp").constData()) == 0);
        break;
    case Planted::Nothing:
    case Planted::NulInValue:
        break;
    }
    const bool special = planted == Planted::Fifo || planted == Planted::LinkToDevZero;
    // The test cannot read these two either: the FIFO would block and the device would not end.
    const QByteArray before = special ? QByteArray() : fileBytes(target);

    // The time limit turns a hang into a failed row.
    const QByteArray got = runInChild(
        [] {
            auto store = openSettingsStore("Kavrel\\Pupix2");
            const std::string read = std::to_string(store->readInteger("MainForm", "top", 146));
            return read + " " + storeError([&] {
                       store->writeInteger("MainForm", "top", 7);
                       store->close();
                   });
        },
        std::chrono::seconds(15));
    if (holder > 0) {
        // Closing comes before waiting, since the holder exits only when its pipe ends. Both
        // happen ahead of the comparison, so a failed row does not leave the process behind.
        close(release);
        waitpid(holder, nullptr, 0);
    }
    QCOMPARE(got, result);

    // Saved where the settings live, or left exactly as they were.
    if (saved) {
        const auto document = RegDocument::parse(fileBytes(target).toStdString());
        QVERIFY(document);
        QCOMPARE(document->value("HKEY_CURRENT_USER\\Kavrel\\Pupix2\\MainForm", "top")->text,
                 std::string("7"));
    } else if (!special) {
        // A refused save must not alter a single byte.
        QCOMPARE(fileBytes(target), before);
    }
    if (planted == Planted::Fifo)
        QVERIFY(isKind(m_file, S_IFIFO));
    // Saving through a link must keep the link and replace the file behind it.
    if (planted == Planted::LinkToDevZero || planted == Planted::LinkedFile)
        QVERIFY(isKind(m_file, S_IFLNK));
    if (planted == Planted::LinkedFile)
        QCOMPARE(fileBytes(target + ".tmp-42"), QByteArray("in use"));
    if (planted == Planted::TmpFolder)
        QVERIFY(isKind(m_file + ".tmp", S_IFDIR));
    QVERIFY(!QFile::exists(foreign));

    // Nothing else appeared: no stray temporary file; only an over-size file is set aside, whole.
    QStringList expected = {"Pupix2.reg"};
    // These two stay because they are not plain files; the plain one that a killed writer left
    // under the same name is gone.
    if (planted == Planted::TmpFolder || planted == Planted::TmpIsLink)
        expected << "Pupix2.reg.tmp";
    if (planted == Planted::LockHeldByAnother)
        expected << "Pupix2.reg.tmp-7";
    if (planted == Planted::StaleTemporaryFiles)
        expected << "Pupix2.reg.tmp-1x";
    const QStringList aside = setAsideFiles(folder);
    if (planted == Planted::OverSizeFile) {
        QCOMPARE(aside.size(), 1);
        QCOMPARE(QFileInfo(folder + "/" + aside.first()).size(), qint64(3 * 1024 * 1024));
        expected << aside;
    }
    QStringList present =
        QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    present.removeAll("Pupix2.reg.lock"); // made by the first writer, planted as a link, or neither
    expected.sort();
    present.sort();
    QCOMPARE(present, expected);
}

void TestFileSettingsStore::sizeLimitHeldOnWrite_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("error");

    QTest::newRow("a value replaced by one as long: saved") << "MainForm"
                                                            << "top" << QByteArray("<no error>");
    // The line "grown"="7" takes 12 bytes with its line end, and the file has room for 10.
    QTest::newRow("a new value past the limit: refused")
        << "MainForm"
        << "grown" << QByteArray("'grown' の設定に失敗しました");
    QTest::newRow("a new section past the limit: refused")
        << "LeftEye"
        << "top" << QByteArray("キー LeftEye の作成に失敗しました");
}

void TestFileSettingsStore::sizeLimitHeldOnWrite()
{
    QFETCH(QString, section);
    QFETCH(QString, name);
    QFETCH(QByteArray, error);

    // A valid file a few bytes under the limit that every read accepts.
    const QByteArray values =
        header + "[HKEY_CURRENT_USER\\Kavrel\\Pupix2\\MainForm]\n\"top\"=\"5\"\n";
    const qsizetype padding = qsizetype(maxSettingsFileSize) - values.size() - 10;
    // The comment line fills the gap exactly: two bytes for "; ", one for the line end and padding
    // - 3 between them.
    QVERIFY(putFileBytes(m_file, values + "; " + QByteArray(padding - 3, 'x') + "\n"));
    const QByteArray before = fileBytes(m_file);
    QCOMPARE(before.size(), qsizetype(maxSettingsFileSize) - 10);

    std::string detail;
    auto store = openSettingsStore("Kavrel\\Pupix2");
    const std::string raised = storeError([&] {
        // storeError hands back just the message, so the detail is picked up on the way and the
        // error thrown on.
        try {
            store->writeInteger(section.toStdString(), name.toStdString(), 7);
            store->close();
        } catch (const StoreError &failure) {
            detail = failure.detail();
            throw;
        }
    });
    QCOMPARE(QByteArray::fromStdString(raised), error);

    // Saved and still readable, or refused with the file as it was.
    auto reread = openSettingsStore("Kavrel\\Pupix2");
    const bool saved = error == "<no error>";
    QCOMPARE(reread->readInteger("MainForm", "top", -1), saved ? 7 : 5);
    // A file past the limit would be set aside at the next opening, so a save must never produce
    // one.
    QVERIFY(fileBytes(m_file).size() <= qsizetype(maxSettingsFileSize));
    if (!saved) {
        QCOMPARE(fileBytes(m_file), before);
        // A log line can tell which file and why.
        QVERIFY2(QString::fromStdString(detail).startsWith(m_file + ": ") &&
                     QString::fromStdString(detail).contains("limit"),
                 detail.c_str());
    }
}

void TestFileSettingsStore::sessionIsOneTransaction()
{
    {
        auto store = openSettingsStore("Kavrel\\Pupix2");
        store->writeInteger("MainForm", "top", 1);
    }
    const QByteArray before = fileBytes(m_file);
    struct stat replaced;
    // Remembers the file's inode, to tell later whether the file was replaced or written over.
    QCOMPARE(::stat(QFile::encodeName(m_file).constData(), &replaced), 0);

    auto store = openSettingsStore("Kavrel\\Pupix2");
    store->writeInteger("MainForm", "top", 2);
    store->writeInteger("LeftEye", "top", 3);
    // Nothing reaches the file before the close; the session reads its own writes.
    QCOMPARE(fileBytes(m_file), before);
    QCOMPARE(store->readInteger("LeftEye", "top", -1), 3);
    // Another store opened meanwhile sees what is on file, not the open session's 2.
    QCOMPARE(openSettingsStore("Kavrel\\Pupix2")->readInteger("MainForm", "top", -1), 1);
    store->close();

    auto reopened = openSettingsStore("Kavrel\\Pupix2");
    QCOMPARE(reopened->readInteger("MainForm", "top", -1), 2);
    QCOMPARE(reopened->readInteger("LeftEye", "top", -1), 3);
    // One replacement of the file for the whole session, and no file left beside it.
    struct stat after;
    QCOMPARE(::stat(QFile::encodeName(m_file).constData(), &after), 0);
    // A new inode means that a finished file was put in place of the old one, so a reader never
    // meets a half-written file.
    QVERIFY(after.st_ino != replaced.st_ino);
    QCOMPARE(QDir(QFileInfo(m_file).absolutePath()).entryList(QDir::Files),
             QStringList({"Pupix2.reg", "Pupix2.reg.lock"}));

    // A session unwound by an exception saves nothing.
    try {
        auto failing = openSettingsStore("Kavrel\\Pupix2");
        failing->writeInteger("MainForm", "top", 4);
        // The store is destroyed on the way out, just as at the normal end of a block, where it
        // does save. Its destructor must tell the two apart.
        throw std::runtime_error("handler failed");
    } catch (const std::runtime_error &) {
    }
    QCOMPARE(openSettingsStore("Kavrel\\Pupix2")->readInteger("MainForm", "top", -1), 2);
}

void TestFileSettingsStore::sessionsMergeOnlyTheirOwnValues()
{
    openSettingsStore("Kavrel\\Pupix2")->writeInteger("MainForm", "shared", 1);
    // Both sessions are open before either writes, so both start from shared = 1.
    auto first = openSettingsStore("Kavrel\\Pupix2");
    auto second = openSettingsStore("kavrel\\pupix2");
    first->writeInteger("MainForm", "a", 1);
    first->writeInteger("MainForm", "shared", 2);
    second->writeInteger("LeftEye", "b", 3);
    first->close();
    // This session closes last and never wrote "shared" or "a". Saving its whole view would bring
    // back shared = 1 and lose "a"; it may add only its own "b".
    second->close();

    auto store = openSettingsStore("Kavrel\\Pupix2");
    QCOMPARE(store->readInteger("MainForm", "a", -1), 1);
    QCOMPARE(store->readInteger("MainForm", "shared", -1), 2);
    QCOMPARE(store->readInteger("LeftEye", "b", -1), 3);
}

void TestFileSettingsStore::homeMustBeAbsolute_data()
{
    QTest::addColumn<QByteArray>("home");
    QTest::addColumn<QByteArray>("xdg");

    QTest::newRow("relative home, no XDG_CONFIG_HOME") << QByteArray("rel/home") << QByteArray();
    // A relative XDG_CONFIG_HOME must not be used either, so neither variable gives a usable
    // folder here.
    QTest::newRow("relative home, relative XDG_CONFIG_HOME")
        << QByteArray("rel/home") << QByteArray("rel/config");
    QTest::newRow("empty home") << QByteArray("") << QByteArray();
}

void TestFileSettingsStore::homeMustBeAbsolute()
{
    QFETCH(QByteArray, home);
    QFETCH(QByteArray, xdg);
    setenv("HOME", home.constData(), 1);
    setenv("XDG_CONFIG_HOME", xdg.constData(), 1);

    // Only the path is looked at: the home it falls back to is a real user's.
    const std::string path = FileSettingsStore::defaultFilePath();
    // No path at all is acceptable. A relative one is not, since the settings would then depend on
    // the folder the program was started in.
    QVERIFY2(path.empty() || path.front() == '/', path.c_str());
}

QTEST_APPLESS_MAIN(TestFileSettingsStore)
#include "tst_filesettingsstore.moc"
