// X11 helpers for the memcheck session script, on the server in DISPLAY:
// "pixel X Y" prints the colour there as "R G B", "region X Y W H" prints a
// checksum of that rectangle (to tell a highlighted menu entry and a
// drawing that turns), and "close WINDOW" asks a window to close the way a
// window manager's close button does.
#include "tests/support/close_request.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

int argumentAt(char **argv, int index) { return static_cast<int>(std::strtol(argv[index], nullptr, 10)); }

XImage *grab(Display *display, int x, int y, int width, int height) {
    return XGetImage(display, DefaultRootWindow(display), x, y, static_cast<unsigned int>(width),
                     static_cast<unsigned int>(height), AllPlanes, ZPixmap);
}

} // namespace

int main(int argc, char **argv) {
    const bool pixel = argc == 4 && std::strcmp(argv[1], "pixel") == 0;
    const bool region = argc == 6 && std::strcmp(argv[1], "region") == 0;
    const bool close = argc == 3 && std::strcmp(argv[1], "close") == 0;
    if (!pixel && !region && !close) {
        (void)std::fprintf(stderr, "usage: x_tool pixel X Y | x_tool region X Y W H | x_tool close WINDOW\n");
        return 2;
    }
    Display *display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        (void)std::fprintf(stderr, "x_tool: no X display\n");
        return 1;
    }
    if (close) {
        sendCloseRequest(display, static_cast<Window>(std::strtoul(argv[2], nullptr, 0)));
        XCloseDisplay(display);
        return 0;
    }
    const int width = pixel ? 1 : argumentAt(argv, 4);
    const int height = pixel ? 1 : argumentAt(argv, 5);
    XImage *image = grab(display, argumentAt(argv, 2), argumentAt(argv, 3), width, height);
    if (image == nullptr) {
        (void)std::fprintf(stderr, "x_tool: the area is not on the screen\n");
        XCloseDisplay(display);
        return 1;
    }
    std::uint64_t checksum = 0xCBF29CE484222325ULL; // FNV-1a
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            const unsigned long value = XGetPixel(image, column, row);
            if (pixel) {
                (void)std::printf("%lu %lu %lu\n", (value >> 16U) & 0xFFU, (value >> 8U) & 0xFFU,
                                  value & 0xFFU);
            }
            checksum = (checksum ^ (value & 0xFFFFFFU)) * 0x100000001B3ULL;
        }
    }
    if (region) {
        (void)std::printf("%016llx\n", static_cast<unsigned long long>(checksum));
    }
    XDestroyImage(image);
    XCloseDisplay(display);
    return 0;
}
