/*
 * Asks fontconfig for its best match to a family name and gives back that face's first family
 * name, or an empty string when Qt's font database does not list it.
 */
#include "platform/systemfaces.h"

#include <QFontDatabase>
#include <fontconfig/fontconfig.h>

QString systemFaceFor(const QString &family)
{
    FcPattern *pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY,
                       reinterpret_cast<const FcChar8 *>(family.toUtf8().constData()));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern *match = FcFontMatch(nullptr, pattern, &result);
    QString name;
    FcChar8 *value = nullptr;
    if (match && FcPatternGetString(match, FC_FAMILY, 0, &value) == FcResultMatch)
        name = QString::fromUtf8(reinterpret_cast<const char *>(value));
    // `value` points into `match`, so the name is copied out before the pattern goes.
    if (match)
        FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    return QFontDatabase::hasFamily(name) ? name : QString();
}
