#pragma once

#include "pointer/pointersource.h"

#include <QDBusConnection>
#include <memory>

class BusPointerFeed;
class QDBusServiceWatcher;
class QTimer;

// Reads the pointer from a bus feed while that feed is alive and from the X11
// query otherwise: before the feed's first position, when it stays silent too
// long after a start, and after its service left the bus. The feed is started
// again whenever its service comes back.
class PointerSourceChooser : public PointerSource
{
    Q_OBJECT

public:
    // Whether the feed's service is known to be on the bus already, or is to
    // be asked about.
    enum class FeedService { Unknown, OnBus };

    // feed may be null: then this is the fallback alone.
    PointerSourceChooser(std::unique_ptr<BusPointerFeed> feed, PointerSource *fallback,
                         const QDBusConnection &bus, FeedService presence,
                         int silenceLimitMs = 1000, QObject *parent = nullptr);
    ~PointerSourceChooser() override;

    QPoint position() override;
    bool reportsMotion() const override;
    void setMotionWatch(bool on) override;

    // True while positions come from the feed.
    bool feedLive() const { return m_feedLive; }

private:
    void startFeed();
    void stopFeed();
    void takePosition(QPoint position);
    void fallbackMoved();
    void wake();

    std::unique_ptr<BusPointerFeed> m_feed;
    PointerSource *m_fallback;
    QDBusServiceWatcher *m_watcher = nullptr;
    QTimer *m_silence = nullptr;
    QPoint m_position;
    bool m_feedLive = false;
    bool m_watching = false;
};
