/*
 * Runs one comparison from file names to exit status. The inputs are read, the front window of
 * each layout is taken as the dialog and checked against its picture, and compare_pixels fills the
 * tallies from which the optional diff image and the report are made. The report is collected in
 * memory, so it reaches the output only when the whole comparison got through. Bad input leaves
 * compare as an exception and becomes a message and kExitBadInput in run_pixel_diff.
 */
#include "PixelDiff.h"

#include "DiffImage.h"
#include "KnownPixelDifferences.h"
#include "PixelComparison.h"
#include "PixelInputError.h"
#include "PixelReport.h"

#include "files/PngWriter.h"

#include <sstream>

namespace pixels {

namespace {

// A picture in which one side or neither shows a window of the system: without a dialog on
// both sides there is nothing to align and compare region by region. Neither side showing
// one is agreement, as the rest of the picture is the world's (its stand-ins' windows and
// its desktop), not the system's; one side alone showing one is a difference.
int compare_without_a_dialog(const std::vector<TopLevelLayout>& device,
                             const std::vector<TopLevelLayout>& wine, std::ostream& out) {
    if (device.empty() && wine.empty()) {
        out << "no window of the system on either side: nothing of the system's to compare "
               "(the rest of the picture is the world's); no regions compared\n";
        return kExitSame;
    }
    // The caller passes at least one empty list, and two empty ones have returned above, so
    // exactly one side has windows here and front() is valid.
    const std::vector<TopLevelLayout>& shown = device.empty() ? wine : device;
    out << "windows: the system shows " << shown.size() << " window"
        << (shown.size() == 1 ? "" : "s") << " on " << (device.empty() ? "Wine" : "the device")
        << " (the front one of class \"" << shown.front().dialog.class_name << "\"), none on "
        << (device.empty() ? "the device" : "Wine") << "; no regions compared\n";
    return kExitDiffer;
}

// Throws unless the window lies wholly on the picture. Subtracting the origin turns screen
// coordinates into picture coordinates. Right and bottom are exclusive: on a picture 240 wide, a
// window from 10 to 240 passes and one from 10 to 241 throws. A window of no width or height is
// refused as well.
void check_covers(const Picture& picture, const Box& window, int origin_x, int origin_y,
                  const std::string& picture_path, const std::string& layout_path) {
    Box on_picture{window.left - origin_x, window.top - origin_y, window.right - origin_x,
                   window.bottom - origin_y};
    if (on_picture.left < 0 || on_picture.top < 0 || on_picture.right > picture.width ||
        on_picture.bottom > picture.height || window.width() == 0 || window.height() == 0)
        throw PixelInputError(picture_path + ": the picture (" + std::to_string(picture.width) +
                              "x" + std::to_string(picture.height) + ") does not hold the window " +
                              "of " + layout_path);
}

// Compares and writes the report; returns the exit status. Throws on bad input.
int compare(const PixelDiffOptions& options, std::ostream& report) {
    // The rules are read before anything else, so a bad known-differences file ends the run even
    // when there turns out to be no dialog to compare.
    PixelRules rules;
    if (!options.known.empty())
        rules = read_pixel_rules(options.known);
    Picture device_picture = files::read_picture_file(options.device_picture);
    std::vector<TopLevelLayout> device_layout = read_layout_file(options.device_layout);
    Picture wine_picture = files::read_picture_file(options.wine_picture);
    std::vector<TopLevelLayout> wine_layout = read_layout_file(options.wine_layout);
    // Must stay ahead of the front() calls below, which need a layout with at least one window.
    if (device_layout.empty() || wine_layout.empty())
        return compare_without_a_dialog(device_layout, wine_layout, report);
    // The supervisor's dialog: the frontmost of its top-level windows.
    const TopLevelLayout& device_dialog = device_layout.front();
    const TopLevelLayout& wine_dialog = wine_layout.front();

    // A Side refers to its picture and layout without owning them, so these locals have to live
    // until the diff image is made.
    Side device{device_picture, device_dialog, 0, 0};
    check_covers(device_picture, device_dialog.dialog.window, 0, 0, options.device_picture,
                 options.device_layout);
    const Box& wine_window = wine_dialog.dialog.window;
    Side wine{wine_picture, wine_dialog, wine_window.left, wine_window.top};
    // The device's picture only has to contain its window, but Wine's has to match it exactly, as
    // its top left pixel is taken for the window's corner.
    if (wine_picture.width != wine_window.width() || wine_picture.height != wine_window.height())
        throw PixelInputError(
            options.wine_picture + ": the picture is " + std::to_string(wine_picture.width) + "x" +
            std::to_string(wine_picture.height) + ", the window in " + options.wine_layout + " " +
            std::to_string(wine_window.width()) + "x" + std::to_string(wine_window.height()));

    // Stays empty without an aligned entry, and compare_pixels then compares the text pixel by
    // pixel.
    std::optional<int> text_shift;
    if (rules.aligned_text)
        text_shift = rules.aligned_text->shift;
    PixelComparison comparison = compare_pixels(device, wine, options.tolerance, text_shift);
    if (!options.diff_image.empty())
        files::write_png_file(options.diff_image, diff_image(comparison, device, wine));
    ReportOutcome outcome = write_pixel_report(report, comparison, rules.known,
                                               rules.aligned_text ? &*rules.aligned_text : nullptr);
    // Known differences do not fail the run: three differing regions that are all known still give
    // kExitSame.
    return outcome.unknown_regions == 0 ? kExitSame : kExitDiffer;
}

} // namespace

int run_pixel_diff(const PixelDiffOptions& options, std::ostream& out, std::ostream& err) {
    try {
        std::ostringstream report;
        int status = compare(options, report);
        // The flush pushes the text out now, so that a failed write shows in the stream's state
        // before the status is returned.
        out << report.str() << std::flush;
        if (!out) {
            err << "trelvane-pixeldiff: writing the report failed\n";
            return kExitBadInput;
        }
        return status;
    } catch (const files::FileError& error) {
        // PixelInputError derives from FileError, so a mismatch found by the checks above arrives
        // here too.
        err << "trelvane-pixeldiff: " << error.what() << '\n';
        return kExitBadInput;
    } catch (const std::bad_alloc&) {
        err << "trelvane-pixeldiff: out of memory\n";
        return kExitBadInput;
    }
}

} // namespace pixels
