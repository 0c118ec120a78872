#pragma once

#include <QLatin1StringView>

// Where pointer reports travel on the session bus. The GNOME Shell extension
// owns the service name; the KWin script calls the same path and interface on
// the program's own connection.
namespace PointerBusNames {
inline constexpr QLatin1StringView service{"org.kavrel.Pupix2.Pointer"};
inline constexpr QLatin1StringView path{"/org/kavrel/Pupix2/Pointer"};
inline constexpr QLatin1StringView interfaceName{"org.kavrel.Pupix2.Pointer"};

// The desktops' own services that tell which feed a session can have.
inline constexpr QLatin1StringView kwin{"org.kde.KWin"};
inline constexpr QLatin1StringView gnomeShell{"org.gnome.Shell"};
} // namespace PointerBusNames
