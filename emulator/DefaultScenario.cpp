#include "ScenarioParser.h"

namespace emulator {

std::string_view default_scenario_text() {
    return R"toml(
description = "Boot with two copies of the navigator running and no key pressed."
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
)toml";
}

} // namespace emulator
