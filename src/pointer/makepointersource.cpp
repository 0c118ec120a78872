/*
 * Picks the pointer source once, from what the session shows at the time of the call. The
 * environment and the bus give the facts, choosePointerFeed() turns them into a kind, and the
 * matching feed is handed to a chooser together with the X11 fallback.
 */
#include "pointer/makepointersource.h"

#include "pointer/gnomeshellfeed.h"
#include "pointer/kwinscriptfeed.h"
#include "pointer/pointerbusnames.h"
#include "pointer/pointerfeedkind.h"
#include "pointer/pointersourcechooser.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>

namespace {
SessionFacts sessionFacts(const QDBusConnection &bus)
{
    SessionFacts facts;
    // An empty variable counts as unset. The bus is then not asked at all, and the other facts
    // keep their false defaults.
    facts.waylandDisplay = !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    if (facts.waylandDisplay && bus.isConnected() && bus.interface()) {
        facts.kwinOnBus = bus.interface()->isServiceRegistered(PointerBusNames::kwin);
        facts.gnomeShellOnBus = bus.interface()->isServiceRegistered(PointerBusNames::gnomeShell);
    }
    return facts;
}
} // namespace

std::unique_ptr<PointerSource> makePointerSource(PointerSource *x11Fallback)
{
    const QDBusConnection bus = QDBusConnection::sessionBus();
    std::unique_ptr<BusPointerFeed> feed;
    // KWin's feed talks to KWin itself, found on the bus just now; the
    // extension's service is a question of its own.
    auto presence = PointerSourceChooser::FeedService::Unknown;
    switch (choosePointerFeed(sessionFacts(bus))) {
    case PointerFeedKind::KWinScript:
        feed = std::make_unique<KWinScriptFeed>(bus);
        presence = PointerSourceChooser::FeedService::OnBus;
        break;
    case PointerFeedKind::GnomeShellExtension:
        feed = std::make_unique<GnomeShellFeed>(bus);
        break;
    case PointerFeedKind::None:
        break;
    }
    // The feed is null for PointerFeedKind::None. Otherwise the chooser takes it over, while
    // x11Fallback stays a plain pointer that the caller must keep alive.
    return std::make_unique<PointerSourceChooser>(std::move(feed), x11Fallback, bus, presence);
}
