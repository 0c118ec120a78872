#pragma once

// Which desktop service can tell the pointer's place where X11 cannot.
enum class PointerFeedKind { None, KWinScript, GnomeShellExtension };

// What start-up finds out about the session it runs in.
struct SessionFacts
{
    bool waylandDisplay = false;
    bool kwinOnBus = false;
    bool gnomeShellOnBus = false;
};

// The feed to watch in this session; None keeps to the X11 query alone.
PointerFeedKind choosePointerFeed(const SessionFacts &facts);
