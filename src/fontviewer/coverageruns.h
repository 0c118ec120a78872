#pragma once

#include <QList>
#include <QStringView>
#include <functional>

// A stretch of text, and whether the chosen face lacks its glyphs.
struct CoverageRun
{
    qsizetype start = 0;
    qsizetype length = 0;
    bool missing = false;

    bool operator==(const CoverageRun &) const = default;
};

// Splits `text` into stretches the face holds and stretches it lacks, asking
// `holds` once per character. A surrogate pair is one character; spaces, line
// breaks and combining marks go with the stretch before them (held at the start).
QList<CoverageRun> coverageRuns(QStringView text, const std::function<bool(char32_t)> &holds);

// Whether `character` is written with Japanese faces: kana, kanji, and the
// ideographic punctuation, spaces and full-width forms.
bool isJapaneseText(char32_t character);
