/*
 * Puts one world event into words. Events whose wording is fixed are looked up by name in a table
 * of sentences, and fill replaces each braced name with the event's fact of that name. Events
 * whose wording depends on which facts are present, or on their values, have branches of their own
 * in append_world_event, after the table. An event known to neither is still told, by its name and
 * its named facts.
 */
#include "WorldEventText.h"

#include <array>
#include <string_view>

namespace emulator {

namespace {

// Both views point at string literals, so they stay valid for the whole run.
struct Sentence {
    std::string_view event;
    // Words with the event's facts in braces; a string fact stands without quotes.
    std::string_view words;
};

// A name in braces must be spelt as the event's argument is, or the sentence shows "?" in its
// place. An event listed here never reaches the branches in append_world_event, because the table
// is searched first.
constexpr std::array kSentences{
    Sentence{"process_started", "process started: {exe}, pid {pid}"},
    Sentence{"process_ended", "process {how}: {exe}, pid {pid}, exit code {exit_code}"},
    Sentence{"process_refused_to_end", "process refused to end: {exe}, pid {pid}, {requested_by}"},
    Sentence{"window_created", "window created: {class}, {exe}"},
    Sentence{"key_reached_no_window", "key reached no window"},
    Sentence{"tap_reached_no_window", "tap reached no window: {x}, {y}"},
    Sentence{"tap_ignored_by_disabled_window", "tap ignored by a disabled window: {window}"},
    Sentence{"finger_lifted", "finger lifted"},
    Sentence{"key_stroke", "key stroke: virtual key {virtual_key}"},
    Sentence{"keypad_pressed", "keypad pressed: {data}"},
    Sentence{"keypad_released", "keypad released"},
    Sentence{"keypad_pulsed", "keypad pulsed: {data}"},
    Sentence{"keypad_data_changed", "keypad data changed without a signal: {data}"},
    Sentence{"caption_ok_pressed", "caption OK button pressed: {window}"},
    Sentence{"caption_ok_found_nothing", "caption OK button found no window in front with one"},
    Sentence{"power_off_requested", "switch-off requested: data {data}"},
    Sentence{"power_off_ignored", "switch-off request ignored: data {data}"},
    Sentence{"screen_switched_off", "screen switched off"},
    Sentence{"screenshot", "screenshot: {file}"},
    Sentence{"time_limit_reached", "time limit reached: {limit_ms} ms"},
    Sentence{"window_closed", "the device's window was closed"},
    Sentence{"display_lost", "the device's window lost its display"},
    Sentence{"monitor_quit", "the monitor's quit ended the run"},
    Sentence{"interrupted", "the run was interrupted"},
};

// Strings go around ValueText, which would put quotes about them; a missing fact leaves a visible
// "?" and not a gap.
void append_fact(std::string& out, const trace::Value* fact, const ValueText& values) {
    if (!fact)
        out += '?';
    else if (fact->type() == trace::ValueType::String)
        out += fact->text();
    else
        values.append(out, *fact);
}

// Each turn copies the words up to a brace, adds the fact and drops what it has used. For "tap
// reached no window: {x}, {y}" with x 10 and y 20, the first turn writes "tap reached no window:
// 10" and leaves ", {y}"; the second writes ", 20" and leaves nothing.
void fill(std::string& out, std::string_view words, const trace::TraceEntry& event,
          const ValueText& values) {
    while (!words.empty()) {
        std::size_t open = words.find('{');
        // Without an opening brace there is no search for a closing one, and `close` takes the
        // same npos. One test below then covers both cases: the rest is copied as it stands, a
        // lone opening brace included.
        std::size_t close = open == std::string_view::npos ? open : words.find('}', open);
        if (close == std::string_view::npos) {
            out += words;
            return;
        }
        out += words.substr(0, open);
        append_fact(out, event.arg(words.substr(open + 1, close - open - 1)), values);
        words.remove_prefix(close + 1);
    }
}

// What a tap aimed at: a control by its id or its text, or the point itself.
void append_tap_target(std::string& out, const trace::TraceEntry& event) {
    // The id wins when both are given. With neither, nothing is written, and the caller must cope
    // with the empty place.
    if (const trace::Value* control = event.arg("control")) {
        out += "control ";
        append_number(out, control->as_unsigned());
    } else if (const trace::Value* text = event.arg("text")) {
        out += "control \"";
        out += text->text();
        out += '"';
    }
}

void append_screen(std::string& out, const trace::TraceEntry& event, const ValueText& values) {
    out += "screen: in front: ";
    // A front that is missing or is not a structure reads "nothing", as does a list of shown
    // windows that is missing or empty.
    const trace::Value* front = event.arg("front");
    if (front && front->type() == trace::ValueType::Structure)
        values.append(out, *front);
    else
        out += "nothing";
    out += "; shown: ";
    const trace::Value* shown = event.arg("shown");
    if (shown && !shown->items().empty())
        values.append(out, *shown);
    else
        out += "nothing";
}

} // namespace

void append_world_event(std::string& out, const trace::TraceEntry& event, const ValueText& values) {
    for (const Sentence& sentence : kSentences) {
        if (sentence.event == event.name) {
            fill(out, sentence.words, event, values);
            return;
        }
    }
    if (event.name == "screen") {
        append_screen(out, event, values);
    } else if (event.name == "window_message") {
        // The message and the window are found by name, but the loop below goes by position and
        // skips the first three facts, so the order in which the event records its facts matters.
        out += "window got ";
        append_fact(out, event.arg("message"), values);
        out += ": ";
        append_fact(out, event.arg("window"), values);
        // The facts after the window and the message: the message's window, then its
        // parameters.
        for (std::size_t i = 3; i < event.args.size(); ++i) {
            out += ", ";
            values.append(out, event.args[i].value);
        }
    } else if (event.name == "tap") {
        out += "tap: ";
        append_tap_target(out, event);
        // x and y make two facts, so a third is taken to be the control or its text. A bare point
        // reads "tap: at 5, 7"; with control 1003 it reads "tap: control 1003, at 5, 7".
        if (event.args.size() > 2)
            out += ", ";
        fill(out, "at {x}, {y}", event, values);
    } else if (event.name == "message_sent") {
        out += "message sent by another program: ";
        append_fact(out, event.arg("message"), values);
        out += " to ";
        append_fact(out, event.arg("window"), values);
    } else if (event.name == "window_activated") {
        out += "window activated by another program: ";
        append_fact(out, event.arg("window"), values);
    } else if (event.name == "tap_found_nothing") {
        out += "tap found nothing to tap: ";
        append_tap_target(out, event);
    } else if (event.name == "event_created") {
        const trace::Value* manual = event.arg("manual_reset");
        const trace::Value* set = event.arg("set");
        // The quotes around the name are part of the words, since append_fact leaves them out. A
        // missing flag counts as false: "automatic reset", "not set".
        fill(out, "{owner} created its event \"{name}\": ", event, values);
        out += manual && manual->as_boolean() ? "manual reset, " : "automatic reset, ";
        out += set && set->as_boolean() ? "set" : "not set";
    } else {
        out += event.name;
        if (!event.args.empty()) {
            out += ": ";
            values.append_fields(out, event.args, true);
        }
    }
}

} // namespace emulator
