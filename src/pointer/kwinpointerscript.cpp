#include "pointer/kwinpointerscript.h"

#include "pointer/pointerbusnames.h"

QString kwinPointerScript(const QString &service)
{
    // workspace.cursorPos came with Plasma 5.27; older KWin throws here and
    // reports nothing, which the chooser takes as "not available". The screen's
    // size comes first, so that the first place is already in X11's measure.
    static const char script[] = R"js((function () {
    const service = "%1";
    const path = "%2";
    const iface = "%3";
    function report() {
        const p = workspace.cursorPos;
        callDBus(service, path, iface, "Moved", p.x, p.y);
    }
    // Without the screen's size the places go as they are, never the places
    // without the size.
    function reportScreen() {
        const s = workspace.virtualScreenSize;
        if (s)
            callDBus(service, path, iface, "Screen", s.width, s.height);
    }
    if (workspace.virtualScreenSizeChanged)
        workspace.virtualScreenSizeChanged.connect(reportScreen);
    reportScreen();
    let pending = false;
    const gap = new QTimer();
    gap.singleShot = true;
    gap.interval = 16;
    gap.timeout.connect(function () {
        if (pending) {
            pending = false;
            report();
            gap.start();
        }
    });
    workspace.cursorPosChanged.connect(function () {
        if (gap.active) {
            pending = true;
            return;
        }
        report();
        gap.start();
    });
    report();
})();
)js";
    return QString::fromLatin1(script).arg(service, PointerBusNames::path,
                                           PointerBusNames::interfaceName);
}
