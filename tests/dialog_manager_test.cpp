// The device's dialog manager with the system's own dialog template 102: the windows it
// creates and how, the initial focus and activation, the dialog keys and the tab order,
// the buttons' notifications and the end of a dialog.
#include "device/Device.h"
#include "platform/host/SystemHost.h"
#include "support/Printers.h"
#include "support/StandInFont.h"
#include "trace/MessageNames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <ostream>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace MessageId = device::MessageId;
namespace Style = device::Style;
namespace VirtualKey = device::VirtualKey;
namespace ButtonNotification = device::ButtonNotification;
using device::Point;
using device::Rect;
using device::WindowHandle;

// SetUp hands this to the dialog's creation, and the initialisation test expects it back as the
// lparam of WM_INITDIALOG. It is not zero, so a parameter that got lost on the way would show.
constexpr std::int64_t kInitParam = 0x5A5A;

using testing_support::Got;
using testing_support::got;

using testing_support::PrintTo;

// The controls of template 102 in template order, geometry in dialog units.
struct ControlRow {
    std::uint32_t id;
    std::u16string text;
    std::uint32_t style;
    int x, y, width, height;
};

// Template order is also the tab order, and it differs from the order on the screen: 1000 comes
// first but lies lowest (y 132), while 1003 comes fourth and lies highest (y 7). Of the five
// styles only that of 1002 has the bit 0x08000000, which disables it, and only that of 1000 has
// 0x4000, which makes it report focus changes.
const ControlRow kControls[] = {
    {1000, u"Abbrechen", 0x5001400B, 9, 132, 106, 21},
    {1001, u"Pelorini Starten", 0x5001000B, 9, 38, 106, 21},
    {1002, u"Bluetooth", 0x5801000B, 9, 69, 106, 21},
    {1003, u"Bildschirm sperren", 0x5001000B, 9, 7, 106, 21},
    {1004, u"Ausschalten", 0x5001000B, 9, 100, 106, 21},
};

// The system's process with its resources, and a dialog from template 102 whose dialog
// procedure records what it gets and answers WM_INITDIALOG with `init_result` (TRUE unless
// a test sets it before SetUp); every message any of the system's windows gets is recorded
// in `received`.
class DialogManagerTest : public ::testing::Test {
protected:
    // The creation hook is set here, before SetUp creates the dialog, so that the messages sent
    // during creation, such as WM_SETFONT and WM_INITDIALOG, are already in `received`.
    DialogManagerTest() {
        system =
            device
                .start_system_process(u"\\Windows\\Trelvane.exe", platform::system_resource_image())
                .id();
        windows().set_creation_hook([this](WindowHandle handle) { record(handle); });
    }

    device::WindowSystem& windows() { return device.windows(); }
    // The handle must belong to a living window: find gives null for a destroyed one, and the
    // result is dereferenced unchecked. Tests that destroy or may lose a window call find
    // themselves.
    const device::Window& window(WindowHandle handle) { return *windows().windows().find(handle); }
    WindowHandle item(std::uint32_t id) { return device.dialogs().item(dialog, id); }

    // The span points into the data of the module's resource entry and owns nothing. A missing
    // template gives an empty span instead of a null dereference.
    std::span<const std::uint8_t> template_bytes() {
        const device::ResourceEntry* entry =
            device.system_module()->find_resource(device::ResourceType::Dialog, 102);
        return entry ? entry->data : std::span<const std::uint8_t>{};
    }

    // The dialog is created here and not in the constructor, because a derived fixture must be
    // able to set `init_result` first and because ASSERT_NE needs a function it can return from.
    void SetUp() override {
        std::string error;
        dialog = device.dialogs().create(
            system, template_bytes(), 0,
            [this](const device::Message& message) -> std::int64_t {
                // The message is noted before it is answered. The answer 0 leaves a message to the
                // dialog's default processing, which the tap tests rely on.
                procedure_got.push_back(got(message));
                return message.id == MessageId::InitDialog ? init_result : 0;
            },
            kInitParam, &error);
        ASSERT_NE(dialog, 0u) << error;
    }

    // The system's thread runs what is due now, then takes and handles every message.
    void pump() {
        // Work that is already due runs first, so the messages it posts are there for the loop
        // below.
        while (device.clock().run_next(device.now())) {
        }
        // A true answer from is_dialog_message means that it has handled the message itself,
        // including its delivery. Dispatching it as well would deliver it a second time.
        while (auto message = windows().take_ready_message()) {
            if (!device.dialogs().is_dialog_message(dialog, *message))
                windows().dispatch(*message);
        }
    }

