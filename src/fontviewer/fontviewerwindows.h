#pragma once

#include <functional>

class QWidget;

// The font viewer's four windows, made and destroyed together: the viewer, its all-fonts sheet,
// its first progress window and its first version box, all hidden. The program reaches them
// through this table alone, so that they can live in a module loaded at their first use.
struct FontViewerWindows
{
    // Runs one loading step of a window; an error it raises is the caller's to report.
    using Load = std::function<void(const std::function<void()> &step)>;

    // Makes the four windows and returns the viewer. All four exist before the viewer loads
    // through `load`: an error box from the load lets the menus ask for the viewer again.
    // `helpRequested` runs when the sheet asks for the program's help.
    QWidget *(*create)(const Load &load, const std::function<void()> &helpRequested);
    // Destroys whichever of them were made; the version boxes still open go with the viewer.
    void (*destroy)();
};

// The windows linked into this binary.
const FontViewerWindows &linkedFontViewerWindows();

// What the font viewer module exports: a function taking nothing and returning the address of
// its FontViewerWindows.
inline constexpr char kFontViewerWindowsEntry[] = "pupix2FontViewerWindows";
using FontViewerWindowsEntry = const FontViewerWindows *(*)();
