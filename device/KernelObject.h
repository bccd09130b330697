#pragma once

#include <cstdint>

namespace device {

enum class ObjectType { Event, Process, Thread, Snapshot };

// A kernel object that handles refer to. Waitable objects report whether they are
// signalled; a satisfied wait lets the object consume the signal (auto-reset events).
class KernelObject {
public:
    virtual ~KernelObject() = default;
    virtual ObjectType type() const = 0;
    virtual bool is_waitable() const { return false; }
    virtual bool is_signalled() const { return false; }
    virtual void on_wait_satisfied() {}
};

} // namespace device
