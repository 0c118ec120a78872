#include "pointer/gnomeshellfeed.h"
#include "pointer/kwinscriptfeed.h"
#include "pointer/kwinscriptslot.h"
#include "pointer/pointerbusnames.h"
#include "pointer/pointersourcechooser.h"
#include "privatebus.h"
#include "standinpointer.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <map>

namespace {
// Rows that expect the feed to be given up wait twice this, 600 ms, so that the limit has surely
// run out.
constexpr int silenceLimitMs = 300;
constexpr auto unknown = PointerSourceChooser::FeedService::Unknown;
const QString kwinService = PointerBusNames::kwin;

QStringList scriptFiles(const QString &folder)
{
    // Sorted by name, so the result can be compared as a list; a folder that does not exist gives
    // an empty one.
    return QDir(folder).entryList({QStringLiteral("*.js")}, QDir::Files, QDir::Name);
}

// One message of a test's steps, "call Moved i 1 2", "call Screen d 3 4",
// "signal Moved 1 2" or "targeted Moved 1 2", sent on `from` to `program`.
void send(QDBusConnection &from, const QString &program, const QString &step)
{
    const QStringList word = step.split(QLatin1Char(' '));
    QDBusMessage message;
    if (word[0] == QLatin1String("call"))
        message = QDBusMessage::createMethodCall(program, PointerBusNames::path,
                                                 PointerBusNames::interfaceName, word[1]);
    else if (word[0] == QLatin1String("targeted"))
        message = QDBusMessage::createTargetedSignal(program, PointerBusNames::path,
                                                     PointerBusNames::interfaceName, word[1]);
    else
        message = QDBusMessage::createSignal(PointerBusNames::path, PointerBusNames::interfaceName,
                                             word[1]);
    // Only calls carry a type letter, so their numbers begin at word 3 and a signal's at word 2:
    // "call Moved d 7 8" sends two doubles, "signal Moved 7 8" two ints.
    const bool asDouble = word[0] == QLatin1String("call") && word[2] == QLatin1String("d");
    for (const QString &number : word.mid(asDouble || word[0] == QLatin1String("call") ? 3 : 2)) {
        if (asDouble)
            message << number.toDouble();
        else
            message << number.toInt();
    }
    if (word[0] == QLatin1String("call")) {
        // The receiver lives in this same thread, so the wait has to keep the event loop turning;
        // a plain blocking call would hold up the very answer it waits for.
        from.call(message, QDBus::BlockWithGui);
    } else {
        from.send(message);
        // A round trip to the bus: the signal is on its way before what follows.
        from.interface()->isServiceRegistered(QStringLiteral("org.kavrel.Nobody"));
    }
}
} // namespace

// Our GNOME Shell extension as the program sees it on the bus.
class StandInExtension : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kavrel.Pupix2.Pointer")

public:
    using QObject::QObject;

    QPoint place{500, 300};
    bool answers = true;

public slots:
    // Qt D-Bus sends the return value first and the reference parameter after it, so the caller
    // receives x, then y.
    int GetPointer(const QDBusMessage &message, int &y)
    {
        if (!answers) {
            // Marking the reply as delayed and not sending one leaves the caller without an
            // answer; the 0 returned here does not reach the bus.
            message.setDelayedReply(true);
            return 0;
        }
        y = place.y();
        return place.x();
    }

signals:
    // Exported along with the slots, so emitting it sends a broadcast signal from the desktop's
    // connection.
    void Moved(int x, int y);
};

// The kinds differ in the object path a script gets and in whether a run script reports a place at
// all.
enum class KWinKind { Plasma6, Plasma527, NoCursorPos };

// One script loaded into the stand-in KWin; running it reports the place the
// way the real script's first call does, numbers as doubles. Like KWin's, it
// runs once.
class StandInScript : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.kwin.Script")

public:
    // The place is copied at loading, so a later change to the scripting object's place does not
    // reach a script already loaded.
    StandInScript(QDBusConnection bus, QString path, bool reports, QPoint place, QObject *parent)
        : QObject(parent), m_bus(bus), m_path(std::move(path)), m_reports(reports), m_place(place)
    {
    }

