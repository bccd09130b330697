/*
 * Shares one tick count between processes through a named mapping, where 0 means that it is not
 * known yet.
 */
#include "SystemStart.h"

#include "SharedNames.h"

#include <string>

namespace world {

// Each member is checked by itself, so a `create` that stopped halfway is cleaned up too.
SystemStart::~SystemStart() {
    if (m_tick)
        UnmapViewOfFile(const_cast<std::uint64_t*>(m_tick));
    if (m_mapping)
        CloseHandle(m_mapping);
    if (m_event)
        CloseHandle(m_event);
}

bool SystemStart::create() {
    m_mapping = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                   sizeof(std::uint64_t), kSystemStartName);
    if (!m_mapping)
        return false;
    void* view = MapViewOfFile(m_mapping, FILE_MAP_ALL_ACCESS, 0, 0, sizeof(std::uint64_t));
    if (!view)
        return false;
    m_tick = static_cast<volatile std::uint64_t*>(view);
    *m_tick = 0;
    m_event =
        CreateEventW(nullptr, TRUE, FALSE, (std::wstring(kSystemStartName) + L".set").c_str());
    if (!m_event)
        return false;
    // CreateEventW opens an event of that name if one exists and then ignores the initial state,
    // so an old signal has to be cleared here.
    ResetEvent(m_event);
    return SetEnvironmentVariableW(L"TRELVANE_START_SIGNAL", kSystemStartName) != 0;
}

bool read_system_start(std::uint64_t* tick) {
    HANDLE mapping = OpenFileMappingW(FILE_MAP_READ, FALSE, kSystemStartName);
    if (!mapping)
        return false;
    void* view = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, sizeof(std::uint64_t));
    std::uint64_t value = view ? *static_cast<volatile std::uint64_t*>(view) : 0;
    if (view)
        UnmapViewOfFile(view);
    CloseHandle(mapping);
    // A failed view and an unwritten tick both end here, with the caller's value untouched.
    if (value == 0)
        return false;
    *tick = value;
    return true;
}

} // namespace world
