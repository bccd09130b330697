#pragma once

#include "KernelObject.h"
#include "RecentlyFound.h"

#include <cstdint>
#include <memory>
#include <unordered_map>

namespace device {

// 32-bit handle values as the kernel hands them out. 0 and 0xFFFFFFFF are never used.
using Handle = std::uint32_t;

inline constexpr Handle kNullHandle = 0;
inline constexpr Handle kInvalidHandle = 0xFFFFFFFF;

// Handles to kernel objects. An object lives while a handle or the kernel itself
// (a running process, a driver's event) holds a reference to it.
class HandleTable {
public:
    Handle open(std::shared_ptr<KernelObject> object);
    // A call looks up the same handle a few times in a row (to show it, to check it, to use
    // it), and a program keeps coming back to the few it waits on: the handles last found
    // are kept in front of the table, each in the place its value gives.
    KernelObject* get(Handle handle) const {
        if (KernelObject* recent = m_recent.find(handle)) [[likely]]
            return recent;
        return look_up(handle);
    }
    std::shared_ptr<KernelObject> share(Handle handle) const;
    template <typename T> T* get_as(Handle handle, ObjectType type) const {
        KernelObject* object = get(handle);
        return object && object->type() == type ? static_cast<T*>(object) : nullptr;
    }
    bool close(Handle handle);
    std::size_t open_count() const { return m_entries.size(); }
    std::size_t open_count(ObjectType type) const;

private:
    KernelObject* look_up(Handle handle) const;

    std::unordered_map<Handle, std::shared_ptr<KernelObject>> m_entries;
    mutable RecentlyFound<KernelObject, 8> m_recent;
    Handle m_next = 0x00000104;
};

} // namespace device