public slots:
    void run()
    {
        // The run is used up even if the file turns out unreadable or the script reports nothing.
        // This also lets start() go over scripts already run through their object path.
        if (std::exchange(m_ran, true))
            return;
        QFile file(m_path);
        if (!m_reports || !file.open(QIODevice::ReadOnly))
            return;
        // The receiver is read from the script's own text, so with several copies loaded each
        // script reports to the program that wrote it.
        const auto match = QRegularExpression(QStringLiteral("const service = \"([^\"]+)\""))
                               .match(QString::fromUtf8(file.readAll()));
        QDBusMessage moved =
            QDBusMessage::createMethodCall(match.captured(1), PointerBusNames::path,
                                           PointerBusNames::interfaceName, QStringLiteral("Moved"));
        moved << double(m_place.x()) << double(m_place.y());
        // Sent without waiting: the receiver shares this thread and could not answer while this
        // slot is still running.
        m_bus.call(moved, QDBus::NoBlock);
    }

private:
    QDBusConnection m_bus;
    QString m_path;
    bool m_reports;
    QPoint m_place;
    bool m_ran = false;
};

class StandInScripting : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.kwin.Scripting")

public:
    StandInScripting(QDBusConnection bus, KWinKind kind, QObject *parent)
        : QObject(parent), m_bus(bus), m_kind(kind)
    {
    }

    // Handed to each script as it is loaded, so a test that wants another place has to set it
    // before loadScript().
    QPoint place{640, 400};
    // Script names with their ids, read directly by the tests. Names are unique, ids need not be.
    std::map<QString, int> loaded;

public slots:
    int loadScript(const QString &path, const QString &name)
    {
        // A name stays taken until its unload has really happened, so loading a replacement right
        // after unloadScript() is refused with -1.
        if (loaded.contains(name))
            return -1;
        // KWin numbers a script by the count of those loaded, so an id can
        // repeat one still in use, whose object path then stays the older one's.
        const int id = int(loaded.size());
        // With ids 0 and 1 loaded and 0 then unloaded, the count is 1, so the next script also
        // gets id 1.
        loaded[name] = id;
        auto *script = new StandInScript(m_bus, path, m_kind != KWinKind::NoCursorPos, place, this);
        m_scripts[name] = script;
        // Fails when an older script with the same id still holds the path. The new script then
        // has no object path of its own and can be run only through start().
        m_bus.registerObject(scriptPath(id), script, QDBusConnection::ExportAllSlots);
        return id;
    }

    // Like KWin, frees the script only on the next turn of the event loop and
    // keeps its name taken until then.
    bool unloadScript(const QString &name)
    {
        const auto found = loaded.find(name);
        if (found == loaded.end())
            return false;
        // The id is captured because the name may be unloaded twice, or loaded anew, before this
        // runs; an entry that is gone or has another id is left alone. With this object as
        // context, the call is dropped if the object is deleted first.
        QTimer::singleShot(0, this, [this, name, id = found->second] {
            const auto still = loaded.find(name);
            if (still == loaded.end() || still->second != id)
                return;
            // Two scripts may share an id, and then the path belongs to the older one. Unloading
            // the newer must not take that path away.
            if (m_bus.objectRegisteredAt(scriptPath(id)) == m_scripts[name])
                m_bus.unregisterObject(scriptPath(id));
            loaded.erase(still);
            delete m_scripts[name];
            m_scripts.erase(name);
        });
        return true;
    }

    // Runs every loaded script that has not run yet.
    void start()
    {
        for (const auto &[name, script] : m_scripts)
            script->run();
    }

    bool isScriptLoaded(const QString &name) { return loaded.contains(name); }

private:
    QString scriptPath(int id) const
    {
        // Id 0 becomes "/0" for Plasma 5.27 and "/Scripting/Script0" for the other kinds.
        return m_kind == KWinKind::Plasma527 ? QStringLiteral("/%1").arg(id)
                                             : QStringLiteral("/Scripting/Script%1").arg(id);
    }

    QDBusConnection m_bus;
    KWinKind m_kind;
    // Has the same keys as loaded; the two must change together. The scripts are also children of
    // this object, so any still loaded go with it.
    std::map<QString, StandInScript *> m_scripts;
};

