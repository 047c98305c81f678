// Prints the colour of pixels of an X11 window as the X server shows them, one "R G B" line
// (decimal) per point, so that a test can look at what a window really shows.
//   x11_pixels WINDOW_ID X Y [X Y ...]   (points in the window's own coordinates)

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc < 4 || argc % 2 != 0) {
        std::fprintf(stderr, "usage: x11_pixels WINDOW_ID X Y [X Y ...]\n");
        return 2;
    }
    Display* d = XOpenDisplay(nullptr);
    if (!d) {
        std::fprintf(stderr, "x11_pixels: no display\n");
        return 1;
    }
    const Window w = std::strtoul(argv[1], nullptr, 0);
    XWindowAttributes attrs{};
    if (!XGetWindowAttributes(d, w, &attrs)) return 1;
    XImage* image = XGetImage(d, w, 0, 0, static_cast<unsigned>(attrs.width),
                              static_cast<unsigned>(attrs.height), AllPlanes, ZPixmap);
    if (!image) {
        std::fprintf(stderr, "x11_pixels: the window's pixels cannot be read\n");
        return 1;
    }
    int status = 0;
    for (int i = 2; i + 1 < argc; i += 2) {
        const int x = std::atoi(argv[i]), y = std::atoi(argv[i + 1]);
        if (x < 0 || y < 0 || x >= attrs.width || y >= attrs.height) {
            std::printf("outside\n");
            status = 1;
            continue;
        }
        const unsigned long p = XGetPixel(image, x, y);
        std::printf("%lu %lu %lu\n", (p & image->red_mask) >> 16, (p & image->green_mask) >> 8,
                    p & image->blue_mask);
    }
    XDestroyImage(image);
    XCloseDisplay(d);
    return status;
}
