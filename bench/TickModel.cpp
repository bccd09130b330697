// A lean model of one poll tick, with the kinds of data structures the device uses (an ordered
// clock queue, ordered window timers, windows searched in a list, a handle table, window
// procedures held as functions, a message-map search through the class chain), but nothing
// of the trace: no arguments, no entries.
// Per tick: the message loop's wait for its next message (queues empty, no window to paint,
// the timer not yet due, the clock advances to it, the timer is taken), then its dispatch
// (window lookup, its procedure, the framework's window lookup and message map, the timer
// handler with its two 20 ms waits that time out, default processing through the class's
// procedure).
#include "TickModel.h"

#include "BenchRun.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace bench {

namespace {

using Ms = std::uint64_t;

struct Message {
    std::uint32_t window, id;
    std::uint64_t wparam, lparam;
};
using Procedure = std::function<std::int64_t(const Message&)>;

struct Window {
    std::uint32_t handle;
    bool system, needs_paint;
    Procedure procedure;
};

struct Waitable {
    bool signalled = false;
};

struct ModelClock {
    Ms now = 0;
    std::map<std::pair<Ms, std::uint64_t>, std::function<void()>> queue;

    bool run_next(Ms limit) {
        if (queue.empty() || queue.begin()->first.first > limit)
            return false;
        auto node = queue.extract(queue.begin());
        now = std::max(now, node.key().first);
        node.mapped()();
        return true;
    }
    void advance_to(Ms time) { now = std::max(now, time); }
};

struct Timer {
    Ms period, due;
};

struct ModelDevice {
    ModelClock clock;
    Ms time_limit = ~0ull >> 1;
    std::deque<Message> sent, posted;
    std::optional<std::int64_t> quit;
    std::map<std::pair<std::uint32_t, std::uint64_t>, Timer> timers;
    std::vector<std::shared_ptr<Window>> windows;
    std::vector<std::shared_ptr<Waitable>> handles;

    std::shared_ptr<Window> share(std::uint32_t handle) {
        for (auto& window : windows)
            if (window->handle == handle)
                return window;
        return {};
    }
    Ms next_timer_due() const {
        Ms next = ~0ull;
        for (const auto& [key, timer] : timers)
            next = std::min(next, timer.due);
        return next;
    }
    std::optional<Message> take_due_timer() {
        auto best = timers.end();
        for (auto it = timers.begin(); it != timers.end(); ++it)
            if (it->second.due <= clock.now &&
                (best == timers.end() || it->second.due < best->second.due))
                best = it;
        if (best == timers.end())
            return std::nullopt;
        best->second.due = clock.now + best->second.period;
        return Message{best->first.first, 0x113, best->first.second, 0};
    }
    std::optional<Message> take_ready() {
        if (!sent.empty() || !posted.empty() || quit)
            return std::nullopt;
        for (auto& window : windows)
            if (window->system && window->needs_paint)
                return Message{window->handle, 0xF, 0, 0};
        return take_due_timer();
    }
    Message get_message() {
        for (;;) {
            if (auto message = take_ready())
                return *message;
            Ms next = next_timer_due();
            if (clock.run_next(std::min(next, time_limit)))
                continue;
            clock.advance_to(next);
        }
    }
    bool wait(std::uint32_t handle, Ms timeout) {
        Waitable* object = handles.at(handle).get();
        Ms deadline = clock.now + timeout;
        for (;;) {
            if (object->signalled)
                return true;
            if (!clock.run_next(std::min(deadline, time_limit))) {
                clock.advance_to(deadline);
                return false;
            }
        }
    }
};

struct MapEntry {
    std::uint32_t message;
    int handler;
};
constexpr int kOnTimer = 4;
constexpr MapEntry kDialogMap[] = {{0x110, 1}, {0x6, 2}, {0x2B, 3}, {0x113, kOnTimer}, {0, 0}};
constexpr MapEntry kBaseMap[] = {{0x111, 5}, {0x10, 6}, {0, 0}};

struct Framework {
    ModelDevice& device;
    std::map<std::uint32_t, int> permanent;              // window handle to its object
    std::map<std::uint32_t, Procedure> class_procedures; // for default processing
    long ticks = 0;

    std::int64_t on_timer(const Message& message) {
        if (!device.wait(1, 20) && message.wparam == 1)
            device.wait(2, 20);
        ++ticks;
        Procedure by_default = class_procedures.find(message.window)->second;
        return by_default(message);
    }
    std::int64_t window_procedure(const Message& message) {
        if (permanent.find(message.window) == permanent.end())
            return 0;
        for (const MapEntry* map : {kDialogMap, kBaseMap})
            for (const MapEntry* entry = map; entry->message; ++entry)
                if (entry->message == message.id)
                    return entry->handler == kOnTimer ? on_timer(message) : 0;
        return 0;
    }
};

} // namespace

double tick_model_cpu_ms(long ticks) {
    ModelDevice device;
    Framework framework{device, {}, {}};
    device.handles.resize(3);
    for (auto& handle : device.handles)
        handle = std::make_shared<Waitable>();
    for (std::uint32_t handle = 0x10000; handle < 0x10008; ++handle)
        device.windows.push_back(
            std::make_shared<Window>(Window{handle, handle >= 0x10002, false, {}}));
    constexpr std::uint32_t kDialog = 0x10002;
    device.share(kDialog)->procedure = [&framework](const Message& message) {
        return framework.window_procedure(message);
    };
    framework.permanent[kDialog] = 1;
    framework.class_procedures[kDialog] = [](const Message&) -> std::int64_t { return 0; };
    device.timers[{kDialog, 1}] = {100, 100};
    device.clock.queue.emplace(std::pair<Ms, std::uint64_t>{~0ull >> 2, 1}, [] {}); // far off

    double start = cpu_ms();
    for (long i = 0; i < ticks; ++i) {
        Message message = device.get_message();
        std::shared_ptr<Window> window = device.share(message.window);
        Procedure procedure = window->procedure; // copied, as the device copies it
        procedure(message);
    }
    double spent = cpu_ms() - start;
    if (framework.ticks != ticks)
        return -1;
    return spent;
}

} // namespace bench
