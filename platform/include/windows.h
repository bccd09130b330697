// The platform's services, as the system includes them.
#pragma once

#include "winbase.h"
#include "windef.h"
#include "winuser.h"

// The platform's own implementation runs on the host's C runtime.
#ifndef TRELVANE_PLATFORM_INTERNAL
#include "cecrt.h"
#endif
