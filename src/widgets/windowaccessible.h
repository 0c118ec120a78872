#pragma once

// Screen readers are told that the program's plain top-level widgets (the
// panel, the eyes, the viewer's windows, the calendar) are windows; the
// toolkit reports them as mere fillers. Call once, after the application exists.
void exposePlainWindowsAsWindows();