    // The whole action runs before the first message is taken, so several input events in one
    // action are queued together. Callers pass rising times, since the clock has moved to `when`
    // on return.
    void world_at(device::TimeMs when, std::function<void()> action) {
        device.clock().schedule_at(when, std::move(action));
        device.run_until(when);
        pump();
    }

    // The last argument of key_event tells a release from a press. Both happen at the same moment
    // and before the pump, so the key is already up when its press is handled.
    void press_at(device::TimeMs when, std::uint32_t key, std::uint32_t scan_code) {
        world_at(when, [this, key, scan_code] {
            windows().key_event(key, scan_code, false);
            windows().key_event(key, scan_code, true);
        });
    }

    // The centre is worked out in screen coordinates at the time of the call, before the clock
    // moves, so the control must exist and have its final place by then.
    void tap_at(device::TimeMs when, std::uint32_t id) {
        tap_at(when, windows().windows().screen_rect(window(item(id))).centre());
    }

    // The press comes at `when` and the release 50 ms later, and messages are handled only after
    // both. A following tap must therefore start more than 50 ms later.
    void tap_at(device::TimeMs when, Point centre) {
        device.clock().schedule_at(when,
                                   [this, centre] { windows().pointer_event(centre, false); });
        device.clock().schedule_at(when + 50,
                                   [this, centre] { windows().pointer_event(centre, true); });
        device.run_until(when + 50);
        pump();
    }

    // Keeps the order and any repeats of the messages picked, so a comparison checks sequence and
    // number while ignoring unrelated traffic.
    static std::vector<Got> only(const std::vector<Got>& messages,
                                 std::initializer_list<std::uint32_t> ids) {
        std::vector<Got> picked;
        std::copy_if(messages.begin(), messages.end(), std::back_inserter(picked),
                     [&](const Got& message) {
                         return std::find(ids.begin(), ids.end(), message.id) != ids.end();
                     });
        return picked;
    }

    // What the dialog procedure got as WM_COMMAND: (control id, notification code) pairs.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> commands() const {
        std::vector<std::pair<std::uint32_t, std::uint32_t>> codes;
        // WM_COMMAND packs the control id into the low word of wparam and the notification code
        // into the high word. The lparam is dropped here; tests that care about the button's
        // handle look at `procedure_got` directly.
        for (const Got& message : only(procedure_got, {MessageId::Command}))
            codes.emplace_back(device::low_word(message.wparam), device::high_word(message.wparam));
        return codes;
    }

    // The first condition keeps the dialog itself out, whatever is_descendant says about a window
    // and itself. Tests need this because the dialog may hold the focus when no button does.
    bool is_control(WindowHandle handle) {
        return handle != dialog && windows().windows().is_descendant(handle, dialog);
    }

    device::Device device{device::ClockMode::Virtual, &testing_support::stand_in_font()};
    device::ProcessId system = 0;
    std::int64_t init_result = 1;
    WindowHandle dialog = 0;
    // Holds messages for the dialog and its controls as they reach the window procedures, while
    // `procedure_got` holds what the dialog procedure is asked. Both fill from creation on, so
    // tests clear them before the step they examine.
    std::vector<Got> received;
    std::vector<Got> procedure_got;

private:
    void record(WindowHandle handle) {
        // The procedure is copied before subclass replaces it. Calling whatever the window holds
        // at the time of the message would lead back into the recorder without end.
        device::WindowProcedure own = *window(handle).procedure;
        windows().subclass(handle, [this, own](const device::Message& message) {
            // Recording before forwarding puts a message ahead of those that its handling sends in
            // turn, so `received` shows them in the order they began.
            received.push_back(got(message));
            return own(message);
        });
    }
};

// The windows of the template.

TEST_F(DialogManagerTest, CreatesTheDialogAndItsButtonsInTemplateOrder) {
    const device::Window& dlg = window(dialog);
    EXPECT_EQ(dlg.class_name, u"Dialog");
    EXPECT_EQ(dlg.style, 0x90080240u);
    EXPECT_EQ(dlg.ex_style, 0x80060000u);
    EXPECT_EQ(dlg.owner, system);
    EXPECT_EQ(dlg.parent, 0u);

    // A fatal check, because the loop indexes the children by the rows of the table.
    ASSERT_EQ(dlg.children.size(), std::size(kControls));
    for (std::size_t i = 0; i < std::size(kControls); ++i) {
        const ControlRow& row = kControls[i];
        SCOPED_TRACE("control " + std::to_string(row.id));
        const device::Window& control = window(dlg.children[i]);
        EXPECT_EQ(control.class_name, u"Button");
        EXPECT_EQ(control.id, row.id);
        EXPECT_EQ(control.text, row.text);
        EXPECT_EQ(control.style, row.style);
        EXPECT_EQ(control.parent, dialog);
        EXPECT_EQ(control.owner, system);
        // The lookup by id must lead to the same window as the position among the children; the
        // other tests address buttons by id alone.
        EXPECT_EQ(device.dialogs().item(dialog, row.id), control.handle);
    }
}

