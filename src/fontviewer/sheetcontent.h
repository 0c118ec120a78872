#pragma once

#include <QString>
#include <QStringList>

// What the all-fonts sheet shows, handed over by whoever opens it.
struct SheetContent
{
    QStringList faces;       // the faces, in list order
    QStringList sampleLines; // the sample text's lines as its preview displays them
    int size = 0;            // the sample's size in points
    QString sizeText;        // the size as typed, shown even when it is no valid size
    QString headingFace;     // the face of the names' red headings
};
