// Kept apart from the tests: Xlib's macros (KeyPress among them) clash with the framework's names.
#include <X11/Xlib.h>

void ignoreXErrors()
{
    // The dialogs are real windows on a bare X server without a window manager, where some
    // window-property atoms the framework asks for do not exist. Hosts install a handler that
    // ignores such errors; without one Xlib ends the process.
    XSetErrorHandler ([] (Display*, XErrorEvent*) { return 0; });
}
