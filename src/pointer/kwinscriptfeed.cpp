#include "kwinscriptfeed.h"

#include "kwinpointerscript.h"
#include "pointerbusnames.h"
#include "pointerreport.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDir>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTimer>
#include <unistd.h>

namespace {
const QString kwinService = QStringLiteral("org.kde.KWin");
const QString scriptingPath = QStringLiteral("/Scripting");
const QString scriptingInterface = QStringLiteral("org.kde.kwin.Scripting");
const QString scriptInterface = QStringLiteral("org.kde.kwin.Script");
// Scripting can be reset behind our back (another client unloading scripts,
// a KWin reconfiguration); a rare check notices and loads the script again.
constexpr int checkIntervalMs = 3000;
constexpr int unloadTimeoutMs = 500;
} // namespace

KWinScriptFeed::KWinScriptFeed(const QDBusConnection &bus, QObject *parent)
    : BusPointerFeed(parent), m_bus(bus), m_report(new PointerReport(this)),
      m_check(new QTimer(this))
{
    connect(m_report, &PointerReport::reported, this, [this](QPoint position) {
        if (m_running)
            emit positionArrived(position);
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

QString KWinScriptFeed::scriptName()
{
    return QStringLiteral("pupix2-pointer-%1").arg(getuid());
}

void KWinScriptFeed::start()
{
    if (m_running)
        return;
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
    // Waits briefly so that the script goes even when the program is ending.
    QDBusMessage unload = QDBusMessage::createMethodCall(
        kwinService, scriptingPath, scriptingInterface, QStringLiteral("unloadScript"));
    unload << scriptName();
    m_bus.call(unload, QDBus::Block, unloadTimeoutMs);
    if (!m_scriptPath.isEmpty())
        QFile::remove(m_scriptPath);
}

void KWinScriptFeed::load()
{
    QString folder = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    m_scriptPath = QDir(folder).filePath(scriptName() + QStringLiteral(".js"));
    QSaveFile file(m_scriptPath);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(kwinPointerScript(m_bus.baseService()).toUtf8()) < 0 || !file.commit())
        return;

    // KWin handles one client's calls in order, so the stale copy is gone
    // before the new one loads.
    callKWin(scriptingPath, scriptingInterface, QStringLiteral("unloadScript"), {scriptName()}, {});
    callKWin(scriptingPath, scriptingInterface, QStringLiteral("loadScript"),
             {m_scriptPath, scriptName()}, [this](const QDBusMessage &reply) {
                 if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
                     return;
                 bool ok = false;
                 const int id = reply.arguments().constFirst().toInt(&ok);
                 if (ok && id >= 0)
                     run(id);
             });
}

void KWinScriptFeed::run(int id)
{
    // Plasma 6 puts the script below /Scripting, 5.27 at the root.
    const QString plasma6Path = QStringLiteral("/Scripting/Script%1").arg(id);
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
