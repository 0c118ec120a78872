#include "pointer/pointerfeedkind.h"

PointerFeedKind choosePointerFeed(const SessionFacts &facts)
{
    // Without Wayland the X11 query sees the pointer everywhere.
    if (!facts.waylandDisplay)
        return PointerFeedKind::None;
    if (facts.kwinOnBus)
        return PointerFeedKind::KWinScript;
    // The shell alone is not enough: the chooser only takes the feed once the
    // extension answers, and keeps to X11 until then.
    if (facts.gnomeShellOnBus)
        return PointerFeedKind::GnomeShellExtension;
    return PointerFeedKind::None;
}
