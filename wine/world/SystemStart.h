#pragma once

#include <windows.h>

#include <cstdint>

namespace world {

// Where the system tells its start: a shared mapping holding the tick count at which the
// system's program started, and the event "<name>.set" that it sets once it has written it
// (see platform/win32/native/StartSignal.h). The world times its story from that moment.
class SystemStart {
public:
    SystemStart() = default;
    ~SystemStart();
    SystemStart(const SystemStart&) = delete;
    SystemStart& operator=(const SystemStart&) = delete;

    // Creates both and names them in TRELVANE_START_SIGNAL for the programs started after;
    // false with GetLastError() on failure.
    bool create();
    HANDLE event() const { return m_event; }
    std::uint64_t tick() const { return m_tick ? *m_tick : 0; }

private:
    HANDLE m_mapping = nullptr;
    HANDLE m_event = nullptr;
    volatile std::uint64_t* m_tick = nullptr;
};

// The system's start as another program of the world reads it; false before it is known.
bool read_system_start(std::uint64_t* tick);

} // namespace world
