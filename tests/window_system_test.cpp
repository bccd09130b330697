// The device's window system on its own: activation, the system thread's queue and its
// order, keyboard focus and routing, the enabled state and pointer input, each checked by
// the messages the windows receive, in order.
#include "device/Device.h"
#include "support/Printers.h"
#include "support/StandInFont.h"
#include "support/TraceRecorder.h"
#include "trace/MessageNames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

namespace MessageId = device::MessageId;
namespace Style = device::Style;
namespace ActivateState = device::ActivateState;
using device::Point;
using device::Rect;
using device::WindowHandle;

// A resource file with only its leading empty entry: a system module without resources.
constexpr std::uint8_t kNoResources[32] = {0, 0, 0, 0, 32, 0, 0, 0, 0xFF, 0xFF, 0, 0, 0xFF, 0xFF};

// Both ids lie above 0x0400 (WM_USER), the range Windows leaves to private messages, so the tests
// can send and post them without meaning anything to a plain window.
constexpr std::uint32_t kUserMessage = 0x0401;
constexpr std::uint32_t kOtherUserMessage = 0x0402;

using testing_support::Got;
using testing_support::got;

using testing_support::PrintTo;

// A device with the system's process and one other program running, and windows whose
// every message is recorded in `received`.
class WindowSystemTest : public ::testing::Test {
protected:
    // The recorder is attached before either process starts, so the trace holds their events as
    // well. The two process ids kept here are what the tests pass as a window's owner, and
    // ownership decides whether a message waits for the system's thread or is delivered at once.
    WindowSystemTest() {
        device.trace().add_sink(&trace);
        system = device.start_system_process(u"\\Windows\\Trelvane.exe", kNoResources).id();
        device::Program notes;
        notes.path = u"\\Windows\\notes.exe";
        other = device.start_process(notes, 0)->id();
    }

    device::WindowSystem& windows() { return device.windows(); }
    // Dereferences what find returns without a check, so the handle must belong to a living
    // window. Tests that expect a window to be gone call find themselves and compare with nullptr.
    const device::Window& window(WindowHandle handle) { return *windows().windows().find(handle); }

    // Popup is added to whatever style is passed, so a caller giving 0 gets a hidden, enabled
    // window, and one giving Visible | Disabled gets a shown window that takes no activation. The
    // window goes through recorded, so its messages end up in `received`.
    WindowHandle top_level(device::ProcessId owner, Rect rect,
                           std::uint32_t style = Style::Visible) {
        device::WindowManager::NewWindow new_window;
        new_window.class_name = u"Plain";
        new_window.style = Style::Popup | style;
        new_window.owner = owner;
        new_window.rect = rect;
        return recorded(std::move(new_window));
    }

    // The owner is copied from the parent, so a child belongs to the same program as the window it
    // lies in. The parent must still exist, since window() dereferences it.
    WindowHandle child(WindowHandle parent, std::u16string class_name, std::uint32_t id, Rect rect,
                       std::uint32_t style = Style::Visible) {
        device::WindowManager::NewWindow new_window;
        new_window.class_name = std::move(class_name);
        new_window.style = Style::Child | style;
        new_window.id = id;
        new_window.owner = window(parent).owner;
        new_window.parent = parent;
        new_window.rect = rect;
        return recorded(std::move(new_window));
    }

    // What the world does at `when`; the system's thread takes nothing meanwhile.
    void world_at(device::TimeMs when, std::function<void()> action) {
        // Running the clock up to `when` also runs what is due exactly then, so the action is over
        // when world_at returns. That is why callers may capture their locals by reference and
        // check results right after the call.
        device.clock().schedule_at(when, std::move(action));
        device.run_until(when);
    }

    // Press and release happen within one action at the same device time, so the thread cannot
    // take the press before the release has been queued. Both points are screen coordinates.
    void tap_at(device::TimeMs when, Point down, Point up) {
        world_at(when, [this, down, up] {
            windows().pointer_event(down, false);
            windows().pointer_event(up, true);
        });
    }

    // The system's thread takes and dispatches everything that is ready.
    void pump() {
        // Each message is dispatched before the next is taken. A WM_PAINT left undispatched would
        // be offered again, since only painting makes the window valid, and the loop would not
        // end.
        while (auto message = windows().take_ready_message())
            windows().dispatch(*message);
    }

    // The id of the timer whose WM_TIMER the thread takes next, if that is what it takes.
    std::optional<std::uint64_t> next_timer() {
        // Whatever message is ready is taken off the queue, even when it is no timer and nullopt
        // is returned. The timer message is not dispatched either, so it does not show up in
        // `received`.
        std::optional<device::Message> message = windows().take_ready_message();
        if (!message || message->id != MessageId::Timer)
            return std::nullopt;
        // The timer's id travels in wparam; the window it was set for is not reported, so tests
        // with several windows give their timers different ids.
        return message->wparam;
    }

    // The picked messages keep the order in which they were received, whatever the order of `ids`.
    // A test can therefore name several ids and check how their messages interleave, while the
    // rest are left out.
    std::vector<Got> only(std::initializer_list<std::uint32_t> ids) const {
        std::vector<Got> picked;
        for (const Got& message : received) {
            if (std::find(ids.begin(), ids.end(), message.id) != ids.end())
                picked.push_back(message);
        }
        return picked;
    }

    // Whether the world's events include a message of that name to another program's window.
    bool world_got(const std::string& message) {
        // The trace stores the message argument with its quotation marks, so the name is wrapped
        // in them before comparing: WM_NULL is looked up as "WM_NULL" with the quotes included.
        const auto& entries = trace.entries();
        return std::any_of(entries.begin(), entries.end(), [&](const auto& entry) {
            return entry.kind == trace::TraceKind::World && entry.name == "window_message" &&
                   entry.arg_text("message") == "\"" + message + "\"";
        });
    }

    // With a virtual clock, time moves when a test calls run_until, which is what lets the timer
    // tests tell 259 ms from 260 ms.
    device::Device device{device::ClockMode::Virtual, &testing_support::stand_in_font()};
    testing_support::TraceRecorder trace;
    device::ProcessId system = 0;
    device::ProcessId other = 0;
    // Filled by the procedures that recorded installs, in the order they are called. A message
    // that was taken from the queue but not dispatched is therefore missing here. Tests clear it
    // after their setup so that they can compare the whole list.
    std::vector<Got> received;

private:
    // The fixture's windows start out painted, so that WM_PAINT comes only where a test
    // causes it.
    WindowHandle recorded(device::WindowManager::NewWindow new_window) {
        // Recording begins after create_window has returned, so what the window is sent during its
        // creation is not in `received`.
        WindowHandle handle = windows().create_window(std::move(new_window)).handle;
        device::Window* created = windows().windows().find(handle);
        created->needs_paint = false;
        created->needs_erase = false;
        // A copy of the current procedure is kept because subclass replaces it. The recorder
        // passes each message on to this copy, so the window still behaves as its class says.
        device::WindowProcedure own = *window(handle).procedure;
        // The message is noted before the window's own procedure runs. Messages that the procedure
        // sends while handling it thus come after it in the list, which is the order the nested
        // cases, such as erasing during a paint, rely on.
        windows().subclass(handle, [this, own](const device::Message& message) {
            received.push_back(got(message));
            return own(message);
        });
        return handle;
    }
};

// Activation.

struct ForegroundCase {
    const char* name;
    bool losing_is_system;
    bool gaining_is_system;
};

