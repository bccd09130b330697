#pragma once

#include "trace/FieldList.h"
#include "trace/TraceValue.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace trace {

// Milliseconds since the run began: device time, or the time of the platform the run is on.
using TimeMs = std::uint64_t;

enum class TraceKind : std::uint8_t {
    Call,    // a platform call the system made
    Message, // a message delivered to one of the system's windows
    Output,  // a line the system wrote to its standard output
    World,   // something the world outside the system did
};

const char* trace_kind_name(TraceKind kind);

using EntryId = std::uint64_t;
inline constexpr EntryId kNoEntry = 0;

// One thing that happened on the device, as typed facts.
struct TraceEntry {
    TraceEntry() = default;
    TraceEntry(const TraceEntry& other);
    TraceEntry& operator=(const TraceEntry& other);

    EntryId id = kNoEntry;
    EntryId parent = kNoEntry; // the call or message being handled when it began
    TraceKind kind = TraceKind::Call;
    TimeMs time = 0; // when it began
    TimeMs end = 0;  // when it ended; the same as `time` for what takes no time
    // The call, the message, "stdout", or the world event (process_started, screen, ...):
    // a literal, or the entry's own copy (see own_name).
    std::string_view name;
    FieldList args;         // parameters, the message's decoded parameters, the event's facts
    Value result;           // none for a call without a value and for what is not a call
    std::vector<Field> out; // what the call gave back besides its result (out parameters)
    std::optional<std::uint32_t> error; // the last error the call set, where it reports one
    bool returned = true;               // false when the run ended while the call was in progress
    bool announced = false;             // its beginning was written before its end

    const Value* arg(std::string_view name) const;
    // Names the entry with a text of its own, for a name that is not a literal.
    void own_name(std::string text);
    // Whether the name is the entry's own copy: one place may hold other names over time,
    // while a literal's place always holds the same text.
    bool has_own_name() const { return name.data() == m_owned_name.data(); }

private:
    std::string m_owned_name;
};

// Receives the entries as they happen, in the order they began. An entry that encloses
// others, or during which device time moves on, is announced with `begun` and completed
// with `finished`; any other entry is only `finished`, once, complete. An announced entry
// stays at the same address until it is finished.
class TraceSink {
public:
    virtual ~TraceSink() = default;
    virtual void begun(const TraceEntry& entry) = 0;
    virtual void finished(const TraceEntry& entry) = 0;
    // False for a sink whose `begun` does nothing: the trace then does not call it. Asked
    // once, when the sink is added.
    virtual bool hears_begun() const { return true; }
};

// The stream of everything that happens on the device. It keeps only the entries still
// open, so that a run of any length takes the same memory; the sinks keep what they need.
class Trace {
public:
    using Arguments = std::initializer_list<Field>;

    void add_sink(TraceSink* sink) {
        m_sinks.push_back(sink);
        if (sink->hears_begun())
            m_begun_sinks.push_back(sink);
    }

    // Opens an entry that lasts until `finish`; entries nest, so the last one opened is
    // the first finished.
    TraceEntry& open(TraceKind kind, TimeMs time, std::string_view name, Arguments args) {
        TraceEntry& entry = push(kind, time, name);
        entry.args.change_own([args](std::vector<Field>& own) { assign_args(own, args); });
        return entry;
    }
    TraceEntry& open(TraceKind kind, TimeMs time, std::string_view name, std::vector<Field>&& args);
    // A call's entry, whose `count` arguments stay at `args` until it is finished.
    TraceEntry& open_call(TimeMs time, std::string_view name, const Field* args,
                          std::size_t count) {
        TraceEntry& entry = push(TraceKind::Call, time, name);
        entry.args.show(args, count);
        return entry;
    }
    // A message being handled: named, its parameters decoded.
    TraceEntry& open_message(TimeMs time, const MessageBits& message);
    void finish(TraceEntry& entry, TimeMs end) {
        if (m_depth == 0 || &entry != m_slots[m_depth - 1].get()) [[unlikely]]
            finished_out_of_order();
        entry.end = end;
        entry.announced = m_depth <= m_announced;
        for (TraceSink* sink : m_sinks)
            sink->finished(entry);
        m_innermost = entry.parent;
        --m_depth;
        if (m_announced > m_depth)
            m_announced = m_depth;
    }
    // An entry that takes no time.
    void record(TraceKind kind, TimeMs time, std::string_view name, Arguments args);
    void record(TraceKind kind, TimeMs time, std::string_view name, std::vector<Field>&& args);

    // Device time moves on: the entries still open are announced.
    void time_moves() { announce_open(); }

private:
    // Every call and message passes here: kept inline.
    TraceEntry& push(TraceKind kind, TimeMs time, std::string_view name) {
        announce_open();
        if (m_depth == m_slots.size())
            add_level();
        TraceEntry& entry = *m_slots[m_depth];
        entry.id = m_next_id++;
        entry.parent = m_innermost;
        m_innermost = entry.id;
        entry.kind = kind;
        entry.time = time;
        entry.end = time;
        entry.name = name;
        entry.result.reset();
        if (!entry.out.empty())
            entry.out.clear();
        entry.error.reset();
        entry.returned = true;
        entry.announced = false;
        ++m_depth;
        return entry;
    }
    // The slot's arguments become `args`, reusing the fields it has.
    static void assign_args(std::vector<Field>& into, Arguments args) {
        const std::size_t count = args.size();
        if (into.size() > count)
            into.resize(count);
        const Field* from = args.begin();
        for (Field& field : into) {
            field.name = from->name;
            field.value = from->value;
            ++from;
        }
        for (; from != args.end(); ++from)
            into.push_back(*from);
    }
    void add_level();
    [[noreturn]] static void finished_out_of_order();
    // An entry's `announced` is set when it finishes, from m_announced: without sinks that
    // hear beginnings, announcing is only moving that mark.
    void announce_open() {
        if (m_announced < m_depth) {
            if (m_begun_sinks.empty())
                m_announced = m_depth;
            else
                announce_pending();
        }
    }
    void announce_pending();

    std::vector<TraceSink*> m_sinks;
    std::vector<TraceSink*> m_begun_sinks; // those of m_sinks that hear `begun`
    // The entries by depth, the open ones below m_depth; a slot keeps its buffers between
    // uses, and its place, so that an open entry can be held while others open inside it.
    std::vector<std::unique_ptr<TraceEntry>> m_slots;
    std::size_t m_depth = 0;
    EntryId m_innermost = kNoEntry; // the id of the entry open innermost
    std::size_t m_announced = 0;    // the open entries announced so far, from the outermost
    EntryId m_next_id = 1;
};

} // namespace trace
