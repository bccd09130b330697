// The system's bitmap button under a program of the test's own: its pictures, how it draws
// itself in each state, and the bitmaps it holds. The dialog is template 102 from the
// system's resources, its five buttons bound to button objects.
#include "support/Printers.h"
#include "support/Screen.h"
#include "support/TestProgram.h"

#include "platform/device/PlatformContext.h"

#include <afxwin.h>

#include "MyButton.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using device::Color;
using device::Rect;
namespace SystemColor = device::SystemColor;

using testing_support::PrintTo;

constexpr Color kFace{200, 200, 200};
constexpr Color kSilver{192, 192, 192};
constexpr Color kRed{255, 0, 0};
constexpr Color kNavy{0, 0, 128};
constexpr Color kWhite{255, 255, 255};
constexpr Color kBlackText{0, 0, 0};
constexpr Color kGreyText{125, 125, 125};

using testing_support::control_rect;
using testing_support::run_app;
using testing_support::TestApp;

// A button that lets the test see the bitmap it holds.
class HeldButton : public MyButton {
public:
    HGDIOBJ held() const { return m_bitmap.m_hObject; }
};

// Template 102 with its buttons 1000 to 1004 bound; `m_init` gives them what a test needs
// once the dialog is set up.
class ButtonDialog : public CDialog {
public:
    ButtonDialog() : CDialog(102) {}

    std::function<void(ButtonDialog&)> m_init;

    HeldButton& button(int nID) { return m_buttons[nID - 1000]; }

protected:
    void DoDataExchange(CDataExchange* pDX) override {
        for (int i = 0; i < 5; ++i)
            DDX_Control(pDX, 1000 + i, m_buttons[i]);
    }

    BOOL OnInitDialog() override {
        BOOL result = CDialog::OnInitDialog();
        if (m_init)
            m_init(*this);
        return result;
    }

private:
    HeldButton m_buttons[5];
};

// The dialog up until the run stops at 1000 ms; its windows stay on the device, as they
// were last drawn.
testing_support::ScenarioRun run_shown(std::function<void(ButtonDialog&)> init,
                                       const std::string& scenario = "") {
    auto run = run_app("time_limit_ms = 1000\n" + scenario, [&](TestApp&) {
        ButtonDialog dlg;
        dlg.m_init = init;
        dlg.DoModal();
    });
    EXPECT_EQ(run.result.outcome, platform::RunOutcome::TimeLimit);
    return run;
}

// The picture's square: side as high as the face, two pixels in from the top-left corner.
struct Square {
    int left;
    int top;
    int side;
};

Square square_of(Rect button) {
    return {button.x + 2, button.y + 2, button.height - 4};
}

// Pictures.

struct PictureCase {
    const char* name;
    std::vector<UINT> ids; // given with SetBitmap, in order
    std::vector<BOOL> results;
    bool shown;
    std::optional<Color> shows;  // a colour of the picture's own, somewhere in the square
    std::optional<Color> hidden; // a colour of a replaced picture, nowhere in it
};

bool square_has(const device::Bitmap& screen, Square square, Color colour) {
    for (int y = square.top; y < square.top + square.side; ++y) {
        for (int x = square.left; x < square.left + square.side; ++x) {
            if (screen.pixel(x, y) == colour)
                return true;
        }
    }
    return false;
}

class MyButtonPicture : public ::testing::TestWithParam<PictureCase> {};

