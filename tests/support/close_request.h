// Asking a window to close the way a window manager's close button does:
// the WM_DELETE_WINDOW message, which freeglut answers by ending the
// program. Shared by the end-to-end suite and the memcheck session's tool.
#pragma once

#include <X11/Xlib.h>

inline void sendCloseRequest(Display *display, Window window) {
    XEvent message{};
    message.xclient.type = ClientMessage;
    message.xclient.window = window;
    message.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    message.xclient.format = 32;
    message.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    message.xclient.data.l[1] = CurrentTime;
    (void)XSendEvent(display, window, False, NoEventMask, &message);
    (void)XSync(display, False);
}
