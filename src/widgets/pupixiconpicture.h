#pragma once

#include <QByteArray>
#include <QImage>

// The picture of the program's icon, two upright white eyes touching side by
// side, the left one a little larger, both looking right: as a side × side
// image, and as SVG text for the icon theme.
QImage pupixIconImage(int side);
QByteArray pupixIconSvg();
