#pragma once

/** Makes Xlib ignore protocol errors for the rest of the process. Tests that open real dialog
    windows need it on a bare X server: some window-property atoms the framework asks for do not
    exist without a window manager, and Xlib's default handler ends the process. Hosts and the
    framework's own apps install such a handler themselves. */
void ignoreXErrors();
