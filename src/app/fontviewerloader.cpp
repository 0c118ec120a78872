/*
 * Resolves the font viewer's entry function from its module once and keeps what it returns in a
 * single pointer, which a caller can also set directly to bypass the loading.
 */
#include "app/fontviewerloader.h"

#include "app/programfile.h"
#include "fontviewer/fontviewerwindows.h"

#include <QLibrary>
#include <stdexcept>

namespace {
const FontViewerWindows *chosen = nullptr;
} // namespace

const FontViewerWindows &fontViewerWindows()
{
    if (chosen)
        return *chosen;
    // Never unloaded: the viewer's classes and their meta objects live in it.
    QLibrary module(programFile(QStringLiteral(PUPIX2_FONTVIEWER_MODULE),
                                QStringLiteral(PUPIX2_INSTALLED_FONTVIEWER)));
    // resolve() loads the library first when needed, so a missing module and a missing symbol both
    // end in the null check below.
    const auto entry =
        reinterpret_cast<FontViewerWindowsEntry>(module.resolve(kFontViewerWindowsEntry));
    if (!entry)
        throw std::runtime_error(QStringLiteral("フォントビューワを読み込めません。\n%1")
                                     .arg(module.errorString())
                                     .toStdString());
    chosen = entry();
    return *chosen;
}

void useFontViewerWindows(const FontViewerWindows *windows)
{
    chosen = windows;
}
