/*
 * Compares sizes and positions from the two layouts without reading a pixel, giving one tally per
 * rectangle. Screen boxes are first moved to their own side's client origin, so a dialog that
 * stands elsewhere on the screen is no difference. The device's controls are looked up among
 * Wine's, then a second pass adds the ids that Wine alone has.
 */
#include "Geometry.h"

namespace pixels {

namespace {

Box relative_to(const Box& box, const Box& client) {
    return {box.left - client.left, box.top - client.top, box.right - client.left,
            box.bottom - client.top};
}

std::string size_text(const Box& box) {
    return std::to_string(box.width()) + "x" + std::to_string(box.height());
}

// The first match wins, so device controls that share an id are compared with the same Wine
// control. The pointer leads into `layout`.
const LayoutWindow* control_with_id(const TopLevelLayout& layout, unsigned id) {
    for (const LayoutWindow& control : layout.controls) {
        if (control.id == id)
            return &control;
    }
    return nullptr;
}

RegionTally tally_for(std::optional<unsigned> control, std::string text) {
    RegionTally tally;
    tally.key = {Part::Geometry, control};
    tally.control_text = std::move(text);
    tally.compared = 1;
    return tally;
}

// Sets the count to 1 instead of adding, since a tally here stands for a single rectangle; one
// call per tally keeps the count and the notes in step.
void differs(RegionTally& tally, std::string note) {
    tally.differing = 1;
    tally.notes.push_back(std::move(note));
}

} // namespace

std::vector<RegionTally> compare_geometry(const TopLevelLayout& device,
                                          const TopLevelLayout& wine) {
    std::vector<RegionTally> tallies;
    RegionTally dialog = tally_for(std::nullopt, "");
    const Box& device_client = device.dialog.client;
    const Box& wine_client = wine.dialog.client;
    if (device_client.width() != wine_client.width() ||
        device_client.height() != wine_client.height())
        differs(dialog, "the client area is " + size_text(device_client) + " on the device, " +
                            size_text(wine_client) + " on Wine");
    tallies.push_back(std::move(dialog));

    for (const LayoutWindow& control : device.controls) {
        RegionTally tally = tally_for(control.id, control.text);
        // A control at 110 in a client area from 100 and one at 210 in a client area from 200 both
        // become 10.
        Box on_device = relative_to(control.window, device_client);
        if (const LayoutWindow* other = control_with_id(wine, control.id)) {
            Box on_wine = relative_to(other->window, wine_client);
            if (on_device != on_wine)
                differs(tally, "at " + box_text(on_device) + " on the device, " +
                                   box_text(on_wine) + " on Wine");
        } else {
            differs(tally, "at " + box_text(on_device) + " on the device, not on Wine");
        }
        tallies.push_back(std::move(tally));
    }
    for (const LayoutWindow& control : wine.controls) {
        // Ids the device has were tallied by the loop above and would appear twice without this.
        if (control_with_id(device, control.id))
            continue;
        RegionTally tally = tally_for(control.id, control.text);
        differs(tally, "not on the device, at " +
                           box_text(relative_to(control.window, wine_client)) + " on Wine");
        tallies.push_back(std::move(tally));
    }
    return tallies;
}

} // namespace pixels
