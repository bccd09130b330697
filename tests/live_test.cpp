// What the live window stands on without a display: the recording of a session as a
// scenario, the skin files, and the face the window shows.
#include "FacePainter.h"
#include "InputRecording.h"
#include "LiveInput.h"
#include "ScenarioParser.h"
#include "Session.h"
#include "Skin.h"
#include "device/Text.h"
#include "files/PngWriter.h"
#include "support/ScenarioRun.h"
#include "support/StandInFont.h"

#include "platform/host/SystemHost.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

namespace {

// The primary program runs, and the supervisor polls, until the time limit.
const std::string kSession = R"(time_limit_ms = 30000
[[program]]
path = '\SDMMC\AerivoData\Aerivo.exe'
window = { class = "AerivoMain", after_ms = 500 }
[[program]]
path = '\ResidentFlash\Pelorin\program\Pelorin.exe'
[[keypad.press]]
at_ms = 4420
data = 0x800000C6
hold_ms = 30
[[tap]]
at_ms = 4500
x = 140
y = 38
hold_ms = 40
)";

// A session at the desk without a window: the device runs in real time, and whenever it
// waits for the wall clock, the wall clock is there at once and `act` may give the user's
// input, as if the user had acted just as the device time came.
struct LiveSession {
    std::unique_ptr<emulator::Session> session;
    std::unique_ptr<testing_support::TraceRecorder> recorder;
    std::unique_ptr<emulator::LiveInput> input;

    LiveSession(const std::string& toml,
                std::function<void(emulator::LiveInput&, device::TimeMs when)> act) {
        emulator::ScenarioError error;
        auto scenario = emulator::parse_scenario(toml, "session.toml", &error);
        EXPECT_TRUE(scenario) << error.message;
        session = std::make_unique<emulator::Session>(*scenario, device::ClockMode::RealTime,
                                                      &testing_support::stand_in_font());
        recorder = std::make_unique<testing_support::TraceRecorder>();
        session->add_sink(recorder.get());
        input = std::make_unique<emulator::LiveInput>(session->world());
        device::Clock& clock = session->device().clock();
        clock.set_wall_wait([&clock, act, this](device::TimeMs when) {
            // The wall clock reads `when` for the next half millisecond.
            using namespace std::chrono;
            clock.hold(steady_clock::now() - clock.wall_time_of(when) - microseconds(500));
            act(*input, when);
        });
        session->run();
        input->finish();
    }
};

// An entry as two runs compare it: when, what, with what, and how it ended.
std::vector<std::string> story(const std::vector<testing_support::Recorded>& entries) {
    std::vector<std::string> lines;
    for (const testing_support::Recorded& entry : entries) {
        std::string line = std::to_string(entry.time) + " " + std::string(entry.name);
        for (const std::string& arg : entry.arg_texts)
            line += " " + arg;
        lines.push_back(line + " = " + entry.result_text);
    }
    return lines;
}

std::size_t count(const std::vector<std::string>& lines, std::string_view text) {
    return std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
        return line.find(text) != std::string::npos;
    });
}

// A key of the keypad is seen by the supervisor's next wait on its event however briefly
// it was down, and only by that one; one held longer is seen at every poll meanwhile.
TEST(LiveKeypad, AKeyIsSeenByTheNextWaitOnceOrForAsLongAsItIsHeld) {
    struct Case {
        const char* what;
        device::TimeMs down_after; // the first wait for the wall clock at or after this
        device::TimeMs up_after;   // 0: at once, a tap
        std::size_t shown;         // polls that saw the menu code
        std::size_t shell;         // the boot's wait saw it: the shell is launched
    };
    const Case cases[] = {
        {"tapped between two polls", 6000, 0, 1, 0},
        {"tapped during the boot's wait", 1000, 0, 0, 1},
        {"held over three polls", 6000, 6290, 3, 0},
    };
    for (const Case& c : cases) {
        bool down = false;
        bool up = false;
        LiveSession session(kSession, [&](emulator::LiveInput& input, device::TimeMs when) {
            if (!down && when >= c.down_after) {
                down = true;
                input.keypad_down(emulator::kMenuCode);
                if (c.up_after == 0) {
                    up = true;
                    input.keypad_up();
                }
            } else if (down && !up && when >= c.up_after) {
                up = true;
                input.keypad_up();
            }
        });
        std::vector<std::string> lines = story(session.recorder->entries());
        // The scenario's own press shows the menu once more.
        EXPECT_EQ(count(lines, "SW_SHOW"), c.shown + 1) << c.what;
        EXPECT_EQ(count(lines, "CreateProcessW \"\\Windows\\explorer.exe\""), c.shell) << c.what;
        EXPECT_EQ(count(lines, "keypad released"), 2u) << c.what;
        ASSERT_EQ(session.input->recorded().size(), 1u) << c.what;
        const auto& press = std::get<emulator::KeyPress>(session.input->recorded()[0]);
        ASSERT_TRUE(press.hold) << c.what;
        // The event was reset at the end of the hold the recording gives.
        std::string released = std::to_string(press.at + *press.hold) + " ";
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.starts_with(released) && line.find("keypad released") != line.npos;
        })) << c.what;
    }
}

