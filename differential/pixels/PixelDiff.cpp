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

// The supervisor's dialog: the frontmost of its top-level windows.
const TopLevelLayout& dialog_of(const std::vector<TopLevelLayout>& layout,
                                const std::string& path) {
    if (layout.empty())
        throw PixelInputError(path + ": the layout has no window");
    return layout.front();
}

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

} // namespace

int run_pixel_diff(const PixelDiffOptions& options, std::ostream& out, std::ostream& err) {
    try {
        PixelRules rules;
        if (!options.known.empty())
            rules = read_pixel_rules(options.known);
        Picture device_picture = files::read_picture_file(options.device_picture);
        std::vector<TopLevelLayout> device_layout = read_layout_file(options.device_layout);
        Picture wine_picture = files::read_picture_file(options.wine_picture);
        std::vector<TopLevelLayout> wine_layout = read_layout_file(options.wine_layout);
        const TopLevelLayout& device_dialog = dialog_of(device_layout, options.device_layout);
        const TopLevelLayout& wine_dialog = dialog_of(wine_layout, options.wine_layout);

        Side device{device_picture, device_dialog, 0, 0};
        check_covers(device_picture, device_dialog.dialog.window, 0, 0, options.device_picture,
                     options.device_layout);
        const Box& wine_window = wine_dialog.dialog.window;
        Side wine{wine_picture, wine_dialog, wine_window.left, wine_window.top};
        if (wine_picture.width != wine_window.width() ||
            wine_picture.height != wine_window.height())
            throw PixelInputError(options.wine_picture + ": the picture is " +
                                  std::to_string(wine_picture.width) + "x" +
                                  std::to_string(wine_picture.height) + ", the window in " +
                                  options.wine_layout + " " + std::to_string(wine_window.width()) +
                                  "x" + std::to_string(wine_window.height()));

        std::optional<int> text_shift;
        if (rules.aligned_text)
            text_shift = rules.aligned_text->shift;
        PixelComparison comparison = compare_pixels(device, wine, options.tolerance, text_shift);
        if (!options.diff_image.empty())
            files::write_png_file(options.diff_image, diff_image(comparison, device, wine));
        std::ostringstream report;
        ReportOutcome outcome = write_pixel_report(
            report, comparison, rules.known, rules.aligned_text ? &*rules.aligned_text : nullptr);
        out << report.str() << std::flush;
        if (!out) {
            err << "trelvane-pixeldiff: writing the report failed\n";
            return kExitBadInput;
        }
        return outcome.unknown_regions == 0 ? kExitSame : kExitDiffer;
    } catch (const files::FileError& error) {
        err << "trelvane-pixeldiff: " << error.what() << '\n';
        return kExitBadInput;
    } catch (const std::bad_alloc&) {
        err << "trelvane-pixeldiff: out of memory\n";
        return kExitBadInput;
    }
}

} // namespace pixels