// With the stand-in font (Liberation Sans at 16 px: height 17, letters 9 wide on average)
// the template's 125 x 159 units are a client area of 281 x 338; the window's 1-px static
// edge makes it 283 x 340. Controls are placed in the client area.
TEST_F(DialogManagerTest, PlacesTheWindowsInPixelsOfTheTemplatesFont) {
    std::string error;
    auto parsed = device::parse_dialog_template(template_bytes(), &error);
    ASSERT_TRUE(parsed) << error;
    const device::DialogManager::BaseUnits base = device.dialogs().base_units(*parsed);
    EXPECT_EQ(base.x, 9);
    EXPECT_EQ(base.y, 17);
    // The copy differs from the template in the font bit alone, so the fallback to the system
    // font's 8 x 16 units is seen apart from everything else.
    device::DialogTemplate without_font = *parsed;
    without_font.style &= ~Style::DialogSetFont;
    const device::DialogManager::BaseUnits system_font = device.dialogs().base_units(without_font);
    EXPECT_EQ(system_font.x, 8);
    EXPECT_EQ(system_font.y, 16);

    const device::Window& dlg = window(dialog);
    // A horizontal unit is a quarter of the base width and a vertical one an eighth of the base
    // height, rounded to the nearest pixel: 125 * 9 / 4 = 281.25 gives 281, and 159 * 17 / 8 =
    // 337.875 gives 338. The edge adds one pixel on each side.
    EXPECT_EQ(dlg.rect, (Rect{0, 0, 283, 340}));
    EXPECT_EQ(dlg.client_rect(), (Rect{1, 1, 281, 338}));
    EXPECT_EQ(device.windows().windows().client_screen_rect(dlg), (Rect{1, 1, 281, 338}));
    // The same scaling for each value, with halves rounded up: x is 9 * 9 / 4 = 20.25, so 20; the
    // width is 106 * 9 / 4 = 238.5, so 239; the height is 21 * 17 / 8 = 44.625, so 45. For 1000, y
    // is 132 * 17 / 8 = 280.5, so 281. Cutting off the fraction would miss most of these.
    const std::map<std::uint32_t, Rect> buttons = {{1000, {20, 281, 239, 45}},
                                                   {1001, {20, 81, 239, 45}},
                                                   {1002, {20, 147, 239, 45}},
                                                   {1003, {20, 15, 239, 45}},
                                                   {1004, {20, 213, 239, 45}}};
    for (std::size_t i = 0; i < std::size(kControls); ++i) {
        const ControlRow& row = kControls[i];
        SCOPED_TRACE("control " + std::to_string(row.id));
        const device::Window& control = window(dlg.children[i]);
        EXPECT_EQ(control.rect, buttons.at(row.id)) << "in the dialog's client area";
        EXPECT_EQ(control.client_rect(), (Rect{0, 0, 239, 45})) << "a button has no frame";
        // One pixel for the dialog's edge separates client from screen coordinates, as the dialog
        // itself sits at 0, 0.
        EXPECT_EQ(device.windows().windows().screen_rect(control),
                  buttons.at(row.id).translated(1, 1));
    }
}

// Compares edges and not just sizes, so a dialog that is small enough but badly placed fails too.
TEST_F(DialogManagerTest, TheDialogFitsTheScreen) {
    const Rect rect = window(dialog).rect;
    const Rect screen = device::WindowSystem::kScreen;
    EXPECT_GE(rect.x, screen.x);
    EXPECT_GE(rect.y, screen.y);
    EXPECT_LE(rect.right(), screen.right());
    EXPECT_LE(rect.bottom(), screen.bottom());
}

// Initialisation.

TEST_F(DialogManagerTest, SetsTheFontEverywhereThenInitialisesWithTheFirstTabStop) {
    const std::uint32_t font = device.dialogs().font(dialog);
    ASSERT_NE(font, 0u);

    // The order matters: the dialog gets its font first, then the buttons in template order, and
    // WM_INITDIALOG comes last, so a dialog procedure can count on the fonts being set. The font
    // handle travels in wparam.
    std::vector<Got> expected{{dialog, MessageId::SetFont, font, 0}};
    for (WindowHandle control : window(dialog).children)
        expected.push_back({control, MessageId::SetFont, font, 0});
    expected.push_back(
        {dialog, MessageId::InitDialog, item(1000), kInitParam}); // 1000 is the first tab stop
    EXPECT_EQ(only(received, {MessageId::SetFont, MessageId::InitDialog}), expected);
    for (WindowHandle control : window(dialog).children)
        EXPECT_EQ(window(control).font, font);
}

