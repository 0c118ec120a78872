#pragma once

#include <QSystemTrayIcon>

// Whether the desktop's tray is a StatusNotifierItem host on the session bus.
// Such a host reports a click on the icon as the activation (Trigger) and never
// as a double click; an XEmbed tray reports both.
bool trayIsNotifierHost();

// Whether a tray icon activation brings the control panel back: the double
// click on an XEmbed tray, the activation on a StatusNotifierItem host.
constexpr bool trayActivationShowsPanel(QSystemTrayIcon::ActivationReason reason, bool notifierHost)
{
    return reason == QSystemTrayIcon::DoubleClick ||
           (notifierHost && reason == QSystemTrayIcon::Trigger);
}
