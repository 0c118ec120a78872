#include "japanesefaces.h"

#include <QFont>
#include <QStringList>

void installJapaneseFaceSubstitutions()
{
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
    font.setFamilies({face});
    font.setStyleStrategy(QFont::NoFontMerging);
}
