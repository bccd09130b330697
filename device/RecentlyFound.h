#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace device {

// The objects of a table last found by handle, each in the place its handle gives, kept in
// front of the table: a program looks up the same few handles again and again. Handles go
// up in steps of 1 << StepBits (four unless told), so that those made one after another
// take places side by side.
template <typename Object, std::size_t Places, unsigned StepBits = 2> class RecentlyFound {
public:
    // The object last found for the handle, or nullptr.
    Object* find(std::uint32_t handle) const {
        const Slot& slot = m_slots[place(handle)];
        return slot.handle == handle ? slot.object : nullptr;
    }
    void found(std::uint32_t handle, Object* object) { m_slots[place(handle)] = {handle, object}; }
    // The handle leaves the table.
    void forget(std::uint32_t handle) {
        Slot& slot = m_slots[place(handle)];
        if (slot.handle == handle)
            slot = {};
    }

private:
    struct Slot {
        std::uint32_t handle = 0;
        Object* object = nullptr;
    };
    static std::size_t place(std::uint32_t handle) { return (handle >> StepBits) % Places; }

    std::array<Slot, Places> m_slots{};
};

} // namespace device
