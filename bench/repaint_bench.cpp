// Repainting the whole menu: the dialog's background and its five owner-drawn buttons
// with their edges, pictures and texts, every drawing call traced. A round keeps the menu
// on the screen and invalidates it every 5 ms of device time (invalidations while the
// supervisor waits in a tick make one repaint); its CPU time is that of the run less that
// of the same run without the invalidations, divided by the repaints.
//
// Beside it, in the same round, the floor: the bytes of a repaint written at memory speed,
// the dialog's and the buttons' rows with memset and the pictures' rows with memcpy, over
// the menu's own geometry.
//
//   trelvane-bench-repaint [--rounds N]   (5 rounds unless told; 1 for callgrind)
#include "BenchRun.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr device::TimeMs kMenuShown = 6100;
constexpr device::TimeMs kInterval = 5;
constexpr int kInvalidations = 4000;
constexpr int kButtons = 5;
constexpr int kPictureMargin = 2; // round the button's picture, on every side
constexpr double kGoal = 2.2;     // times the floor

const char* const kScenario = R"(
[[program]]
path = '\SDMMC\AerivoData\Aerivo.exe'
window = { class = "AerivoMain", after_ms = 500 }
[keypad]
press = [{ at_ms = 6000, data = 0x800000C6 }]
)";

// Where a repaint draws: the dialog's client area and its buttons, on the dialog's surface.
struct MenuGeometry {
    device::Rect client;
    std::vector<device::Rect> buttons;
};

struct Run {
    double cpu_ms = 0;
    int paints = 0;
    MenuGeometry geometry;
};

// The menu's geometry, read while it is shown.
MenuGeometry menu_geometry(device::Device& device) {
    MenuGeometry geometry;
    const device::WindowManager& windows = device.windows().windows();
    for (device::WindowHandle top : windows.z_order()) {
        const device::Window* dialog = windows.find(top);
        if (!device.windows().is_system_window(*dialog) || !dialog->is_visible())
            continue;
        geometry.client = dialog->client_rect();
        for (device::WindowHandle child : dialog->children) {
            if (const device::Window* button = windows.find(child))
                geometry.buttons.push_back(button->rect);
        }
        break;
    }
    return geometry;
}

Run run_menu(const emulator::Scenario& scenario, bool repaint) {
    Run run;
    auto count = [&run](const trace::TraceEntry& entry) {
        if (entry.kind == trace::TraceKind::Message && entry.name == "WM_DRAWITEM")
            ++run.paints;
    };
    auto prepare = [repaint, &run](device::Device& device) {
        device.clock().schedule_at(kMenuShown,
                                   [&device, &run] { run.geometry = menu_geometry(device); });
        for (int i = 1; repaint && i <= kInvalidations; ++i) {
            device.clock().schedule_at(kMenuShown + kInterval * i, [&device] {
                const device::WindowManager& windows = device.windows().windows();
                for (device::WindowHandle top : windows.z_order()) {
                    if (device.windows().is_system_window(*windows.find(top)))
                        device.windows().invalidate(top);
                }
            });
        }
    };
    run.cpu_ms = bench::timed_run(scenario, kMenuShown + kInterval * kInvalidations + kInterval,
                                  count, prepare);
    return run;
}

// Two functions of their own, so that a profile tells their costs apart.
[[gnu::noinline]] Run run_with_repaints(const emulator::Scenario& scenario) {
    return run_menu(scenario, true);
}

[[gnu::noinline]] Run run_without_repaints(const emulator::Scenario& scenario) {
    return run_menu(scenario, false);
}

// The floor of one repaint: every row it writes, at memory speed, on a surface of the
// dialog's size.
class MemoryFloor {
public:
    explicit MemoryFloor(MenuGeometry geometry)
        : m_geometry(std::move(geometry)), m_stride(std::size_t(m_geometry.client.width) * 3),
          m_surface(m_stride * std::size_t(m_geometry.client.height)),
          m_picture(std::size_t(m_geometry.client.width) * 3, 7) {}

    // The bytes one repaint's rows hold.
    std::size_t bytes() const {
        std::size_t total = m_surface.size();
        for (const device::Rect& button : m_geometry.buttons) {
            device::Rect face = clipped(button);
            device::Rect picture = picture_of(button);
            total += std::size_t(face.width) * std::size_t(face.height) * 3 +
                     std::size_t(picture.width) * std::size_t(picture.height) * 3;
        }
        return total;
    }

