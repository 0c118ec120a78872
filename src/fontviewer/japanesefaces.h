#pragma once

#include <QString>

// The Windows Japanese face names the windows ask for by name.
inline const QString kWindowFace = QStringLiteral("ＭＳ Ｐゴシック");
inline const QString kHeadingFace = QStringLiteral("MS ゴシック");

// Maps those names to an installed Japanese Gothic; fontconfig alone would give
// a Latin face without Japanese glyphs.
void installJapaneseFaceSubstitutions();
