/*
 * Maps each object type to a fixed lower-case word, with "object" for a value outside the
 * enumeration.
 */
#include "KernelObject.h"

namespace device {

const char* object_type_name(ObjectType type) {
    switch (type) {
    case ObjectType::Event:
        return "event";
    case ObjectType::Process:
        return "process";
    case ObjectType::Thread:
        return "thread";
    case ObjectType::Snapshot:
        return "snapshot";
    }
    return "object";
}

} // namespace device
