// Where each back end keeps the scenario's faults: the device holds them, the Windows program
// reads them from the plan it is run with.
#pragma once

#include "device/Faults.h"

namespace platform::backend {

device::Faults& scenario_faults();

} // namespace platform::backend
