#pragma once

#include "pointer/buspointerfeed.h"
#include "pointer/kwinscriptslot.h"

#include <QDBusConnection>
#include <QSizeF>
#include <QVariantList>
#include <functional>

class PointerReport;
class QDBusMessage;
class QTimer;

// The pointer as KWin (Plasma 5.27 and later) sees it, reported by a small
// script that this feed loads into KWin and unloads again when stopped.
class KWinScriptFeed : public BusPointerFeed
{
    Q_OBJECT

public:
    explicit KWinScriptFeed(const QDBusConnection &bus, QObject *parent = nullptr);
    ~KWinScriptFeed() override;

    QString serviceName() const override;
    void start() override;
    void stop() override;

    // The name the script is loaded under: one per user, so that a copy left
    // behind by a killed run is replaced rather than doubled, and another one
    // for each further copy running beside it. Empty before the first start.
    QString scriptName() const;

private:
    void load();
    void unloadAbandoned(const QString &folder);
    void run(int id);
    void checkLoaded();
    void callKWin(const QString &path, const QString &interface, const QString &method,
                  const QVariantList &args, std::function<void(const QDBusMessage &)> done);

    QDBusConnection m_bus;
    PointerReport *m_report;
    QTimer *m_check;
    QTimer *m_firstReport;
    QSizeF m_kwinScreen;
    KWinScriptSlot m_slot;
    bool m_running = false;
    bool m_registered = false;
    int m_generation = 0;
    int m_refusedLoads = 0;
};