struct InitCase {
    // The name becomes part of the test's name, so it must be unique within its suite and made of
    // letters and digits; the same holds for the other case tables.
    const char* name;
    std::int64_t init_result;
    bool focus_on_first;
};

class DialogManagerInitialFocus : public DialogManagerTest,
                                  public ::testing::WithParamInterface<InitCase> {
protected:
    void SetUp() override {
        // Must come before the base SetUp, which creates the dialog and thereby has the procedure
        // asked for its answer.
        init_result = GetParam().init_result;
        DialogManagerTest::SetUp();
    }
};

TEST_P(DialogManagerInitialFocus, FollowsTheDialogProceduresAnswerAndTheDialogIsShownActive) {
    const InitCase& c = GetParam();

    std::vector<Got> control_focus;
    // Messages to the dialog itself are left out, since the question here is whether a button was
    // given the focus.
    for (const Got& message : only(received, {MessageId::SetFocus})) {
        if (is_control(message.window))
            control_focus.push_back(message);
    }
    if (c.focus_on_first) {
        EXPECT_EQ(windows().focus(), item(1000));
        // Exactly one message is expected. Its wparam, the window that lost the focus, is 0, so
        // the focus did not pass through another window on its way to the button.
        EXPECT_EQ(control_focus, (std::vector<Got>{{item(1000), MessageId::SetFocus, 0, 0}}));
    } else {
        // After the answer 0 the focus is left to the dialog procedure, and this one does not set
        // it, so no button may have it.
        EXPECT_FALSE(is_control(windows().focus()));
        EXPECT_TRUE(control_focus.empty());
    }

    // From here on the expectations are the same for both answers: the procedure's answer decides
    // about the focus, not about showing or activating the dialog.
    EXPECT_TRUE(window(dialog).is_visible());
    EXPECT_EQ(windows().active(), dialog);
    EXPECT_EQ(windows().windows().z_order().front(), dialog);
    EXPECT_EQ(only(received, {MessageId::Activate}),
              (std::vector<Got>{{dialog, MessageId::Activate, device::ActivateState::Active, 0}}));
}

