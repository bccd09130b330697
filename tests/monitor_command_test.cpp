// The monitor's command lines as a user types them: numbers in either base, defaults, file
// names with spaces, and what is refused.
#include "MonitorCommand.h"

#include <gtest/gtest.h>

namespace {

using namespace emulator::monitor;

// The command as a short text, to compare in a table.
std::string described(const std::variant<Command, std::string>& parsed) {
    // A refusal has to be handled first: std::get<Command> at the end throws
    // std::bad_variant_access when the variant holds the error text.
    if (const auto* error = std::get_if<std::string>(&parsed))
        return "error: " + *error;
    // One overload for each kind of command and no catch-all, so a command type added to the
    // variant without one here stops the test from compiling.
    struct Describe {
        // Codes come out in decimal whichever base was typed, so 0x800000C6 reads 2147483846. The
        // hold is written even if the line left it out, which is how the default of 100 gets
        // checked.
        std::string operator()(const Press& p) const {
            return "press " + std::to_string(p.code) + " " + std::to_string(p.hold);
        }
        std::string operator()(const Key& k) const { return std::string("key ") + k.key->name; }
        std::string operator()(const TapPoint& t) const {
            return "tap " + std::to_string(t.point.x) + " " + std::to_string(t.point.y);
        }
        std::string operator()(const TapControl& t) const {
            return "tap control " + std::to_string(t.id);
        }
        // The brackets make stray blanks visible: those around the file name must be gone, the one
        // inside it kept.
        std::string operator()(const Screenshot& s) const { return "screenshot [" + s.file + "]"; }
        std::string operator()(const Pause&) const { return "pause"; }
        std::string operator()(const Resume&) const { return "resume"; }
        std::string operator()(const State&) const { return "state"; }
        std::string operator()(const Help&) const { return "help"; }
        std::string operator()(const Quit&) const { return "quit"; }
    };
    return std::visit(Describe{}, std::get<Command>(parsed));
}

// Whole texts are compared, error wording included, so rewording a message in the parser means
// changing it here too.
TEST(MonitorCommand, LinesReadAsTheUserMeantThem) {
    struct Case {
        const char* line;
        const char* expected;
    };
    // Several cases sit on either side of a limit: 0xFFFFFFFF is taken and 0x100000000 refused, y
    // 479 is taken and 480 refused. A hold is decimal only, unlike a code, so 0x10 fails there.
    // Key and command names must match in case, while the 0X prefix and hex digits may be in
    // either.
    const Case cases[] = {
        {"press 0x800000C6", "press 2147483846 100"},
        {"press 2147483846 250", "press 2147483846 250"},
        {"  press\t0X8000007d  0 ", "press 2147483773 0"},
        {"press 0xFFFFFFFF", "press 4294967295 100"},
        {"press 0x100000000", "error: press: '0x100000000' is not a keypad code (hex like "
                              "0x800000C6, or decimal, up to 0xFFFFFFFF)"},
        {"press -1", "error: press: '-1' is not a keypad code (hex like 0x800000C6, or "
                     "decimal, up to 0xFFFFFFFF)"},
        {"press 1 0x10", "error: press: '0x10' is not a hold in milliseconds (0 to 86400000)"},
        {"press 1 86400001", "error: press: '86400001' is not a hold in milliseconds (0 to "
                             "86400000)"},
        {"press 1 2 3", "error: usage: press CODE [MS]"},
        {"key enter", "key enter"},
        {"key Enter", "error: key: unknown key 'Enter' (the keys: escape, enter, tab, space, "
                      "left, up, right, down)"},
        {"tap 0 479", "tap 0 479"},
        {"tap 319 480", "error: tap: '319 480' is not a point of the screen (x 0 to 319, y 0 "
                        "to 479)"},
        {"tap control 0x3EB", "tap control 1003"},
        {"tap control", "error: usage: tap X Y, or tap control ID"},
        {"screenshot  out/my shot.png  ", "screenshot [out/my shot.png]"},
        {"screenshot", "error: usage: screenshot FILE"},
        {"quit now", "error: quit takes nothing after it"},
        {"PAUSE", "error: unknown command 'PAUSE' (the commands: press CODE [MS], key NAME, tap "
                  "X Y, tap control ID, screenshot FILE, pause, resume, state, help, quit)"},
    };
    // EXPECT_EQ carries on after a mismatch, so one run reports every line that reads wrongly.
    for (const Case& c : cases)
        EXPECT_EQ(described(parse_command(c.line)), c.expected) << c.line;
}

} // namespace
