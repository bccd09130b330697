/*
 * Turns the tallies into text and, in the same pass, counts what decides the exit status.
 * write_pixel_report walks the regions in their given order, has write_region word each differing
 * one, and looks its key up among the known differences. Regions without differences get no line
 * but still count in the summary.
 */
#include "PixelReport.h"

namespace pixels {

namespace {

// A part of a control reads like: text, control 1003 "OK". A part of the dialog itself has no
// control and gets the bare name.
std::string region_label(const RegionTally& tally) {
    std::string label(part_name(tally.key.part));
    if (tally.key.control)
        label +=
            ", control " + std::to_string(*tally.key.control) + " \"" + tally.control_text + "\"";
    return label;
}

void write_region(std::ostream& out, const RegionTally& tally) {
    out << region_label(tally) << ": ";
    // Geometry counts rectangles, not pixels, so its line consists of the notes alone.
    if (tally.key.part == Part::Geometry) {
        for (std::size_t i = 0; i < tally.notes.size(); ++i)
            out << (i ? "; " : "") << tally.notes[i];
        return;
    }
    out << tally.differing << " of " << tally.compared << " pixels differ";
    if (tally.unpaired)
        out << " (" << tally.unpaired << " with nothing at their place on the other side)";
    // Unpaired pixels have no delta. With 5 differing and all 5 unpaired the delta is left out;
    // with 4 unpaired it is given.
    if (tally.differing > tally.unpaired)
        out << ", largest channel delta " << tally.largest_delta;
    if (tally.differences)
        out << ", within " << box_text(*tally.differences);
    for (const std::string& note : tally.notes)
        out << "; " << note;
}

} // namespace

ReportOutcome write_pixel_report(std::ostream& out, const PixelComparison& comparison,
                                 const std::vector<KnownPixelDifference>& known,
                                 const AlignedText* aligned_text) {
    ReportOutcome outcome;
    std::size_t pixels_compared = 0, pixels_differing = 0, regions = 0, known_regions = 0;
    for (const RegionTally& tally : comparison.regions) {
        ++regions;
        // Rectangles are kept out of the pixel totals, though geometry still counts as a region.
        if (tally.key.part != Part::Geometry) {
            pixels_compared += tally.compared;
            pixels_differing += tally.differing;
        }
        if (tally.differing == 0)
            continue;
        ++outcome.differing_regions;
        write_region(out, tally);
        if (const KnownPixelDifference* entry = known_difference_for(known, tally.key)) {
            ++known_regions;
            out << " [known: " << entry->id << "]";
        } else {
            ++outcome.unknown_regions;
        }
        out << '\n';
    }
    out << regions << " regions compared (client coordinates), " << outcome.differing_regions
        << " differ: " << known_regions << " known, " << outcome.unknown_regions << " not; "
        << pixels_differing << " of " << pixels_compared << " pixels differ";
    // Printed whether or not a text differed, so the pixel counts are not taken for a plain
    // comparison.
    if (aligned_text)
        out << "; the text compared by its ink, aligned within " << aligned_text->shift << " px ["
            << aligned_text->id << "]";
    out << '\n';
    return outcome;
}

} // namespace pixels
