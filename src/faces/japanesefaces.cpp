#include "faces/japanesefaces.h"

#include "platform/systemfaces.h"

#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHash>

QStringList japaneseSubstitutes(const QString &name)
{
    // The window name gets proportional faces and the heading name fixed-pitch ones.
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

// The pixel size must be above 0; Qt ignores other values with a warning.
QFont windowFont(const QString &name, int pixelSize)
{
    QFont font(installedFace(name));
    font.setPixelSize(pixelSize);
    return font;
}

void useFaceAlone(QFont &font, const QString &face)
{
    // This replaces the whole family list. With merging off, characters the face lacks show as its
    // missing-glyph box.
    font.setFamilies({faceBehindAlias(face)});
    font.setStyleStrategy(QFont::NoFontMerging);
}

QString faceBehindAlias(const QString &name)
{
    static const QStringList aliases{QStringLiteral("Sans Serif"), QStringLiteral("Serif"),
                                     QStringLiteral("Monospace")};
    if (aliases.contains(name)) {
        if (const QString face = systemFaceFor(name); !face.isEmpty())
            return face;
    }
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
    // One face only: with a second one Qt 6.4 asks for the fallback list at once.
    if (const QString face = systemFaceFor(font.family()); !face.isEmpty())
        font.setFamilies({face});
    return font;
}