INSTANTIATE_TEST_SUITE_P(Answers, DialogManagerInitialFocus,
                         ::testing::Values(InitCase{"True", 1, true}, InitCase{"False", 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The dialog keys.

struct DialogKeyCase {
    const char* name;
    std::uint32_t key;
    // The id expected in the low word of wparam. The high word and lparam are expected to be 0,
    // unlike a button's notification, which carries the button's handle.
    std::uint32_t command;
};

class DialogManagerKeys : public DialogManagerTest,
                          public ::testing::WithParamInterface<DialogKeyCase> {};

TEST_P(DialogManagerKeys, BecomesACommandForTheDialogProcedure) {
    procedure_got.clear();
    received.clear();

    // Both keys are sent with the same scan code, so the virtual key alone must decide which
    // command results.
    press_at(100, GetParam().key, 0x81);
    EXPECT_EQ(only(procedure_got, {MessageId::Command}),
              (std::vector<Got>{
                  {dialog, MessageId::Command, device::make_wparam(GetParam().command, 0), 0}}));
    EXPECT_TRUE(only(received, {MessageId::KeyDown}).empty())
        << "the dialog key is not passed on to the control";
}

INSTANTIATE_TEST_SUITE_P(
    Keys, DialogManagerKeys,
    ::testing::Values(DialogKeyCase{"Escape", VirtualKey::Escape, device::kIdCancel},
                      DialogKeyCase{"Enter", VirtualKey::Return, device::kIdOk}),
    [](const auto& info) { return std::string(info.param.name); });

struct TabCase {
    const char* name;
    bool shift;
    std::vector<std::uint32_t> focus_after_each_press;
};

class DialogManagerTabOrder : public DialogManagerTest,
                              public ::testing::WithParamInterface<TabCase> {};

TEST_P(DialogManagerTabOrder, MovesTheFocusThroughTheEnabledTabStops) {
    const TabCase& c = GetParam();
    // Shift goes down at 50, before the first tab at 100, and is not released, so it counts for
    // each of the presses that follow.
    if (c.shift)
        world_at(50, [this] { windows().key_event(VirtualKey::Shift, 0x2A, false); });

    device::TimeMs at = 100;
    // Each press is handled to its end before the focus is checked, so the list is a path through
    // the dialog, starting from 1000, which has the focus after SetUp.
    for (std::uint32_t id : c.focus_after_each_press) {
        press_at(at, VirtualKey::Tab, 0x0F);
        at += 100;
        EXPECT_EQ(windows().focus(), item(id)) << "expected " << id;
    }
}

// Forwards from 1000 the path is 1001, over the disabled 1002 to 1003, then 1004 and round to
// 1000. Backwards it first wraps from 1000 to 1004. Four presses close the circle in either
// direction.
INSTANTIATE_TEST_SUITE_P(
    Directions, DialogManagerTabOrder,
    ::testing::Values(TabCase{"Forwards", false, {1001, 1003, 1004, 1000}},
                      TabCase{"BackwardsWithShift", true, {1004, 1003, 1001, 1000}}),
    [](const auto& info) { return std::string(info.param.name); });

// The arrow keys move the focus within a group of controls, over disabled ones, whatever
// their tab stops; template 102 has no WS_GROUP, so all five buttons are one group.
struct ArrowCase {
    const char* name;
    std::uint32_t key;
    std::uint32_t group_from; // a control given WS_GROUP, 0 for none
    std::vector<std::uint32_t> focus_after_each_press;
};

class DialogManagerArrows : public DialogManagerTest,
                            public ::testing::WithParamInterface<ArrowCase> {};

TEST_P(DialogManagerArrows, MoveTheFocusWithinTheGroup) {
    const ArrowCase& c = GetParam();
    // The style is changed on the living window, because the template offers no group border. A
    // group starts at a control with this style and runs up to the next one that has it.
    if (c.group_from)
        windows().windows().find(item(c.group_from))->style |= Style::Group;
    received.clear();
    device::TimeMs at = 100;
    for (std::uint32_t id : c.focus_after_each_press) {
        // All four arrows share one scan code here, so the direction must come from the virtual
        // key.
        press_at(at, c.key, 0x50);
        at += 100;
        EXPECT_EQ(windows().focus(), item(id)) << "expected " << id;
    }
    EXPECT_TRUE(only(received, {MessageId::KeyDown}).empty())
        << "the arrow key is not passed on to the control";
}

// Without a border the arrows take the same path as the tab key. With one at 1003, Down from 1000
// goes to 1001, skips 1002 and wraps to 1000 instead of entering the second group; Up wraps
// backwards, skips 1002 and lands on 1001 first.
INSTANTIATE_TEST_SUITE_P(
    Keys, DialogManagerArrows,
    ::testing::Values(ArrowCase{"Down", VirtualKey::Down, 0, {1001, 1003, 1004, 1000}},
                      ArrowCase{"Right", VirtualKey::Right, 0, {1001, 1003, 1004, 1000}},
                      ArrowCase{"Up", VirtualKey::Up, 0, {1004, 1003, 1001, 1000}},
                      ArrowCase{"Left", VirtualKey::Left, 0, {1004, 1003, 1001, 1000}},
                      // Groups 1000 to 1002 and 1003 to 1004; 1002 is disabled.
                      ArrowCase{"DownInTheFirstGroup", VirtualKey::Down, 1003, {1001, 1000}},
                      ArrowCase{"UpInTheFirstGroup", VirtualKey::Up, 1003, {1001, 1000}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DialogManagerTest, ShiftCountsAsItWasWhenTheTabKeyWasPressed) {
    // The user's whole Shift+Tab happens before the system's thread takes any of it.
    world_at(100, [this] {
        windows().key_event(VirtualKey::Shift, 0x2A, false);
        windows().key_event(VirtualKey::Tab, 0x0F, false);
        windows().key_event(VirtualKey::Tab, 0x0F, true);
        windows().key_event(VirtualKey::Shift, 0x2A, true);
    });
    // Shift is already up again when the tab message is handled. Were the key state read at that
    // moment, the focus would step forwards to 1001.
    EXPECT_EQ(windows().focus(), item(1004)) << "a backwards step from 1000";
}

struct OwnershipCase {
    const char* name;
    // ThreadMessage stands for a message with no window, whose handle is 0.
    enum { Control, Dialog, OtherWindow, ThreadMessage } target;
    // Whether is_dialog_message is expected to take the message, which means both to answer true
    // and to deliver it.
    bool dialogs;
};

class DialogManagerMessages : public DialogManagerTest,
                              public ::testing::WithParamInterface<OwnershipCase> {};

TEST_P(DialogManagerMessages, TakesOnlyMessagesForTheDialogOrItsControls) {
    const OwnershipCase& c = GetParam();
    device::WindowManager::NewWindow new_window;
    new_window.class_name = u"Plain";
    new_window.style = Style::Popup;
    new_window.owner = system;
    // The creation hook covers this window too, so a message wrongly delivered to it would appear
    // in `received`. As a popup it is no descendant of the dialog.
    WindowHandle other = windows().create_window(std::move(new_window)).handle;
    WindowHandle target = c.target == OwnershipCase::Control       ? item(1001)
                          : c.target == OwnershipCase::Dialog      ? dialog
                          : c.target == OwnershipCase::OtherWindow ? other
                                                                   : 0;
    // Cleared after the window is created, to drop the messages of that creation.
    received.clear();

    // Called directly and without the pump, so any delivery is the work of this one call. The
    // parameters 1 and 2 show that they arrive unchanged and in their places.
    EXPECT_EQ(device.dialogs().is_dialog_message(dialog, {target, MessageId::Null, 1, 2}),
              c.dialogs);
    std::vector<Got> expected;
    if (c.dialogs)
        expected.push_back({target, MessageId::Null, 1, 2});
    EXPECT_EQ(received, expected) << "delivered only when it is the dialog's";
}

INSTANTIATE_TEST_SUITE_P(
    Targets, DialogManagerMessages,
    ::testing::Values(OwnershipCase{"ForAControl", OwnershipCase::Control, true},
                      OwnershipCase{"ForTheDialog", OwnershipCase::Dialog, true},
                      OwnershipCase{"ForAnotherWindow", OwnershipCase::OtherWindow, false},
                      OwnershipCase{"ForTheThread", OwnershipCase::ThreadMessage, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DialogManagerTest, NoDialogTakesNoMessage) {
    // The message is for a real button, so the refusal can come only from the dialog handle 0.
    EXPECT_FALSE(device.dialogs().is_dialog_message(0, {item(1001), MessageId::Null, 0, 0}));
}

// The buttons' notifications.

TEST_F(DialogManagerTest, OnlyTheNotifyingButtonReportsFocusChanges) {
    procedure_got.clear();

    device::TimeMs at = 100;
    // The presses lead from 1000 to 1001, 1003, 1004 and back, so each enabled button both gains
    // and loses the focus once.
    for (int press = 0; press < 4; ++press, at += 100) // round the tab order back to 1000
        press_at(at, VirtualKey::Tab, 0x0F);
    using Code = std::pair<std::uint32_t, std::uint32_t>;
    // Leaving 1000 on the first press and returning on the fourth give the two reports. The other
    // three buttons changed focus as well but lack the style bit 0x4000 and stay silent.
    ASSERT_EQ(commands(), (std::vector<Code>{{1000, ButtonNotification::KillFocus},
                                             {1000, ButtonNotification::SetFocus}}));
    for (const Got& command : only(procedure_got, {MessageId::Command}))
        EXPECT_EQ(command.lparam, static_cast<std::int64_t>(item(1000))) << "the button's handle";
}

struct DialogDoubleTapCase {
    const char* name;
    std::uint32_t id;
    // The time from press to press. A gap of 200 ms must count as a double click and one of 600 ms
    // must not.
    device::TimeMs gap;
    // The complete list in order, so a surplus or missing notification fails the case too.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> commands;
};

class DialogManagerDoubleTap : public DialogManagerTest,
                               public ::testing::WithParamInterface<DialogDoubleTapCase> {};

TEST_P(DialogManagerDoubleTap, TwoQuickTapsOnAButtonGiveADoubleClick) {
    const DialogDoubleTapCase& c = GetParam();
    procedure_got.clear();

    tap_at(1000, c.id);
    tap_at(1000 + c.gap, c.id);
    EXPECT_EQ(commands(), c.commands);
}

constexpr std::uint32_t kCommandClicked = ButtonNotification::Clicked;
constexpr std::uint32_t kCommandDoubleClicked = ButtonNotification::DoubleClicked;
constexpr std::uint32_t kKillFocus = ButtonNotification::KillFocus;

// A tap on 1001 takes the focus from 1000, which reports that first; 1000 itself already has the
// focus, so its own case has no such entry. 1001 reports the double click although it does not
// report focus changes. The disabled 1002 gives nothing, not even a loss of focus at 1000.
INSTANTIATE_TEST_SUITE_P(
    Buttons, DialogManagerDoubleTap,
    ::testing::Values(
        DialogDoubleTapCase{
            "OwnerDrawn",
            1001,
            200,
            {{1000, kKillFocus}, {1001, kCommandClicked}, {1001, kCommandDoubleClicked}}},
        DialogDoubleTapCase{"OwnerDrawnTooSlow",
                            1001,
                            600,
                            {{1000, kKillFocus}, {1001, kCommandClicked}, {1001, kCommandClicked}}},
        DialogDoubleTapCase{
            "Notifying", 1000, 200, {{1000, kCommandClicked}, {1000, kCommandDoubleClicked}}},
        DialogDoubleTapCase{"Disabled", 1002, 200, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// A tap on the dialog itself, on its background or on a disabled control, reaches the
// dialog, whose default processing tells the control with the focus to close its drop-down
// list; a tap on a control that takes it does not.
struct DialogTapCase {
    const char* name;
    // A function, because the rectangles are known only once the fixture has created the dialog.
    // It gets those of 1003 and 1002 in screen coordinates and returns the point to tap.
    std::function<Point(const Rect& above, const Rect& disabled)> where;
    bool closes_drop_down;
};

class DialogManagerDialogTap : public DialogManagerTest,
                               public ::testing::WithParamInterface<DialogTapCase> {};

TEST_P(DialogManagerDialogTap, ClosesTheFocusedControlsDropDownList) {
    const DialogTapCase& c = GetParam();
    const device::WindowManager& manager = windows().windows();
    received.clear();
    procedure_got.clear();

    tap_at(1000, c.where(manager.screen_rect(window(item(1003))),
                         manager.screen_rect(window(item(1002)))));
    std::vector<Got> expected;
    // The message goes to 1000 because it has the focus, though it is a button and has no list;
    // wparam 0 asks for closing.
    if (c.closes_drop_down)
        expected.push_back({item(1000), MessageId::ComboShowDropDown, 0, 0});
    EXPECT_EQ(only(received, {MessageId::ComboShowDropDown}), expected);
    // These checks are limited to taps that reach the dialog, since a tap on the enabled button
    // moves the focus there.
    if (c.closes_drop_down) {
        EXPECT_EQ(windows().focus(), item(1000)) << "the focus stays";
        EXPECT_TRUE(commands().empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Taps, DialogManagerDialogTap,
    ::testing::Values(
        DialogTapCase{"Background",
                      [](const Rect& above, const Rect&) {
                          // 1003 covers y 16 to 61 on the screen and the next button below starts
                          // at 82, so the point at 65 lies on bare background.
                          return Point{above.centre().x, above.bottom() + 4};
                      },
                      true},
        DialogTapCase{"DisabledButton",
                      [](const Rect&, const Rect& disabled) { return disabled.centre(); }, true},
        DialogTapCase{"EnabledButton",
                      [](const Rect& above, const Rect&) { return above.centre(); }, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The end of a dialog.

TEST_F(DialogManagerTest, EndDialogMarksAndHidesTheDialog) {
    // Puts the focus on a button explicitly, so that the check further down shows it being taken
    // away.
    windows().set_focus(item(1000));
    EXPECT_TRUE(device.dialogs().end_dialog(dialog, 27));
    EXPECT_TRUE(device.dialogs().ended(dialog));
    EXPECT_EQ(device.dialogs().result(dialog), 27);
    EXPECT_FALSE(window(dialog).is_visible()) << "it leaves the screen at once";
    // The window outlives the call, so the end mark and the result can still be read through its
    // handle.
    EXPECT_NE(windows().windows().find(dialog), nullptr) << "and is not destroyed yet";
    EXPECT_FALSE(windows().windows().is_descendant(windows().focus(), dialog))
        << "its controls gave up the focus";

    // Ending needs the handle of a dialog: a control's handle and 0 are refused, and the refused
    // call leaves no end mark on the button.
    EXPECT_FALSE(device.dialogs().end_dialog(item(1000), 1)) << "a button is no dialog";
    EXPECT_FALSE(device.dialogs().ended(item(1000)));
    EXPECT_FALSE(device.dialogs().end_dialog(0, 1));
}

// The focus a dialog keeps across activations: moved to 1003 (the fourth button) by a tap,
// by the tab key or by the program.

enum class FocusMove { Tap, Tab, SetFocus };

struct KeptFocusCase {
    const char* name;
    FocusMove move;
};

class DialogManagerKeptFocus : public DialogManagerTest,
                               public ::testing::WithParamInterface<KeptFocusCase> {};

// However the focus got to 1003, the dialog must remember it. A memory kept by the tab handling
// alone would pass one case and fail the others.
TEST_P(DialogManagerKeptFocus, ComesBackWhenTheDialogIsActivatedAgainOrGivenTheFocus) {
    switch (GetParam().move) {
    case FocusMove::Tap:
        tap_at(1000, 1003);
        break;
    case FocusMove::Tab: // from 1000 over 1001 and the disabled 1002
        press_at(100, VirtualKey::Tab, 0x0F);
        press_at(200, VirtualKey::Tab, 0x0F);
        break;
    case FocusMove::SetFocus:
        windows().set_focus(item(1003));
        break;
    }
    // The starting point must hold, or the later checks would say nothing about remembering.
    ASSERT_EQ(windows().focus(), item(1003));

    // First way of losing the focus: the dialog is hidden and shown again, with no other window
    // involved.
    windows().show(dialog, false);
    EXPECT_FALSE(is_control(windows().focus())) << "a hidden dialog's buttons have no focus";
    windows().show(dialog, true);
    EXPECT_EQ(windows().focus(), item(1003)) << "shown again";

    device::WindowManager::NewWindow request;
    request.class_name = u"Other";
    request.style = Style::Popup | Style::Visible;
    request.owner = system;
    request.rect = {0, 0, 100, 100};
    WindowHandle other = windows().create_window(std::move(request)).handle;
    // Second way: the dialog stays visible while another window comes to the front, so its
    // activation changes but not its visibility.
    windows().set_foreground(other);
    EXPECT_FALSE(is_control(windows().focus())) << "another window in front";
    windows().set_foreground(dialog);
    EXPECT_EQ(windows().focus(), item(1003)) << "the dialog in front again";

    // Here the dialog is active throughout, and the focus is given to the dialog window itself,
    // which hands it to the remembered button instead of keeping it.
    windows().set_focus(dialog);
    EXPECT_EQ(windows().focus(), item(1003)) << "the dialog passes the focus on to it";
}

INSTANTIATE_TEST_SUITE_P(Moves, DialogManagerKeptFocus,
                         ::testing::Values(KeptFocusCase{"Tap", FocusMove::Tap},
                                           KeptFocusCase{"Tab", FocusMove::Tab},
                                           KeptFocusCase{"SetFocus", FocusMove::SetFocus}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DialogManagerTest, WhatADialogKeepsGoesWithIt) {
    // The handle is saved now, because the dialog manager answers 0 for the font once the dialog
    // is gone. That it resolves here makes the null after the destruction a proof of deletion.
    const std::uint32_t font = device.dialogs().font(dialog);
    ASSERT_NE(device.graphics().get(font), nullptr);

    ASSERT_TRUE(windows().destroy_window(dialog));
    EXPECT_EQ(device.graphics().get(font), nullptr) << "the template's font is deleted";
    EXPECT_EQ(device.dialogs().font(dialog), 0u);
    EXPECT_FALSE(device.dialogs().end_dialog(dialog, 1)) << "a destroyed dialog cannot end";
}

// A dialog procedure that destroys its dialog goes on running with all it holds, which is
// let go of once the message has been handled.
TEST_F(DialogManagerTest, AProcedureThatDestroysItsDialogRunsOnToItsEnd) {
    auto held = std::make_shared<int>(7);
    // Watches the value without keeping it alive, and so shows when the procedure's captured copy
    // has been released.
    std::weak_ptr<int> watched = held;
    bool held_on = false;
    WindowHandle destroyed = 0;
    std::string error;
    WindowHandle own = device.dialogs().create(
        system, template_bytes(), 0,
        [this, held, &watched, &held_on, &destroyed](const device::Message& message) {
            // Once `destroyed` is set, further messages, including those sent by the destruction
            // itself, get the plain answer 0, so the window is not destroyed twice.
            if (message.id != MessageId::Close || destroyed)
                return std::int64_t{0};
            // Set before destroy_window, because the destruction may call this procedure again
            // before it returns.
            destroyed = message.window;
            windows().destroy_window(message.window);
            // Runs after the window is gone and reads through the captures, which must therefore
            // outlive the window for as long as this call lasts.
            held_on = !watched.expired() && *held == 7;
            return std::int64_t{1};
        },
        0, &error);
    ASSERT_NE(own, 0u) << error;
    // Gives up the test's own reference, leaving the value to the procedure. Otherwise `watched`
    // could not expire and the last checks would fail.
    held.reset();
    // The message is sent and not posted, so its handling is complete on return and the captures
    // must be released by then.
    windows().send(own, MessageId::Close);
    EXPECT_EQ(destroyed, own);
    EXPECT_TRUE(held_on);
    EXPECT_TRUE(watched.expired());
    EXPECT_EQ(windows().windows().find(own), nullptr);
}

} // namespace
