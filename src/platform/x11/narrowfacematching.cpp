#include "faces/narrowfacematching.h"

#include <QByteArray>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <fontconfig/fontconfig.h>

namespace {
QString familyKey(const FcChar8 *family)
{
    return QString::fromUtf8(reinterpret_cast<const char *>(family)).toCaseFolded();
}

// The installed faces (system and application ones) that carry one of `families`
// among their family names, and the families found so.
QList<FcPattern *> facesOf(FcConfig *config, const QSet<QString> &families, QSet<QString> &found)
{
    QList<FcPattern *> faces;
    for (const FcSetName setName : {FcSetSystem, FcSetApplication}) {
        const FcFontSet *set = FcConfigGetFonts(config, setName);
        for (int i = 0; set && i < set->nfont; ++i) {
            FcChar8 *family = nullptr;
            for (int k = 0;
                 FcPatternGetString(set->fonts[i], FC_FAMILY, k, &family) == FcResultMatch; ++k) {
                const QString key = familyKey(family);
                if (families.contains(key)) {
                    found.insert(key);
                    faces.append(set->fonts[i]);
                    break;
                }
            }
        }
    }
    return faces;
}
} // namespace

struct NarrowFaceMatching::Configs
{
    FcConfig *installed = nullptr; // the one in use before, held until it is back
    FcConfig *narrow = nullptr;

    ~Configs()
    {
        if (installed) {
            FcConfigSetCurrent(installed);
            FcConfigDestroy(installed);
        }
        if (narrow)
            FcConfigDestroy(narrow);
    }
};

NarrowFaceMatching::NarrowFaceMatching(const QStringList &families)
{
    QSet<QString> wanted;
    for (const QString &family : families)
        wanted.insert(family.toCaseFolded());
    if (wanted.isEmpty())
        return;
    FcConfig *installed = FcConfigReference(nullptr);
    QSet<QString> found;
    const QList<FcPattern *> faces = facesOf(installed, wanted, found);
    if (found.size() != wanted.size()) {
        FcConfigDestroy(installed);
        return;
    }

    // The same configuration files give the same rules. Its font folders are looked
    // for under an empty root, so that it finds no face of its own.
    auto configs = std::make_unique<Configs>();
    configs->narrow = FcConfigCreate();
    const QTemporaryDir emptyRoot;
    bool ready = emptyRoot.isValid() && FcConfigParseAndLoad(configs->narrow, nullptr, FcFalse);
    if (ready) {
        FcConfigSetSysRoot(configs->narrow, reinterpret_cast<const FcChar8 *>(
                                                QFile::encodeName(emptyRoot.path()).constData()));
        ready = FcConfigBuildFonts(configs->narrow);
    }
    FcFontSet *own = ready ? FcConfigGetFonts(configs->narrow, FcSetSystem) : nullptr;
    for (int i = 0; own && i < faces.size(); ++i) {
        FcPattern *copy = FcPatternDuplicate(faces[i]);
        if (!FcFontSetAdd(own, copy)) {
            FcPatternDestroy(copy);
            own = nullptr;
        }
    }
    if (!own || !FcConfigSetCurrent(configs->narrow)) {
        FcConfigDestroy(installed);
        return;
    }
    configs->installed = installed;
    m_configs = std::move(configs);
}

NarrowFaceMatching::~NarrowFaceMatching() = default;

bool NarrowFaceMatching::narrowed() const
{
    return m_configs != nullptr;
}
