// The menu as the screen shows it: the five owner-drawn buttons of the supervisor's
// dialog with their faces, edges, pictures, texts and focus rectangle. The keypad shows
// the menu at 6040 ms; the run stops at 7000 ms with the menu still on the screen.
#include "support/Printers.h"
#include "support/ScenarioRun.h"
#include "support/Screen.h"

#include "device/WindowSystem.h"

#include <gtest/gtest.h>

namespace {

// Colours are compared exactly, so near values stay apart: face 200 from silver 192, and text grey
// 125 from the edges' grey 128.
constexpr device::Color kFace{200, 200, 200};
constexpr device::Color kSilver{192, 192, 192};
constexpr device::Color kGreyText{125, 125, 125};
constexpr device::Color kBlack{0, 0, 0};
constexpr device::Color kNavy{0, 0, 128};

// The program has a window here because the lock button 1003 would otherwise be disabled and drawn
// etched. Text appended to this has to open its own table, or its keys would fall into [keypad].
const std::string kMenuShown = R"(
time_limit_ms = 7000
[[program]]
path = '\SDMMC\AerivoData\Aerivo.exe'
window = { class = "AerivoMain", after_ms = 500 }
[keypad]
press = [{ at_ms = 6000, data = 0x800000C6, hold_ms = 50 }]
)";

// The run is kept beside the picture because button() asks its device for the rectangles.
struct Menu {
    testing_support::ScenarioRun run;
    device::Bitmap screen;

    device::Rect button(std::uint32_t id) {
        return testing_support::control_rect(run.device(), id);
    }
    device::Color at(int x, int y) const { return screen.pixel(x, y); }
};

Menu show_menu(const std::string& extra = "") {
    Menu menu{testing_support::run_scenario(kMenuShown + extra), {}};
    menu.screen = menu.run.device().windows().compose_screen();
    return menu;
}

// The outer and inner lines of an edge at the top-left and the bottom-right corners.
struct EdgeColors {
    device::Color outer_top_left;
    device::Color inner_top_left;
    device::Color outer_bottom_right;
    device::Color inner_bottom_right;
};
// Light falls from the top left: a raised edge is light there and dark at the bottom right, and a
// sunken one is the reverse. The etched edge joins the outer line of the sunken one (128 and 255)
// to the inner line of the raised one (255 and 128).
constexpr EdgeColors kRaised{{223, 223, 223}, {255, 255, 255}, {0, 0, 0}, {128, 128, 128}};
constexpr EdgeColors kSunken{{128, 128, 128}, {0, 0, 0}, {255, 255, 255}, {223, 223, 223}};
constexpr EdgeColors kEtched{{128, 128, 128}, {255, 255, 255}, {255, 255, 255}, {128, 128, 128}};

// right() and bottom() lie one past the last pixel, so - 1 is the outer line and - 2 the inner
// one. The midpoints of the four sides show that the outer line runs along the button and is not
// just set at its corners.
void expect_edge(const Menu& menu, device::Rect r, const EdgeColors& edge) {
    EXPECT_EQ(menu.at(r.x, r.y), edge.outer_top_left);
    EXPECT_EQ(menu.at(r.x + 1, r.y + 1), edge.inner_top_left);
    EXPECT_EQ(menu.at(r.right() - 1, r.bottom() - 1), edge.outer_bottom_right);
    EXPECT_EQ(menu.at(r.right() - 2, r.bottom() - 2), edge.inner_bottom_right);
    EXPECT_EQ(menu.at(r.x + r.width / 2, r.y), edge.outer_top_left);
    EXPECT_EQ(menu.at(r.x, r.y + r.height / 2), edge.outer_top_left);
    EXPECT_EQ(menu.at(r.x + r.width / 2, r.bottom() - 1), edge.outer_bottom_right);
    EXPECT_EQ(menu.at(r.right() - 1, r.y + r.height / 2), edge.outer_bottom_right);
}

int count_in(const Menu& menu, device::Rect area, device::Color color) {
    int found = 0;
    for (int y = area.y; y < area.bottom(); ++y)
        for (int x = area.x; x < area.right(); ++x)
            found += menu.at(x, y) == color;
    return found;
}

TEST(MenuDrawing, EachButtonHasItsFaceEdgeAndPictureSquare) {
    Menu menu = show_menu();
    struct Row {
        std::uint32_t id;
        const EdgeColors* edge;
    };
    for (Row row : {Row{1000, &kRaised}, Row{1001, &kRaised}, Row{1002, &kEtched},
                    Row{1003, &kRaised}, Row{1004, &kRaised}}) {
        SCOPED_TRACE(row.id);
        device::Rect r = menu.button(row.id);
        // The picture square leaves two edge pixels above and below. With a height of 40 the side
        // is 36 and the square covers rows 2 to 37, so row 2 + 36 = 38 is already the inner bottom
        // line of the edge.
        int side = r.height - 4;
        EXPECT_EQ(menu.at(r.right() - 10, r.y + 5), kFace);
        expect_edge(menu, r, *row.edge);
        // Every picture stands on silver reaching its corners, stretched to the same square.
        EXPECT_EQ(menu.at(r.x + 2, r.y + 2), kSilver);
        EXPECT_EQ(menu.at(r.x + 2 + side - 1, r.y + 2), kSilver);
        EXPECT_EQ(menu.at(r.x + 2, r.y + 2 + side - 1), kSilver);
        EXPECT_EQ(menu.at(r.x + 2 + side - 1, r.y + 2 + side - 1), kSilver);
        EXPECT_EQ(menu.at(r.x + 2 + side, r.y + 2), kFace);
        EXPECT_EQ(menu.at(r.x + 2, r.y + 2 + side), row.edge->inner_bottom_right)
            << "the square reaches down to the edge";
    }
}

