// The entry of the font viewer module, which the program loads at the viewer's first use.
#include "fontviewer/fontviewerwindows.h"

#include <QtGlobal>

extern "C" Q_DECL_EXPORT const FontViewerWindows *pupix2FontViewerWindows()
{
    return &linkedFontViewerWindows();
}
