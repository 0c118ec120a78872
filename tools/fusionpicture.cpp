// Writes Qt's own picture of Fusion's group box frame, decoded, as a C++ header: the program's
// style draws the frame from it without decoding a PNG at run time, which would map libpng's
// reader and zlib's inflater into every start for one small picture.
//     pupix2-fusion-picture HEADER
#include <QApplication>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s HEADER\n", argv[0]);
        return 2;
    }
    // The styles' pictures are resources of Qt Widgets, there once an application is made.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const QString source =
        QStringLiteral(":/qt-project.org/styles/commonstyle/images/fusion_groupbox.png");
    QImageReader reader(source, "png");
    reader.setAutoDetectImageFormat(false);
    const QImage picture = reader.read();
    if (picture.isNull()) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(source), qPrintable(reader.errorString()));
        return 1;
    }

    QByteArray text = "// Made by pupix2-fusion-picture from Qt's " + source.toUtf8() +
                      ".\n#pragma once\n\n#include <QImage>\n\nnamespace fusiongroupbox {\n";
    text += "inline constexpr int kWidth = " + QByteArray::number(picture.width()) + ";\n";
    text += "inline constexpr int kHeight = " + QByteArray::number(picture.height()) + ";\n";
    text +=
        "inline constexpr qsizetype kBytesPerLine = " + QByteArray::number(picture.bytesPerLine()) +
        ";\n";
    text += "inline constexpr QImage::Format kFormat = QImage::Format(" +
            QByteArray::number(int(picture.format())) + ");\n";
    text += "alignas(16) inline constexpr uchar kPixels[] = {";
    const uchar *bytes = picture.constBits();
    for (qsizetype i = 0; i < picture.sizeInBytes(); ++i)
        text += (i % 16 ? " " : "\n    ") + QByteArray::number(bytes[i]) + ",";
    text += "\n};\n} // namespace fusiongroupbox\n";

    QFile header(QString::fromLocal8Bit(argv[1]));
    if (!header.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        header.write(text) != text.size() || !header.flush()) {
        std::fprintf(stderr, "%s: %s\n", argv[1], qPrintable(header.errorString()));
        return 1;
    }
    return 0;
}