TEST(MenuDrawing, TheButtonsStandInTheTemplatesColumn) {
    Menu menu = show_menu();
    std::vector<int> tops;
    // The ids are listed from top to bottom as they stand on the screen, which is not their
    // numerical order.
    for (std::uint32_t id : {1003u, 1001u, 1002u, 1004u, 1000u})
        tops.push_back(menu.button(id).y);
    EXPECT_TRUE(std::is_sorted(tops.begin(), tops.end()));
    for (std::uint32_t id : {1000u, 1001u, 1002u, 1003u, 1004u}) {
        EXPECT_EQ(menu.button(id).x, menu.button(1000).x);
        EXPECT_EQ(menu.button(id).width, menu.button(1000).width);
    }
}

TEST(MenuDrawing, TheDisabledButtonHasGreyTextAndItsPictureInFullColour) {
    Menu menu = show_menu();
    device::Rect bluetooth = menu.button(1002);
    int side = bluetooth.height - 4;
    // The area starts right of the picture and stops before the edge: at 200 by 40 it begins at x
    // + 38 and is 160 wide, ending at x + 198. Leaving out the edge matters for the enabled button
    // below, whose raised edge has a black line that would count as text.
    device::Rect text_area{bluetooth.x + 2 + side, bluetooth.y + 2, bluetooth.width - 4 - side,
                           bluetooth.height - 4};
    // The low threshold asks only that text is there, without fixing the shapes of the letters.
    EXPECT_GT(count_in(menu, text_area, kGreyText), 20);
    EXPECT_EQ(count_in(menu, text_area, kBlack), 0);
    EXPECT_GT(count_in(menu, {bluetooth.x + 2, bluetooth.y + 2, side, side}, kNavy), 100);

    device::Rect enabled = menu.button(1004);
    device::Rect enabled_text{enabled.x + 2 + side, enabled.y + 2, enabled.width - 4 - side,
                              enabled.height - 4};
    EXPECT_GT(count_in(menu, enabled_text, kBlack), 20);
    EXPECT_EQ(count_in(menu, enabled_text, kGreyText), 0);
}

// The focus is on "Abbrechen": every other pixel of a line 3 pixels inside its edge is
// inverted; the other buttons have none.
TEST(MenuDrawing, TheFocusedButtonShowsItsFocusRectangleThreePixelsInside) {
    Menu menu = show_menu();
    const device::Color inverted_face = kFace.inverted();
    device::Rect cancel = menu.button(1000);
    int inverted = 0;
    int face = 0;
    // The 56 pixels stop just short of right() - 4, the column of the rectangle's own right side.
    for (int x = cancel.right() - 60; x < cancel.right() - 4; ++x) {
        device::Color pixel = menu.at(x, cancel.y + 3);
        // The pattern follows the sum of column and row within the button, the row being 3. Column
        // 141 gives 144, which is even, so it is inverted; column 142 gives 145 and keeps the face
        // colour.
        bool dotted = ((x - cancel.x) + 3) % 2 == 0;
        EXPECT_EQ(pixel, dotted ? inverted_face : kFace) << "at x " << x;
        inverted += pixel == inverted_face;
        face += pixel == kFace;
    }
    EXPECT_EQ(inverted, 28);
    EXPECT_EQ(face, 28);
    device::Rect other = menu.button(1004);
    EXPECT_EQ(count_in(menu, {other.right() - 60, other.y + 3, 56, 1}, inverted_face), 0);
}

// "Abbrechen", which has the focus, held down: only its edge changes.
TEST(MenuDrawing, PressingChangesOnlyTheEdge) {
    Menu released = show_menu();
    // The button is held from 6500 to 8500, beyond the end of the run at 7000, so it is still down
    // in the picture.
    Menu pressed = show_menu("[[tap]]\nat_ms = 6500\ncontrol = 1000\nhold_ms = 2000\n");
    device::Rect r = pressed.button(1000);
    expect_edge(pressed, r, kSunken);
    int differing_inside = 0;
    // Skipping the two edge pixels on each side leaves picture, text and focus rectangle, none of
    // which may shift by even a pixel when the button goes down.
    for (int y = r.y + 2; y < r.bottom() - 2; ++y)
        for (int x = r.x + 2; x < r.right() - 2; ++x)
            differing_inside += released.at(x, y) != pressed.at(x, y);
    EXPECT_EQ(differing_inside, 0);
}

} // namespace
