#pragma once

#include <QString>

class LinePrinter;

// Prints the sample sheet of `face` on an opened line printer: the face's name
// in the heading face at 20 points, then for 10, 20 and 30 points a line naming
// the size and the sample text in the face at that size, what the face lacks
// in the window face.
void printSampleSheet(LinePrinter &printer, const QString &face, const QString &sampleText);
