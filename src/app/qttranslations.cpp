/*
 * Loads the toolkit's Japanese texts into a translator that the application owns as its parent.
 */
#include "app/qttranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

bool installQtJapanese(QCoreApplication *application)
{
    auto *translator = new QTranslator(application);
    if (!translator->load(QStringLiteral("qtbase_ja"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        !QCoreApplication::installTranslator(translator)) {
        // Otherwise the unused translator would stay until the application ends.
        delete translator;
        return false;
    }
    return true;
}
