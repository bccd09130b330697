#pragma once

#include <cstdint>

namespace device {

enum class ObjectType { Event, Process, Thread, Snapshot };

// A kernel object that handles refer to. Waitable objects report whether they are
// signalled; a satisfied wait lets the object consume the signal (auto-reset events).
class KernelObject {
public:
    virtual ~KernelObject() = default;
    // Kept in the object: a call asks for it on every look-up of a handle.
    ObjectType type() const { return m_type; }
    // Everything but a snapshot can be waited on.
    bool is_waitable() const { return m_type != ObjectType::Snapshot; }
    virtual bool is_signalled() const { return false; }
    virtual void on_wait_satisfied() {}
    // How often the object has released its waiters without staying signalled (a pulsed
    // event); a wait that began before such a release is satisfied by it.
    virtual std::uint64_t releases() const { return 0; }

protected:
    explicit KernelObject(ObjectType type) : m_type(type) {}

private:
    ObjectType m_type;
};

} // namespace device
