// Which program the extras menu starts in place of the calculator, Notepad and
// Explorer, and how it is started.
#include "panel/launcher.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <cstdlib>
#include <sys/wait.h>

namespace {

// Files to make below a temporary root: "folder/name" is an executable,
// "folder/name!" a plain file, "folder/name/" a folder.
void makeFiles(const QString &root, const QStringList &entries)
{
    // The suffix of an entry picks one of three cases. For example, "a/bin" becomes an executable,
    // "a/bin!" a file without the execute bit and "a/bin/" a folder.
    for (const QString &entry : entries) {
        if (entry.endsWith(QLatin1Char('/'))) {
            QDir(root).mkpath(entry);
            continue;
        }
        // The "!" is a marker and not part of the name, so it is chopped off before the path is
        // built.
        const bool plain = entry.endsWith(QLatin1Char('!'));
        const QString path = root + QLatin1Char('/') + (plain ? entry.chopped(1) : entry);
        // QFile::open() creates no folders, so the parent has to exist first.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\n");
        file.close();
        // Owner bits are enough, as the test runs as the owner. The contents are the same in both
        // cases, so the execute bit is what sets a plain file apart.
        QFile::Permissions mode = QFile::ReadOwner | QFile::WriteOwner;
        if (!plain)
            mode |= QFile::ExeOwner;
        QVERIFY(file.setPermissions(mode));
    }
}

// A PATH value of folders below root; empty entries and those starting with
// "rel" are kept as they are, relative to the current folder.
QString pathOf(const QString &root, const QStringList &folders)
{
    // Order is kept, since the rows test precedence between folders. With root /r, the list "",
    // "rel", "a" gives ":rel:/r/a", where the leading colon is the empty entry.
    QStringList parts;
    for (const QString &folder : folders)
        parts << (folder.isEmpty() || folder.startsWith(QLatin1String("rel"))
                      ? folder
                      : root + QLatin1Char('/') + folder);
    return parts.join(QLatin1Char(':'));
}

} // namespace

// commandForPath() checks the choice alone by handing launchCommand() a made-up PATH and home.
// startsDetachedWithoutShell() then goes through launch(), which takes both from the environment,
// and looks at the process that results.
class TestLauncher : public QObject
{
    Q_OBJECT

private slots:
    void commandForPath_data();
    void commandForPath();
    void startsDetachedWithoutShell();
};

void TestLauncher::commandForPath_data()
{
    // The target travels as an int and is cast back to LaunchTarget in commandForPath().
    QTest::addColumn<int>("target");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("path");
    QTest::addColumn<QString>("home");          // "@" stands for the root
    QTest::addColumn<QString>("program");       // below the root; empty: none
    QTest::addColumn<QStringList>("arguments"); // "@" stands for the root

    const int calc = int(LaunchTarget::Calculator);
    const int edit = int(LaunchTarget::TextEditor);
    const int files = int(LaunchTarget::FileManager);

    // Names rank before folders: b/gnome-calculator is chosen although xcalc sits in the earlier
    // folder. The next row covers the tie, where the same name is in both folders and the PATH
    // order decides.
    QTest::newRow("the preferred calculator wins over the PATH order")
        << calc << QStringList{"a/xcalc", "b/gnome-calculator"} << QStringList{"a", "b"} << "@"
        << "b/gnome-calculator" << QStringList();
    QTest::newRow("one name in two folders: the earlier folder")
        << calc << QStringList{"a/galculator", "b/galculator"} << QStringList{"a", "b"} << "@"
        << "a/galculator" << QStringList();
    QTest::newRow("the last calculator of the list is still found")
        << calc << QStringList{"b/xcalc"} << QStringList{"a", "b"} << "@"
        << "b/xcalc" << QStringList();
    QTest::newRow("a file that cannot be run is passed over")
        << calc << QStringList{"a/gnome-calculator!", "b/kcalc"} << QStringList{"a", "b"} << "@"
        << "b/kcalc" << QStringList();
    // Folders normally carry execute bits too, so testing for those alone would pick this one.
    QTest::newRow("a folder named like a calculator is passed over")
        << calc << QStringList{"a/gnome-calculator/", "a/mate-calc"} << QStringList{"a"} << "@"
        << "a/mate-calc" << QStringList();
    // rel/kcalc really exists and can be run, and the current folder is the root during the call.
    // Searching the relative entry would therefore find it and fail the row.
    QTest::newRow("empty and relative PATH entries are never searched")
        << calc << QStringList{"rel/kcalc"} << QStringList{"", "rel", "a"} << "@" << QString()
        << QStringList();
    QTest::newRow("no calculator at all")
        << calc << QStringList{"a/bc"} << QStringList{"a"} << "@" << QString() << QStringList();
    QTest::newRow("editors in their order: gedit before leafpad")
        << edit << QStringList{"a/leafpad", "b/gedit"} << QStringList{"a", "b"} << "@"
        << "b/gedit" << QStringList();
    QTest::newRow("the last editor of the list")
        << edit << QStringList{"a/leafpad", "a/xcalc"} << QStringList{"a"} << "@"
        << "a/leafpad" << QStringList();
    QTest::newRow("a calculator is no editor")
        << edit << QStringList{"a/gnome-calculator"} << QStringList{"a"} << "@" << QString()
        << QStringList();
    QTest::newRow("the file manager opens the home folder")
        << files << QStringList{"a/xdg-open"} << QStringList{"a"} << "@"
        << "a/xdg-open" << QStringList{"@"};
    // The arguments must be empty as well, so a caller never holds a home folder without a program
    // to open it.
    QTest::newRow("no file manager: nothing, not even the argument")
        << files << QStringList{"a/nautilus"} << QStringList{"a"} << "@" << QString()
        << QStringList();
    // HOME comes from the environment, whoever set it.
    QTest::newRow("a home that reads as an option starts nothing")
        << files << QStringList{"a/xdg-open"} << QStringList{"a"} << "--version" << QString()
        << QStringList();
    // The folder a/home exists below the current folder, so being relative is the one reason left
    // to refuse it.
    QTest::newRow("a relative home starts nothing")
        << files << QStringList{"a/xdg-open", "a/home/"} << QStringList{"a"} << "a/home"
        << QString() << QStringList();
    QTest::newRow("an empty home starts nothing")
        << files << QStringList{"a/xdg-open"} << QStringList{"a"} << "" << QString()
        << QStringList();
    QTest::newRow("a home that does not exist starts nothing")
        << files << QStringList{"a/xdg-open"} << QStringList{"a"} << "@/gone" << QString()
        << QStringList();
    QTest::newRow("a home that is a file starts nothing")
        << files << QStringList{"a/xdg-open", "notes!"} << QStringList{"a"} << "@/notes"
        << QString() << QStringList();
    // The blank in the name must not split the path: it stays a single argument.
    QTest::newRow("a home folder below the root is handed on as it stands")
        << files << QStringList{"a/xdg-open", "my home/"} << QStringList{"a"} << "@/my home"
        << "a/xdg-open" << QStringList{"@/my home"};
}

