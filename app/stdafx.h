// Precompiled header: the framework and the platform headers every file uses.
#pragma once

#include <afxwin.h>
#include <tlhelp32.h>

#include "resource.h"