// Input given at random, much of it at a millisecond where the device has its own events
// due, replays from the recording in virtual time to the same story, entry for entry.
TEST(LiveRecording, ReplaysToTheSameStory) {
    std::mt19937 random(20);
    const emulator::NamedKey* keys[] = {emulator::find_device_key("tab"),
                                        emulator::find_device_key("down")};
    bool keypad_down = false;
    bool key_down[2] = {false, false};
    bool finger_down = false;
    LiveSession live(kSession, [&](emulator::LiveInput& input, device::TimeMs when) {
        if (when < 4000)
            return;
        switch (random() % 12) {
        case 0:
            keypad_down ? input.keypad_up() : void(input.keypad_down(emulator::kMenuCode));
            keypad_down = !keypad_down;
            break;
        case 1:
            if (!keypad_down)
                input.keypad_tap(random() % 2 ? emulator::kMenuCode : 0x80000042);
            break;
        case 2:
        case 3: {
            std::size_t k = random() % 2;
            key_down[k] ? input.key_up(*keys[k]) : void(input.key_down(*keys[k], random() % 2));
            key_down[k] = !key_down[k];
            break;
        }
        case 4:
            finger_down ? input.lift() : void(input.touch({140, 38}));
            finger_down = !finger_down;
            break;
        default:
            break;
        }
    });
    std::vector<std::string> live_story = story(live.recorder->entries());
    EXPECT_GT(count(live_story, "SW_SHOW"), 10u);
    EXPECT_GT(count(live_story, "EnableWindow"), 4u);

    std::string error;
    auto recording = emulator::recorded_scenario(kSession, "session.toml", live.input->recorded(),
                                                 std::nullopt, &error);
    ASSERT_TRUE(recording) << error;
    testing_support::ScenarioRun replay = testing_support::run_scenario(*recording);
    std::vector<std::string> replay_story = story(replay.trace());
    for (std::size_t i = 0; i < std::min(live_story.size(), replay_story.size()); ++i)
        ASSERT_EQ(live_story[i], replay_story[i]) << "entry " << i;
    EXPECT_EQ(live_story.size(), replay_story.size());
}

TEST(Recording, AddsTheSessionsInputToTheScenarioAndEndsWhereTheWindowClosed) {
    // The scenario's own presses stand in an inline array, which the recording extends.
    const std::string scenario = R"(time_limit_ms = 60000
[[program]]
path = '\SDMMC\AerivoData\Aerivo.exe'
[keypad]
press = [{ at_ms = 1000, data = 0x800000C6, hold_ms = 50 }]
)";
    std::vector<emulator::RecordedInput> input{
        emulator::KeyPress{6012, 0x8000007D, 230, false},
        emulator::KeyStroke{7000, 40, 0x09, 0x0F, false, true},
        emulator::RecordedTap{7500, 90, {140, 38}},
    };
    std::string error;
    auto recording = emulator::recorded_scenario(scenario, "s.toml", input, 9000, &error);
    ASSERT_TRUE(recording) << error;
    emulator::ScenarioError parse_error;
    auto replay = emulator::parse_scenario(*recording, "recorded.toml", &parse_error);
    ASSERT_TRUE(replay) << parse_error.message << "\n" << *recording;
    EXPECT_EQ(replay->time_limit, 9000u);
    ASSERT_EQ(replay->keypad.presses.size(), 2u);
    EXPECT_EQ(replay->keypad.presses[1].at, 6012u);
    EXPECT_EQ(replay->keypad.presses[1].data, 0x8000007Du);
    EXPECT_EQ(replay->keypad.presses[1].hold, 230u);
    ASSERT_EQ(replay->keys.size(), 1u);
    EXPECT_EQ(replay->keys[0].virtual_key, 0x09u);
    EXPECT_TRUE(replay->keys[0].shift);
    EXPECT_EQ(replay->keys[0].hold, 40u);
    ASSERT_EQ(replay->taps.size(), 1u);
    EXPECT_EQ(replay->taps[0].point->x, 140);
    EXPECT_EQ(replay->taps[0].point->y, 38);
    EXPECT_EQ(replay->taps[0].hold, 90u);
}

