#include "filesettingsstore.h"
#include "regdocument.h"
#include "settingstestsupport.h"

#include <QRegularExpression>
#include <QTest>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

const QByteArray header = "Windows Registry Editor Version 5.00\n\n";

std::string storeError(const std::function<void()> &action)
{
    try {
        action();
    } catch (const StoreError &error) {
        return error.what();
    }
    return "<no error>";
}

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
void makeFolderReadOnly(const QTemporaryDir &folder)
{
    const QString settingsFolder = folder.path() + "/Kavrel";
    QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                             QFile::ReadOther | QFile::ExeOther | QFile::ReadGroup |
                                             QFile::ExeGroup);
    for (const QString &name : QDir(settingsFolder).entryList(QDir::Files))
        QFile::setPermissions(settingsFolder + "/" + name, QFile::ReadOwner | QFile::WriteOwner |
                                                               QFile::ReadOther | QFile::ReadGroup);
    QFile::setPermissions(settingsFolder, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther |
                                              QFile::ExeOther | QFile::ReadGroup | QFile::ExeGroup);
}

bool becomeUnprivileged()
{
    if (geteuid() != 0)
        return true;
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

private:
    std::unique_ptr<QTemporaryDir> m_folder;
    QString m_file;
};

void TestFileSettingsStore::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
    useConfigFolder(*m_folder);
    m_file = storeFilePath(*m_folder);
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
        setenv("XDG_CONFIG_HOME", "", 1);
        file = m_folder->path() + "/.config/Kavrel/Pupix2.reg";
    }

    {
        auto store = openSettingsStore("Kavrel\\Pupix2");
        QCOMPARE(store->readInteger("MainForm", "top", 146), 146);
    }
    const QByteArray expected = header + "[HKEY_CURRENT_USER\\Kavrel\\Pupix2]\n";
    QCOMPARE(fileBytes(file), expected);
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
    openSettingsStore(writeKey.toStdString())
        ->writeInteger(writeSection.toStdString(), writeName.toStdString(), 5);
    openSettingsStore(writeKey.toStdString())
        ->writeInteger(writeSection.toStdString(), writeName.toStdString(), 7);

    QCOMPARE(openSettingsStore(readKey.toStdString())
                 ->readInteger(readSection.toStdString(), readName.toStdString(), -1),
             7);
    QCOMPARE(fileBytes(m_file), fileAfter);
}

void TestFileSettingsStore::storedTextsRead_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<int>("integer");
    QTest::addColumn<bool>("flagDefaultFalse");

    QTest::newRow("2 is a true flag") << QByteArray("\"2\"") << 2 << true;
    QTest::newRow("abc gives the default") << QByteArray("\"abc\"") << -1 << false;
    QTest::newRow("trailing blank gives the default") << QByteArray("\"12 \"") << -1 << false;
    QTest::newRow("empty text gives the default") << QByteArray("\"\"") << -1 << false;
    QTest::newRow("leading blank read") << QByteArray("\" 12\"") << 12 << true;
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
    QVERIFY(putFileBytes(m_file, header + "[HKEY_CURRENT_USER\\Kavrel\\Pupix2\\MainForm]\n"
                                          "\"vis\"=dword:00000001\n"
                                          "\"blob\"=hex:31,00\n"));
    auto store = openSettingsStore("Kavrel\\Pupix2");

    QCOMPARE(storeError([&] { store->readBool("MainForm", "vis", true); }),
             std::string("'vis' のデータ型が不正です"));
    QCOMPARE(storeError([&] { store->readInteger("mainform", "BLOB", 0); }),
             std::string("'BLOB' のデータ型が不正です"));
}

