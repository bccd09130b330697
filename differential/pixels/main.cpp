/*
 * Parses the command line straight into the fields of PixelDiffOptions and hands them to
 * run_pixel_diff, whose result becomes the exit status. Help and bad usage end the program before
 * any input file is opened.
 */
#include "PixelDiff.h"

#include <CLI/CLI.hpp>

#include <iostream>

using namespace pixels;

namespace {

// Repeats in words how the regions are built and compared, so a change to those rules has to be
// carried over here by hand. The pieces join into one string, and each line needs its own newline.
const char* const kDescription =
    "Compares a screenshot of the system on the emulated device with a capture of the same\n"
    "moment on Wine, region by region. The device's picture is the whole screen, Wine's the\n"
    "dialog's window with its frame; each comes with its layout (NAME.layout.json, as\n"
    "trelvane-emu --layouts and World.exe write them), and the two are aligned on the\n"
    "dialog's client area. First the geometry: the client sizes and each control's\n"
    "rectangle, matched by id. Then the pixels, in regions built from the device's layout:\n"
    "border (the frame outside the client area), dialog background, and for each button its\n"
    "edge (the 2-px ring), picture (the square at 2,2 as high as the face), focus rectangle\n"
    "(the 1-px ring 3 px in, for the focused button), text (the pixels of its inside that\n"
    "are not the face colour on either side; with an [[aligned]] entry in --known, compared\n"
    "by its ink and its colour once aligned within that entry's shift) and button face (the\n"
    "rest of its inside).\n"
    "Each region with differences is one line: pixels compared and differing, the largest\n"
    "channel delta, and where they lie, in the dialog's client coordinates.\n"
    "A layout without a window (the system shows none) is compared as a whole: neither side\n"
    "showing one agrees, as the picture is then the world's alone; one side alone showing\n"
    "one differs. Nothing is aligned or compared region by region then.";

// These numbers are kExitSame, kExitDiffer and kExitBadInput written out, and must be kept in step
// with them.
const char* const kFooter =
    "Exit status: 0 when every differing region is known (--known), 1 when one is not, 2 on\n"
    "bad usage, an unreadable or odd picture, a bad layout or a bad known-differences file.\n";

} // namespace

int main(int argc, char** argv) {
    // The parser keeps references to these fields, so the struct must outlive the parse. An option
    // not given leaves its field as it is: an empty known or diff_image means that it was not
    // asked for.
    PixelDiffOptions options;
    CLI::App app(kDescription, "trelvane-pixeldiff");
    app.footer(kFooter);
    app.add_option("--known", options.known,
                   "the known region differences (TOML: [[known]] id, reason, source, region, "
                   "control; [[aligned]] id, reason, source, region, shift)")
        ->type_name("FILE");
    // A pixel differs only when a channel is off by more than this, so at 255 no pair of pixels
    // can differ. A value outside the range is a parse error and ends with kExitBadInput.
    app.add_option("--tolerance", options.tolerance,
                   "how far a channel may differ before pixels differ (default 0)")
        ->check(CLI::Range(0, 255))
        ->type_name("N");
    app.add_option("--diff-image", options.diff_image,
                   "write device | wine | differences in red, aligned, as PNG")
        ->type_name("OUT.png");
    // The four positional arguments are filled in the order they are added, so moving these calls
    // would change the command line.
    app.add_option("DEVICE", options.device_picture, "the device's screenshot")
        ->required()
        ->type_name("DEVICE.png");
    app.add_option("DEVICE_LAYOUT", options.device_layout, "the device's layout")
        ->required()
        ->type_name("DEVICE.layout.json");
    app.add_option("WINE", options.wine_picture, "Wine's capture of the dialog's window")
        ->required()
        ->type_name("WINE.bmp");
    app.add_option("WINE_LAYOUT", options.wine_layout, "Wine's layout")
        ->required()
        ->type_name("WINE.layout.json");
    try {
        // Asking for help also leaves parse as an exception. Its type derives from ParseError and
        // has to be caught first, or --help would be reported as bad usage.
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        std::cout << app.help();
        return kExitSame;
    } catch (const CLI::ParseError& error) {
        std::cerr << "trelvane-pixeldiff: " << error.what() << "\n(see --help)\n";
        return kExitBadInput;
    }
    return run_pixel_diff(options, std::cout, std::cerr);
}