class SkinFile : public ::testing::Test {
protected:
    void SetUp() override {
        m_folder =
            std::filesystem::temp_directory_path() /
            ("trelvane-skin-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(m_folder);
        std::string error;
        ASSERT_TRUE(files::write_png((m_folder / "front.png").string(),
                                     files::Picture(400, 700, {10, 20, 30}), &error))
            << error;
    }
    void TearDown() override { std::filesystem::remove_all(m_folder); }

    std::optional<emulator::Skin> load(const std::string& text, std::string* error) {
        std::ofstream((m_folder / "skin.toml").string()) << text;
        return emulator::load_skin((m_folder / "skin.toml").string(), error);
    }

    std::filesystem::path m_folder;
};

TEST_F(SkinFile, GivesThePictureTheScreenAndTheButtons) {
    std::string error;
    auto skin = load(R"(image = "front.png"
screen = [40, 90]
events = [40, 600, 320, 60]
[[button]]
rect = [40, 580, 100, 16]
keypad = 0x800000C6
[[button]]
rect = [260, 580, 100, 16]
key = "escape"
)",
                     &error);
    ASSERT_TRUE(skin) << error;
    EXPECT_EQ(skin->width, 400);
    EXPECT_EQ(skin->height, 700);
    EXPECT_EQ(skin->screen.x, 40);
    ASSERT_EQ(skin->buttons.size(), 2u);
    EXPECT_EQ(std::get<std::uint32_t>(skin->buttons[0].action), 0x800000C6u);
    EXPECT_STREQ(std::get<const emulator::NamedKey*>(skin->buttons[1].action)->name, "escape");
    EXPECT_EQ(skin->front->pixel(0, 0), (device::Color{10, 20, 30}));
}

TEST_F(SkinFile, MistakesAreNamedByTheirPlace) {
    struct Bad {
        const char* text;
        const char* error;
    };
    const Bad cases[] = {
        {"screen = [0, 0]\n", "skin.toml:1:1: the skin needs image"},
        {"image = \"none.png\"\nscreen = [0, 0]\n", "skin.toml:1:9: "},
        {"image = \"front.png\"\nscreen = [100, 0]\n",
         "skin.toml:2:10: \"screen\" must be [x, y], where the 320 x 480 screen's top left corner "
         "stands in the 400 x 700 picture"},
        {"image = \"front.png\"\nscreen = [0, 0]\n[[button]]\nrect = [390, 0, 20, 20]\nkeypad = "
         "1\n",
         "skin.toml:4:8: \"rect\" must be [x, y, width, height] inside the 400 x 700 picture"},
        {"image = \"front.png\"\nscreen = [0, 0]\n[[button]]\nrect = [0, 0, 20, 20]\n",
         "a [[button]] needs one of keypad (a code) and key"},
        {"image = \"front.png\"\nscreen = [0, 0]\n[[button]]\nrect = [0, 0, 20, 20]\nkey = "
         "\"f1\"\n",
         "skin.toml:5:7: \"key\" must be one of"},
        {"image = \"front.png\"\nscreen = [0, 0]\nshadow = true\n",
         "skin.toml:3:1: unknown key \"shadow\" in the skin"},
        {"image = \"front.png\"\nscreen = [0, 0]\n[[buton]]\nrect = [0, 0, 20, 20]\n",
         "skin.toml:3:3: unknown key \"buton\" in the skin; did you mean \"button\"?"},
        {"image = \"front.png\"\nscreen = [0, 0]\n[[button]]\nrect = [0, 0, 20, 20]\nkey = "
         "\"escape\"\nlable = \"Back\"\n",
         "skin.toml:6:1: unknown key \"lable\" in [[button]]; did you mean \"label\"?"},
    };
    for (const Bad& bad : cases) {
        std::string error;
        EXPECT_FALSE(load(bad.text, &error)) << bad.text;
        EXPECT_NE(error.find(bad.error), std::string::npos) << bad.text << "\n" << error;
    }
}

TEST(Face, ShowsTheScreenWhereTheSkinPutsItAndMarksTheHeldButton) {
    emulator::Skin skin = emulator::default_skin();
    device::Bitmap screen(320, 480, {1, 2, 3});
    screen.set_pixel(319, 479, {200, 100, 50});
    emulator::FaceState state;
    state.events = {"6000 ms  keypad pressed: 0x800000C6"};
    device::Bitmap face =
        emulator::paint_face(skin, screen, testing_support::stand_in_font(), state);
    ASSERT_EQ(face.width(), skin.width);
    ASSERT_EQ(face.height(), skin.height);
    EXPECT_EQ(face.pixel(0, 0), (device::Color{1, 2, 3}));
    EXPECT_EQ(face.pixel(319, 479), (device::Color{200, 100, 50}));
    const device::Rect& menu = skin.buttons[0].rect;
    device::Color released = face.pixel(menu.x + 2, menu.y + 2);
    state.pressed = 0;
    device::Bitmap held =
        emulator::paint_face(skin, screen, testing_support::stand_in_font(), state);
    EXPECT_NE(held.pixel(menu.x + 2, menu.y + 2), released);
    // The event's text is written in the strip.
    const device::Rect& events = *skin.events;
    device::Color background = face.pixel(events.x + events.width - 1, events.y);
    bool written = false;
    for (int y = events.y; y < events.y + 15 && !written; ++y)
        for (int x = events.x; x < events.x + 100 && !written; ++x)
            written = face.pixel(x, y) != background;
    EXPECT_TRUE(written);
}