void TestFileSettingsStore::writeReplacesNonTextValue()
{
    const QByteArray before = header + "; kept\n"
                                       "[HKEY_CURRENT_USER\\Kavrel\\Pupix2\\MainForm]\n"
                                       "\"Vis\"=dword:00000000\n"
                                       "\"shirome\"=\"255\"\n";
    QVERIFY(putFileBytes(m_file, before));

    openSettingsStore("Kavrel\\Pupix2")->writeBool("MainForm", "vis", true);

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
    QByteArray bytes("\xFF\xFE", 2);
    for (QChar c : exported)
        bytes += QByteArray(reinterpret_cast<const char *>(&c), 2);
    QVERIFY(putFileBytes(m_file, bytes));

    auto store = openSettingsStore("Kavrel\\Pupix2");
    QCOMPARE(store->readInteger("MainForm", "kurome", 0), 255);
    store->writeInteger("MainForm", "mabuta", 10);
    store->close();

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
    QCOMPARE(openSettingsStore("Kavrel\\Pupix2")->readBool("MainForm", "vis", true), true);
    QCOMPARE(fileBytes(m_file), header + "[HKEY_CURRENT_USER\\Kavrel\\Pupix2]\n");

    QVERIFY(putFileBytes(m_file, second));
    openSettingsStore("Kavrel\\Pupix2");

    // Two bad files in the same second: the second one must not replace the first.
    const QStringList aside = setAsideFiles(folder);
    QCOMPARE(aside.size(), 2);
    QList<QByteArray> contents;
    for (const QString &name : aside) {
        QVERIFY2(
            QRegularExpression(R"(^Pupix2\.reg\.bad-\d{8}-\d{6}(-\d+)?$)").match(name).hasMatch(),
            qPrintable(name));
        contents << fileBytes(folder + "/" + name);
    }
    QVERIFY(contents.contains(first));
    QVERIFY(contents.contains(second));
}

void TestFileSettingsStore::failedWriteKeepsOldFile_data()
{
    QTest::addColumn<bool>("diskFull");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QByteArray>("error");

    QTest::newRow("disk full, existing section")
        << true << "MainForm" << QByteArray("'vis' の設定に失敗しました");
    QTest::newRow("disk full, new section")
        << true << "LeftEye" << QByteArray("キー LeftEye の作成に失敗しました");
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

    const QByteArray result = runInChild([&]() -> std::string {
        if (diskFull) {
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{16, 16}; // far below the file's size
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
                return "<setrlimit failed>";
        } else if (!becomeUnprivileged()) {
            return "<setuid failed>";
        }
        auto store = openSettingsStore("Kavrel\\Pupix2");
        const std::string read = std::to_string(store->readInteger("MainForm", "vis", -1));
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
    makeFolderReadOnly(*m_folder);

    const QByteArray result = runInChild([]() -> std::string {
        if (!becomeUnprivileged())
            return "<setuid failed>";
        auto store = openSettingsStore("Kavrel\\Pupix2");
        const std::string read = std::to_string(store->readInteger("MainForm", "top", 146));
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
    constexpr int writesEach = 40;
    openSettingsStore("Kavrel\\Pupix2");

    pid_t children[2];
    for (int c = 0; c < 2; ++c) {
        children[c] = fork();
        if (children[c] == 0) {
            try {
                for (int i = 0; i < writesEach; ++i) {
                    const std::string name = std::string(1, char('a' + c)) + std::to_string(i);
                    openSettingsStore("Kavrel\\Pupix2")->writeInteger("MainForm", name, i);
                }
            } catch (...) {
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
        QCOMPARE(pipe(fds), 0);
        const pid_t child = fork();
        if (child == 0) {
            close(fds[0]);
            for (int i = 0;; ++i) {
                openSettingsStore("Kavrel\\Pupix2")->writeInteger("MainForm", "count", i);
                if (write(fds[1], "x", 1) != 1)
                    _exit(1);
            }
        }
        close(fds[1]);
        const int wanted = 3 + round * 5;
        int reported = 0;
        char byte;
        while (reported < wanted && read(fds[0], &byte, 1) == 1)
            ++reported;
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
        QVERIFY(setAsideFiles(QFileInfo(m_file).absolutePath()).isEmpty());

        // The dead writer's lock is gone.
        store->writeInteger("MainForm", "count", -5);
        store->close();
        QCOMPARE(openSettingsStore("Kavrel\\Pupix2")->readInteger("MainForm", "count", 0), -5);
    }
}

QTEST_APPLESS_MAIN(TestFileSettingsStore)
#include "tst_filesettingsstore.moc"
