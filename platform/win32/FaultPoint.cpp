// The scenario's faults on Windows: the Windows program is not told them, so none of its
// calls is made to fail.
#include "FaultPoint.h"

namespace platform {

bool snapshot_fails() {
    return false;
}

bool first_process_entry_fails() {
    return false;
}

bool dialog_template_missing() {
    return false;
}

bool event_fails(std::u16string_view) {
    return false;
}

bool call_fails(std::string_view, std::int64_t) {
    return false;
}

} // namespace platform
