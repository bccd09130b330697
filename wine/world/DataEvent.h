#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

namespace world {

// A named event with its data word: a 4-byte named mapping "<name>.data", the DWORD at
// offset 0, as the system's Win32 back end keeps event data.
class DataEvent {
public:
    DataEvent() = default;
    ~DataEvent();
    DataEvent(const DataEvent&) = delete;
    DataEvent& operator=(const DataEvent&) = delete;

    // Creates or opens both; false with GetLastError() on failure.
    bool create(const std::wstring& name, bool manual_reset, bool initially_set);

    void set_data(std::uint32_t data);
    std::uint32_t data() const;
    void set() { SetEvent(m_event); }
    void reset() { ResetEvent(m_event); }
    // Releases what waits on the event now and leaves it reset.
    void pulse() { PulseEvent(m_event); }
    HANDLE handle() const { return m_event; }

private:
    HANDLE m_event = nullptr;
    HANDLE m_mapping = nullptr;
    volatile LONG* m_word = nullptr;
};

} // namespace world