class TestPointerSourceChooser : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void startsFrom_data();
    void startsFrom();
    void followsTheExtensionAcrossRestarts();
    void wakesWatcher_data();
    void wakesWatcher();
    void kwinScript_data();
    void kwinScript();
    void kwinScriptOfEachCopy();
    void listensOnlyToTheDesktop_data();
    void listensOnlyToTheDesktop();

private:
    QString scriptFolder() const { return m_runtime.filePath(QStringLiteral("pupix2")); }
    std::unique_ptr<PointerSourceChooser> gnomeChooser();
    void offerExtension(bool answers);

    std::unique_ptr<PrivateBus> m_bus;
    // QDBusConnection has no default constructor, so both connections start out unconnected and
    // are replaced in initTestCase() once the bus has an address.
    QDBusConnection m_program{QString()};
    QDBusConnection m_desktop{QString()};
    QTemporaryDir m_runtime;
    // Made by offerExtension() and deleted by cleanup(); null in tests that offer no extension.
    StandInExtension *m_extension = nullptr;
    // Lent to each chooser by address and shared by all tests, so cleanup() puts its place and
    // watch back.
    StandInPointer m_x11;
};

void TestPointerSourceChooser::initTestCase()
{
    m_bus = std::make_unique<PrivateBus>();
    QVERIFY2(!m_bus->address().isEmpty(), "dbus-daemon gave no address");
    // The connection names must differ: connectToBus() with a name already in use gives back that
    // same connection, and program and desktop would then be one sender.
    m_program = QDBusConnection::connectToBus(m_bus->address(), QStringLiteral("program"));
    m_desktop = QDBusConnection::connectToBus(m_bus->address(), QStringLiteral("desktop"));
    QVERIFY(m_program.isConnected());
    QVERIFY(m_desktop.isConnected());
    QVERIFY(m_runtime.isValid());
    // Set before any feed exists, so that script files land in the temporary folder where
    // scriptFolder() looks for them.
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime.path()));
}

void TestPointerSourceChooser::cleanup()
{
    // Runs after each row, failed ones too, so a row may stop anywhere and the next still finds
    // the bus without a desktop. A name that was not registered does no harm here.
    m_desktop.unregisterService(PointerBusNames::service);
    m_desktop.unregisterService(PointerBusNames::gnomeShell);
    m_desktop.unregisterService(kwinService);
    m_desktop.unregisterObject(PointerBusNames::path);
    // The whole tree goes, with the scripts at "/Scripting/Script0" and the like.
    m_desktop.unregisterObject(QStringLiteral("/Scripting"), QDBusConnection::UnregisterTree);
    delete m_extension;
    m_extension = nullptr;
    m_x11.place = {1, 1};
    m_x11.watched = false;
}

std::unique_ptr<PointerSourceChooser> TestPointerSourceChooser::gnomeChooser()
{
    return std::make_unique<PointerSourceChooser>(std::make_unique<GnomeShellFeed>(m_program),
                                                  &m_x11, m_program, unknown, silenceLimitMs);
}

void TestPointerSourceChooser::offerExtension(bool answers)
{
    // The object is made once per row; a second call, as after a restart, only takes the names
    // again and sets whether it answers.
    if (!m_extension) {
        m_extension = new StandInExtension;
        m_desktop.registerObject(PointerBusNames::path, m_extension,
                                 QDBusConnection::ExportAllSlots |
                                     QDBusConnection::ExportAllSignals);
    }
    // Settled before the names are taken: a program already watching the bus may ask for the place
    // as soon as they appear.
    m_extension->answers = answers;
    // The extension runs inside the shell, on the shell's own connection.
    QVERIFY(m_desktop.registerService(PointerBusNames::gnomeShell));
    QVERIFY(m_desktop.registerService(PointerBusNames::service));
}

void TestPointerSourceChooser::startsFrom_data()
{
    QTest::addColumn<bool>("offered");
    QTest::addColumn<bool>("answers");
    QTest::addColumn<bool>("expectFeed");

    QTest::newRow("no extension on the bus: X11 query") << false << false << false;
    QTest::newRow("extension answering: its place") << true << true << true;
    QTest::newRow("extension silent past the limit: X11 query") << true << false << false;
}

