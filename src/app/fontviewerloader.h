#pragma once

struct FontViewerWindows;

// The font viewer's windows, from the module beside the program (built) or in the program's
// library folder (installed), loaded at the first call and kept loaded. The module's code and
// the printing libraries it links cost a start that never opens the viewer nothing. Throws
// std::runtime_error, with a message for the error box, when the module cannot be loaded;
// the next call tries again.
const FontViewerWindows &fontViewerWindows();

// Makes fontViewerWindows() hand out `windows` instead of loading the module: for programs
// with the viewer linked in, such as tests. Null goes back to the module.
void useFontViewerWindows(const FontViewerWindows *windows);
