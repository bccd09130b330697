// Records one platform call in the device's trace: opened when made, finished with its
// result when it returns.
#pragma once

#include "PlatformContext.h"

#include <windef.h>

#include <string>
#include <vector>

namespace platform {

class TracedCall {
public:
    TracedCall(const char* name, std::vector<std::string> args);
    ~TracedCall();
    TracedCall(const TracedCall&) = delete;
    TracedCall& operator=(const TracedCall&) = delete;

    template <typename T> T returns(T value, std::string shown) {
        finish(std::move(shown));
        return value;
    }
    void finish(std::string shown);

private:
    std::size_t m_index;
    bool m_finished = false;
};

// Sets the last error and finishes the call as failed with FALSE.
BOOL fail(TracedCall& call, DWORD error);

std::string show_handle(HANDLE handle);
std::string show_value(std::uint32_t value); // 0x-prefixed, 8 hex digits
std::string show_string(LPCWSTR text);       // quoted, or NULL
std::string show_bool(BOOL value);
std::string show_dword(DWORD value);
std::string show_pointer(const void* pointer); // NULL or &
std::string show_resource(LPCWSTR name);       // an ordinal, or a quoted name
std::string with_error(std::string shown);     // adds the last error
std::string show_window(HWND window);          // NULL or the handle value
std::string show_int(long long value);
std::string show_byte(unsigned value); // 0x-prefixed, 2 hex digits

} // namespace platform
