/*
 * Turns one typed line into a command value, or into a text that says what is wrong with it. The
 * line is cut into words, the first word picks the command, and the rest are checked for count and
 * range before a value is made. Nothing is carried out here and no state is kept between lines.
 * The words are views into the line, so they are good only while it lives; the screenshot's file
 * name is copied out for that reason.
 */
#include "MonitorCommand.h"

#include "device/WindowSystem.h"

#include <charconv>
#include <optional>
#include <vector>

namespace emulator::monitor {

namespace {

// A hold longer than a day is a mistake: the device has no key held that long.
constexpr std::uint64_t kMostHold = 24ull * 60 * 60 * 1000;

bool is_space(char c) {
    return c == ' ' || c == '\t';
}

// Runs of blanks count as one separator, so "tap  10 20 " gives three words.
std::vector<std::string_view> words_of(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (at < line.size()) {
        while (at < line.size() && is_space(line[at]))
            ++at;
        std::size_t end = at;
        while (end < line.size() && !is_space(line[end]))
            ++end;
        // Blanks at the end of the line leave an empty word here, which is dropped.
        if (end > at)
            words.push_back(line.substr(at, end - at));
        at = end;
    }
    return words;
}

// A whole number, decimal or hexadecimal after 0x, at most `most`.
std::optional<std::uint64_t> number_in(std::string_view text, std::uint64_t most,
                                       bool hex_allowed) {
    int base = 10;
    // from_chars does not take a 0x prefix, so it is cut off first. A bare "0x" is too short for
    // that, is read as decimal and fails at the x.
    if (hex_allowed && text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text.remove_prefix(2);
        base = 16;
    }
    std::uint64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    // Reading must end at the last character, so "12a" is refused. from_chars takes no leading
    // blank or plus sign, nor a minus for an unsigned value, and it reports a number beyond 64
    // bits as an error.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value > most)
        return std::nullopt;
    return value;
}

std::string quoted(std::string_view text) {
    return "'" + std::string(text) + "'";
}

std::string key_names() {
    std::string names;
    for (const NamedKey& key : kDeviceKeys)
        names += (names.empty() ? "" : ", ") + std::string(key.name);
    return names;
}

std::string wrong_count(std::string_view usage) {
    return "usage: " + std::string(usage);
}

std::variant<Command, std::string> press(const std::vector<std::string_view>& words) {
    if (words.size() < 2 || words.size() > 3)
        return wrong_count("press CODE [MS]");
    auto code = number_in(words[1], 0xFFFFFFFFu, true);
    if (!code)
        return "press: " + quoted(words[1]) +
               " is not a keypad code (hex like 0x800000C6, or decimal, up to 0xFFFFFFFF)";
    // Only the code is given here, so without MS the hold keeps the struct's default of 100 ms.
    Press command{static_cast<std::uint32_t>(*code)};
    if (words.size() == 3) {
        // A hold is decimal only: "0x64" is refused though a code may be written that way.
        auto hold = number_in(words[2], kMostHold, false);
        if (!hold)
            return "press: " + quoted(words[2]) + " is not a hold in milliseconds (0 to 86400000)";
        command.hold = *hold;
    }
    return command;
}

std::variant<Command, std::string> tap(const std::vector<std::string_view>& words) {
    // Tested before the point form, which has three words as well; otherwise "control" would be
    // read as a bad x.
    if (words.size() == 3 && words[1] == "control") {
        auto id = number_in(words[2], 0xFFFFu, true);
        if (!id)
            return "tap: " + quoted(words[2]) + " is not a control id (0 to 65535)";
        return TapControl{static_cast<std::uint32_t>(*id)};
    }
    if (words.size() != 3)
        return wrong_count("tap X Y, or tap control ID");
    const device::Rect& screen = device::WindowSystem::kScreen;
    // The last column and row are one less than the size, 319 and 479 on a 320 x 480 screen. This
    // also makes the cast to int below fit.
    auto x = number_in(words[1], static_cast<std::uint64_t>(screen.width - 1), false);
    auto y = number_in(words[2], static_cast<std::uint64_t>(screen.height - 1), false);
    if (!x || !y)
        return "tap: " + quoted(std::string(words[1]) + " " + std::string(words[2])) +
               " is not a point of the screen (x 0 to " + std::to_string(screen.width - 1) +
               ", y 0 to " + std::to_string(screen.height - 1) + ")";
    return TapPoint{{static_cast<int>(*x), static_cast<int>(*y)}};
}

} // namespace

std::string_view command_summary() {
    return "press CODE [MS], key NAME, tap X Y, tap control ID, screenshot FILE, pause, resume, "
           "state, help, quit";
}

std::variant<Command, std::string> parse_command(std::string_view line) {
    std::vector<std::string_view> words = words_of(line);
    // A line of blanks alone ends here too, so there is a first word to look at from here on.
    if (words.empty())
        return std::string("empty command (the commands: ") + std::string(command_summary()) + ")";
    std::string_view name = words[0];
    if (name == "press")
        return press(words);
    if (name == "tap")
        return tap(words);
    if (name == "key") {
        if (words.size() != 2)
            return wrong_count("key NAME (" + key_names() + ")");
        const NamedKey* key = find_device_key(words[1]);
        if (!key)
            return "key: unknown key " + quoted(words[1]) + " (the keys: " + key_names() + ")";
        return Key{key};
    }
    // Works on the line, not on the words, which would lose the spacing inside a name. The first
    // match is the command itself, since only blanks can stand before it.
    if (name == "screenshot") {
        // The file is the rest of the line, so that its name may hold spaces.
        std::size_t start = line.find("screenshot") + std::string_view("screenshot").size();
        std::size_t end = line.size();
        while (start < end && is_space(line[start]))
            ++start;
        // Only the outer blanks go: "screenshot  my shot.png " gives "my shot.png".
        while (end > start && is_space(line[end - 1]))
            --end;
        if (start == end)
            return wrong_count("screenshot FILE");
        return Screenshot{std::string(line.substr(start, end - start))};
    }
    struct Bare {
        std::string_view name;
        Command command;
    };
    // The commands without arguments share one check, so a new one needs just an entry here and
    // its place in the Command variant and the summary.
    for (const Bare& bare : {Bare{"pause", Pause{}}, Bare{"resume", Resume{}},
                             Bare{"state", State{}}, Bare{"help", Help{}}, Bare{"quit", Quit{}}}) {
        if (name != bare.name)
            continue;
        if (words.size() != 1)
            return std::string(name) + " takes nothing after it";
        return bare.command;
    }
    return "unknown command " + quoted(name) + " (the commands: " + std::string(command_summary()) +
           ")";
}

} // namespace emulator::monitor
