/*
 * Pairs a named event with a 4-byte shared mapping, so another process opening both names can be
 * signalled and read the word. create comes before the other calls; whatever it opened before
 * failing is released by the destructor.
 */
#include "DataEvent.h"

namespace world {

DataEvent::~DataEvent() {
    if (m_word)
        UnmapViewOfFile(const_cast<LONG*>(m_word));
    if (m_mapping)
        CloseHandle(m_mapping);
    if (m_event)
        CloseHandle(m_event);
}

bool DataEvent::create(const std::wstring& name, bool manual_reset, bool initially_set) {
    m_event = CreateEventW(nullptr, manual_reset, initially_set, name.c_str());
    if (!m_event)
        return false;
    std::wstring mapping_name = name + L".data";
    m_mapping = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(DWORD),
                                   mapping_name.c_str());
    if (!m_mapping)
        return false;
    void* view = MapViewOfFile(m_mapping, FILE_MAP_ALL_ACCESS, 0, 0, sizeof(DWORD));
    if (!view)
        return false;
    m_word = static_cast<volatile LONG*>(view);
    return true;
}

void DataEvent::set_data(std::uint32_t data) {
    InterlockedExchange(m_word, static_cast<LONG>(data));
}

std::uint32_t DataEvent::data() const {
    // Writes 0 only where 0 already stands, so this is an atomic read.
    return static_cast<std::uint32_t>(InterlockedCompareExchange(m_word, 0, 0));
}

} // namespace world
