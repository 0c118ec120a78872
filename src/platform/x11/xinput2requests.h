#pragma once

#include <cstdint>
#include <xcb/xcb.h>

// XInput 2 on a plain xcb connection: the extension, the two requests the pointer source sends
// and the raw motion event, as the X Input Extension protocol (version 2) lays them out on the
// wire. libxcb-xinput sends the same bytes, but loading it costs a start more resident memory
// than the two requests are worth.
namespace xinput2 {

// The extension as xcb_get_extension_data() asks the server for it.
extern xcb_extension_t extension;

// The event type of raw motion in a GenericEvent of the extension (XI_RawMotion).
inline constexpr std::uint16_t kRawMotion = 17;

// XIQueryVersion for 2.0: true when the server speaks version 2 or later.
bool queryVersion2(xcb_connection_t *connection);

// XISelectEvents on `window` for all master devices: raw motion when `on`, else nothing.
void selectRawMotion(xcb_connection_t *connection, xcb_window_t window, bool on);

} // namespace xinput2
