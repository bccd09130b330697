// The "did you mean" of the messages: which right name a misspelt one is taken for, and when
// none is near enough to be suggested.
#include "NearestName.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Guess {
    const char* wrong;
    std::vector<const char*> names;
    const char* meant; // nullptr: nothing is suggested
};

const Guess kGuesses[] = {
    {"CreateProcess", {"CreateEventW", "CreateProcessW", "CloseHandle"}, "CreateProcessW"},
    {"ENTER", {"escape", "enter", "tab"}, "enter"},
    {"WM_DRAWTIEM", {"WM_DRAWITEM", "WM_PAINT"}, "WM_DRAWITEM"},
    // A name that differs only in case wins over one a letter away.
    {"Tab", {"tap", "tab"}, "tab"},
    // Among equals the first offered.
    {"tap", {"tab", "tag"}, "tab"},
    // More edits than a third of the name, or the whole of a short name, are no guess.
    {"finger", {"x", "y", "text", "control"}, nullptr},
    {"z", {"x", "y"}, nullptr},
    {"time_limit", {"time_limit_ms", "font"}, "time_limit_ms"},
    {"at", {"at_ms"}, nullptr},
    // A name that is right is not corrected to another.
    {"WM_SETTEXT", {"WM_GETTEXT", "WM_SETTEXT"}, nullptr},
};

TEST(NearestName, TakesAMisspeltNameForTheRightOneNearest) {
    for (const Guess& guess : kGuesses) {
        emulator::NearestName nearest(guess.wrong);
        nearest.offer_all(guess.names);
        if (guess.meant)
            EXPECT_EQ(nearest.best(), std::optional<std::string>(guess.meant)) << guess.wrong;
        else
            EXPECT_EQ(nearest.best(), std::nullopt) << guess.wrong << " -> " << *nearest.best();
    }
}

TEST(NearestName, CountsASwapOfNeighboursAsOneEdit) {
    EXPECT_EQ(emulator::edit_distance("WM_DRAWTIEM", "WM_DRAWITEM"), 1u);
    EXPECT_EQ(emulator::edit_distance("Expect", "expects"), 1u);
    EXPECT_EQ(emulator::edit_distance("", "abc"), 3u);
    EXPECT_EQ(emulator::edit_distance("kitten", "sitting"), 3u);
}

} // namespace
