#include "app/fontviewerloader.h"

#include "fontviewer/fontviewerwindows.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <stdexcept>

namespace {
const FontViewerWindows *chosen = nullptr;

QString modulePath()
{
    const QDir programFolder(QCoreApplication::applicationDirPath());
    const QString besideProgram = programFolder.filePath(QStringLiteral(PUPIX2_FONTVIEWER_MODULE));
    return QFileInfo::exists(besideProgram) ? besideProgram
                                            : QDir::cleanPath(programFolder.filePath(
                                                  QStringLiteral(PUPIX2_INSTALLED_FONTVIEWER)));
}
} // namespace

const FontViewerWindows &fontViewerWindows()
{
    if (chosen)
        return *chosen;
    // Never unloaded: the viewer's classes and their meta objects live in it.
    QLibrary module(modulePath());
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
