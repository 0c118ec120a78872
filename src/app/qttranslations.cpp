#include "app/qttranslations.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QTranslator>
#include <mutex>

namespace {
// The toolkit's Japanese texts, read at the first text asked for: nothing the program shows at
// start-up asks for one, so a start does not map the file. Texts may be asked for from any
// thread.
class QtJapaneseTranslator : public QTranslator
{
public:
    QtJapaneseTranslator(const QString &file, QObject *parent) : QTranslator(parent), m_file(file)
    {
    }

    QString translate(const char *context, const char *sourceText,
                      const char *disambiguation = nullptr, int n = -1) const override
    {
        // Asked by the application at once when the translator is installed: Japanese runs
        // left to right.
        if (qstrcmp(context, "QGuiApplication") == 0 &&
            qstrcmp(sourceText, "QT_LAYOUT_DIRECTION") == 0)
            return QStringLiteral("LTR");
        std::call_once(m_loadOnce, [this] {
            // Checked readable when installed; should it fail now, the texts stay English.
            if (!m_texts.load(m_file))
                qWarning("%s could not be read: Qt's own texts stay English", qPrintable(m_file));
        });
        return m_texts.translate(context, sourceText, disambiguation, n);
    }
    // Not known before the file is read; the application then sends its language change at once.
    bool isEmpty() const override { return false; }

private:
    const QString m_file;
    mutable std::once_flag m_loadOnce;
    mutable QTranslator m_texts;
};
} // namespace

bool installQtJapanese(QCoreApplication *application)
{
    const QString file =
        QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_ja.qm");
    if (!QFileInfo(file).isReadable())
        return false;
    return QCoreApplication::installTranslator(new QtJapaneseTranslator(file, application));
}
