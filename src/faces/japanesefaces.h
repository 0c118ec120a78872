#pragma once

#include <QString>
#include <QStringList>

class QFont;

// The Windows Japanese face names the windows ask for by name.
inline const QString kWindowFace = QStringLiteral("ＭＳ Ｐゴシック");
inline const QString kHeadingFace = QStringLiteral("MS ゴシック");

// The installed Japanese Gothics that may stand for one of those names, best
// first; fontconfig alone would give a Latin face without Japanese glyphs.
QStringList japaneseSubstitutes(const QString &name);

// The installed face that stands for one of those names: the first of its
// substitutes that is installed, else the name itself. Asking Qt for the
// Windows name directly first searches every installed family for a fallback,
// which takes tens of seconds with ten thousand faces.
QString installedFace(const QString &name);

// A font in the installed face for `name` at `pixelSize`, for a window or a control.
QFont windowFont(const QString &name, int pixelSize);

// The installed face that fontconfig chooses for one of the aliases that Qt
// lists among the faces ("Sans Serif", "Serif", "Monospace"), else `name`.
// Qt looks an alias up by a fallback search over every installed family,
// seconds with ten thousand faces.
QString faceBehindAlias(const QString &name);

// The application font, at the platform's size, in the installed face for the
// window face: menus, dialogs and message boxes take it, and their Japanese
// texts in a face without Japanese glyphs would have Qt search every installed
// family for a fallback. With no Japanese face installed, the face behind the
// platform font's alias.
QFont installedApplicationFont();

// `font` in `face` (the face behind it, for an alias) alone, without glyphs borrowed from other
// faces: what the face itself holds. Borrowing would ask the platform for a fallback list that Qt
// filters against every installed family, seconds per face with thousands.
void useFaceAlone(QFont &font, const QString &face);
