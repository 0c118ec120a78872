#pragma once

#include <memory>

class PointerSource;

// The pointer source for this session: the X11 query given, or a desktop
// feed that falls back to it. The result must not outlive x11Fallback.
std::unique_ptr<PointerSource> makePointerSource(PointerSource *x11Fallback);