void TestPointerSourceChooser::startsFrom()
{
    QFETCH(bool, offered);
    QFETCH(bool, answers);
    QFETCH(bool, expectFeed);

    if (offered)
        offerExtension(answers);
    const auto chooser = gnomeChooser();

    if (expectFeed) {
        QTRY_VERIFY(chooser->feedLive());
        QCOMPARE(chooser->position(), m_extension->place);
    } else {
        // Waiting for a condition would not do here: the feed is not live from the start, so the
        // check would pass before the limit was reached.
        QTest::qWait(2 * silenceLimitMs);
        QVERIFY(!chooser->feedLive());
        QCOMPARE(chooser->position(), m_x11.place);
        // A feed given up on stays given up on, even if it speaks later.
        if (m_extension) {
            // By now the limit has passed, so even a well-formed move from the right sender must
            // leave the X11 place, 1, 1, standing.
            emit m_extension->Moved(7, 8);
            QTest::qWait(100);
            QCOMPARE(chooser->position(), m_x11.place);
        }
    }
}

void TestPointerSourceChooser::followsTheExtensionAcrossRestarts()
{
    offerExtension(true);
    const auto chooser = gnomeChooser();
    QTRY_VERIFY(chooser->feedLive());
    // Attached once the feed is live, so nothing from the start-up is counted.
    QSignalSpy woken(chooser.get(), &PointerSource::motionSeen);

    // No watch is set yet, so this move adds no wake-up; the single one counted below comes from
    // losing the extension.
    emit m_extension->Moved(900, 700);
    QTRY_COMPARE(chooser->position(), QPoint(900, 700));

    // Disabled: back to the X11 query at once, and a sleeping tick hears of it.
    chooser->setMotionWatch(true);
    QVERIFY(m_desktop.unregisterService(PointerBusNames::service));
    QTRY_VERIFY(!chooser->feedLive());
    QCOMPARE(chooser->position(), m_x11.place);
    QCOMPARE(woken.size(), 1);
    QVERIFY2(!m_x11.watched, "the wake-up was delivered, so the watch is spent");

    // Enabled again: taken up again.
    m_extension->place = {20, 30};
    // No Moved is sent after this, so the place 20, 30 can only come from the chooser's side
    // asking for it anew.
    offerExtension(true);
    QTRY_VERIFY(chooser->feedLive());
    QCOMPARE(chooser->position(), QPoint(20, 30));
}

void TestPointerSourceChooser::wakesWatcher_data()
{
    QTest::addColumn<bool>("feedLive");
    QTest::addColumn<bool>("watched");
    QTest::addColumn<QList<QPoint>>("feedMoves");
    QTest::addColumn<QList<QPoint>>("x11Moves");
    QTest::addColumn<int>("expectedWakes");

    const QList<QPoint> twoMoves{{10, 10}, {11, 10}};
    // A watch asks for one wake-up, however many moves follow.
    QTest::newRow("feed moves while watched") << true << true << twoMoves << QList<QPoint>{} << 1;
    QTest::newRow("feed moves while not watched")
        << true << false << twoMoves << QList<QPoint>{} << 0;
    // 500, 300 is where the extension already stands, so this move changes nothing.
    QTest::newRow("feed repeats its place")
        << true << true << QList<QPoint>{{500, 300}} << QList<QPoint>{} << 0;
    QTest::newRow("X11 motion while the feed is live")
        << true << true << QList<QPoint>{} << twoMoves << 0;
    QTest::newRow("X11 motion without a feed") << false << true << QList<QPoint>{} << twoMoves << 1;
}

void TestPointerSourceChooser::wakesWatcher()
{
    QFETCH(bool, feedLive);
    QFETCH(bool, watched);
    QFETCH(QList<QPoint>, feedMoves);
    QFETCH(QList<QPoint>, x11Moves);
    QFETCH(int, expectedWakes);

    if (feedLive)
        offerExtension(true);
    const auto chooser = gnomeChooser();
    if (feedLive)
        QTRY_VERIFY(chooser->feedLive());
    QSignalSpy woken(chooser.get(), &PointerSource::motionSeen);
    chooser->setMotionWatch(watched);

    for (const QPoint to : feedMoves)
        emit m_extension->Moved(to.x(), to.y());
    for (const QPoint to : x11Moves)
        m_x11.move(to);
    // Feed moves come over the bus and have to be waited for; X11 moves were direct calls and are
    // already done.
    if (!feedMoves.isEmpty())
        QTRY_COMPARE(chooser->position(), feedMoves.constLast());
    // Gives a surplus wake-up time to show itself. In the row with the repeated place this is the
    // only real wait, as the position matches from the outset.
    QTest::qWait(50);
    QCOMPARE(woken.size(), expectedWakes);
}

