#include "TracedCall.h"

#include "device/Text.h"

#include <cstdio>

namespace platform {

TracedCall::TracedCall(const char* name, std::vector<std::string> args)
    : m_index(current_device().trace().open_call(current_device().now(), name, std::move(args))) {}

// A call that does not return normally was cut short by the end of the run.
TracedCall::~TracedCall() {
    if (!m_finished)
        finish("(not returned: the run ended)");
}

void TracedCall::finish(std::string shown) {
    m_finished = true;
    device::Device& device = current_device();
    device.trace().finish_call(m_index, device.now(), std::move(shown));
}

std::string show_value(std::uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(value));
    return text;
}

std::string show_handle(HANDLE handle) {
    if (!handle)
        return "NULL";
    device::Handle value = to_device_handle(handle);
    return value == device::kInvalidHandle ? "INVALID_HANDLE_VALUE" : show_value(value);
}

std::string show_string(LPCWSTR text) {
    if (!text)
        return "NULL";
    std::u16string_view view(text);
    return "\"" + device::to_utf8(view) + "\"";
}

std::string show_bool(BOOL value) {
    return value ? "TRUE" : "FALSE";
}

std::string show_dword(DWORD value) {
    return std::to_string(value);
}

std::string show_pointer(const void* pointer) {
    return pointer ? "&" : "NULL";
}

std::string show_resource(LPCWSTR name) {
    auto value = reinterpret_cast<std::uintptr_t>(name);
    if ((value >> 16) == 0)
        return std::to_string(value);
    return show_string(name);
}

BOOL fail(TracedCall& call, DWORD error) {
    set_last_error(error);
    return call.returns<BOOL>(FALSE, with_error("FALSE"));
}

std::string with_error(std::string shown) {
    return shown + " (error " + std::to_string(last_error()) + ")";
}

} // namespace platform

namespace platform {

std::string show_window(HWND window) {
    return window ? show_value(value_of(window)) : "NULL";
}

std::string show_byte(unsigned value) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", value & 0xFF);
    return text;
}

std::string show_int(long long value) {
    return std::to_string(value);
}

} // namespace platform
