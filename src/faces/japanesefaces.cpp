#include "faces/japanesefaces.h"

#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHash>

#ifdef PUPIX2_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

namespace {
#ifdef PUPIX2_HAVE_FONTCONFIG
// The family of the face fontconfig matches to `family`, where Qt lists it too;
// else an empty name.
QString fontconfigFamily(const QString &family)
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
    if (match)
        FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    return QFontDatabase::hasFamily(name) ? name : QString();
}
#endif
} // namespace

QStringList japaneseSubstitutes(const QString &name)
{
    if (name == kWindowFace)
        return {QStringLiteral("IPAPGothic"), QStringLiteral("IPAGothic"),
                QStringLiteral("Noto Sans CJK JP"), QStringLiteral("VL PGothic"),
                QStringLiteral("TakaoPGothic")};
    if (name == kHeadingFace)
        return {QStringLiteral("IPAGothic"), QStringLiteral("Noto Sans Mono CJK JP"),
                QStringLiteral("VL Gothic"), QStringLiteral("TakaoGothic")};
    return {};
}

QString installedFace(const QString &name)
{
    // Each question to the font database runs fontconfig's substitution rules; every
    // window asks, and the answer holds for the run.
    static QHash<QString, QString> answers;
    if (const auto known = answers.constFind(name); known != answers.cend())
        return *known;
    QString face = name;
    // Where the named face itself is installed (Windows has both), it is used as it is.
    if (!QFontDatabase::hasFamily(name)) {
        for (const QString &substitute : japaneseSubstitutes(name)) {
            if (QFontDatabase::hasFamily(substitute)) {
                face = substitute;
                break;
            }
        }
    }
    answers.insert(name, face);
    return face;
}

QFont windowFont(const QString &name, int pixelSize)
{
    QFont font(installedFace(name));
    font.setPixelSize(pixelSize);
    return font;
}

void useFaceAlone(QFont &font, const QString &face)
{
    font.setFamilies({faceBehindAlias(face)});
    font.setStyleStrategy(QFont::NoFontMerging);
}

QString faceBehindAlias(const QString &name)
{
#ifdef PUPIX2_HAVE_FONTCONFIG
    static const QStringList aliases{QStringLiteral("Sans Serif"), QStringLiteral("Serif"),
                                     QStringLiteral("Monospace")};
    if (aliases.contains(name)) {
        if (const QString face = fontconfigFamily(name); !face.isEmpty())
            return face;
    }
#endif
    return name;
}

QFont installedApplicationFont()
{
    QFont font = QGuiApplication::font();
    if (const QString face = installedFace(kWindowFace);
        face != kWindowFace || QFontDatabase::hasFamily(face)) {
        font.setFamilies({face});
        return font;
    }
#ifdef PUPIX2_HAVE_FONTCONFIG
    // One face only: with a second one Qt 6.4 asks for the fallback list at once.
    if (const QString face = fontconfigFamily(font.family()); !face.isEmpty())
        font.setFamilies({face});
#endif
    return font;
}
