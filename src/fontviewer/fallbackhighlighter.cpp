/*
 * Lays a fallback format over the stretches of a text block that the current face has no glyphs
 * for. setFace stores the metrics and the on/off flag that highlightBlock reads, so both must be
 * set before it calls rehighlight, which runs highlightBlock over the blocks again.
 */
#include "fontviewer/fallbackhighlighter.h"

#include "fontviewer/coverageruns.h"

FallbackHighlighter::FallbackHighlighter(QTextDocument *document, const QString &fallbackFace)
    : QSyntaxHighlighter(document), m_metrics(QFont())
{
    m_fallback.setFontFamilies(QStringList{fallbackFace});
    m_fallback.setFontStyleStrategy(QFont::NoFontMerging);
}

void FallbackHighlighter::setFace(const QFont &face)
{
    m_metrics = QFontMetrics(face);
    const QStringList fallback = m_fallback.fontFamilies().toStringList();
    // Off when the font names no family, and when its family list equals the fallback's, where the
    // overlay would bring no other glyphs.
    m_active = !face.families().isEmpty() && face.families() != fallback;
    rehighlight();
}

void FallbackHighlighter::highlightBlock(const QString &text)
{
    if (!m_active)
        return;
    const auto holds = [this](char32_t character) { return m_metrics.inFontUcs4(character); };
    for (const CoverageRun &run : coverageRuns(text, holds)) {
        if (run.missing)
            setFormat(int(run.start), int(run.length), m_fallback);
    }
}