void TestPointerSourceChooser::kwinScript_data()
{
    QTest::addColumn<KWinKind>("kind");
    QTest::addColumn<QList<int>>("leftBehind");
    QTest::addColumn<bool>("expectFeed");

    const QList<int> none;
    QTest::newRow("Plasma 6 object paths") << KWinKind::Plasma6 << none << true;
    QTest::newRow("Plasma 5.27 object paths") << KWinKind::Plasma527 << none << true;
    QTest::newRow("stale copy of the script replaced") << KWinKind::Plasma6 << QList{0} << true;
    // The ids follow the count, not the index: names 0, 1 and 3 get ids 0, 1 and 2.
    QTest::newRow("scripts of killed copies unloaded")
        << KWinKind::Plasma6 << QList{0, 1, 3} << true;
    QTest::newRow("KWin without cursorPos: X11 query") << KWinKind::NoCursorPos << none << false;
}

void TestPointerSourceChooser::kwinScript()
{
    QFETCH(KWinKind, kind);
    QFETCH(QList<int>, leftBehind);
    QFETCH(bool, expectFeed);

    auto *scripting = new StandInScripting(m_desktop, kind, this);
    QVERIFY(m_desktop.registerObject(QStringLiteral("/Scripting"), scripting,
                                     QDBusConnection::ExportAllSlots));
    // Copies killed while running leave their scripts in KWin and their files behind.
    QVERIFY(QDir().mkpath(scriptFolder()));
    // Slots are taken only in a folder closed to others, and a plain mkpath() leaves the mode to
    // the umask.
    QVERIFY(QFile::setPermissions(scriptFolder(),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    // The files are empty and the scripts only loaded, not run; what counts is that their names
    // are taken in KWin and their files stand in the folder.
    for (const int index : leftBehind) {
        QFile file(QDir(scriptFolder())
                       .filePath(KWinScriptSlot::scriptName(index) + QStringLiteral(".js")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        scripting->loadScript(file.fileName(), KWinScriptSlot::scriptName(index));
    }
    // Taken last, so that whoever sees the name finds the scripting object and the leftover
    // scripts already in place.
    QVERIFY(m_desktop.registerService(kwinService));

    auto chooser = std::make_unique<PointerSourceChooser>(
        std::make_unique<KWinScriptFeed>(m_program), &m_x11, m_program, unknown, silenceLimitMs);
    if (expectFeed) {
        QTRY_VERIFY(chooser->feedLive());
        QCOMPARE(chooser->position(), scripting->place);
        // The leftovers go one event loop turn after they are unloaded, so the feed can be live
        // while some are still listed.
        QTRY_COMPARE(scripting->loaded.size(), 1u);
        QVERIFY(scripting->loaded.contains(KWinScriptSlot::scriptName(0)));
        QTRY_COMPARE(scriptFiles(scriptFolder()),
                     QStringList{KWinScriptSlot::scriptName(0) + QStringLiteral(".js")});
    } else {
        QTest::qWait(2 * silenceLimitMs);
        QVERIFY(!chooser->feedLive());
        QCOMPARE(chooser->position(), m_x11.place);
        QTRY_VERIFY2(scripting->loaded.empty(), "a feed given up on unloads its script");
    }

    // Ending the program takes the script out of KWin. The stand-in shares this
    // thread, so it answers the unload only once the test's loop runs again.
    chooser.reset();
    QTRY_VERIFY(scripting->loaded.empty());
    QCOMPARE(scriptFiles(scriptFolder()), QStringList());
    // Only once the list is empty, so that no unload is still to be answered. After a failed check
    // the parent frees it instead.
    delete scripting;
}

void TestPointerSourceChooser::kwinScriptOfEachCopy()
{
    auto *scripting = new StandInScripting(m_desktop, KWinKind::Plasma6, this);
    QVERIFY(m_desktop.registerObject(QStringLiteral("/Scripting"), scripting,
                                     QDBusConnection::ExportAllSlots));
    QVERIFY(m_desktop.registerService(kwinService));
    // The second copy needs a connection of its own: a script reports to the service named in its
    // text, and on a shared connection the copies would be one program.
    QDBusConnection second =
        QDBusConnection::connectToBus(m_bus->address(), QStringLiteral("second copy"));
    QVERIFY(second.isConnected());
    // Every copy here is to be live: the chooser's usual patience.

    auto first = std::make_unique<PointerSourceChooser>(std::make_unique<KWinScriptFeed>(m_program),
                                                        &m_x11, m_program, unknown);
    QTRY_VERIFY(first->feedLive());
    auto beside = std::make_unique<PointerSourceChooser>(std::make_unique<KWinScriptFeed>(second),
                                                         &m_x11, second, unknown);
    QTRY_VERIFY(beside->feedLive());
    QCOMPARE(scripting->loaded.size(), 2u);

    // The second copy ending leaves the first one's script where it was.
    const int firstId = scripting->loaded.at(KWinScriptSlot::scriptName(0));
    beside.reset();
    QTRY_COMPARE(scripting->loaded.size(), 1u);
    QCOMPARE(scripting->loaded.at(KWinScriptSlot::scriptName(0)), firstId);

    // A copy started later takes the name the ended one gave up.
    beside = std::make_unique<PointerSourceChooser>(std::make_unique<KWinScriptFeed>(second),
                                                    &m_x11, second, unknown);
    QTRY_COMPARE(scripting->loaded.size(), 2u);
    QCOMPARE(scripting->loaded.at(KWinScriptSlot::scriptName(0)), firstId);
    QVERIFY(scripting->loaded.contains(KWinScriptSlot::scriptName(1)));

    // The first copy ends and a third starts: KWin gives the third's script
    // the id of the second's, still loaded; it runs all the same.
    first.reset();
    QTRY_COMPARE(scripting->loaded.size(), 1u);
    auto third = std::make_unique<PointerSourceChooser>(std::make_unique<KWinScriptFeed>(m_program),
                                                        &m_x11, m_program, unknown);
    // The object path of the shared id, 1, leads to the second copy's script, which has already
    // run. The third can go live only if its script is run by other means, here start().
    QTRY_VERIFY(third->feedLive());
    QCOMPARE(scripting->loaded.at(KWinScriptSlot::scriptName(0)),
             scripting->loaded.at(KWinScriptSlot::scriptName(1)));

    third.reset();
    // The second copy's chooser has to be gone before its connection is closed below, or its
    // script could no longer be unloaded.
    beside.reset();
    QTRY_VERIFY(scripting->loaded.empty());
    QDBusConnection::disconnectFromBus(QStringLiteral("second copy"));
    delete scripting;
}

void TestPointerSourceChooser::listensOnlyToTheDesktop_data()
{
    QTest::addColumn<bool>("kwin");
    QTest::addColumn<QStringList>("steps"); // each "desktop …" or "stranger …", see send()
    QTest::addColumn<QList<QPoint>>("expectedPlaces");

    // The largest and smallest int, where adding or subtracting even 1 would overflow.
    const QString far = QStringLiteral("2147483647 -2147483648");
    const QList<QPoint> none;
    QTest::newRow("KWin: a stranger's places, the extremes too")
        << true
        << QStringList{"stranger call Moved i " + far, "stranger call Moved d 10.5 20.5",
                       "stranger call Moved d 1e300 -1e300"}
        << none;
    // Were the 1 by 1 screen believed, the desktop's 300, 200 would be pulled to 0, 0.
    QTest::newRow("KWin: a stranger's screen size")
        << true << QStringList{"stranger call Screen i 1 1", "desktop call Moved d 300 200"}
        << QList<QPoint>{{300, 200}};
    // On a 1280 by 800 screen x runs from 0 to 1279 and y from 0 to 799, so the largest x becomes
    // 1279 and the smallest y 0.
    QTest::newRow("KWin: the desktop's own extremes kept on its screen")
        << true << QStringList{"desktop call Screen d 1280 800", "desktop call Moved i " + far}
        << QList<QPoint>{{1279, 0}};
    // With no screen to go by, each coordinate is kept within 1048576 either side of zero.
    QTest::newRow("KWin: extremes before any screen size is known")
        << true << QStringList{"desktop call Moved i " + far}
        << QList<QPoint>{{1 << 20, -(1 << 20)}};
    QTest::newRow("GNOME: a stranger's signals, sent to all and to the program")
        << false << QStringList{"stranger signal Moved 10 20", "stranger targeted Moved " + far}
        << none;
    QTest::newRow("GNOME: the shell's own extremes")
        << false << QStringList{"desktop signal Moved " + far}
        << QList<QPoint>{{1 << 20, -(1 << 20)}};
}

void TestPointerSourceChooser::listensOnlyToTheDesktop()
{
    QFETCH(bool, kwin);
    QFETCH(QStringList, steps);
    QFETCH(QList<QPoint>, expectedPlaces);

    QDBusConnection stranger =
        QDBusConnection::connectToBus(m_bus->address(), QStringLiteral("stranger"));
    QVERIFY(stranger.isConnected());
    StandInScripting *scripting = nullptr;
    std::unique_ptr<BusPointerFeed> made;
    if (kwin) {
        scripting = new StandInScripting(m_desktop, KWinKind::Plasma6, this);
        QVERIFY(m_desktop.registerObject(QStringLiteral("/Scripting"), scripting,
                                         QDBusConnection::ExportAllSlots));
        QVERIFY(m_desktop.registerService(kwinService));
        made = std::make_unique<KWinScriptFeed>(m_program);
    } else {
        offerExtension(true);
        made = std::make_unique<GnomeShellFeed>(m_program);
    }
    // The stranger took the extension's name before the extension could.
    if (!kwin)
        QVERIFY(m_desktop.unregisterService(PointerBusNames::service));
    // In the GNOME rows the well-known name now belongs to the stranger while the shell's name
    // stays with the desktop, so going live below depends on the shell's name.
    QVERIFY(stranger.registerService(PointerBusNames::service));
    // Taken before the chooser becomes the owner, and valid only until chooser.reset() below.
    BusPointerFeed *feed = made.get();
    auto chooser = std::make_unique<PointerSourceChooser>(std::move(made), &m_x11, m_program,
                                                          unknown, silenceLimitMs);
    QTRY_VERIFY(chooser->feedLive());
    // Attached after the feed is live, so the place that made it live is not among those compared.
    QSignalSpy places(feed, &BusPointerFeed::positionArrived);

    // Calls and targeted signals go to the program's unique bus name, which a stranger can address
    // as well as the desktop can.
    const QString program = m_program.baseService();
    for (const QString &step : std::as_const(steps)) {
        const bool fromDesktop = step.startsWith(QLatin1String("desktop "));
        send(fromDesktop ? m_desktop : stranger, program, step.section(QLatin1Char(' '), 1));
    }
    // A last place from the desktop: everything before it has been handled.
    send(m_desktop, program, kwin ? QStringLiteral("call Moved d 7 8") : "signal Moved 7 8");
    QTRY_VERIFY(!places.isEmpty() && places.constLast().constFirst().toPoint() == QPoint(7, 8));

    QList<QPoint> seen;
    for (const QList<QVariant> &arguments : std::as_const(places))
        seen.append(arguments.constFirst().toPoint());
    // Drops the closing 7, 8. Comparing the whole list then catches a stranger's place let through
    // as well as a desktop's place lost.
    seen.removeLast();
    QCOMPARE(seen, expectedPlaces);

    chooser.reset();
    // The name must be free again, as the next GNOME row registers it for the extension; closing
    // the connection gives the next row a fresh stranger.
    stranger.unregisterService(PointerBusNames::service);
    QDBusConnection::disconnectFromBus(QStringLiteral("stranger"));
    if (scripting) {
        QTRY_VERIFY(scripting->loaded.empty());
        delete scripting;
    }
}

QTEST_GUILESS_MAIN(TestPointerSourceChooser)
#include "tst_pointersourcechooser.moc"
