#pragma once

#include "KernelObject.h"

#include <cstdint>
#include <functional>
#include <string>

namespace device {

enum class ResetMode { Manual, Automatic };

// A (possibly named) event with the 32-bit data word that the setting side attaches.
class Event final : public KernelObject {
public:
    Event(std::u16string name, ResetMode reset_mode, bool initially_set)
        : KernelObject(ObjectType::Event), m_name(std::move(name)), m_reset_mode(reset_mode),
          m_signalled(initially_set) {}

    bool is_signalled() const override { return m_signalled; }
    void on_wait_satisfied() override {
        if (m_reset_mode == ResetMode::Automatic)
            m_signalled = false;
        if (m_wait_observer)
            m_wait_observer();
    }

    const std::u16string& name() const { return m_name; }
    ResetMode reset_mode() const { return m_reset_mode; }
    std::uint32_t data() const { return m_data; }

    void set() {
        m_signalled = true;
        if (m_waiter)
            m_waiter();
    }
    // Someone outside the system's thread who waits on the event and hears when it is set.
    void set_waiter(std::function<void()> waiter) { m_waiter = std::move(waiter); }
    // Someone outside the system's thread who hears when a wait on the event has returned
    // because the event was set.
    void set_wait_observer(std::function<void()> observer) {
        m_wait_observer = std::move(observer);
    }
    void reset() { m_signalled = false; }
    // Releases whoever waits on the event now and leaves it reset, as PulseEvent does; with
    // nobody waiting the pulse is lost. The world's waiter hears only of set().
    void pulse() {
        ++m_releases;
        m_signalled = false;
    }
    std::uint64_t releases() const override { return m_releases; }
    void set_data(std::uint32_t data) { m_data = data; }

private:
    std::u16string m_name;
    ResetMode m_reset_mode;
    bool m_signalled;
    std::uint32_t m_data = 0;
    std::uint64_t m_releases = 0;
    std::function<void()> m_waiter;
    std::function<void()> m_wait_observer;
};

} // namespace device