class WindowSystemForeground : public WindowSystemTest,
                               public ::testing::WithParamInterface<ForegroundCase> {};

// WM_ACTIVATE names the opposite window in lparam: the losing one is told who gains, the gaining
// one who has lost. The order and the contents are the same for all four mixes of owners, since
// the test's own calls are delivered at once to either program.
TEST_P(WindowSystemForeground, TellsTheLosingWindowFirstThenTheGainingOne) {
    const ForegroundCase& c = GetParam();
    WindowHandle losing = top_level(c.losing_is_system ? system : other, {0, 0, 100, 100});
    WindowHandle gaining = top_level(c.gaining_is_system ? system : other, {0, 200, 100, 100});
    ASSERT_TRUE(windows().set_foreground(losing));
    received.clear();

    ASSERT_TRUE(windows().set_foreground(gaining));
    EXPECT_EQ(only({MessageId::Activate}),
              (std::vector<Got>{{losing, MessageId::Activate, ActivateState::Inactive, gaining},
                                {gaining, MessageId::Activate, ActivateState::Active, losing}}));
    EXPECT_EQ(windows().active(), gaining);
    // The new active window has to be at the front of the z-order as well, so activation and
    // stacking change together.
    EXPECT_EQ(windows().windows().z_order().front(), gaining);
}

