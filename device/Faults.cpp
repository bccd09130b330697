/*
 * Decides whether a call fails by counting it against each matching fault, going on after a hit so
 * that later counts stay right.
 */
#include "Faults.h"

namespace device {

bool Faults::any_call_fails(std::string_view call, std::int64_t argument) {
    bool fails = false;
    for (CallFault& fault : calls) {
        if (fault.call != call || (fault.argument && *fault.argument != argument))
            continue;
        ++fault.seen;
        if (!fault.occurrence || *fault.occurrence == fault.seen)
            fails = true;
    }
    return fails;
}

} // namespace device
