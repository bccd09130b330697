// The C runtime subset the system uses. printf writes to the process's standard output
// as the device captures it; the wide-string functions work on 16-bit characters.
#pragma once

#include "windef.h"

namespace cecrt {
int printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
}
using cecrt::printf;

int wcscmp(const WCHAR* a, const WCHAR* b);