void TestLauncher::commandForPath()
{
    QFETCH(int, target);
    QFETCH(QStringList, files);
    QFETCH(QStringList, path);
    QFETCH(QString, home);
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);

    QTemporaryDir root;
    QVERIFY(root.isValid());
    makeFiles(root.path(), files);
    // Relative entries would resolve against the current folder: make them real there.
    const QString previous = QDir::currentPath();
    // The current folder belongs to the whole process. It is put back right after the call and
    // before the comparisons, because a failing QCOMPARE returns at once and would leave later
    // rows in a removed folder.
    QVERIFY(QDir::setCurrent(root.path()));
    const LaunchCommand command =
        launchCommand(static_cast<LaunchTarget>(target), pathOf(root.path(), path),
                      home.replace(QLatin1Char('@'), root.path()));
    QDir::setCurrent(previous);

    arguments.replaceInStrings(QStringLiteral("@"), root.path());
    // When no program is expected the field must be empty, not the bare root path with a slash.
    const LaunchCommand expected{program.isEmpty() ? QString() : root.path() + '/' + program,
                                 arguments};
    QCOMPARE(command.program, expected.program);
    QCOMPARE(command.arguments, expected.arguments);
}

void TestLauncher::startsDetachedWithoutShell()
{
    QTemporaryDir root;
    QVERIFY(root.isValid());
    // A home folder whose name a shell would take apart and run.
    const QString home = root.path() + QStringLiteral("/my home $(touch pwned); `touch pwned2`");
    QVERIFY(QDir().mkpath(home));
    const QString record = root.path() + QStringLiteral("/record");
    QDir().mkpath(root.path() + "/bin");
    QFile opener(root.path() + "/bin/xdg-open");
    QVERIFY(opener.open(QIODevice::WriteOnly));
    opener.write("#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" >> \"" + QFile::encodeName(record) +
                 ".tmp\" && /bin/mv \"" + QFile::encodeName(record) + ".tmp\" \"" +
                 QFile::encodeName(record) + "\"\n");
    opener.close();
    QVERIFY(opener.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

    // Both variables are restored before the first check that can return early, so a failure does
    // not leak the changed environment.
    const QByteArray oldPath = qgetenv("PATH"), oldHome = qgetenv("HOME");
    qputenv("PATH", QFile::encodeName(root.path() + "/bin"));
    qputenv("HOME", QFile::encodeName(home));
    launch(LaunchTarget::FileManager);
    launch(LaunchTarget::Calculator); // none on this PATH: nothing happens
    qputenv("PATH", oldPath);
    qputenv("HOME", oldHome);

    // A detached process cannot be waited for, so the test polls for its record for up to ten
    // seconds.
    QVERIFY(QTest::qWaitFor([&] { return QFile::exists(record); }, 10000));
    QFile recorded(record);
    QVERIFY(recorded.open(QIODevice::ReadOnly));
    // A count of 1 followed by the unchanged name shows that the path arrived whole, with no
    // splitting at blanks or the semicolon and no substitution.
    QCOMPARE(QString::fromLocal8Bit(recorded.readAll()), QStringLiteral("1\n") + home + '\n');
    QVERIFY(!QFile::exists(root.path() + "/pwned"));
    QVERIFY(!QFile::exists(QDir::currentPath() + "/pwned2"));
    // The program was not started as our child: there is nothing to reap.
    errno = 0;
    // With WNOHANG, waitpid() would return 0 for a child still running and a process id for one
    // that has ended. The pair of -1 and ECHILD means there is no child of either kind.
    QCOMPARE(waitpid(-1, nullptr, WNOHANG), -1);
    QCOMPARE(errno, ECHILD);
}

// Nothing here needs a window, so the test runs on a QCoreApplication and without a display.
QTEST_GUILESS_MAIN(TestLauncher)
#include "tst_launcher.moc"
