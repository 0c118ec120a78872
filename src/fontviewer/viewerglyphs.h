#pragma once

#include <QIcon>
#include <QPixmap>

// Pictures drawn for the font viewer; the disabled look comes from QIcon.
QIcon tableGlyph();      // a small table: the all-fonts sheet
QIcon printerGlyph();    // a printer with a sheet of paper
QPixmap viewerPicture(); // 32 x 32: a page with a large letter F
