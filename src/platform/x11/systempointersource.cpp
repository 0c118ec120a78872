#include "pointer/systempointersource.h"

#include "platform/x11/x11pointersource.h"
#include "pointer/makepointersource.h"

PointerSource *createSystemPointerSource(QObject *parent)
{
    auto *x11 = new X11PointerSource;
    if (qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        x11->setParent(parent);
        return x11;
    }
    // Under Wayland, X11 sees the pointer only over X11 windows: a desktop feed
    // reports it everywhere and falls back to the X11 query while it is silent.
    PointerSource *chosen = makePointerSource(x11).release();
    chosen->setParent(parent);
    x11->setParent(chosen); // the chooser goes first, while its fallback still lives
    return chosen;
}
