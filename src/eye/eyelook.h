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

    friend bool operator==(const EyeLook &, const EyeLook &) = default;
};
