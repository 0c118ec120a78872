#include "pointer/kwinscriptfeed.h"

#include "pointer/kwinplace.h"
#include "pointer/kwinpointerscript.h"
#include "pointer/pointerbusnames.h"
#include "pointer/pointerreport.h"
#include "pointer/privatefolder.h"
#include "pointer/screenclamp.h"
#include "pointer/screendevicepoint.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QGuiApplication>
#include <QScreen>
#include <QStandardPaths>
#include <QTimer>
#include <memory>

namespace {
const QString kwinService = PointerBusNames::kwin;
const QString scriptingPath = QStringLiteral("/Scripting");
const QString scriptingInterface = QStringLiteral("org.kde.kwin.Scripting");
const QString scriptInterface = QStringLiteral("org.kde.kwin.Script");
// Scripting can be reset behind our back (another client unloading scripts,
// a KWin reconfiguration); a rare check notices and loads the script again.
constexpr int checkIntervalMs = 3000;
constexpr int unloadTimeoutMs = 500;
// KWin frees an unloaded script only on its next turn of the event loop, and
// refuses the name until then; a load refused so is tried again shortly.
constexpr int reloadDelayMs = 50;
constexpr int reloadAttempts = 5;
// KWin numbers scripts by how many are loaded, so the id it gives ours can be
// one still in use, whose object a run reaches instead. Ours reports at once
// when it runs; if it stays silent, KWin's start() runs whatever has not run.
constexpr int firstReportMs = 100;

// The script and its lock live in a folder of our own below the runtime
// folder, where no one else can plant anything.
QString scriptFolder()
{
    QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (runtime.isEmpty())
        runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return privateRuntimeFolder(runtime);
}
} // namespace

KWinScriptFeed::KWinScriptFeed(const QDBusConnection &bus, QObject *parent)
    : BusPointerFeed(parent), m_bus(bus), m_report(new PointerReport(this)),
      m_check(new QTimer(this)), m_firstReport(new QTimer(this))
{
    connect(m_report, &PointerReport::reported, this, [this](QPointF place) {
        m_firstReport->stop();
        if (!m_running)
            return;
        const QSizeF screen = screenDeviceSize();
        const QPointF onScreen =
            clampToScreen(place, m_kwinScreen.isEmpty() ? screen : m_kwinScreen);
        emit positionArrived(kwinPlaceOnScreen(onScreen, m_kwinScreen, screen));
    });
    connect(m_report, &PointerReport::screenReported, this,
            [this](QSizeF size) { m_kwinScreen = size; });
    m_firstReport->setSingleShot(true);
    m_firstReport->setInterval(firstReportMs);
    connect(m_firstReport, &QTimer::timeout, this, [this] {
        callKWin(scriptingPath, scriptingInterface, QStringLiteral("start"), {}, {});
    });
    m_check->setInterval(checkIntervalMs);
    connect(m_check, &QTimer::timeout, this, &KWinScriptFeed::checkLoaded);
}

KWinScriptFeed::~KWinScriptFeed()
{
    stop();
    if (m_registered)
        m_bus.unregisterObject(PointerBusNames::path);
}

QString KWinScriptFeed::serviceName() const
{
    return kwinService;
}

QString KWinScriptFeed::scriptName() const
{
    return m_slot.held() ? m_slot.scriptName() : QString();
}

void KWinScriptFeed::start()
{
    if (m_running)
        return;
    // The slot is kept from the first start on, so that the name stays the same.
    if (!m_slot.held())
        m_slot = KWinScriptSlot::takeFree(scriptFolder());
    if (!m_slot.held())
        return;
    m_refusedLoads = 0;
    if (!m_registered)
        m_registered =
            m_bus.registerObject(PointerBusNames::path, m_report, QDBusConnection::ExportAllSlots);
    if (!m_registered)
        return;
    m_running = true;
    load();
    m_check->start();
}

