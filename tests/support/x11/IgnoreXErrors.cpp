// Kept apart from the tests: Xlib's macros (KeyPress among them) clash with the framework's names.
#include "IgnoreXErrors.h"

#include <X11/Xlib.h>

void ignoreXErrors()
{
    XSetErrorHandler ([] (Display*, XErrorEvent*) { return 0; });
}
