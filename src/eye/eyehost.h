#pragma once

#include "outline.h"

class QMenu;

enum class EyeSide { Left, Right };

// What an eye window needs of the window that owns the eye settings (the
// control panel): the shape to build, where the built outline goes, the shared
// popup menu and the double-click command.
class EyeHost
{
public:
    struct Shape
    {
        int width = 40;
        int height = 60;
        int angle = 0;
    };

    virtual ~EyeHost() = default;

    virtual Shape eyeShape(EyeSide side) const = 0;
    virtual void outlineBuilt(EyeSide side, const EyeOutline &outline) = 0;
    virtual QMenu *eyePopupMenu() = 0;
    virtual void eyeDoubleClicked() = 0;
};
