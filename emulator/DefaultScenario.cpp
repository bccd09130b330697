/*
 * Keeps a complete scenario in TOML inside the program, so that it is at hand without a file. The
 * view returned refers to a string literal and stays valid for the whole run.
 */
#include "ScenarioParser.h"

namespace emulator {

std::string_view default_scenario_text() {
    // The raw string passes backslashes through unchanged, and the single quotes around the paths
    // keep TOML from reading them as escapes. The times depend on each other: each tap follows a
    // key press, as 7000 follows 6000, and the menu's screenshot at 6500 falls between them.
    return R"toml(
description = """Boot with two copies of the navigator running and no key pressed: the \
primary program starts; the keypad opens the menu, the screen is locked and unlocked from \
it, and "Pelorini Starten" ends the primary program, so that the supervisor starts the \
navigator and exits. Screenshots of the menu and of the locked screen are written."""
time_limit_ms = 60000

[[program]]
path = '\SDMMC\AerivoData\Aerivo.exe'
window = { class = "AerivoMain", title = "Aerivo", after_ms = 500 }

[[program]]
path = '\Windows\explorer.exe'
window = { class = "DesktopExplorerWindow", after_ms = 200 }

[[program]]
path = '\ResidentFlash\Pelorin\program\Pelorin.exe'
window = { class = "PelorinMain", after_ms = 300 }

[[running]]
path = '\ResidentFlash\Pelorin\program\Pelorin.exe'
count = 2

# The menu key three times: to lock, to unlock, to hand over to the navigator.
[keypad]
press = [
  { at_ms = 6000, data = 0x800000C6, hold_ms = 50 },
  { at_ms = 9000, data = 0x800000C6, hold_ms = 50 },
  { at_ms = 12000, data = 0x800000C6, hold_ms = 50 },
]

[[screenshot]]
at_ms = 6500
file = "trelvane-menu.png"

[[tap]]
at_ms = 7000
text = "Bildschirm sperren"

[[screenshot]]
at_ms = 7500
file = "trelvane-locked.png"

[[tap]]
at_ms = 10000
control = 1003

[[tap]]
at_ms = 13000
text = "Pelorini Starten"
)toml";
}

} // namespace emulator
