// Records one platform call in the device's trace: opened when made, with each argument
// by its parameter name and as a typed value, and finished with its result when it returns.
#pragma once

#include "LastError.h"

#include "trace/Trace.h"

#include <windef.h>

namespace platform {

using trace::Field;
using trace::Value;

// What the platform the program runs on gives every call: whether it is there (calls can be
// made, and traced), its trace, and its time in milliseconds.
bool platform_running();
trace::Trace& program_trace();
trace::TimeMs program_time();

// The trace, and the time where the platform keeps it in memory, bound by a back end that
// has them at hand, so that every call reads them in place; where one is not bound, the
// call asks the platform for it.
struct CallContext {
    trace::Trace* trace = nullptr;
    const trace::TimeMs* time = nullptr;
};
extern CallContext g_call_context;

inline trace::Trace& call_trace() {
    return g_call_context.trace ? *g_call_context.trace : program_trace();
}
inline trace::TimeMs call_time() {
    return g_call_context.time ? *g_call_context.time : program_time();
}

// A call's name: a literal, whose length is known where the call is made.
struct CallName {
    template <std::size_t L> CallName(const char (&name)[L]) : text(name, L - 1) {}
    std::string_view text;
};

// A call's entry, from when the call is made until it returns.
class CallRecord {
public:
    // The `count` arguments stay at `args` until the call returns.
    [[gnu::always_inline]] CallRecord(CallName name, const Field* args, std::size_t count)
        : m_trace(call_trace()), m_entry(&m_trace.open_call(call_time(), name.text, args, count)) {}
    ~CallRecord() {
        if (m_entry) [[unlikely]]
            cut_short();
    }
    CallRecord(const CallRecord&) = delete;
    CallRecord& operator=(const CallRecord&) = delete;

    // The call succeeds with `value`, recorded as `shown`.
    template <typename T> T returns(T value, Value&& shown) {
        finish(std::move(shown), false);
        return value;
    }
    // The same, reporting the last error it set (ERROR_ALREADY_EXISTS, say).
    template <typename T> T returns_with_error(T value, Value&& shown) {
        finish(std::move(shown), true);
        return value;
    }
    // The call fails: it sets the last error and returns `value`.
    template <typename T> T fails(T value, Value&& shown, DWORD error) {
        set_last_error(error);
        finish(std::move(shown), true);
        return value;
    }
    void returns_nothing() { finish(Value(), false); }
    // What the call gave back through a parameter, or a further fact of its result.
    void gives(const char* name, Value value) { m_entry->out.push_back({name, std::move(value)}); }

private:
    // A call that does not return normally was cut short by the end of the run.
    void cut_short();
    void finish(Value&& result, bool with_error) {
        m_entry->result = std::move(result);
        if (with_error)
            m_entry->error = last_error();
        m_trace.finish(*m_entry, call_time());
        m_entry = nullptr;
    }

    trace::Trace& m_trace;
    trace::TraceEntry* m_entry;
};

// Records one call, made as
//     TracedCall call{"Name", {{"first", value}, {"second", value}}};
// Its arguments are made in place, in the call's own object, where its entry reads them.
template <std::size_t N> struct TracedCall {
    CallName name;
    Field args[N];
    CallRecord record{name, args, N};

    operator CallRecord&() { return record; }
    template <typename T> T returns(T value, Value&& shown) {
        return record.returns(value, std::move(shown));
    }
    template <typename T> T returns_with_error(T value, Value&& shown) {
        return record.returns_with_error(value, std::move(shown));
    }
    template <typename T> T fails(T value, Value&& shown, DWORD error) {
        return record.fails(value, std::move(shown), error);
    }
    void returns_nothing() { record.returns_nothing(); }
    void gives(const char* name, Value value) { record.gives(name, std::move(value)); }
};
template <std::size_t L, std::size_t N>
TracedCall(const char (&)[L], Field (&&)[N]) -> TracedCall<N>;
template <std::size_t N> TracedCall(CallName, Field (&&)[N]) -> TracedCall<N>;

// Fails with FALSE and the last error.
BOOL fail(CallRecord& call, DWORD error);

// The trace's view of the platform's types.
Value string_value(LPCWSTR text);   // the text, or a NULL pointer
Value resource_value(LPCWSTR name); // an ordinal, or a name
Value rect_value(const RECT* rect);
Value colour_value(COLORREF colour);
Value message_id_value(UINT message); // its name, or its number in hex
// A message's lParam as a call that passes it on records it: a number, or, where it points
// into the caller's memory, a pointer (a text by its text), so that no address is recorded.
Value message_lparam_value(UINT message, LPARAM lParam);
// What the message's receiver gave back through its lParam: the text WM_GETTEXT copied.
void give_message_output(CallRecord& call, UINT message, WPARAM wParam, LPARAM lParam);

// Every call records a few of these: kept inline.
inline Value bool_value(BOOL value) {
    return Value::boolean(value != FALSE);
}
inline Value number_value(DWORD value) { // decimal
    return Value::number(value);
}
inline Value hex_value(DWORD value) { // 0x and 8 hex digits
    return Value::number(value, trace::Base::Hex8);
}
inline Value byte_value(unsigned value) { // 0x and 2 hex digits
    return Value::number(value & 0xFF, trace::Base::Hex2);
}
inline Value int_value(long long value) {
    return Value::integer(value);
}
inline Value pointer_value(const void* pointer) {
    return Value::pointer(pointer != nullptr);
}
// Handles are 32-bit values on the target; the trace keeps them so.
inline Value object_value(const void* handle, trace::HandleKind kind) {
    return Value::handle(static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(handle)),
                         kind);
}
inline Value window_value(HWND window) {
    return object_value(window, trace::HandleKind::Window);
}

} // namespace platform
