#pragma once

#include <windows.h>

namespace world {

// The user's finger and keyboard, through the system's input queue.
// Moves the pointer to the screen point and presses; false when the pointer did not get there.
bool finger_down(POINT point);
void finger_up();

// An extended key is one of the PC keyboard's cursor block.
void key_down(unsigned virtual_key, unsigned scan_code, bool shift, bool extended);
void key_up(unsigned virtual_key, unsigned scan_code, bool shift, bool extended);

} // namespace world