TEST_P(MyButtonPicture, ShowsTheLastPictureThatLoadedAsASquareAtTheLeft) {
    const PictureCase& test = GetParam();
    std::vector<BOOL> results;
    auto run = run_shown([&](ButtonDialog& dlg) {
        for (UINT id : test.ids)
            results.push_back(dlg.button(1004).SetBitmap(id));
    });
    EXPECT_EQ(results, test.results);
    Square square = square_of(control_rect(run.device(), 1004));
    ASSERT_GT(square.side, 0);
    device::Bitmap screen = run.device().windows().compose_screen();
    Color ground = test.shown ? kSilver : kFace;
    int far = square.side - 1;
    EXPECT_EQ(screen.pixel(square.left, square.top), ground);
    EXPECT_EQ(screen.pixel(square.left + far, square.top + far), ground);
    EXPECT_EQ(screen.pixel(square.left + far, square.top), ground);
    EXPECT_EQ(screen.pixel(square.left, square.top + far), ground);
    EXPECT_EQ(screen.pixel(square.left + square.side, square.top), kFace) << "right of the square";
    if (test.shows) {
        EXPECT_TRUE(square_has(screen, square, *test.shows));
    }
    if (test.hidden) {
        EXPECT_FALSE(square_has(screen, square, *test.hidden));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, MyButtonPicture,
    ::testing::Values(
        PictureCase{"NeverSet", {}, {}, false, std::nullopt, std::nullopt},
        PictureCase{"Power", {140}, {TRUE}, true, kRed, std::nullopt},
        PictureCase{"Cancel", {141}, {TRUE}, true, kRed, std::nullopt},
        PictureCase{"Bluetooth", {142}, {TRUE}, true, kWhite, std::nullopt},
        PictureCase{"Nav", {145}, {TRUE}, true, std::nullopt, std::nullopt},
        PictureCase{"TheLastReplacesTheEarlier", {143, 144}, {TRUE, TRUE}, true, kNavy, kRed},
        PictureCase{"NoSuchBitmap", {999}, {FALSE}, false, std::nullopt, std::nullopt},
        PictureCase{"TheDialogsIdIsNoBitmap", {102}, {FALSE}, false, std::nullopt, std::nullopt},
        PictureCase{
            "AFailureKeepsTheEarlierPicture", {141, 999}, {TRUE, FALSE}, true, kRed, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// The bitmaps a button holds.

std::size_t live_objects() {
    return platform::current_device().graphics().live_count();
}

bool is_bitmap(HGDIOBJ handle) {
    BITMAP bm;
    return handle != NULL && GetObjectW(handle, sizeof(BITMAP), &bm) != 0;
}

// How many more graphics objects there are after `dialog` has run and its object is gone.
long objects_left_by(const std::function<void()>& dialog) {
    std::size_t before = live_objects();
    dialog();
    return static_cast<long>(live_objects()) - static_cast<long>(before);
}

const std::string kTwoDialogs = "time_limit_ms = 5000\n[[key]]\nat_ms = 300\nkey = \"escape\"\n"
                                "[[key]]\nat_ms = 600\nkey = \"escape\"\n";

TEST(MyButton, DeletesTheBitmapItReplacesAndTheOneItHoldsAtTheEnd) {
    std::size_t after_first = 0;
    std::size_t after_more = 0;
    bool first_alive = true;
    bool last_alive_with_the_dialog = false;
    bool last_alive_after = true;
    long left_by_plain = -1;
    long left_by_buttons = -1;
    run_app(kTwoDialogs, [&](TestApp&) {
        ::DeleteDC(::CreateCompatibleDC(NULL)); // the stock objects exist from here on
        left_by_plain = objects_left_by([] {
            CDialog dlg(102);
            dlg.DoModal();
        });
        HGDIOBJ last = NULL;
        left_by_buttons = objects_left_by([&] {
            ButtonDialog dlg;
            dlg.m_init = [&](ButtonDialog& d) {
                HeldButton& button = d.button(1004);
                button.SetBitmap(141);
                HGDIOBJ first = button.held();
                after_first = live_objects();
                button.SetBitmap(142);
                button.SetBitmap(999);
                button.SetBitmap(143);
                after_more = live_objects();
                first_alive = is_bitmap(first);
                last = button.held();
            };
            dlg.DoModal();
            last_alive_with_the_dialog = is_bitmap(last);
        });
        last_alive_after = is_bitmap(last);
    });
    EXPECT_EQ(after_more, after_first);
    EXPECT_FALSE(first_alive);
    EXPECT_TRUE(last_alive_with_the_dialog) << "the button object still holds it";
    EXPECT_FALSE(last_alive_after);
    EXPECT_EQ(left_by_buttons, left_by_plain) << "the buttons' pictures and drawing";
}

// The template sets its font, which the dialog creates and so must delete with itself.
TEST(MyButton, TheDialogTheButtonsLiveInLeavesNoObjectBehind) {
    long left = -1;
    run_app("time_limit_ms = 5000\n[[key]]\nat_ms = 300\nkey = \"escape\"\n", [&](TestApp&) {
        ::DeleteDC(::CreateCompatibleDC(NULL));
        left = objects_left_by([] {
            CDialog dlg(102);
            dlg.DoModal();
        });
    });
    EXPECT_EQ(left, 0);
}

// What the button relies on: the bitmaps as the platform loads and describes them.

struct LoadCase {
    UINT id;
    int width; // 0: nothing loads
    int height;
    int bits_per_pixel;
};

TEST(MyButton, ThePlatformLoadsTheSystemsBitmapsAndDescribesThem) {
    const LoadCase cases[] = {{140, 100, 100, 4}, {141, 32, 32, 4}, {142, 64, 64, 4},
                              {143, 32, 32, 4},   {144, 32, 32, 4}, {145, 48, 48, 24},
                              {139, 0, 0, 0},     {146, 0, 0, 0},   {999, 0, 0, 0},
                              {102, 0, 0, 0},     {128, 0, 0, 0}};
    if (sizeof(void*) == 4) {
        EXPECT_EQ(sizeof(BITMAP), 24u);
    }
    run_app("", [&](TestApp&) {
        for (const LoadCase& test : cases) {
            SCOPED_TRACE(::testing::Message() << "bitmap " << test.id);
            HBITMAP bitmap = LoadBitmapW(AfxGetResourceHandle(), MAKEINTRESOURCE(test.id));
            if (test.width == 0) {
                EXPECT_EQ(bitmap, nullptr);
                continue;
            }
            ASSERT_NE(bitmap, nullptr);
            BITMAP bm{};
            EXPECT_EQ(GetObjectW(bitmap, sizeof(BITMAP) - 1, &bm), 0) << "too small a buffer";
            EXPECT_EQ(GetObjectW(bitmap, sizeof(BITMAP), &bm), static_cast<int>(sizeof(BITMAP)));
            EXPECT_EQ(bm.bmWidth, test.width);
            EXPECT_EQ(bm.bmHeight, test.height);
            EXPECT_EQ(bm.bmBitsPixel, test.bits_per_pixel);
            EXPECT_EQ(bm.bmPlanes, 1);
            EXPECT_TRUE(DeleteObject(bitmap));
            EXPECT_EQ(GetObjectW(bitmap, sizeof(BITMAP), &bm), 0) << "once deleted";
        }
    });
}

// The states: the edge changes, the text's colour follows the enabled state, and the
// picture stays where it is, in its own colours.

struct StateCase {
    const char* name;
    std::uint32_t id;
    std::string scenario;
    Color outer_top_left, outer_bottom_right, inner_top_left, inner_bottom_right;
    Color text;
    Color no_text; // the colour the text must not have
};

class MyButtonState : public ::testing::TestWithParam<StateCase> {};

TEST_P(MyButtonState, DrawsTheEdgeAndTextOfTheStateAndThePictureInFull) {
    const StateCase& test = GetParam();
    auto run =
        run_shown([&](ButtonDialog& dlg) { dlg.button(test.id).SetBitmap(141); }, test.scenario);
    Rect button = control_rect(run.device(), test.id);
    device::Bitmap screen = run.device().windows().compose_screen();
    int right = button.right() - 1;
    int bottom = button.bottom() - 1;
    EXPECT_EQ(screen.pixel(button.x, button.y), test.outer_top_left);
    EXPECT_EQ(screen.pixel(right, bottom), test.outer_bottom_right);
    EXPECT_EQ(screen.pixel(right, button.y), test.outer_bottom_right) << "top-right corner";
    EXPECT_EQ(screen.pixel(button.x, bottom), test.outer_bottom_right) << "bottom-left corner";
    EXPECT_EQ(screen.pixel(button.x + 1, button.y + 1), test.inner_top_left);
    EXPECT_EQ(screen.pixel(right - 1, bottom - 1), test.inner_bottom_right);

    Square square = square_of(button);
    EXPECT_EQ(screen.pixel(square.left, square.top), kSilver);
    EXPECT_EQ(screen.pixel(square.left + square.side / 2, square.top + square.side / 2), kRed);

    // The face right of the picture, inside the edge.
    int text_pixels = 0;
    int wrong_pixels = 0;
    for (int y = button.y + 2; y < bottom - 1; ++y) {
        for (int x = square.left + square.side; x < right - 1; ++x) {
            Color color = screen.pixel(x, y);
            text_pixels += color == test.text;
            wrong_pixels += color == test.no_text;
        }
    }
    EXPECT_GT(text_pixels, 20);
    EXPECT_EQ(wrong_pixels, 0);
}

INSTANTIATE_TEST_SUITE_P(
    States, MyButtonState,
    ::testing::Values(StateCase{"Enabled", 1004, "", SystemColor::Light, SystemColor::DarkShadow,
                                SystemColor::Highlight, SystemColor::Shadow, kBlackText, kGreyText},
                      StateCase{"Pressed", 1004,
                                "[[tap]]\nat_ms = 500\nhold_ms = 2000\ncontrol = 1004\n",
                                SystemColor::Shadow, SystemColor::Highlight,
                                SystemColor::DarkShadow, SystemColor::Light, kBlackText, kGreyText},
                      StateCase{"Disabled", 1002, "", SystemColor::Shadow, SystemColor::Highlight,
                                SystemColor::Highlight, SystemColor::Shadow, kGreyText,
                                kBlackText}),
    [](const auto& info) { return std::string(info.param.name); });

// The button is declared dynamic: its own run-time class record, on the button class's.
TEST(MyButton, HasItsRunTimeClassRecord) {
    MyButton button;
    const CRuntimeClass* record = button.GetRuntimeClass();
    EXPECT_STREQ(record->m_lpszClassName, "MyButton");
    EXPECT_EQ(record->m_nObjectSize, static_cast<int>(sizeof(MyButton)));
    EXPECT_EQ(record->m_wSchema, 0xFFFFu);
    EXPECT_EQ(record->m_pfnCreateObject, nullptr);
    EXPECT_EQ(record->m_pBaseClass, RUNTIME_CLASS(CButton));
    EXPECT_STREQ(record->m_pBaseClass->m_lpszClassName, "CButton");
}

} // namespace
