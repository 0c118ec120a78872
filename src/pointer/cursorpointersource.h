#pragma once

#include "pointer/pointersource.h"

// The pointer as Qt reports it, in device pixels, with no word of motion: the
// frame tick keeps polling.
class CursorPointerSource : public PointerSource
{
    Q_OBJECT

public:
    using PointerSource::PointerSource;

    QPoint position() override;
    bool reportsMotion() const override { return false; }
    void setMotionWatch(bool) override {}
};
