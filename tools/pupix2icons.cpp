// Writes the program's icon into a hicolor icon theme folder: the SVG and the usual PNG sizes,
// all drawn by the same code that draws the tray icon.
#include "widgets/pupixicon.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <cstdio>

namespace {
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size() && file.flush();
}
} // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s THEME-FOLDER NAME\n", argv[0]);
        return 2;
    }
    const QDir theme(QString::fromLocal8Bit(argv[1]));
    const QString name = QString::fromLocal8Bit(argv[2]);

    bool ok =
        theme.mkpath(QStringLiteral("scalable/apps")) &&
        writeFile(theme.filePath(QStringLiteral("scalable/apps/%1.svg").arg(name)), pupixIconSvg());
    for (int side : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const QString folder = QStringLiteral("%1x%1/apps").arg(side);
        ok = ok && theme.mkpath(folder) &&
             pupixIconImage(side).save(theme.filePath(folder + "/" + name + ".png"), "PNG");
    }
    if (!ok) {
        std::fprintf(stderr, "%s: cannot write the icons into %s\n", argv[0], argv[1]);
        return 1;
    }
    return 0;
}
