#include "ScenarioParser.h"

namespace emulator {

std::string_view default_scenario_text() {
    return R"toml(
description = """Boot with two copies of the navigator running and no key pressed; the \
primary program starts, the menu comes up from the keypad at 6 s and the back key \
closes it 2 s later, which ends the supervisor without the navigator. A screenshot of \
the menu is taken at 7 s."""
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

[keypad]
press = [
  { at_ms = 6000, data = 0x800000C6, hold_ms = 50 },
  { at_ms = 8000, data = 0x8000007D, hold_ms = 50 },
]

[[screenshot]]
at_ms = 7000
file = "trelvane-menu.png"
)toml";
}

} // namespace emulator
