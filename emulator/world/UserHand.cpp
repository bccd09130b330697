/*
 * Plays the scenario's taps, key strokes and caption OK presses into the device by scheduling each
 * on the device's clock. A tap that comes due is resolved to a screen point, noted in the trace
 * and sent as finger-down, and the finger-up is scheduled for its hold time later. Key strokes go
 * to the window system in the same two halves. A tap or OK press that finds no target leaves a
 * note and a warning instead of input. The scheduled actions keep a pointer to this object, so it
 * must stay in place while they can still run.
 */
#include "UserHand.h"

#include "NearestName.h"
#include "SystemControls.h"

#include "device/Text.h"

#include <algorithm>

namespace emulator {

namespace {

// Sent with the Shift key's own events; the key pressed under it brings its scan code in the
// stroke.
inline constexpr std::uint32_t kShiftScanCode = 0x2A;

// What the scenario aimed at: a control by id or by text, or a point.
std::vector<trace::Field> target_facts(const Tap& tap) {
    if (tap.control_id)
        return {{"control", trace::Value::number(*tap.control_id)}};
    if (tap.control_text)
        return {{"text", trace::Value::string(device::to_utf8(*tap.control_text))}};
    // A tap aimed at a point adds nothing here, because tap_down puts the coordinates of every tap
    // that lands into the note itself.
    return {};
}

// What a tap on a control could have aimed at instead: the texts (or the ids) of the
// controls shown at the time, and the one nearest to what it asked for.
std::string controls_shown(device::Device& device, const Tap& tap) {
    std::vector<std::string> names;
    for (const device::Window* control : shown_system_controls(device)) {
        std::string name = tap.control_id ? std::to_string(control->id)
                                          : "\"" + device::to_utf8(control->text) + "\"";
        // When the tap asked for a text, controls without one are left out, as they could not have
        // been meant. Duplicates are listed once, so two buttons reading OK give a single "OK".
        if ((tap.control_id || !control->text.empty()) &&
            std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(std::move(name));
    }
    if (names.empty())
        return tap.control_id ? "; no control of the system was shown then"
                              : "; no control of the system with a text was shown then";
    std::string text = tap.control_id ? "; the ids of the system's controls shown then: "
                                      : "; the texts of the system's controls shown then: ";
    for (std::size_t i = 0; i < names.size(); ++i)
        text += (i ? ", " : "") + names[i];
    if (tap.control_text) {
        // Only a text gets a suggestion; a near id would say nothing about what was meant.
        NearestName nearest(device::to_utf8(*tap.control_text));
        // The names were quoted for the message, so the quotes come off before comparing: "Menu"
        // with its quotes has 6 characters, and substr(1, 4) gives the bare Menu.
        for (const std::string& name : names)
            nearest.offer(std::string_view(name).substr(1, name.size() - 2));
        text += nearest.did_you_mean();
    }
    return text;
}

} // namespace

UserHand::UserHand(device::Device& device, const Scenario& scenario, Warn warn)
    : m_device(device), m_warn(std::move(warn)) {
    for (const Tap& tap : scenario.taps)
        device.clock().schedule_at(tap.at, [this, tap] { tap_down(tap); });
    // The place is taken between the two loops so that a tap added later, due at the same time as
    // scenario events, stands after the scenario's taps and before its keys. Moving this line
    // changes that order.
    m_added_taps = device.clock().take_place();
    for (const KeyStroke& key : scenario.keys)
        device.clock().schedule_at(key.at, [this, key] { stroke(key); });
    m_added_keys = device.clock().take_place();
    for (const CaptionOkPress& press : scenario.caption_ok_presses)
        device.clock().schedule_at(press.at, [this, press] { press_caption_ok(press); });
}

// A control is looked for when the tap comes: the system's windows exist only then.
std::optional<device::Point> UserHand::target_of(const Tap& tap) const {
    if (tap.point)
        return tap.point;
    // Either the id or the text is enough for a match. The result is the centre of the control's
    // rectangle in screen coordinates, the same kind of point that a tap by coordinates gives.
    const device::Window* control =
        find_system_control(m_device, [&](const device::Window& window) {
            return (tap.control_id && window.id == *tap.control_id) ||
                   (tap.control_text && window.text == *tap.control_text);
        });
    if (!control)
        return std::nullopt;
    return m_device.windows().windows().screen_rect(*control).centre();
}

void UserHand::tap_down(const Tap& tap) {
    std::optional<device::Point> point = target_of(tap);
    // Only a tap aimed at a control can end here, since a point is returned as it is. The warning
    // therefore needs an id or, failing that, a text to name.
    if (!point) {
        m_device.note("tap_found_nothing", target_facts(tap));
        m_warn("the tap at " + std::to_string(tap.at) + " ms found no control " +
               (tap.control_id ? std::to_string(*tap.control_id)
                               : "\"" + device::to_utf8(*tap.control_text) + "\"") +
               " to tap" + controls_shown(m_device, tap));
        return;
    }
    // A tap outside every top-level window is warned of but still delivered and noted.
    if (!m_device.windows().windows().top_level_at(*point))
        m_warn("the tap at " + std::to_string(tap.at) + " ms at " + std::to_string(point->x) +
               ", " + std::to_string(point->y) + " reached no window");
    std::vector<trace::Field> facts = target_facts(tap);
    facts.push_back({"x", trace::Value::integer(point->x)});
    facts.push_back({"y", trace::Value::integer(point->y)});
    m_device.note("tap", std::move(facts));
    m_device.windows().pointer_event(*point, false);
    // The finger lifts where it came down, even if the control has moved or vanished during the
    // hold; the target is not looked up again.
    device::Point up = *point;
    m_device.clock().schedule_in(tap.hold, [this, up] { lift(up); });
}

void UserHand::touch(device::Point point) {
    m_device.note("tap",
                  {{"x", trace::Value::integer(point.x)}, {"y", trace::Value::integer(point.y)}});
    m_device.windows().pointer_event(point, false);
}

void UserHand::lift(device::Point point) {
    m_device.note("finger_lifted");
    m_device.windows().pointer_event(point, true);
}

void UserHand::stroke(const KeyStroke& key) {
    key_down(key);
    m_device.clock().schedule_in(key.hold, [this, key] { key_up(key); });
}

void UserHand::key_down(const KeyStroke& key) {
    m_device.note("key_stroke",
                  {{"virtual_key", trace::Value::number(key.virtual_key, trace::Base::Hex2)},
                   {"shift", trace::Value::boolean(key.shift)}});
    // Shift goes down before the key and comes up after it in key_up, so both halves of the key
    // fall within Shift: Shift down, key down, key up, Shift up.
    if (key.shift)
        m_device.windows().key_event(windowing::VirtualKey::Shift, kShiftScanCode, false);
    m_device.windows().key_event(key.virtual_key, key.scan_code, false, key.extended);
}

void UserHand::key_up(const KeyStroke& key) {
    m_device.windows().key_event(key.virtual_key, key.scan_code, true, key.extended);
    if (key.shift)
        m_device.windows().key_event(windowing::VirtualKey::Shift, kShiftScanCode, true);
}

// The button stands in the caption of a window with WS_EX_CAPTIONOKBTN; pressing it posts
// the window the command IDOK, as the platform does.
void UserHand::press_caption_ok(const CaptionOkPress& press) {
    device::WindowSystem& windows = m_device.windows();
    // The press goes to whichever window is active when it comes due, and only if that window's
    // extended style has the button. With no active window, find gives null and the press is
    // reported as missed.
    const device::Window* front = windows.windows().find(windows.active());
    if (!front || !(front->ex_style & device::ExStyle::CaptionOkButton)) {
        m_device.note("caption_ok_found_nothing");
        m_warn("the caption OK button at " + std::to_string(press.at) +
               " ms found no window in front with one");
        return;
    }
    m_device.note("caption_ok_pressed",
                  {{"window", trace::Value::handle(front->handle, trace::HandleKind::Window)}});
    // Posted to the queue and not handled here, so the window gets it when its thread next takes
    // messages. The last parameter is 0 because no control window stands behind a caption button.
    windows.post({front->handle, device::MessageId::Command,
                  device::make_wparam(device::kIdOk, device::ButtonNotification::Clicked), 0});
}

} // namespace emulator
