#pragma once

#include <QColor>

// How an eye is painted, whatever its outline and wherever it looks.
struct EyeLook
{
    QColor white = Qt::white; // inside the outline
    QColor pupil = Qt::black;
    QColor lid = Qt::black;
    int outlineWidth = 2;
    int pupilSize = 100;  // percent
    int pupilRatio = 100; // the pupil's width as a share of its height, percent
    int rimWidth = 1;     // the pupil's and the lid's rims
    int lidOverhang = 10; // how far the lid's ellipse reaches past the bitmap's sides and top

    friend bool operator==(const EyeLook &, const EyeLook &) = default;
};
