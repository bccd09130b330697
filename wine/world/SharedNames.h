#pragma once

#include <string>

namespace world {

// Named objects that the supervisor opens as the device's drivers provide them.
inline constexpr const wchar_t* kKeypadEventName = L"__QZ_KEYPAD_EVENT__";
inline constexpr const wchar_t* kPowerOffEventName = L"__PowerOffRepEvent__";

// The system's start, as its program tells it (SystemStart.h).
inline constexpr const wchar_t* kSystemStartName = L"TrelvaneWorld.system-start";

// Named objects between World and the stand-ins. The exit event of a program carries, in
// its data word, the number (from 1) of the plan's exit line among the exit lines.
inline std::wstring exit_event_name(std::size_t program_index) {
    return L"TrelvaneWorld.exit." + std::to_wstring(program_index);
}

// Set by a stand-in once it has read its plan.
inline std::wstring started_event_name(unsigned long process_id) {
    return L"TrelvaneWorld.started." + std::to_wstring(process_id);
}

} // namespace world
