#include "pointer/pointersourcechooser.h"

#include "pointer/buspointerfeed.h"

#include <QDBusConnectionInterface>
#include <QDBusServiceWatcher>
#include <QTimer>

PointerSourceChooser::PointerSourceChooser(std::unique_ptr<BusPointerFeed> feed,
                                           PointerSource *fallback, const QDBusConnection &bus,
                                           FeedService presence, int silenceLimitMs,
                                           QObject *parent)
    : PointerSource(parent), m_feed(std::move(feed)), m_fallback(fallback)
{
    connect(m_fallback, &PointerSource::motionSeen, this, &PointerSourceChooser::fallbackMoved);
    if (!m_feed)
        return;

    connect(m_feed.get(), &BusPointerFeed::positionArrived, this,
            &PointerSourceChooser::takePosition);
    m_silence = new QTimer(this);
    m_silence->setSingleShot(true);
    m_silence->setInterval(silenceLimitMs);
    connect(m_silence, &QTimer::timeout, this, &PointerSourceChooser::stopFeed);

    m_watcher = new QDBusServiceWatcher(m_feed->serviceName(), bus,
                                        QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(m_watcher, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString &, const QString &, const QString &newOwner) {
                // A new owner is a new process: whatever the old one was told is gone.
                stopFeed();
                if (!newOwner.isEmpty())
                    startFeed();
            });
    // The watcher is in place before the question, so no arrival goes unseen.
    if (presence == FeedService::OnBus ||
        (bus.interface() && bus.interface()->isServiceRegistered(m_feed->serviceName())))
        startFeed();
}

PointerSourceChooser::~PointerSourceChooser()
{
    if (m_feed)
        m_feed->stop();
}

QPoint PointerSourceChooser::position()
{
    return m_feedLive ? m_position : m_fallback->position();
}

bool PointerSourceChooser::reportsMotion() const
{
    return m_feedLive || m_fallback->reportsMotion();
}

void PointerSourceChooser::setMotionWatch(bool on)
{
    m_watching = on;
    // The X11 query keeps watching before the feed answers, so that a feed
    // that never does leaves no tick asleep.
    m_fallback->setMotionWatch(on && !m_feedLive);
}

void PointerSourceChooser::startFeed()
{
    m_feed->start();
    m_silence->start();
}

void PointerSourceChooser::stopFeed()
{
    m_silence->stop();
    m_feed->stop();
    if (m_feedLive) {
        m_feedLive = false;
        if (m_watching)
            m_fallback->setMotionWatch(true);
        // The fallback's place may differ from the feed's last one.
        wake();
    }
}

void PointerSourceChooser::takePosition(QPoint position)
{
    // Feeds report only while running, so a position here is a live one.
    m_silence->stop();
    const bool moved = !m_feedLive || position != m_position;
    m_position = position;
    if (!m_feedLive) {
        m_feedLive = true;
        m_fallback->setMotionWatch(false);
    }
    if (moved)
        wake();
}

void PointerSourceChooser::fallbackMoved()
{
    if (!m_feedLive)
        wake();
}

void PointerSourceChooser::wake()
{
    if (!m_watching)
        return;
    m_watching = false;
    m_fallback->setMotionWatch(false);
    emit motionSeen();
}
