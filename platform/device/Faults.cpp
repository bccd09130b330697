// The scenario's faults, as the device holds them.
#include "PlatformContext.h"
#include "backend/Faults.h"

namespace platform::backend {

device::Faults& scenario_faults() {
    return current_device().faults();
}

} // namespace platform::backend
