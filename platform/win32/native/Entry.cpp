// The Windows program's way in: a console program, so that what the system prints reaches
// the terminal that started it.
#include "../SystemEntry.h"

#include <windows.h>

int main() {
    return platform::run_system(GetModuleHandleW(nullptr));
}
