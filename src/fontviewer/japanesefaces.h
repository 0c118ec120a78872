#pragma once

#include <QString>

// The Windows Japanese face names the windows ask for by name.
inline const QString kWindowFace = QStringLiteral("ＭＳ Ｐゴシック");
inline const QString kHeadingFace = QStringLiteral("MS ゴシック");

// Maps those names to an installed Japanese Gothic; fontconfig alone would give
// a Latin face without Japanese glyphs.
void installJapaneseFaceSubstitutions();

// The installed face that stands for one of those names: the first of its
// substitutes that is installed, else the name itself. Asking Qt for the
// Windows name directly first searches every installed family for a fallback,
// which takes tens of seconds with ten thousand faces.
QString installedFace(const QString &name);

class QFont;

// `font` in `face` alone, without glyphs borrowed from other faces: what the
// face itself holds. Borrowing would ask the platform for a fallback list that
// Qt filters against every installed family, seconds per face with thousands.
void useFaceAlone(QFont &font, const QString &face);
