/*
 * Writes errors to stderr as single lines headed by the program title; the exception overload
 * hands its text and detail to the string one.
 */
#include "app/errorline.h"

#include "settings/settingsstore.h"

#include <cstdio>

QString programTitle()
{
    return QStringLiteral("Pupix2");
}

void logError(const QString &message, const QString &detail)
{
    QString line = programTitle() + QStringLiteral(": ") + message;
    if (!detail.isEmpty())
        line += QStringLiteral(" (") + detail + QLatin1Char(')');
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
    std::fflush(stderr);
}

QString errorDetail(const std::exception &error)
{
    // The pointer cast yields null for other exceptions, whose empty detail then leaves out the
    // brackets.
    const auto *storeError = dynamic_cast<const StoreError *>(&error);
    return storeError ? QString::fromStdString(storeError->detail()) : QString();
}

void logError(const std::exception &error)
{
    logError(QString::fromUtf8(error.what()), errorDetail(error));
}