void KWinScriptFeed::stop()
{
    if (!m_running)
        return;
    m_running = false;
    ++m_generation;
    m_check->stop();
    m_firstReport->stop();
    // Waits briefly so that the script goes even when the program is ending.
    QDBusMessage unload = QDBusMessage::createMethodCall(
        kwinService, scriptingPath, scriptingInterface, QStringLiteral("unloadScript"));
    unload << scriptName();
    m_bus.call(unload, QDBus::Block, unloadTimeoutMs);
    m_slot.removeScript();
}

void KWinScriptFeed::load()
{
    if (!m_slot.writeScript(kwinPointerScript(m_bus.baseService()).toUtf8()))
        return;

    // KWin handles one client's calls in order, so stale copies are gone
    // before the new one loads.
    unloadAbandoned(scriptFolder());
    callKWin(scriptingPath, scriptingInterface, QStringLiteral("unloadScript"), {scriptName()}, {});
    callKWin(scriptingPath, scriptingInterface, QStringLiteral("loadScript"),
             {m_slot.scriptPath(), scriptName()}, [this](const QDBusMessage &reply) {
                 if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
                     return;
                 // The answer comes from the connection owning KWin's name,
                 // the one the script will call from.
                 m_report->acceptFrom(reply.service());
                 bool ok = false;
                 const int id = reply.arguments().constFirst().toInt(&ok);
                 if (ok && id >= 0) {
                     m_refusedLoads = 0;
                     run(id);
                 } else if (ok && ++m_refusedLoads <= reloadAttempts) {
                     QTimer::singleShot(reloadDelayMs, this, [this, generation = m_generation] {
                         if (m_running && generation == m_generation)
                             load();
                     });
                 }
             });
}

void KWinScriptFeed::unloadAbandoned(const QString &folder)
{
    for (KWinScriptSlot &slot : KWinScriptSlot::takeAbandoned(folder)) {
        // The slot stays held until KWin has answered, so that no copy starting
        // meanwhile loads under that name before the unload.
        auto held = std::make_shared<KWinScriptSlot>(std::move(slot));
        callKWin(scriptingPath, scriptingInterface, QStringLiteral("unloadScript"),
                 {held->scriptName()}, [held](const QDBusMessage &) { held->removeScript(); });
    }
}

void KWinScriptFeed::run(int id)
{
    // Plasma 6 puts the script below /Scripting, 5.27 at the root.
    const QString plasma6Path = QStringLiteral("/Scripting/Script%1").arg(id);
    m_firstReport->start();
    callKWin(plasma6Path, scriptInterface, QStringLiteral("run"), {},
             [this, id](const QDBusMessage &reply) {
                 if (reply.type() == QDBusMessage::ErrorMessage)
                     callKWin(QStringLiteral("/%1").arg(id), scriptInterface, QStringLiteral("run"),
                              {}, {});
             });
}

void KWinScriptFeed::checkLoaded()
{
    callKWin(scriptingPath, scriptingInterface, QStringLiteral("isScriptLoaded"), {scriptName()},
             [this](const QDBusMessage &reply) {
                 if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty() &&
                     !reply.arguments().constFirst().toBool())
                     load();
             });
}

void KWinScriptFeed::callKWin(const QString &path, const QString &interface, const QString &method,
                              const QVariantList &args,
                              std::function<void(const QDBusMessage &)> done)
{
    QDBusMessage message = QDBusMessage::createMethodCall(kwinService, path, interface, method);
    message.setArguments(args);
    auto *pending = new QDBusPendingCallWatcher(m_bus.asyncCall(message), this);
    const int generation = m_generation;
    connect(pending, &QDBusPendingCallWatcher::finished, this,
            [this, pending, generation, done = std::move(done)] {
                pending->deleteLater();
                // Replies to a run that has since been stopped are stale.
                if (done && m_running && generation == m_generation)
                    done(pending->reply());
            });
}
