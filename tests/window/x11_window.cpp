// What a test of the live window needs of the X server beside xdotool: the window's pixels,
// and a close as a window manager asks for it.
//   x11-window pixel WINDOW X Y        prints the pixel's colour, #RRGGBB
//   x11-window matches WINDOW PICTURE  exit 0 when the window's top left shows the picture
//   x11-window close WINDOW            asks the window to close (WM_DELETE_WINDOW)
#include "files/FileError.h"
#include "files/Picture.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Closes the display on every return from main; a display that could not be opened stays null and
// is skipped.
struct Connection {
    Display* display = XOpenDisplay(nullptr);
    ~Connection() {
        if (display)
            XCloseDisplay(display);
    }
};

// Sole owner of the image: a copy of this struct would destroy it a second time. The destructor
// accepts a null image, but at() does not.
struct Grab {
    XImage* image;
    ~Grab() {
        if (image)
            XDestroyImage(image);
    }
    files::Rgb at(int x, int y) const {
        unsigned long value = XGetPixel(image, x, y);
        // Shifts a channel down by its mask's trailing zeros: with mask 0xFF00, the value 0x123456
        // gives 0x3400 >> 8 = 0x34. The mask must not be 0, for which __builtin_ctzl is undefined.
        auto channel = [&](unsigned long mask) {
            int shift = __builtin_ctzl(mask);
            return static_cast<std::uint8_t>((value & mask) >> shift);
        };
        return {channel(image->red_mask), channel(image->green_mask), channel(image->blue_mask)};
    }
};

int usage() {
    std::fprintf(stderr, "usage: x11-window pixel WINDOW X Y | matches WINDOW PICTURE | "
                         "close WINDOW\n");
    // 2 stands for a command that could not be carried out, while "matches" returns 1 for a
    // picture that does not fit or differs.
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3)
        return usage();
    std::string command = argv[1];
    // Base 0 takes the window id in decimal or, with a 0x prefix, in hexadecimal.
    Window window = std::strtoul(argv[2], nullptr, 0);
    Connection connection;
    Display* display = connection.display;
    if (!display) {
        std::fprintf(stderr, "x11-window: cannot open the display\n");
        return 2;
    }
    // Handled before the window is grabbed, as closing needs no pixels.
    if (command == "close" && argc == 3) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
        // Format 32 makes the receiver read the data as longs, so the atom goes into l[0].
        event.xclient.format = 32;
        event.xclient.data.l[0] =
            static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        // With an empty event mask the X server sends the event to the client that created the
        // window, which decides itself how to answer.
        XSendEvent(display, window, False, NoEventMask, &event);
        XFlush(display);
        return 0;
    }
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes)) {
        std::fprintf(stderr, "x11-window: no window %s\n", argv[2]);
        return 2;
    }
    // Grabs the whole window once, and both remaining commands read from it; X requires the window
    // to be viewable for this.
    Grab grab{
        XGetImage(display, window, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap)};
    if (!grab.image) {
        std::fprintf(stderr, "x11-window: cannot read the window's pixels\n");
        return 2;
    }
    if (command == "pixel" && argc == 5) {
        int x = std::atoi(argv[3]);
        int y = std::atoi(argv[4]);
        // Keeps at() inside the image: a window 640 wide takes x from 0 to 639.
        if (x < 0 || y < 0 || x >= attributes.width || y >= attributes.height)
            return usage();
        files::Rgb colour = grab.at(x, y);
        std::printf("#%02X%02X%02X\n", colour.r, colour.g, colour.b);
        return 0;
    }
    if (command == "matches" && argc == 4) {
        files::Picture picture;
        try {
            picture = files::read_picture_file(argv[3]);
        } catch (const files::FileError& error) {
            std::fprintf(stderr, "x11-window: %s\n", error.what());
            return 2;
        }
        // A smaller picture is fine, as only the top left is compared; a larger one would read
        // beyond the grabbed image.
        if (picture.width > attributes.width || picture.height > attributes.height) {
            std::fprintf(stderr, "x11-window: the picture is larger than the window\n");
            return 1;
        }
        long differ = 0;
        // Goes on after the first difference so that the message can give the full count.
        for (int y = 0; y < picture.height; ++y)
            for (int x = 0; x < picture.width; ++x)
                differ += !(grab.at(x, y) == picture.at(x, y));
        if (differ != 0) {
            std::fprintf(stderr, "x11-window: %ld pixels differ from %s\n", differ, argv[3]);
            return 1;
        }
        return 0;
    }
    // Reached by an unknown command, or by a known one with the wrong number of arguments.
    return usage();
}
