/*
 * Checks the simulated device piece by piece: its clock, blocking waits, named events, processes,
 * handles, message queue and program resources. The timing tests schedule events first; a blocking
 * call such as wait or get_message then moves the device time forward, runs what falls due and
 * stops at a signal, a message, its own timeout or the time limit. That is why they can assert
 * exact milliseconds. Each test builds its own objects, so nothing carries over from one to the
 * next.
 */
#include "device/Device.h"
#include "platform/host/SystemHost.h"

#include <gtest/gtest.h>

#include <optional>
#include <thread>
#include <vector>

namespace {

// run_next returns false once nothing is left to run, which ends the loop. The time moves to each
// event as it runs and stays at the last one, 20; the cancelled event at 15 adds nothing.
TEST(Clock, RunsEventsInTimeOrderAndEqualTimesInSchedulingOrder) {
    device::Clock clock;
    std::string order;
    clock.schedule_at(20, [&] { order += 'c'; });
    clock.schedule_at(10, [&] { order += 'a'; });
    clock.schedule_at(10, [&] { order += 'b'; });
    auto cancelled = clock.schedule_at(15, [&] { order += 'x'; });
    clock.cancel(cancelled);
    while (clock.run_next(device::kForever)) {
    }
    EXPECT_EQ(order, "abc");
    EXPECT_EQ(clock.now(), 20u);
}

// An event at a place taken earlier runs among the events due at its time as if it had
// been scheduled when the place was taken.
TEST(Clock, AnEventAtATakenPlaceRunsWhereItWasTaken) {
    // The place is taken after a and before d, so b and c, scheduled last, still run ahead of d.
    // Two events at one place keep their scheduling order, which gives abcd.
    device::Clock clock;
    std::string order;
    clock.schedule_at(10, [&] { order += 'a'; });
    device::Clock::Place place = clock.take_place();
    clock.schedule_at(10, [&] { order += 'd'; });
    clock.schedule_at(10, place, [&] { order += 'b'; });
    clock.schedule_at(10, place, [&] { order += 'c'; });
    EXPECT_EQ(clock.next_due(), 10u);
    while (clock.run_next(device::kForever)) {
    }
    EXPECT_EQ(order, "abcd");
    EXPECT_EQ(clock.next_due(), device::kForever);
}

// While paused, the wall clock the device reads stands still: input given meanwhile comes at
// the device time of the pause, not as much later as the pause lasted.
TEST(Clock, TheWallClockStandsStillWhilePaused) {
    device::Clock clock(device::ClockMode::RealTime);
    clock.pause();
    device::TimeMs at = clock.wall_now();
    // Real time has to pass here, or the equality below could hold for a running clock too.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(clock.wall_now(), at);
    clock.resume();
    EXPECT_GE(clock.wall_now(), at);
}

// A front end that takes input while the device waits for the wall clock: what it
// schedules meanwhile runs at its own time, and the wait goes on to its end.
TEST(Wait, InputScheduledWhileWaitingForTheWallClockComesFirst) {
    device::Device device(device::ClockMode::RealTime);
    auto event = device.create_event(u"e", device::ResetMode::Manual, false).event;
    std::vector<device::TimeMs> waits;
    std::optional<device::TimeMs> set_at;
    // The hook is called with the time the device means to wait for. The first call gets 500, the
    // end of the wait, and schedules an event at 120; the device runs that event first, so the
    // wait ends at 120 and not at 500.
    device.clock().set_wall_wait([&](device::TimeMs when) {
        waits.push_back(when);
        if (waits.size() == 1)
            device.clock().schedule_at(120, [&] {
                set_at = device.now();
                event->set();
            });
    });
    EXPECT_EQ(device.wait(*event, 500), device::WaitOutcome::Signalled);
    EXPECT_EQ(set_at, 120u);
    EXPECT_EQ(device.now(), 120u);
    EXPECT_EQ(waits, std::vector<device::TimeMs>({500}));
    device.sleep(80);
    EXPECT_EQ(device.now(), 200u);
    EXPECT_EQ(waits, std::vector<device::TimeMs>({500, 200}));
}

// The timeout counts from the start of each wait. The first runs from 0 to 500 and misses the
// event at 700; the second starts at 500, could last until 1000 and ends at 700 instead.
TEST(Wait, ReturnsWhenSignalledOrAtTheTimeout) {
    device::Device device;
    auto event = device.create_event(u"e", device::ResetMode::Manual, false).event;
    device.clock().schedule_at(700, [&] { event->set(); });
    EXPECT_EQ(device.wait(*event, 500), device::WaitOutcome::TimedOut);
    EXPECT_EQ(device.now(), 500u);
    EXPECT_EQ(device.wait(*event, 500), device::WaitOutcome::Signalled);
    EXPECT_EQ(device.now(), 700u);
    EXPECT_TRUE(event->is_signalled()) << "a manual-reset event stays set";
}

// The event starts set, so the first wait succeeds even with a timeout of 0, and that success
// resets it; the second wait runs out its 20 ms.
TEST(Wait, ASatisfiedWaitConsumesAnAutomaticEvent) {
    device::Device device;
    auto event = device.create_event(u"e", device::ResetMode::Automatic, true).event;
    EXPECT_EQ(device.wait(*event, 0), device::WaitOutcome::Signalled);
    EXPECT_EQ(device.wait(*event, 20), device::WaitOutcome::TimedOut);
}

// A pulse releases a wait that has begun and leaves the event reset; with nobody waiting
// it is lost.
TEST(Wait, APulseReleasesOnlyAWaitThatHasBegun) {
    for (device::ResetMode mode : {device::ResetMode::Manual, device::ResetMode::Automatic}) {
        device::Device device;
        auto event = device.create_event(u"e", mode, false).event;
        device.clock().schedule_at(300, [&] { event->pulse(); });
        device.clock().schedule_at(600, [&] { event->pulse(); });
        EXPECT_EQ(device.wait(*event, 500), device::WaitOutcome::Signalled);
        EXPECT_EQ(device.now(), 300u);
        EXPECT_FALSE(event->is_signalled());
        // Runs the second pulse, due at 600, outside any wait. Had it left the event set, the wait
        // that starts at 700 would succeed.
        device.run_until(700);
        EXPECT_EQ(device.wait(*event, 100), device::WaitOutcome::TimedOut)
            << "the pulse at 600 ms came while nobody waited";
    }
}

TEST(Wait, StopsTheRunAtTheTimeLimit) {
    device::Device device;
    device.set_time_limit(1000);
    auto event = device.create_event(u"", device::ResetMode::Manual, false).event;
    EXPECT_THROW(device.wait(*event, 3000), device::TimeLimitReached);
    EXPECT_EQ(device.now(), 1000u);
}

// The world may end the run earlier while the system blocks (a window closed): every
// blocking call stops at the new limit.
TEST(Wait, EveryBlockingCallStopsAtATimeLimitBroughtCloser) {
    // Left alone, each of these would block past 600 ms: the sleep and the wait until 1000,
    // get_message until the timer set below is due at 900.
    const std::function<void(device::Device&)> blocking[] = {
        [](device::Device& device) { device.sleep(1000); },
        [](device::Device& device) {
            auto event = device.create_event(u"", device::ResetMode::Manual, false).event;
            device.wait(*event, 1000);
        },
        [](device::Device& device) { device.get_message(); },
    };
    for (std::size_t i = 0; i < std::size(blocking); ++i) {
        device::Device device;
        device.messages().set_timer(0x10000, 1, 900, 0);
        std::vector<device::TimeMs> ran;
        // The event at 300 lowers the limit to the present moment, so the call must stop there and
        // the event at 600 must not run. The time is captured by copy because the loop variable is
        // gone when the event runs.
        for (device::TimeMs at : {100, 300, 600})
            device.clock().schedule_at(at, [&ran, &device, at] {
                ran.push_back(at);
                if (at == 300)
                    device.set_time_limit(300);
            });
        EXPECT_THROW(blocking[i](device), device::TimeLimitReached) << i;
        EXPECT_EQ(device.now(), 300u) << i;
        EXPECT_EQ(ran, std::vector<device::TimeMs>({100, 300})) << i;
    }
}

TEST(NamedEvents, AreSharedByNameWhileSomeoneHoldsThem) {
    device::Device device;
    auto first = device.create_event(u"__E__", device::ResetMode::Manual, false);
    auto second = device.create_event(u"__E__", device::ResetMode::Automatic, true);
    EXPECT_FALSE(first.already_existed);
    EXPECT_TRUE(second.already_existed);
    EXPECT_EQ(first.event, second.event);
    EXPECT_FALSE(second.event->is_signalled()) << "opening an existing event ignores the flags";
    // Both results hold the same event, so both must be dropped before the name is free again;
    // keeping either would make the last call report an existing event.
    first = {};
    second = {};
    EXPECT_FALSE(device.create_event(u"__E__", device::ResetMode::Manual, false).already_existed);
}

// The program is launched in a different letter case from its installed path, yet the process
// takes its name from the installed one. It ends 250 ms after its launch at 0, which signals the
// process object and releases the wait.
TEST(Processes, AreFoundByPathWithoutRegardToCaseAndEndAsScripted) {
    device::Device device;
    device::Program program;
    program.path = u"\\SDMMC\\App.exe";
    program.exits_after = 250;
    device.install(program);
    auto launched = device.launch(u"\\sdmmc\\APP.EXE", 0);
    ASSERT_TRUE(launched.process);
    EXPECT_EQ(launched.process->exe_name(), u"App.exe");
    EXPECT_EQ(device.wait(*launched.process, device::kForever), device::WaitOutcome::Signalled);
    EXPECT_EQ(device.now(), 250u);
    EXPECT_EQ(device.launch(u"\\SDMMC\\Other.exe", 0).error, device::LaunchError::FileNotFound);
}

TEST(Processes, ARefusingProcessSurvivesTermination) {
    device::Device device;
    device::Program program;
    program.path = u"\\A.exe";
    program.refuses_termination = true;
    auto process = device.start_process(program, 0);
    EXPECT_FALSE(device.terminate(*process, 0, "test"));
    EXPECT_TRUE(process->is_running());
    EXPECT_EQ(device.running_processes().size(), 1u);
}

TEST(Handles, AreThirtyTwoBitValuesThatCloseOnce) {
    device::HandleTable table;
    auto handle =
        table.open(std::make_shared<device::Event>(u"", device::ResetMode::Manual, false));
    EXPECT_NE(handle, device::kNullHandle);
    EXPECT_NE(handle, device::kInvalidHandle);
    EXPECT_NE(table.get(handle), nullptr); // looked up just before it is closed
    EXPECT_TRUE(table.close(handle));
    EXPECT_FALSE(table.close(handle));
    EXPECT_EQ(table.get(handle), nullptr);
}

// Many handles looked up in turn, then every other one closed: each finds its own object
// until it is closed, and nothing after.
TEST(Handles, EachFindsItsOwnObjectUntilItIsClosed) {
    device::HandleTable table;
    std::vector<std::pair<device::Handle, device::KernelObject*>> opened;
    for (int i = 0; i < 20; ++i) {
        auto event = std::make_shared<device::Event>(u"", device::ResetMode::Manual, false);
        // The raw pointer is only an identity to compare with: the table takes over the sole
        // owning reference on the next line, so the object may be gone once its handle is closed.
        device::KernelObject* object = event.get();
        opened.emplace_back(table.open(std::move(event)), object);
    }
    for (int round = 0; round < 2; ++round)
        for (const auto& [handle, object] : opened)
            EXPECT_EQ(table.get(handle), object);
    for (std::size_t i = 0; i < opened.size(); i += 2)
        EXPECT_TRUE(table.close(opened[i].first));
    for (std::size_t i = 0; i < opened.size(); ++i)
        EXPECT_EQ(table.get(opened[i].first), i % 2 ? opened[i].second : nullptr) << i;
    EXPECT_EQ(table.open_count(), 10u);
}

// What a handle is shown as and whether a wait on it is refused follow from the object's
// kind: a snapshot is the one kind nobody waits on.
TEST(Handles, EachKindOfObjectIsWaitableButASnapshot) {
    auto process = std::make_shared<device::Process>(0x1006, 0, device::Program{});
    struct Case {
        std::shared_ptr<device::KernelObject> object;
        device::ObjectType type;
        bool waitable;
    };
    const Case cases[] = {
        {std::make_shared<device::Event>(u"", device::ResetMode::Manual, false),
         device::ObjectType::Event, true},
        {process, device::ObjectType::Process, true},
        {std::make_shared<device::Thread>(process), device::ObjectType::Thread, true},
        {std::make_shared<device::Snapshot>(std::vector<device::ProcessRecord>{}),
         device::ObjectType::Snapshot, false},
    };
    device::HandleTable table;
    for (const Case& c : cases) {
        const device::KernelObject* object = table.get(table.open(c.object));
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->type(), c.type);
        EXPECT_EQ(object->is_waitable(), c.waitable) << static_cast<int>(c.type);
    }
    // The thread was made from the same process but is counted under its own type, so one process
    // handle is open, not two.
    EXPECT_EQ(table.open_count(device::ObjectType::Process), 1u);
}

} // namespace

