// The scenario's faults, as the device holds them.
#include "backend/Faults.h"
#include "PlatformContext.h"

namespace platform::backend {

device::Faults& scenario_faults() {
    return current_device().faults();
}

} // namespace platform::backend
