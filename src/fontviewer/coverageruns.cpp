/*
 * Walks a text once, character by character, and merges neighbours with the same answer into runs
 * that cover it without gaps. Positions and lengths count UTF-16 units, so a surrogate pair adds
 * 2.
 */
#include "fontviewer/coverageruns.h"

#include <QChar>

namespace {
// Characters without ink of their own, which go with what stands before them.
// Any face shows a space: the shaper widens its plain space for a missing one.
bool followsNeighbour(char32_t character)
{
    // These breaks fall outside the categories below and need their own test.
    if (character == u'\n' || character == u'\r' || character == u'\u2029')
        return true;
    switch (QChar::category(character)) {
    case QChar::Separator_Space:
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Other_Format:
        return true;
    default:
        return false;
    }
}
} // namespace

QList<CoverageRun> coverageRuns(QStringView text, const std::function<bool(char32_t)> &holds)
{
    QList<CoverageRun> runs;
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype start = i;
        char32_t character = text[i].unicode();
        // A surrogate without its partner is asked about alone.
        if (QChar::isHighSurrogate(character) && i + 1 < text.size() &&
            QChar::isLowSurrogate(text[i + 1].unicode())) {
            character = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        }
        ++i;
        bool missing = false;
        if (followsNeighbour(character))
            missing = !runs.isEmpty() && runs.back().missing;
        else
            missing = !holds(character);
        // If only the third character of a text is missing and the second is a space, the runs are
        // 0 to 1 held, 2 missing, then held again.
        if (!runs.isEmpty() && runs.back().missing == missing)
            runs.back().length += i - start;
        else
            runs.append({start, i - start, missing});
    }
    return runs;
}

bool isJapaneseText(char32_t character)
{
    switch (QChar::script(character)) {
    case QChar::Script_Han:
    case QChar::Script_Hiragana:
    case QChar::Script_Katakana:
        return true;
    default:
        // Shared marks such as U+3001 and full-width Latin letters have other scripts, so the
        // ranges catch them.
        return (character >= 0x3000 && character <= 0x30ff) ||
               (character >= 0xff00 && character <= 0xffef);
    }
}
