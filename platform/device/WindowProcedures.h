// Window procedures as the program holds them. Its own are functions; the procedures of the
// device's predefined classes have no address, so the program is given a value standing for
// one, which only CallWindowProcW calls, as the platform does for procedures it cannot hand
// out as they are.
#pragma once

#include "PlatformContext.h"

#include <winuser.h>

namespace platform {

device::WindowProcedure device_procedure(WNDPROC procedure);
WNDPROC program_procedure(device::WindowProcedure procedure);
// The device's procedure a value stands for, or nothing when it is a function of the program.
const device::WindowProcedure* stood_for(WNDPROC procedure);
// Forgets the values handed out on the device bound before: each device's run numbers its
// stand-ins from the first, whatever ran in this process before it.
void forget_stand_ins();

} // namespace platform
