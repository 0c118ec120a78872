#pragma once

#include <QSystemTrayIcon>

// Whether a tray icon activation brings the control panel back: the double
// click on an XEmbed tray, the activation on a StatusNotifierItem host.
constexpr bool trayActivationShowsPanel(QSystemTrayIcon::ActivationReason reason, bool notifierHost)
{
    return reason == QSystemTrayIcon::DoubleClick ||
           (notifierHost && reason == QSystemTrayIcon::Trigger);
}