namespace {

// Both are ready at 100 ms. The timer was set first, yet the posted message comes out ahead of it
// and the timer message, with the timer's id in wparam, follows.
TEST(MessageQueue, PostedMessagesComeBeforeDueTimers) {
    device::Device device;
    device.set_time_limit(10000);
    device.messages().set_timer(0x10, 1, 100, device.now());
    device.clock().schedule_at(100, [&] { device.messages().post({0x10, 0x0400, 7, 0}); });
    device::Message first = device.get_message();
    EXPECT_EQ(first.id, 0x0400u);
    EXPECT_EQ(device.now(), 100u);
    device::Message second = device.get_message();
    EXPECT_EQ(second.id, device::MessageId::Timer);
    EXPECT_EQ(second.wparam, 1u);
}

// The periods that ended at 100, 200 and 300 are not made up for: one message comes at 350 and the
// next a full period later, at 450, not at 400.
TEST(MessageQueue, ALateTimerFiresOnceAndThenKeepsItsPeriod) {
    device::Device device;
    device.set_time_limit(10000);
    device.messages().set_timer(0x10, 1, 100, device.now());
    device.clock().schedule_at(350, [] {});
    device.run_until(350); // the thread was busy for 3.5 periods
    EXPECT_EQ(device.get_message().id, device::MessageId::Timer);
    EXPECT_EQ(device.now(), 350u);
    EXPECT_EQ(device.get_message().id, device::MessageId::Timer);
    EXPECT_EQ(device.now(), 450u);
}

// Setting the timer again at 60 drops the period that would have ended at 100 and counts 10000
// from the new start, so the message comes at 10060. The limit of 20000 leaves room for it.
TEST(MessageQueue, SettingARunningTimerRestartsItWithTheNewPeriod) {
    device::Device device;
    device.set_time_limit(20000);
    device.messages().set_timer(0x10, 2, 100, device.now());
    device.run_until(60);
    device.messages().set_timer(0x10, 2, 10000, device.now());
    EXPECT_EQ(device.get_message().wparam, 2u);
    EXPECT_EQ(device.now(), 10060u);
    EXPECT_TRUE(device.messages().kill_timer(0x10, 2));
    EXPECT_THROW(device.get_message(), device::TimeLimitReached);
    EXPECT_EQ(device.now(), 20000u);
}

// A program image whose resources cannot be read still loads, with no resources and the
// reason kept.
TEST(Module, AMalformedResourceImageGivesNoResources) {
    // An empty image and one of only three bytes are both accepted without an exception; a lookup
    // then gives null and resource_error holds the reason.
    const std::uint8_t truncated[] = {0x00, 0x00, 0x00};
    for (std::span<const std::uint8_t> image :
         {std::span<const std::uint8_t>(), std::span<const std::uint8_t>(truncated)}) {
        device::Module module(device::Module::kSystemModuleHandle, image);
        EXPECT_EQ(module.find_resource(device::ResourceType::Dialog, 102), nullptr);
        EXPECT_FALSE(module.resource_error().empty());
    }
}

// Changes replace an entry's data (or add the entry) and take entries out; the rest of the
// image stays as it is.
TEST(Module, ChangesReplaceAndRemoveEntriesOfTheImage) {
    // Bitmap 141 is replaced, 150 is added and icon 128 is taken out. The second module is built
    // from the same image without changes, to show that the image itself is not altered.
    std::span<const std::uint8_t> image = platform::system_resource_image();
    device::ResourceChanges changes;
    changes.replaced.push_back({{device::ResourceType::Bitmap, 141}, {1, 2, 3}});
    changes.replaced.push_back({{device::ResourceType::Bitmap, 150}, {4, 5}});
    changes.removed.push_back({device::ResourceType::GroupIcon, 128});
    device::Module original(device::Module::kSystemModuleHandle, image);
    device::Module changed(device::Module::kSystemModuleHandle, image, changes);

    const device::ResourceEntry* replaced =
        changed.find_resource(device::ResourceType::Bitmap, 141);
    ASSERT_NE(replaced, nullptr);
    EXPECT_EQ(std::vector<std::uint8_t>(replaced->data.begin(), replaced->data.end()),
              (std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_EQ(replaced->language,
              original.find_resource(device::ResourceType::Bitmap, 141)->language);
    // An entry can also be found from the address of its data, which has to work for replaced data
    // as well.
    EXPECT_EQ(changed.resource_at(replaced->data.data()), replaced);
    ASSERT_NE(changed.find_resource(device::ResourceType::Bitmap, 150), nullptr);
    EXPECT_EQ(changed.find_resource(device::ResourceType::Bitmap, 150)->data.size(), 2u);
    EXPECT_EQ(changed.find_resource(device::ResourceType::GroupIcon, 128), nullptr);
    EXPECT_NE(original.find_resource(device::ResourceType::GroupIcon, 128), nullptr);
    // The addresses are compared, not the contents: an untouched entry points into the image
    // instead of holding a copy, so the image must outlive the module.
    EXPECT_EQ(changed.find_resource(device::ResourceType::Bitmap, 140)->data.data(),
              original.find_resource(device::ResourceType::Bitmap, 140)->data.data());
}

} // namespace
