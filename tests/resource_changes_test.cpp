// The system's resources changed by a scenario ([resources]): a picture that is not square,
// and pictures or the icon taken out, against how the buttons and the dialog cope. The menu
// comes at 6040 ms; the run ends with it on the screen.
#include "support/BmpFile.h"
#include "support/ScenarioRun.h"
#include "support/Screen.h"
#include "support/Sequence.h"

#include "TraceFilter.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

const std::string kChangedMenuShown = R"(
time_limit_ms = 6500
[[program]]
path = '\SDMMC\AerivoData\Aerivo.exe'
window = { class = "AerivoMain", after_ms = 500 }
[keypad]
press = [{ at_ms = 6000, data = 0x800000C6, hold_ms = 50 }]
)";

constexpr device::Color kChangedFace{200, 200, 200};
constexpr device::Color kRed{255, 0, 0};
constexpr device::Color kBlue{0, 0, 255};

// The square at a button's left edge where its picture stands: side (height - 4), corner
// at (2, 2) of the button.
device::Rect picture_square(const device::Rect& button) {
    return {button.x + 2, button.y + 2, button.height - 4, button.height - 4};
}

// A picture four times as wide as it is high, its left half red, its right half blue, takes
// the same square as the others, squeezed across and stretched down.
TEST(ChangedResources, APictureThatIsNotSquareFillsTheSameSquare) {
    std::string path = testing_support::write_temporary_file(
        "wide.bmp",
        testing_support::bmp_file(64, 16, [](int x, int) { return x < 32 ? kRed : kBlue; }));
    auto run = testing_support::run_scenario(kChangedMenuShown + "[resources]\nbitmap.141 = \"" +
                                             path + "\"\n");
    device::Rect button = testing_support::control_rect(run.device(), 1000);
    device::Rect square = picture_square(button);
    std::string side = std::to_string(square.width);
    std::string squeezed = "*, 2, 2, " + side + ", " + side + ", *, 0, 0, 64, 16, SRCCOPY";
    std::vector<testing_support::Recorded> copies = testing_support::between(run.trace(), 0, 6500);
    EXPECT_TRUE(std::any_of(copies.begin(), copies.end(),
                            [&](const auto& entry) {
                                return entry.name == "StretchBlt" &&
                                       emulator::glob_matches(squeezed,
                                                              testing_support::joined_args(entry));
                            }))
        << "StretchBlt(" << squeezed << ")";

    device::Bitmap screen = run.device().windows().compose_screen();
    // Inside the focus frame that the cancel button carries.
    int quarter = square.width / 4;
    EXPECT_EQ(screen.pixel(square.x + quarter, square.y + quarter), kRed);
    EXPECT_EQ(screen.pixel(square.x + quarter, square.bottom() - quarter), kRed);
    EXPECT_EQ(screen.pixel(square.right() - quarter, square.y + quarter), kBlue);
    EXPECT_EQ(screen.pixel(square.right() - quarter, square.bottom() - quarter), kBlue);
    EXPECT_EQ(screen.pixel(square.right() + 1, square.y + square.height / 2), kChangedFace)
        << "the picture stays within its square";
}

// Without its picture the switch-off button shows its face where the picture would stand;
// the other buttons get theirs, and the menu works as before.
TEST(ChangedResources, AButtonWithoutItsPictureShowsItsFaceThere) {
    auto run = testing_support::run_scenario(kChangedMenuShown +
                                             "[resources]\nremove = [\"bitmap.140\"]\n");
    EXPECT_TRUE(testing_support::matches_sequence(
        run.trace(), {{"LoadBitmapW", "*, 144", "0x", std::nullopt},
                      {"LoadBitmapW", "*, 141", "0x", std::nullopt},
                      {"LoadBitmapW", "*, 145", "0x", std::nullopt},
                      {"LoadBitmapW", "*, 142", "0x", std::nullopt},
                      {"LoadBitmapW", "*, 140", "NULL (error 1814)", std::nullopt}}));
    EXPECT_TRUE(testing_support::matches_stretch(
        run.trace(), 6000, 6500, {{"ShowWindow", "*, SW_SHOW", std::nullopt, 6040}}));

    device::Bitmap screen = run.device().windows().compose_screen();
    device::Rect square = picture_square(testing_support::control_rect(run.device(), 1004));
    int other = 0;
    for (int y = square.y; y < square.bottom(); ++y) {
        for (int x = square.x; x < square.right(); ++x)
            other += screen.pixel(x, y) != kChangedFace;
    }
    EXPECT_EQ(other, 0) << "pixels other than the face where the picture would stand";
    device::Rect lock = picture_square(testing_support::control_rect(run.device(), 1003));
    EXPECT_EQ(screen.pixel(lock.x, lock.y), (device::Color{192, 192, 192}))
        << "the lock button's picture, on its silver ground";
}

// Without the icon the dialog is given none, and goes on. No icon group is left then, so the
// load fails for the type, not the name.
TEST(ChangedResources, WithoutTheIconTheDialogIsGivenNone) {
    auto run =
        testing_support::run_scenario(kChangedMenuShown + "[resources]\nremove = [\"icon.128\"]\n");
    EXPECT_TRUE(testing_support::matches_sequence(
        run.trace(),
        {{"LoadIconW", "*, 128", "NULL (error 1813)", 0},
         {"SendMessageW", "*, WM_SETICON, 0x00000001, 0x00000000", std::nullopt, std::nullopt},
         {"SendMessageW", "*, WM_SETICON, 0x00000000, 0x00000000", std::nullopt, std::nullopt}}));
    EXPECT_TRUE(testing_support::matches_stretch(
        run.trace(), 6000, 6500, {{"ShowWindow", "*, SW_SHOW", std::nullopt, 6040}}));
}

// With every bitmap taken out no resource of the type is left: each load fails with the
// type's error, and the menu shows its buttons without pictures.
TEST(ChangedResources, WithoutAnyBitmapEachLoadFailsForTheType) {
    auto run = testing_support::run_scenario(
        kChangedMenuShown +
        "[resources]\nremove = [\"bitmap.140\", \"bitmap.141\", \"bitmap.142\", "
        "\"bitmap.143\", \"bitmap.144\", \"bitmap.145\"]\n");
    EXPECT_TRUE(testing_support::matches_sequence(
        run.trace(), {{"LoadBitmapW", "*, 144", "NULL (error 1813)", std::nullopt},
                      {"LoadBitmapW", "*, 141", "NULL (error 1813)", std::nullopt},
                      {"LoadBitmapW", "*, 145", "NULL (error 1813)", std::nullopt},
                      {"LoadBitmapW", "*, 142", "NULL (error 1813)", std::nullopt},
                      {"LoadBitmapW", "*, 140", "NULL (error 1813)", std::nullopt}}));
    EXPECT_TRUE(testing_support::matches_stretch(
        run.trace(), 6000, 6500, {{"ShowWindow", "*, SW_SHOW", std::nullopt, 6040}}));
}

} // namespace