INSTANTIATE_TEST_SUITE_P(Owners, WindowSystemForeground,
                         ::testing::Values(ForegroundCase{"SystemToSystem", true, true},
                                           ForegroundCase{"SystemToOther", true, false},
                                           ForegroundCase{"OtherToSystem", false, true},
                                           ForegroundCase{"OtherToOther", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Three outcomes in a row: the first activation has no window to take over from, so its lparam is
// 0; repeating it succeeds without a message; and a handle that names no window gives false and
// leaves the active window as it was.
TEST_F(WindowSystemTest, ForegroundOfTheActiveWindowSendsNothing) {
    WindowHandle mine = top_level(system, {0, 0, 100, 100});
    ASSERT_TRUE(windows().set_foreground(mine));
    EXPECT_EQ(only({MessageId::Activate}),
              (std::vector<Got>{{mine, MessageId::Activate, ActivateState::Active, 0}}));
    received.clear();

    EXPECT_TRUE(windows().set_foreground(mine));
    EXPECT_TRUE(received.empty());
    EXPECT_FALSE(windows().set_foreground(0x00DEAD00)) << "no such window";
    EXPECT_EQ(windows().active(), mine);
}

// Three windows, front first: the active one, then `middle`, then `back`.
struct HideCase {
    const char* name;
    // Passed in place of the default style of top_level, so 0 stands for a hidden window.
    std::uint32_t middle_style;
    std::uint32_t back_style;
    // Which window should become active once the front one is hidden; Nothing means that no window
    // is active afterwards.
    enum { Middle, Back, Nothing } next;
};

class WindowSystemHideActive : public WindowSystemTest,
                               public ::testing::WithParamInterface<HideCase> {};

TEST_P(WindowSystemHideActive, MovesActivationToTheNextVisibleEnabledWindow) {
    const HideCase& c = GetParam();
    // The windows are made from back to front, since a window made later lies above the earlier
    // ones. Making them in another order would change which one counts as next.
    WindowHandle back = top_level(system, {0, 0, 100, 100}, c.back_style);
    WindowHandle middle = top_level(other, {0, 100, 100, 100}, c.middle_style);
    WindowHandle front = top_level(system, {0, 200, 100, 100});
    ASSERT_TRUE(windows().set_foreground(front));
    received.clear();

    // The return value of show is the visibility from before the call, not whether the call did
    // something.
    EXPECT_TRUE(windows().show(front, false)) << "it was visible";
    // Both the handle that the hidden window is told and the one that active() must report. In
    // SkipsAHiddenOne, `middle` has style 0, so this is `back`; in NoneLeft it is 0.
    WindowHandle next = c.next == HideCase::Middle ? middle : c.next == HideCase::Back ? back : 0;
    std::vector<Got> expected{{front, MessageId::Activate, ActivateState::Inactive, next}};
    // With no successor there is just the one message to the window being hidden, with 0 in
    // lparam, and nobody is told that it has become active.
    if (next)
        expected.push_back({next, MessageId::Activate, ActivateState::Active, front});
    EXPECT_EQ(only({MessageId::Activate}), expected);
    EXPECT_EQ(windows().active(), next);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, WindowSystemHideActive,
    ::testing::Values(HideCase{"NextInZOrder", Style::Visible, Style::Visible, HideCase::Middle},
                      HideCase{"SkipsAHiddenOne", 0, Style::Visible, HideCase::Back},
                      HideCase{"SkipsADisabledOne", Style::Visible | Style::Disabled,
                               Style::Visible, HideCase::Back},
                      HideCase{"NoneLeft", 0, 0, HideCase::Nothing}),
    [](const auto& info) { return std::string(info.param.name); });

// The counterpart to the cases above: activation moves on when the active window is hidden, and
// hiding another one sends no WM_ACTIVATE at all, though show still reports that it was visible.
TEST_F(WindowSystemTest, HidingAnInactiveWindowLeavesActivationAlone) {
    WindowHandle back = top_level(system, {0, 0, 100, 100});
    WindowHandle front = top_level(system, {0, 200, 100, 100});
    ASSERT_TRUE(windows().set_foreground(front));
    received.clear();

    EXPECT_TRUE(windows().show(back, false));
    EXPECT_TRUE(only({MessageId::Activate}).empty());
    EXPECT_EQ(windows().active(), front);
}

struct ShowCase {
    const char* name;
    // Handed to show as its third argument, which decides whether showing also brings the window
    // to the front and activates it.
    bool activate;
};

class WindowSystemShow : public WindowSystemTest, public ::testing::WithParamInterface<ShowCase> {};

TEST_P(WindowSystemShow, ShowingATopLevelWindowActivatesItUnlessAskedNotTo) {
    // Made before `front` and without Visible, so it starts out behind the active window and
    // hidden. That gives the non-activating case a place in the z-order to keep.
    WindowHandle hidden = top_level(system, {0, 0, 100, 100}, 0);
    WindowHandle front = top_level(system, {0, 200, 100, 100});
    ASSERT_TRUE(windows().set_foreground(front));
    received.clear();

    // False is the earlier visibility; the next check shows that the window has indeed become
    // visible in both cases.
    EXPECT_FALSE(windows().show(hidden, true, GetParam().activate)) << "it was hidden";
    EXPECT_TRUE(window(hidden).is_visible());
    if (GetParam().activate) {
        EXPECT_EQ(only({MessageId::Activate}),
                  (std::vector<Got>{{front, MessageId::Activate, ActivateState::Inactive, hidden},
                                    {hidden, MessageId::Activate, ActivateState::Active, front}}));
        EXPECT_EQ(windows().active(), hidden);
        EXPECT_EQ(windows().windows().z_order().front(), hidden);
    } else {
        EXPECT_TRUE(only({MessageId::Activate}).empty());
        EXPECT_EQ(windows().active(), front);
        EXPECT_EQ(windows().windows().z_order().front(), front) << "it keeps its place";
    }
}

INSTANTIATE_TEST_SUITE_P(Activation, WindowSystemShow,
                         ::testing::Values(ShowCase{"Activating", true},
                                           ShowCase{"NotActivating", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Messages sent from outside the system's thread.

TEST_F(WindowSystemTest, MessagesSentWhileTheWorldActsWaitForTheSystemsThread) {
    WindowHandle mine = top_level(system, {0, 0, 100, 100});
    WindowHandle theirs = top_level(other, {0, 200, 100, 100});
    // An optional, so that comparing it with 0 also proves that the action ran: had it not run,
    // the value would still be empty.
    std::optional<std::int64_t> result;
    world_at(100, [&] {
        // The sender does not wait for the window's answer here: it gets 0 at once, and the
        // message stays behind for the system's thread with its parameters 7 and 8.
        result = windows().send(mine, kUserMessage, 7, 8);
        windows().send(theirs, MessageId::Null, 3, 4);
    });

    EXPECT_EQ(result, 0);
    EXPECT_EQ(received, (std::vector<Got>{{theirs, MessageId::Null, 3, 4}}))
        << "another program's window takes it at once";
    EXPECT_TRUE(world_got("WM_NULL"));
    EXPECT_TRUE(device.messages().has_waiting());
    received.clear();

    // Asking for a message makes the thread deliver what was sent to it, by calling the window's
    // procedure. Nothing was posted, so there is no message left to return, and has_waiting turns
    // false.
    EXPECT_EQ(windows().take_ready_message(), std::nullopt)
        << "a sent message is delivered, not handed out";
    EXPECT_EQ(received, (std::vector<Got>{{mine, kUserMessage, 7, 8}}));
    EXPECT_FALSE(device.messages().has_waiting());
}

TEST_F(WindowSystemTest, TheSystemsOwnSendsAreDeliveredAtOnce) {
    WindowHandle mine = top_level(system, {0, 0, 100, 100});
    // The same send as in the previous test, but outside world_at, so it counts as the system's
    // own call and goes straight to the procedure without passing through the queue.
    windows().send(mine, kUserMessage, 7, 8);
    EXPECT_EQ(received, (std::vector<Got>{{mine, kUserMessage, 7, 8}}));
    EXPECT_FALSE(device.messages().has_waiting());
}

// The queue of the system's thread.

TEST_F(WindowSystemTest, TakesSentThenPostedThenInputThenQuitThenPaintThenTimers) {
    WindowHandle mine = top_level(system, {0, 0, 100, 100});
    ASSERT_TRUE(windows().set_foreground(mine));
    // Period 50 ms, counted from now. It is long due when the world acts at 100 ms, yet its
    // message still has to come last.
    device.messages().set_timer(mine, 9, 50, device.now());
    received.clear();
    // The world queues them in the reverse order, and the timer has been due since 50 ms.
    world_at(100, [&] {
        device.messages().post_quit(3);
        windows().key_event(0x41, 0x1E, false);
        windows().post({mine, kOtherUserMessage, 0, 0});
        windows().send(mine, kUserMessage, 0, 0);
        windows().invalidate(mine);
    });

    std::vector<Got> taken;
    // A copy of `received` from the moment the first message is handed out. It shows that the sent
    // message was delivered inside the first call to take_ready_message, before the posted one was
    // returned, which the list of taken messages could not show.
    std::vector<Got> delivered_before_first;
    while (auto message = windows().take_ready_message()) {
        if (taken.empty())
            delivered_before_first = received;
        // Sent messages are not in this list, as they go to the procedure instead of being
        // returned. The others are noted as taken and, apart from WM_PAINT, not dispatched.
        taken.push_back(got(*message));
        if (message->id == MessageId::Paint)
            windows().dispatch(*message); // painting is what makes the window valid again
    }
    EXPECT_EQ(delivered_before_first, (std::vector<Got>{{mine, kUserMessage, 0, 0}}));
    // Being queued first gives no precedence: post_quit came first in the world's action but is
    // taken third. The quit message belongs to no window, hence handle 0, and carries the exit
    // code 3 in wparam.
    EXPECT_EQ(taken, (std::vector<Got>{{mine, kOtherUserMessage, 0, 0},
                                       {mine, MessageId::KeyDown, 0x41, 0x001E0001},
                                       {0, MessageId::Quit, 3, 0},
                                       {mine, MessageId::Paint, 0, 0},
                                       {mine, MessageId::Timer, 9, 0}}));
}

// By 350 ms the 30 ms timer has passed eleven periods and the 100 ms timer three, yet each gives a
// single message. Timer 2 comes first because it fell due at 30 ms, before timer 1 at 100 ms,
// although it was set later.
TEST_F(WindowSystemTest, EachDueTimerGivesOneMessageHoweverLateInTheOrderTheyFellDue) {
    WindowHandle mine = top_level(system, {0, 0, 100, 100});
    device.messages().set_timer(mine, 1, 100, device.now());
    device.messages().set_timer(mine, 2, 30, device.now());
    device.run_until(350); // the thread was busy for many periods of both

    EXPECT_EQ(next_timer(), 2u);
    EXPECT_EQ(next_timer(), 1u);
    EXPECT_EQ(next_timer(), std::nullopt);
    // The next period counts from when the message was taken, not from the missed due times: timer
    // 2 was taken at 350 ms, so 350 + 30 = 380 ms is the first moment it is ready again. Timer 1
    // follows at 450 ms and does not interfere.
    device.run_until(379);
    EXPECT_EQ(next_timer(), std::nullopt);
    device.run_until(380);
    EXPECT_EQ(next_timer(), 2u) << "one period after it was taken";
}

// Timers falling due together fire in the order they were set, period after period, and one
// set again goes behind the others.
TEST_F(WindowSystemTest, TimersDueTogetherFireInTheOrderTheyWereSet) {
    WindowHandle mine = top_level(system, {0, 0, 100, 100});
    // This `other` is a second window and hides the fixture's program id of the same name.
    WindowHandle other = top_level(system, {0, 0, 50, 50});
    // The ids are set in the order 3, 1, 2 and spread over two windows, so neither sorting by id
    // nor grouping by window would give the expected order.
    device.messages().set_timer(mine, 3, 100, device.now());
    device.messages().set_timer(other, 1, 100, device.now());
    device.messages().set_timer(mine, 2, 100, device.now());
    // Checking a second period shows that taking the timers and making them due again keeps their
    // order: each is taken at 100 ms and so falls due again at 200 ms together with the others.
    for (device::TimeMs due : {100u, 200u}) {
        device.run_until(due);
        EXPECT_EQ(next_timer(), 3u);
        EXPECT_EQ(next_timer(), 1u);
        EXPECT_EQ(next_timer(), 2u);
        EXPECT_EQ(next_timer(), std::nullopt);
    }
    // Set again at 200 ms with the same period, timer 3 is due at 300 ms like timer 2 but now
    // stands behind it. Without this call it would still come first.
    device.messages().set_timer(mine, 3, 100, device.now());
    // Takes away all timers of that window, so timer 1 is missing from the last round.
    device.messages().kill_timers_of(other);
    device.run_until(300);
    EXPECT_EQ(next_timer(), 2u);
    EXPECT_EQ(next_timer(), 3u);
    EXPECT_EQ(next_timer(), std::nullopt);
}

TEST_F(WindowSystemTest, SettingARunningTimerRestartsItAndKillingItStopsIt) {
    WindowHandle mine = top_level(system, {0, 0, 100, 100});
    device.messages().set_timer(mine, 5, 100, device.now());
    device.run_until(60);
    // Setting the same id for the same window replaces the running timer rather than adding one.
    // Counted from 60 ms, the new period of 200 ms ends at 260 ms; neither the old due time of 100
    // ms nor 200 ms after the first call may fire.
    device.messages().set_timer(mine, 5, 200, device.now());

    device.run_until(259);
    EXPECT_EQ(next_timer(), std::nullopt);
    device.run_until(260);
    EXPECT_EQ(next_timer(), 5u);

    // The return value tells whether there was such a timer, so the second call gives false.
    // Running on to 2000 ms, many periods later, shows that nothing is left of it.
    EXPECT_TRUE(device.messages().kill_timer(mine, 5));
    EXPECT_FALSE(device.messages().kill_timer(mine, 5));
    device.run_until(2000);
    EXPECT_EQ(next_timer(), std::nullopt);
}

// The keyboard.

struct KeyCase {
    const char* name;
    bool up;
    bool focus_on_child;
    // The low word is the repeat count 1, and the scan code 0x1E stands in bits 16 to 23, giving
    // 0x001E0001. A release also sets bits 30 and 31, giving 0xC01E0001, and an extended key adds
    // 0x01000000, giving 0xC11E0001. The value is 64 bits wide and stays positive even with bit 31
    // set.
    std::int64_t lparam;
    bool extended = false; // bit 24 of lParam
};

class WindowSystemKeys : public WindowSystemTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(WindowSystemKeys, WaitsInTheQueueForTheFocusWindowOfTheActiveWindow) {
    const KeyCase& c = GetParam();
    WindowHandle mine = top_level(system, {0, 0, 200, 200});
    WindowHandle field = child(mine, u"Plain", 10, {10, 10, 50, 20});
    ASSERT_TRUE(windows().set_foreground(mine));
    // Activation has already given the focus to `mine`, so it is moved to the child or taken away
    // entirely. With no focus window, the key must fall back to the active window itself.
    windows().set_focus(c.focus_on_child ? field : 0);
    received.clear();

    world_at(100, [&] { windows().key_event(0x41, 0x1E, c.up, c.extended); });
    EXPECT_TRUE(received.empty()) << "nothing reaches the window before the thread takes it";
    std::optional<device::Message> message = windows().take_ready_message();
    ASSERT_TRUE(message);
    std::uint32_t id = c.up ? MessageId::KeyUp : MessageId::KeyDown;
    // The message is compared as it was taken, without dispatching it, so the test covers the
    // routing and the packing of lparam and not what a window does with the key.
    EXPECT_EQ(got(*message), (Got{c.focus_on_child ? field : mine, id, 0x41, c.lparam}));
}

INSTANTIATE_TEST_SUITE_P(
    Keys, WindowSystemKeys,
    ::testing::Values(KeyCase{"DownToTheFocus", false, true, 0x001E0001},
                      KeyCase{"UpToTheFocus", true, true, 0xC01E0001},
                      KeyCase{"DownToTheActiveWindowWithoutFocus", false, false, 0x001E0001},
                      KeyCase{"ExtendedUpToTheFocus", true, true, 0xC11E0001, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WindowSystemTest, KeysReachAnotherProgramsActiveWindowAtOnce) {
    WindowHandle theirs = top_level(other, {0, 0, 320, 480});
    ASSERT_TRUE(windows().set_foreground(theirs));
    received.clear();

    // Unlike in the tests above, nothing has to be taken from the queue: the active window belongs
    // to the other program, so its procedure runs within the world's action, and the events are
    // written to the trace.
    world_at(100, [&] {
        windows().key_event(0x1B, 0x81, false);
        windows().key_event(0x1B, 0x81, true);
    });
    EXPECT_EQ(received, (std::vector<Got>{{theirs, MessageId::KeyDown, 0x1B, 0x00810001},
                                          {theirs, MessageId::KeyUp, 0x1B, 0xC0810001}}));
    EXPECT_TRUE(world_got("WM_KEYDOWN"));
    EXPECT_TRUE(world_got("WM_KEYUP"));
    EXPECT_FALSE(device.messages().has_waiting());
}

// Each message names the other window in wparam: WM_KILLFOCUS says who gets the focus, WM_SETFOCUS
// who had it. Setting the focus where it already is sends nothing, so three calls give four
// messages.
TEST_F(WindowSystemTest, FocusChangesKillTheOldFocusThenSetTheNew) {
    WindowHandle mine = top_level(system, {0, 0, 200, 200});
    WindowHandle first = child(mine, u"Plain", 1, {10, 10, 50, 20});
    WindowHandle second = child(mine, u"Plain", 2, {10, 40, 50, 20});
    ASSERT_TRUE(windows().set_foreground(mine));
    EXPECT_EQ(windows().focus(), mine) << "an activated window takes the focus";
    received.clear();

    // The return value is the window that had the focus before the call, which for a repeated call
    // is the window itself.
    EXPECT_EQ(windows().set_focus(first), mine);
    EXPECT_EQ(windows().set_focus(second), first);
    EXPECT_EQ(windows().set_focus(second), second);
    EXPECT_EQ(received, (std::vector<Got>{{mine, MessageId::KillFocus, first, 0},
                                          {first, MessageId::SetFocus, mine, 0},
                                          {first, MessageId::KillFocus, second, 0},
                                          {second, MessageId::SetFocus, first, 0}}));
    EXPECT_EQ(windows().focus(), second);
}

TEST_F(WindowSystemTest, FocusOnAnInactiveWindowsControlActivatesThatWindowFirst) {
    WindowHandle front = top_level(system, {0, 0, 100, 100});
    WindowHandle mine = top_level(system, {0, 0, 200, 200});
    WindowHandle control = child(mine, u"Plain", 1, {10, 10, 50, 20});
    ASSERT_TRUE(windows().set_foreground(front));
    received.clear();

    windows().set_focus(control);
    // Two windows get the focus in turn: activation first gives it to `mine`, with 0 as the
    // previous window, and then it moves on to the control, which is told that `mine` had it.
    // WM_KILLFOCUS is left out of the filter, so its place is not checked here.
    EXPECT_EQ(only({MessageId::Activate, MessageId::SetFocus}),
              (std::vector<Got>{{front, MessageId::Activate, 0, static_cast<std::int64_t>(mine)},
                                {mine, MessageId::Activate, 1, static_cast<std::int64_t>(front)},
                                {mine, MessageId::SetFocus, 0, 0},
                                {control, MessageId::SetFocus, mine, 0}}));
    EXPECT_EQ(windows().focus(), control);
}

// Destruction and painting.

TEST_F(WindowSystemTest, DestroyingTellsTheWindowBeforeItsChildrenAndTakesThemFirst) {
    WindowHandle mine = top_level(system, {0, 0, 200, 200});
    WindowHandle first = child(mine, u"Plain", 1, {10, 10, 50, 20});
    WindowHandle inner = child(first, u"Plain", 3, {1, 1, 5, 5});
    WindowHandle second = child(mine, u"Plain", 2, {10, 40, 50, 20});
    received.clear();

    ASSERT_TRUE(windows().destroy_window(mine));
    // WM_DESTROY goes down the tree, a window before its children and `first` with all that lies
    // in it before `second`. WM_NCDESTROY goes back up, a window after its children: `inner`,
    // `first`, `second`, then `mine`. A window that handles WM_DESTROY can thus still count on its
    // children being there.
    EXPECT_EQ(only({MessageId::Destroy, MessageId::NcDestroy}),
              (std::vector<Got>{{mine, MessageId::Destroy, 0, 0},
                                {first, MessageId::Destroy, 0, 0},
                                {inner, MessageId::Destroy, 0, 0},
                                {second, MessageId::Destroy, 0, 0},
                                {inner, MessageId::NcDestroy, 0, 0},
                                {first, MessageId::NcDestroy, 0, 0},
                                {second, MessageId::NcDestroy, 0, 0},
                                {mine, MessageId::NcDestroy, 0, 0}}));
}

// A procedure that destroys its window or replaces itself goes on running with all it holds,
// which is let go of once the message has been handled.
TEST_F(WindowSystemTest, AProcedureThatLetsGoOfItselfRunsOnToItsEnd) {
    for (bool destroys : {true, false}) {
        SCOPED_TRACE(destroys ? "destroys its window" : "replaces itself");
        WindowHandle mine = top_level(system, {0, 0, 200, 200});
        auto held = std::make_shared<int>(7);
        // Watches the captured object without keeping it alive, so that expired() tells exactly
        // when the last owner has let go.
        std::weak_ptr<int> watched = held;
        bool held_on = false;
        // This replaces the recording procedure, so nothing this window is sent from here on
        // reaches `received`.
        windows().subclass(mine,
                           [this, mine, destroys, held, &watched,
                            &held_on](const device::Message& message) -> std::int64_t {
                               // Destroying the window sends further messages to this same
                               // procedure while it is still running. They must return here, or
                               // the window would be destroyed again from within its own
                               // destruction.
                               if (message.id != kOtherUserMessage)
                                   return 0;
                               if (destroys)
                                   windows().destroy_window(mine);
                               else
                                   windows().subclass(mine,
                                                      [](const device::Message&) { return 0; });
                               // Read after the window system has let go of the procedure. The
                               // captured pointer must still be usable at this point, which holds
                               // only if the running call keeps the procedure and its captures
                               // alive.
                               held_on = !watched.expired() && *held == 7;
                               return 1;
                           });
        // Drops the test's own reference, leaving the one in the procedure. Without this,
        // `watched` would not expire and the check after the send would prove nothing.
        held.reset();
        EXPECT_EQ(windows().send(mine, kOtherUserMessage), 1);
        EXPECT_TRUE(held_on);
        EXPECT_TRUE(watched.expired());
        // The window is gone exactly when the procedure destroyed it; after a mere replacement it
        // must still be found.
        EXPECT_EQ(windows().windows().find(mine) == nullptr, destroys);
    }
}

// The same with procedures small enough to be held in place, replaced by one that holds
// other values of the same size: what the running one holds is still its own.
TEST_F(WindowSystemTest, ASmallProcedureThatLetsGoOfItselfStillHoldsItsOwn) {
    // Gathers what the procedure needs behind one reference, so that the lambda holds no more than
    // that reference and the marker. On a 64-bit build this is as large as the two integers of its
    // replacement.
    struct Run {
        device::WindowSystem* windows;
        WindowHandle window;
        bool destroys;
        bool held_on;
    };
    for (bool destroys : {true, false}) {
        SCOPED_TRACE(destroys ? "destroys its window" : "replaces itself");
        // The procedure refers to this local, which ends with the loop's pass. By then no window
        // uses that procedure any more: either the window has been destroyed or it has a
        // replacement that holds no reference to `run`.
        Run run{&windows(), top_level(system, {0, 0, 200, 200}), destroys, false};
        // Not const, so the lambda has to read it from what it captured; a constant might be put
        // in directly and the check would hold even if the captures had been overwritten.
        std::int64_t marker = 0x5EED;
        windows().subclass(run.window, [&run, marker](const device::Message& message) {
            if (message.id != kOtherUserMessage)
                return std::int64_t{0};
            if (run.destroys)
                run.windows->destroy_window(run.window);
            else
                run.windows->subclass(run.window,
                                      [zero = std::int64_t{0}, none = std::int64_t{0}](
                                          const device::Message&) { return zero + none; });
            // The replacement holds two zeros. Had it been written over the running procedure, the
            // marker would read 0 here instead of 0x5EED.
            run.held_on = marker == 0x5EED;
            return std::int64_t{1};
        });
        EXPECT_EQ(windows().send(run.window, kOtherUserMessage), 1);
        EXPECT_TRUE(run.held_on);
    }
}

TEST_F(WindowSystemTest, AWindowThatAppearsIsErasedAtOnceAndPaintedLater) {
    // The window starts hidden. Its child has the Visible style but is not on the screen until the
    // parent is shown.
    WindowHandle mine = top_level(system, {0, 0, 200, 200}, 0);
    WindowHandle control = child(mine, u"Plain", 1, {10, 10, 50, 20});
    received.clear();

    windows().show(mine, true);
    // One message among both kinds, and the next line finds it to be the erase: showing the window
    // erases its background at once and leaves the painting to the queue.
    EXPECT_EQ(only({MessageId::EraseBackground, MessageId::Paint}).size(), 1u);
    EXPECT_EQ(only({MessageId::EraseBackground})[0].window, mine);
    received.clear();
    pump();
    // Window and id only, since wparam and lparam are of no interest here. The child's erase
    // stands after its WM_PAINT because it is sent while that message is being handled, and the
    // recorder notes the outer message first.
    std::vector<std::pair<WindowHandle, std::uint32_t>> painting;
    for (const Got& message : only({MessageId::Paint, MessageId::EraseBackground}))
        painting.emplace_back(message.window, message.id);
    EXPECT_EQ(painting, (std::vector<std::pair<WindowHandle, std::uint32_t>>{
                            {mine, MessageId::Paint},
                            {control, MessageId::Paint},
                            {control, MessageId::EraseBackground}}))
        << "the window is not erased twice; its children are, as they are painted";
}

// The enabled state.

TEST_F(WindowSystemTest, DisablingSendsEnableReturnsThePreviousStateAndTakesTheFocus) {
    WindowHandle mine = top_level(system, {0, 0, 200, 200});
    WindowHandle field = child(mine, u"Plain", 1, {10, 10, 50, 20});
    ASSERT_TRUE(windows().set_foreground(mine));
    windows().set_focus(field);
    received.clear();

    // The return value says whether the window was disabled before, so it is false for the first
    // call and true for the two that follow.
    EXPECT_FALSE(windows().enable(field, false)) << "it was enabled";
    // The focus goes first, with 0 in wparam as no other window receives it, and then comes
    // WM_ENABLE with 0 for disabled.
    EXPECT_EQ(received, (std::vector<Got>{{field, MessageId::KillFocus, 0, 0},
                                          {field, MessageId::Enable, 0, 0}}));
    EXPECT_EQ(windows().focus(), 0u);
    EXPECT_FALSE(window(field).is_enabled());
    received.clear();

    EXPECT_TRUE(windows().enable(field, false)) << "it was disabled";
    EXPECT_TRUE(received.empty()) << "no change, no message";
    EXPECT_TRUE(windows().enable(field, true));
    EXPECT_EQ(received, (std::vector<Got>{{field, MessageId::Enable, 1, 0}}));
    EXPECT_EQ(windows().focus(), 0u) << "enabling gives no focus";
}

// The pointer.

TEST_F(WindowSystemTest, ATapOnAnInactiveSystemWindowActivatesItWhenTheInputIsTaken) {
    WindowHandle back = top_level(system, {20, 30, 160, 100});
    WindowHandle front = top_level(system, {0, 200, 160, 100});
    ASSERT_TRUE(windows().set_foreground(front));
    received.clear();

    // The point lies in `back`, which starts at (20, 30), and well above `front`, which starts at
    // y = 200. The tap is queued at this stage, so the active window has not changed yet.
    tap_at(100, {25, 40}, {25, 40});
    EXPECT_EQ(windows().active(), front);
    EXPECT_TRUE(received.empty());

    pump();
    EXPECT_EQ(windows().active(), back);
    EXPECT_EQ(windows().windows().z_order().front(), back);
    // In the window's own coordinates the tap is at 25 - 20 = 5 and 40 - 30 = 10.
    const std::int64_t at = device::make_lparam(5, 10);
    // Activation by the pointer is reported as ClickActive rather than Active, and both
    // WM_ACTIVATE messages come before the press that caused them reaches the window.
    EXPECT_EQ(only({MessageId::Activate, MessageId::LButtonDown, MessageId::LButtonUp}),
              (std::vector<Got>{{front, MessageId::Activate, ActivateState::Inactive, back},
                                {back, MessageId::Activate, ActivateState::ClickActive, front},
                                {back, MessageId::LButtonDown, 0, at},
                                {back, MessageId::LButtonUp, 0, at}}));
}

// A dialog-like window at (10, 10) with button 7 at (20, 20) in it: on the screen the button
// covers (30, 30) to (130, 70).
class WindowSystemButton : public WindowSystemTest {
protected:
    // The button is created here with button_style already applied, so a derived fixture has to
    // set that member before it calls this. Clearing at the end drops the messages of the
    // activation.
    void SetUp() override {
        parent = top_level(system, {10, 10, 200, 200});
        button = child(parent, u"Button", 7, {20, 20, 100, 40}, Style::Visible | button_style);
        windows().set_foreground(parent);
        received.clear();
    }

    // The notification codes the parent got from the button, in order.
    std::vector<std::uint32_t> notifications() const {
        std::vector<std::uint32_t> codes;
        // WM_COMMAND carries the control's id in the low word of wparam and the notification code
        // in the high word; just the code is kept.
        for (const Got& command : only({MessageId::Command}))
            codes.push_back(device::high_word(command.wparam));
        return codes;
    }

    // Styles added to Visible when SetUp creates the button; changing it later has no effect on
    // the button.
    std::uint32_t button_style = 0;
    WindowHandle parent = 0;
    WindowHandle button = 0;
};

struct TapCase {
    const char* name;
    // The points are screen coordinates, like those passed to tap_at.
    Point down;
    Point up;
    bool clicked;
};

class WindowSystemButtonTap : public WindowSystemButton,
                              public ::testing::WithParamInterface<TapCase> {};

TEST_P(WindowSystemButtonTap, ReportsAClickToItsParentOnlyWhenReleasedInside) {
    const TapCase& c = GetParam();
    tap_at(100, c.down, c.up);
    pump();

    std::vector<Got> expected;
    // The expected wparam holds id 7 in the low word and code 0, a click, in the high word, with
    // the button's handle in lparam. When no click is due, the list stays empty, so any other
    // notification would fail the test too.
    if (c.clicked)
        expected.push_back({parent, MessageId::Command, device::make_wparam(7, 0),
                            static_cast<std::int64_t>(button)});
    EXPECT_EQ(only({MessageId::Command}), expected);
    // Whatever the outcome, the pointer must be free again and the button no longer pressed, also
    // when the release came outside it.
    EXPECT_EQ(windows().capture(), 0u);
    EXPECT_FALSE(window(button).button.pressed);
}

// The right edge is exclusive: the button starts at x = 30 and is 100 wide, so x = 129 is its last
// column and a release at (130, 50) is already outside.
INSTANTIATE_TEST_SUITE_P(
    Taps, WindowSystemButtonTap,
    ::testing::Values(TapCase{"ReleasedInside", {50, 40}, {120, 60}, true},
                      TapCase{"ReleasedOutside", {50, 40}, {150, 150}, false},
                      TapCase{"ReleasedJustPastTheEdge", {50, 40}, {130, 50}, false},
                      TapCase{"PressedOutside", {150, 150}, {50, 40}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WindowSystemButton, GetsThePressAndReleaseInItsOwnCoordinates) {
    tap_at(100, {50, 40}, {60, 45});
    pump();
    // The button's corner is at (30, 30) on the screen, so the press at (50, 40) becomes (20, 10)
    // and the release at (60, 45) becomes (30, 15).
    EXPECT_EQ(only({MessageId::LButtonDown, MessageId::LButtonUp}),
              (std::vector<Got>{{button, MessageId::LButtonDown, 0, device::make_lparam(20, 10)},
                                {button, MessageId::LButtonUp, 0, device::make_lparam(30, 15)}}));
    // The press moves the focus from the parent to the button.
    EXPECT_EQ(windows().focus(), button);
}

TEST_F(WindowSystemButton, ADisabledButtonIsSkippedAndItsParentGetsTheTap) {
    // Disabling sends messages of its own. They are pumped and cleared first, because the whole
    // list is compared below.
    windows().enable(button, false);
    pump();
    received.clear();

    tap_at(100, {50, 40}, {50, 40});
    pump();
    // Relative to the parent at (10, 10), the tap at (50, 40) is at (40, 30).
    const std::int64_t at = device::make_lparam(40, 30);
    EXPECT_EQ(received, (std::vector<Got>{{parent, MessageId::LButtonDown, 0, at},
                                          {parent, MessageId::LButtonUp, 0, at}}));
}

struct ButtonDoubleTapCase {
    const char* name;
    std::uint32_t style;
    // The codes expected for two quick taps, in the order the parent gets them.
    std::vector<std::uint32_t> notifications;
};

class WindowSystemButtonDoubleTap : public WindowSystemButton,
                                    public ::testing::WithParamInterface<ButtonDoubleTapCase> {
protected:
    void SetUp() override {
        // Has to come before the base class's SetUp, which creates the button with this style.
        button_style = GetParam().style;
        WindowSystemButton::SetUp();
    }
};

TEST_P(WindowSystemButtonDoubleTap, ReportsADoubleClickOnlyWhenItsStyleAsksForIt) {
    // Two taps on the same spot, 200 ms apart, both queued before the thread takes anything.
    tap_at(100, {50, 40}, {50, 40});
    tap_at(300, {50, 40}, {50, 40});
    pump();
    EXPECT_EQ(notifications(), GetParam().notifications);
}

constexpr std::uint32_t kClicked = device::ButtonNotification::Clicked;
constexpr std::uint32_t kDoubleClicked = device::ButtonNotification::DoubleClicked;
constexpr std::uint32_t kSetFocus = device::ButtonNotification::SetFocus;

// Without a special style the second tap is simply another click. With ButtonNotify the parent
// first hears that the button got the focus, and the second tap is reported as a double click in
// place of a click. An owner-drawn button reports the double click as well, but not the focus.
INSTANTIATE_TEST_SUITE_P(
    Styles, WindowSystemButtonDoubleTap,
    ::testing::Values(ButtonDoubleTapCase{"PushButton", 0, {kClicked, kClicked}},
                      ButtonDoubleTapCase{
                          "Notifying", Style::ButtonNotify, {kSetFocus, kClicked, kDoubleClicked}},
                      ButtonDoubleTapCase{
                          "OwnerDrawn", Style::ButtonOwnerDraw, {kClicked, kDoubleClicked}}),
    [](const auto& info) { return std::string(info.param.name); });

// What an owner-drawn button shows changes as it happens while it is on the screen, and at
// its next paint while it is hidden.
struct DrawChangeCase {
    const char* name;
    // Called twice in the test, once with the button on the screen and once with its parent
    // hidden, so it must work again after the test has undone it.
    std::function<void(device::WindowSystem&, WindowHandle)> change;
    std::uint32_t action; // the itemAction of the request drawn at once
};

class WindowSystemOwnerDrawn : public WindowSystemButton,
                               public ::testing::WithParamInterface<DrawChangeCase> {
protected:
    void SetUp() override {
        button_style = Style::ButtonOwnerDraw;
        WindowSystemButton::SetUp();
        // Activating the parent has given it the focus. It is taken away here so that the cases
        // start with no focus window.
        windows().set_focus(0);
        received.clear();
        // The parent answers each request with what it asked for, read while it stands.
        windows().subclass(
            parent, [this, own = *window(parent).procedure](const device::Message& message) {
                // The request is read during the message because lparam points to the sender's
                // data. The message then goes on to the copied procedure, which is the recording
                // one, so `received` is filled as before.
                if (message.id == MessageId::DrawItem)
                    actions.push_back(
                        reinterpret_cast<const device::DrawItemData*>(message.lparam)->item_action);
                return own(message);
            });
    }

    std::vector<std::uint32_t> actions;
};

TEST_P(WindowSystemOwnerDrawn, DrawsAChangeAtOnceOnlyWhileOnTheScreen) {
    GetParam().change(windows(), button);
    // Comparing the whole list also shows that a change causes a single request and not a second
    // one for the same change.
    EXPECT_EQ(actions, std::vector<std::uint32_t>{GetParam().action});

    windows().show(parent, false);
    // Cleared after hiding, so that drawing caused by the hiding itself does not count. The steps
    // that follow are covered by the check that the list stays empty.
    actions.clear();
    // These two calls undo the focus and the pushed state from the first round; otherwise the
    // change below would alter nothing in those cases and prove little.
    windows().set_focus(0);
    windows().send(button, MessageId::ButtonSetState, 0);
    GetParam().change(windows(), button);
    EXPECT_TRUE(actions.empty()) << "a hidden button is not drawn";
    EXPECT_TRUE(window(button).needs_paint) << "but painted when it shows again";
}

INSTANTIATE_TEST_SUITE_P(
    Changes, WindowSystemOwnerDrawn,
    testing::Values(DrawChangeCase{"Pushed",
                                   [](device::WindowSystem& w, WindowHandle b) {
                                       w.send(b, MessageId::ButtonSetState, 1);
                                   },
                                   device::OwnerDraw::SelectionChanged},
                    DrawChangeCase{"Focused",
                                   [](device::WindowSystem& w, WindowHandle b) { w.set_focus(b); },
                                   device::OwnerDraw::FocusChanged},
                    DrawChangeCase{"NewText",
                                   [](device::WindowSystem& w, WindowHandle b) {
                                       // The text is passed as a pointer in lparam. It points to a
                                       // string literal, which lives as long as the program, so it
                                       // stays valid whenever it is read.
                                       w.send(b, MessageId::SetText, 0,
                                              reinterpret_cast<std::intptr_t>(u"Neu"));
                                   },
                                   device::OwnerDraw::DrawEntire}),
    [](const auto& info) { return std::string(info.param.name); });

// Drawing on a window's contexts, wherever the window has gone since the context was made.

// A top-level window at (20, 30), a framed panel in it and a framed control in the panel,
// with a context over the control that has drawn once before each case changes the layout.
class WindowSystemDrawing : public WindowSystemTest {
public:
    // The cases' changes work on the fixture.
    using WindowSystemTest::device;
    using WindowSystemTest::system;
    using WindowSystemTest::top_level;
    using WindowSystemTest::windows;

    // The colour that drawn_box looks for. It has to differ from the black to which the surface is
    // cleared.
    static constexpr device::Color kInk{200, 20, 90};

    void SetUp() override {
        top = top_level(system, {20, 30, 200, 200});
        panel = framed_child(top, {10, 20, 120, 100});
        control = framed_child(panel, {5, 5, 60, 30});
        kept_dc = device.gdi().create_window_dc(control);
        ASSERT_TRUE(device.gdi().fill(kept_dc, {0, 0, 1, 1}, kInk));
    }

    // Created directly and not through recorded, so these windows do not appear in `received`. The
    // static edge makes the client area smaller than the window's rectangle, so the cases notice
    // if the two are mixed up.
    WindowHandle framed_child(WindowHandle parent, Rect rect) {
        device::WindowManager::NewWindow new_window;
        new_window.class_name = u"Plain";
        new_window.style = Style::Child | Style::Visible;
        new_window.ex_style = device::ExStyle::StaticEdge;
        new_window.owner = system;
        new_window.parent = parent;
        new_window.rect = rect;
        return windows().create_window(std::move(new_window)).handle;
    }

    // Whoever changes a rectangle, a frame style or a parent through this reference must call
    // layout_changed afterwards, as the cases below do, because the window tree cannot see a
    // direct write.
    device::Window& mutable_window(WindowHandle handle) {
        return *windows().windows().find(handle);
    }

    // Where the window's client area shows on its top-level window's surface, as the screen
    // geometry has it: inside the client area of every window it lies in.
    Rect expected_box(WindowHandle handle) {
        const device::WindowManager& tree = windows().windows();
        // Worked out afresh from the current geometry, apart from any context, so it can serve as
        // the measure for both the old and the new one.
        Rect box = tree.client_screen_rect(window(handle));
        // Clips at each ancestor in turn until parent is 0. Siblings and other top-level windows
        // are not taken into account, so a window lying over this one does not shrink the expected
        // box.
        for (WindowHandle at = window(handle).parent; at; at = window(at).parent)
            box = box.intersected(tree.client_screen_rect(window(at)));
        // The surface begins at the corner of the top-level window, so that corner is subtracted:
        // with the window at (20, 30), screen point (35, 60) is pixel (15, 30).
        const Rect corner = window(windows().windows().top_level_of(handle)->handle).rect;
        return box.translated(-corner.x, -corner.y);
    }

    // The box a fill of everything through the context covers on the window's top-level
    // surface, which is cleared first; nullopt when the fill fails.
    std::optional<Rect> drawn_box(std::uint32_t dc, WindowHandle handle) {
        device::Bitmap& surface = *windows().windows().top_level_of(handle)->surface;
        // Assigned through the reference, so the window keeps the same bitmap object with fresh
        // black contents. Ink from earlier fills, such as the one in SetUp, is gone.
        surface = device::Bitmap(surface.width(), surface.height(), device::Color{0, 0, 0});
        // The rectangle reaches from -1000 to 2000 both ways, far beyond any window in these
        // tests, so the box that shows is decided by the clipping alone.
        if (!device.gdi().fill(dc, {-1000, -1000, 3000, 3000}, kInk))
            return std::nullopt;
        // The edges start inside out, so that the first inked pixel sets all four. Right and
        // bottom are exclusive: a lone pixel at (4, 7) gives the edges 4, 7, 5 and 8, a box of 1
        // by 1.
        int left = surface.width(), top_edge = surface.height(), right = 0, bottom = 0, inked = 0;
        for (int y = 0; y < surface.height(); ++y) {
            for (int x = 0; x < surface.width(); ++x) {
                if (surface.pixel(x, y) != kInk)
                    continue;
                ++inked;
                left = std::min(left, x);
                top_edge = std::min(top_edge, y);
                right = std::max(right, x + 1);
                bottom = std::max(bottom, y + 1);
            }
        }
        // Without ink the edges are still inside out and would give negative sizes, so an empty
        // rectangle is returned instead. That differs from nullopt, which means that the fill
        // itself failed.
        Rect box = inked ? Rect::from_edges(left, top_edge, right, bottom) : Rect{};
        // The bounding box alone would hide gaps. A box of 10 by 5 needs 50 inked pixels; a
        // covered or skipped part makes the count smaller.
        EXPECT_EQ(inked, box.width * box.height) << "the fill is one rectangle";
        return box;
    }

    WindowHandle top = 0;
    WindowHandle panel = 0;
    WindowHandle control = 0;
    // Made once in SetUp, before any change of layout, and used again after it.
    std::uint32_t kept_dc = 0;
};

struct LayoutCase {
    const char* name;
    // Takes the fixture itself, which is why the base class's members are made public there.
    std::function<void(WindowSystemDrawing&)> change;
};

class WindowSystemDrawingAfter : public WindowSystemDrawing,
                                 public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(WindowSystemDrawingAfter, DrawsWhereTheWindowIsNowAsANewContextDoes) {
    GetParam().change(*this);
    // Computed after the change, so a context that still used the place it had drawn at before
    // would miss it.
    const Rect expected = expected_box(control);
    EXPECT_EQ(drawn_box(kept_dc, control), expected) << "through the context made before";
    std::uint32_t fresh_dc = device.gdi().create_window_dc(control);
    EXPECT_EQ(drawn_box(fresh_dc, control), expected) << "through a new context";
    device.gdi().delete_dc(fresh_dc);
}

// Whatever changes a window's rectangle, frame or parent after it is made tells the window
// tree so; the cases that do it by hand stand for that.
INSTANTIATE_TEST_SUITE_P(
    Changes, WindowSystemDrawingAfter,
    ::testing::Values(
        LayoutCase{"NothingChanges", [](WindowSystemDrawing&) {}},
        LayoutCase{"AnotherControlIsMade",
                   [](WindowSystemDrawing& t) {
                       // Placed at x = 70, to the right of the control, which ends at 65, so the
                       // two do not overlap.
                       t.framed_child(t.panel, {70, 5, 40, 20});
                   }},
        LayoutCase{"AnotherControlIsDestroyed",
                   [](WindowSystemDrawing& t) {
                       t.windows().destroy_window(t.framed_child(t.panel, {70, 5, 40, 20}));
                   }},
        LayoutCase{"ThePanelIsHiddenAndShownAgain",
                   [](WindowSystemDrawing& t) {
                       t.windows().show(t.panel, false);
                       t.windows().show(t.panel, true);
                   }},
        LayoutCase{"AnotherWindowComesToTheFront",
                   [](WindowSystemDrawing& t) {
                       // The new window overlaps the top-level one on the screen. Each draws on
                       // its own surface, so the box must stay the same.
                       t.windows().set_foreground(t.top_level(t.system, {0, 0, 50, 50}));
                   }},
        LayoutCase{"ThePanelMoves",
                   [](WindowSystemDrawing& t) {
                       t.mutable_window(t.panel).rect = {40, 60, 120, 100};
                       t.windows().windows().layout_changed();
                   }},
        LayoutCase{"TheControlGrowsPastThePanel",
                   [](WindowSystemDrawing& t) {
                       // At 300 by 300 the control is larger than the panel and the top-level
                       // window, so what remains is what the client areas around it let through.
                       t.mutable_window(t.control).rect = {50, 40, 300, 300};
                       t.windows().windows().layout_changed();
                   }},
        LayoutCase{"ThePanelLosesItsFrame",
                   [](WindowSystemDrawing& t) {
                       t.mutable_window(t.panel).ex_style = 0;
                       t.windows().windows().layout_changed();
                   }},
        LayoutCase{"TheControlMovesToAnotherPanel",
                   [](WindowSystemDrawing& t) {
                       // The new panel is 50 by 50 and the control, at (5, 5), is 60 wide, so
                       // moving it there also cuts off its right part.
                       WindowHandle other = t.framed_child(t.top, {130, 130, 50, 50});
                       // The tree holds the relation twice, in the parent's list of children and
                       // in the child's parent. Both lists and the handle are changed before
                       // layout_changed is called, so that it finds them in agreement.
                       std::erase(t.mutable_window(t.panel).children, t.control);
                       t.mutable_window(other).children.push_back(t.control);
                       t.mutable_window(t.control).parent = other;
                       t.windows().windows().layout_changed();
                   }},
        LayoutCase{"ManyWindowsComeAndGoMeanwhile",
                   [](WindowSystemDrawing& t) {
                       // Each window is drawn on once, so that its place has been looked up before
                       // it goes. Those whose number divides by 3 stay, 34 of the 100, and the
                       // other 66 are destroyed. The control's own place does not change through
                       // any of this.
                       for (int i = 0; i < 100; ++i) {
                           WindowHandle made = t.framed_child(t.panel, {i % 50, i % 30, 10, 10});
                           std::uint32_t dc = t.device.gdi().create_window_dc(made);
                           t.device.gdi().fill(dc, {0, 0, 1, 1}, WindowSystemDrawing::kInk);
                           t.device.gdi().delete_dc(dc);
                           if (i % 3)
                               t.windows().destroy_window(made);
                       }
                   }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WindowSystemDrawing, AContextOverAWindowThatIsGoneDrawsNothing) {
    // Destroying the top-level window takes the panel and the control with it, so the context's
    // window is gone although it was not destroyed by name.
    ASSERT_TRUE(windows().destroy_window(top));
    EXPECT_FALSE(device.gdi().fill(kept_dc, {0, 0, 10, 10}, kInk));
    EXPECT_EQ(windows().windows().find(control), nullptr);
    EXPECT_EQ(windows().windows().find(top), nullptr);
}

// Windows whose handles are far apart may share the place where a window found last is kept.
TEST_F(WindowSystemDrawing, EachOfManyWindowsIsFoundAndDrawnOnAsItself) {
    std::vector<std::pair<WindowHandle, std::uint32_t>> made;
    for (int i = 0; i < 80; ++i) {
        // The widths run from 20 to 26 and repeat after seven windows, so drawing on a neighbour
        // by mistake would give a box of another width.
        WindowHandle handle = top_level(system, {i, i, 20 + i % 7, 20});
        made.emplace_back(handle, device.gdi().create_window_dc(handle));
    }
    // In the second round each window is looked up again after all the others have been, when
    // anything remembered for it may have been displaced by another.
    for (int round = 0; round < 2; ++round) {
        for (const auto& [handle, dc] : made) {
            ASSERT_EQ(windows().windows().find(handle)->handle, handle);
            // A top-level window without a frame fills its whole surface, so the box starts at (0,
            // 0) wherever the window stands on the screen.
            EXPECT_EQ(drawn_box(dc, handle), (Rect{0, 0, window(handle).rect.width, 20}));
        }
    }
}

} // namespace
