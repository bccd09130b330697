/*
 * Prints timed lines on stdout, keeping them in m_waiting while the origin is 0. act and
 * set_origin take the mutex and print relies on its caller holding it, so the held lines come out
 * ahead of newer ones.
 */
#include "ActLog.h"

#include <windows.h>

#include <cstdio>

namespace world {

void ActLog::set_origin(std::uint64_t origin) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_origin = origin;
    for (const Waiting& line : m_waiting)
        print(line.tick, line.what);
    m_waiting.clear();
}

std::int64_t ActLog::now() const {
    if (m_origin == 0)
        return 0;
    return static_cast<std::int64_t>(GetTickCount64()) - static_cast<std::int64_t>(m_origin);
}

void ActLog::act(const std::string& what) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_origin == 0)
        m_waiting.push_back({GetTickCount64(), what});
    else
        print(GetTickCount64(), what);
}

void ActLog::print(std::uint64_t tick, const std::string& what) const {
    // Signed, so tick 900 with origin 1000 prints -100.
    long long ms = static_cast<long long>(tick) - static_cast<long long>(m_origin);
    std::printf("%lld\t%s\t%s\n", ms, m_who.c_str(), what.c_str());
    // Flushed so that a reader on a pipe gets the line at once.
    std::fflush(stdout);
}

std::string hex8(std::uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(value));
    return text;
}

} // namespace world
