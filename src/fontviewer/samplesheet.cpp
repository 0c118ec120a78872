#include "fontviewer/samplesheet.h"

#include "faces/japanesefaces.h"
#include "fontviewer/lineprinter.h"

void printSampleSheet(LinePrinter &printer, const QString &face, const QString &sampleText)
{
    QFont font(installedFace(kHeadingFace));
    font.setPointSize(20);
    printer.setFont(font);
    printer.write(face);
    printer.endLine();
    for (const int size : {10, 20, 30}) {
        font.setPointSize(size);
        if (face.isEmpty())
            font.setFamilies({}); // no face listed: the default one, glyphs borrowed as usual
        else
            useFaceAlone(font, face);
        printer.setFont(font);
        // What the face lacks comes from the window face, as in the preview.
        printer.setFallbackFace(face.isEmpty() ? QString() : installedFace(kWindowFace));
        printer.write(QString::number(size) + QStringLiteral("pt"));
        printer.endLine();
        printer.write(sampleText);
        printer.endLine();
    }
}
