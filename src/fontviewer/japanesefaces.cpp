#include "japanesefaces.h"

#include <QFont>
#include <QFontDatabase>
#include <QStringList>

void installJapaneseFaceSubstitutions()
{
    // The order is the preference: installedFace takes the first entry that is installed.
    QFont::insertSubstitutions(kWindowFace,
                               {QStringLiteral("IPAPGothic"), QStringLiteral("IPAGothic"),
                                QStringLiteral("Noto Sans CJK JP"), QStringLiteral("VL PGothic"),
                                QStringLiteral("TakaoPGothic")});
    QFont::insertSubstitutions(
        kHeadingFace, {QStringLiteral("IPAGothic"), QStringLiteral("Noto Sans Mono CJK JP"),
                       QStringLiteral("VL Gothic"), QStringLiteral("TakaoGothic")});
}

void useFaceAlone(QFont &font, const QString &face)
{
    // Replaces the whole family list and style strategy, so earlier choices in the font are lost.
    font.setFamilies({face});
    font.setStyleStrategy(QFont::NoFontMerging);
}

QString installedFace(const QString &name)
{
    // Fills the table that the loop reads; Qt adds no substitute twice, so repeated calls do not
    // lengthen it.
    installJapaneseFaceSubstitutions();
    for (const QString &substitute : QFont::substitutes(name)) {
        if (QFontDatabase::hasFamily(substitute))
            return substitute;
    }
    return name;
}
