#include "platform/withdrawnwindow.h"

// Windows shows a hidden window only when asked, and where it was put: the toolkit's own hide
// and move suffice.
void withdrawNativeWindow(QWindow *)
{
}

void placeNativeWindow(QWindow *, QPoint)
{
}
