#pragma once

// Whether the desktop's tray is a StatusNotifierItem host on the session bus.
// Such a host reports a click on the icon as the activation (Trigger) and never
// as a double click; an XEmbed tray reports both.
bool trayIsNotifierHost();