    // CPU time in microseconds of one repaint's rows, over `repaints` of them.
    double per_repaint_us(int repaints) {
        double start = bench::cpu_ms();
        for (int i = 0; i < repaints; ++i)
            repaint();
        return (bench::cpu_ms() - start) * 1000.0 / repaints;
    }

private:
    [[gnu::noinline]] void repaint() {
        for (int y = 0; y < m_geometry.client.height; ++y)
            std::memset(row(y), 192, m_stride);
        for (const device::Rect& button : m_geometry.buttons) {
            device::Rect face = clipped(button);
            for (int y = face.y; y < face.bottom(); ++y)
                std::memset(row(y) + std::size_t(face.x) * 3, 200, std::size_t(face.width) * 3);
            device::Rect picture = picture_of(button);
            for (int y = picture.y; y < picture.bottom(); ++y)
                std::memcpy(row(y) + std::size_t(picture.x) * 3, m_picture.data(),
                            std::size_t(picture.width) * 3);
        }
        // Keeps the writes from being left out.
        asm volatile("" : : "r"(m_surface.data()) : "memory");
    }

    device::Rect clipped(device::Rect rect) const {
        return rect.intersected({0, 0, m_geometry.client.width, m_geometry.client.height});
    }
    // The picture's square, as high as the button's face.
    device::Rect picture_of(device::Rect button) const {
        int side = std::max(button.height - 2 * kPictureMargin, 0);
        return clipped({button.x + kPictureMargin, button.y + kPictureMargin, side, side});
    }

    unsigned char* row(int y) { return m_surface.data() + std::size_t(y) * m_stride; }

    MenuGeometry m_geometry;
    std::size_t m_stride;
    std::vector<unsigned char> m_surface;
    std::vector<unsigned char> m_picture;
};

struct Round {
    double per_repaint_us = 0;
    double floor_us = 0;
    double ratio() const { return per_repaint_us / floor_us; }
};

void print_line(const char* what, const std::vector<double>& values, const char* unit) {
    bench::Spread s = bench::spread_of(values);
    std::printf("  %-34s %8.2f %8.2f %8.2f %s\n", what, s.min, s.median, s.max, unit);
}

} // namespace

int main(int argc, char** argv) {
    const int round_count = bench::rounds_from(argc, argv, "trelvane-bench-repaint");
    const emulator::Scenario scenario = bench::scenario_or_exit(kScenario, "repaint benchmark");
    std::vector<Round> rounds;
    int repaints = 0;
    std::size_t buttons = 0;
    std::size_t bytes = 0;
    for (int i = 0; i < round_count; ++i) {
        Run with = run_with_repaints(scenario);
        Run without = run_without_repaints(scenario);
        repaints = (with.paints - without.paints) / kButtons;
        if (repaints <= 0 || with.geometry.buttons.empty()) {
            std::fprintf(stderr, "trelvane-bench-repaint: the menu was not repainted\n");
            return 1;
        }
        buttons = with.geometry.buttons.size();
        MemoryFloor floor(with.geometry);
        bytes = floor.bytes();
        Round round;
        round.per_repaint_us = (with.cpu_ms - without.cpu_ms) * 1000.0 / repaints;
        round.floor_us = floor.per_repaint_us(repaints);
        rounds.push_back(round);
    }

    std::vector<double> figures;
    std::vector<double> floors;
    std::vector<double> ratios;
    for (const Round& round : rounds) {
        figures.push_back(round.per_repaint_us);
        floors.push_back(round.floor_us);
        ratios.push_back(round.ratio());
    }
    std::printf("Repainting the menu (the dialog and its %zu buttons), CPU time, %d repaints a "
                "round, %d round%s\n",
                buttons, repaints, round_count, round_count == 1 ? "" : "s");
    std::printf("  the floor writes %zu bytes a repaint\n", bytes);
    std::printf("  %-34s %8s %8s %8s\n", "", "min", "median", "max");
    print_line("per repaint", figures, "us");
    print_line("floor, its rows by memset/memcpy", floors, "us");
    print_line("per repaint / floor, each round", ratios, "x");
    std::printf("  goal: at most %.1f x the floor; median %s\n", kGoal,
                bench::spread_of(ratios).median <= kGoal ? "met" : "missed");
    return 0;
}