// A face smaller than the screen, or a screen put past its edges, is painted only where the
// two meet (a face never writes outside its picture).
TEST(Face, PaintsOnlyWhereTheScreenFallsOnTheFace) {
    device::Bitmap screen(320, 480, {1, 2, 3});
    screen.set_pixel(5, 5, {200, 100, 50});
    for (device::Point corner :
         {device::Point{-5, -5}, device::Point{30, 20}, device::Point{300, 470},
          device::Point{1 << 30, 0}, device::Point{-(1 << 30), 0}}) {
        emulator::Skin skin;
        skin.width = 40;
        skin.height = 30;
        skin.screen = corner;
        device::Bitmap face =
            emulator::paint_face(skin, screen, testing_support::stand_in_font(), {});
        ASSERT_EQ(face.width(), 40);
        if (corner.x == -5) {
            EXPECT_EQ(face.pixel(0, 0), (device::Color{200, 100, 50}));
        }
        if (corner.x == 30) {
            EXPECT_EQ(face.pixel(39, 29), (device::Color{1, 2, 3}));
            EXPECT_NE(face.pixel(29, 19), (device::Color{1, 2, 3}));
        }
    }
}

TEST(Face, AWindowBeyondTheLargestIsRefusedAtItsScale) {
    emulator::Skin skin = emulator::default_skin();
    EXPECT_FALSE(emulator::window_too_large(skin, 8));
    skin.width = 2400;
    skin.height = 600;
    EXPECT_FALSE(emulator::window_too_large(skin, 0)); // the window's choice fits the display
    EXPECT_FALSE(emulator::window_too_large(skin, 1));
    EXPECT_EQ(emulator::window_too_large(skin, 2).value_or(""),
              "--scale 2 would show the 2400 x 600 face in a window of 4800 x 1200 pixels; a "
              "window may be at most 4608 x 4608");
}

} // namespace

// A text too wide for its place is shortened with "...", never cut where it cannot be seen.
TEST(Face, FitsTextToItsWidth) {
    const device::FontFace& font = testing_support::stand_in_font();
    const std::string event = "6040 ms  window got WM_ACTIVATE: AerivoMain (Aerivo.exe, "
                              "disabled), WA_ACTIVE, dialog";
    const int whole = font.text_width(device::to_utf16(event), 13);
    EXPECT_EQ(emulator::fit_text(event, whole, font), device::to_utf16(event));
    for (int width : {whole - 1, whole / 2, 30}) {
        std::u16string line = emulator::fit_text(event, width, font);
        EXPECT_LE(font.text_width(line, 13), width) << width;
        ASSERT_GE(line.size(), 3u) << width;
        EXPECT_EQ(line.substr(line.size() - 3), u"...") << width;
        EXPECT_EQ(device::to_utf16(event).rfind(line.substr(0, line.size() - 3), 0), 0u) << width;
    }
    EXPECT_EQ(emulator::fit_text(event, 2, font), u"");
}

// A skin's button shows its label on the skin's picture, in the middle of the button.
TEST(Face, DrawsTheLabelsOfTheSkinsButtons) {
    emulator::Skin skin;
    skin.width = 400;
    skin.height = 600;
    skin.front = device::Bitmap(400, 600, {0x30, 0x60, 0x90});
    skin.screen = {40, 40};
    skin.buttons.push_back({{100, 540, 120, 40}, "Menu", emulator::kMenuCode});
    skin.buttons.push_back({{240, 540, 120, 40}, "", emulator::kBackCode});
    device::Bitmap screen(320, 480, {1, 2, 3});
    device::Bitmap face = emulator::paint_face(skin, screen, testing_support::stand_in_font(), {});
    auto drawn_in = [&](const device::Rect& rect, int from, int to) {
        for (int y = rect.y; y < rect.y + rect.height; ++y)
            for (int x = rect.x + from; x < rect.x + to; ++x)
                if (face.pixel(x, y) != device::Color{0x30, 0x60, 0x90})
                    return true;
        return false;
    };
    const device::Rect& labelled = skin.buttons[0].rect;
    EXPECT_TRUE(drawn_in(labelled, 40, 80));
    EXPECT_FALSE(drawn_in(labelled, 0, 20));
    EXPECT_FALSE(drawn_in(labelled, 100, 120));
    EXPECT_FALSE(drawn_in(skin.buttons[1].rect, 0, 120));
}
