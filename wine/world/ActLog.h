#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace world {

// Lines "<ms>\t<who>\t<what>" on stdout, ms from a tick-count origin; one line at a time
// from any thread. Without an origin yet, lines wait and come out, with their own times
// (negative ones before the origin), once it is set.
class ActLog {
public:
    explicit ActLog(std::string who) : m_who(std::move(who)) {}
    ActLog(std::string who, std::uint64_t origin) : m_who(std::move(who)), m_origin(origin) {}

    void set_origin(std::uint64_t origin);
    std::int64_t now() const; // 0 until the origin is set
    void act(const std::string& what);
    void warning(const std::string& what) { act("warning\t" + what); }

private:
    struct Waiting {
        std::uint64_t tick;
        std::string what;
    };
    void print(std::uint64_t tick, const std::string& what) const;

    std::string m_who;
    std::uint64_t m_origin = 0;
    std::vector<Waiting> m_waiting;
    std::mutex m_mutex;
};

std::string hex8(std::uint32_t value);

} // namespace world
