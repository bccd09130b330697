/*
 * Shows the emulated device in an SDL window and turns the desk's mouse and keyboard into device
 * input. open_live_window creates the window, then hooks it to the session as a trace sink and to
 * the device clock as its wall-clock wait. From then on the trace marks the screen as changed
 * through finished, and wait takes SDL events, repaints through refresh and returns when the
 * device has something to do. create has to succeed before the other methods are used, since they
 * call SDL through m_sdl. Once the display is lost, drawing and title changes are skipped.
 */
#include "DeviceWindow.h"

#include "DisplayWatch.h"
#include "SdlLibrary.h"
#include "WorldEventText.h"

#include "device/Text.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace emulator {

namespace {

using Steady = std::chrono::steady_clock;

constexpr std::size_t kEventsKept = 16;
// Also limits how long one sleep in wait can last, as that sleep never runs past the title's due
// time.
constexpr auto kTitleEvery = std::chrono::seconds(1);

// The device's keyboard keys on the desk's keyboard.
const NamedKey* device_key_for(SDL_Keycode code) {
    switch (code) {
    case SDLK_ESCAPE:
        return find_device_key("escape");
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return find_device_key("enter");
    case SDLK_TAB:
        return find_device_key("tab");
    case SDLK_SPACE:
        return find_device_key("space");
    case SDLK_LEFT:
        return find_device_key("left");
    case SDLK_RIGHT:
        return find_device_key("right");
    case SDLK_UP:
        return find_device_key("up");
    case SDLK_DOWN:
        return find_device_key("down");
    default:
        return nullptr;
    }
}

std::optional<std::uint32_t> keypad_code_for(SDL_Keycode code) {
    if (code == SDLK_F1)
        return kMenuCode;
    if (code == SDLK_F2)
        return kBackCode;
    return std::nullopt;
}

// The right and bottom edges are outside: a rect at x 10 with width 5 takes 10 to 14, so adjoining
// rects never share a pixel.
bool inside(const device::Rect& rect, int x, int y) {
    return x >= rect.x && y >= rect.y && x < rect.x + rect.width && y < rect.y + rect.height;
}

} // namespace

DeviceWindow::DeviceWindow(Session& session, Settings settings)
    : LiveWindow(session), m_session(session), m_settings(std::move(settings)), m_input(input()) {}

// On failure gives false with the reason in *error. What was opened by then stays in the members,
// and the destructor releases it.
bool DeviceWindow::create(std::string* error) {
    // Without a display there is nothing to try: the video drivers would only say so on
    // standard error in their own words.
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if (!asked && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        *error = "cannot open the window: there is no display (DISPLAY and WAYLAND_DISPLAY are "
                 "not set)";
        return false;
    }
    std::string load_error;
    m_sdl = load_sdl_library(&load_error);
    if (!m_sdl) {
        *error = "cannot open the window: " + load_error;
        return false;
    }
    // SDL's own messages stay off standard error; what went wrong is said in ours.
    m_sdl->LogSetOutputFunction([](void*, int, SDL_LogPriority, const char*) {}, nullptr);
    // "0" asks for nearest-pixel scaling, which keeps enlarged pixels sharp. SDL reads the hint
    // when a texture is made, so it is set before CreateTexture.
    m_sdl->SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    if (m_sdl->Init(SDL_INIT_VIDEO) != 0) {
        *error = std::string("cannot open the window: ") + m_sdl->GetError();
        return false;
    }
    m_wake_event = m_sdl->RegisterEvents(1);
    // Without a display SDL falls back to drawing nowhere; that is only wanted when asked for.
    std::string_view driver = m_sdl->GetCurrentVideoDriver() ? m_sdl->GetCurrentVideoDriver() : "";
    if ((driver == "offscreen" || driver == "dummy") && !(asked && driver == asked)) {
        *error = "cannot open the window: there is no display (DISPLAY and WAYLAND_DISPLAY are "
                 "not set)";
        return false;
    }
    const Skin& skin = m_settings.skin;
    m_scale = m_settings.scale;
    // Scale 0 means choose here. A skin of 300 by 500 is doubled on a desktop of at least 600 by
    // 1064; on a smaller one, or when the mode cannot be read, it stays at 1.
    if (m_scale == 0) {
        SDL_DisplayMode mode;
        bool fits = m_sdl->GetDesktopDisplayMode(0, &mode) == 0 && mode.w >= skin.width * 2 &&
                    mode.h >= skin.height * 2 + 64;
        m_scale = fits ? 2 : 1;
    }
    m_window = m_sdl->CreateWindow("trelvane-emu", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                   skin.width * m_scale, skin.height * m_scale, SDL_WINDOW_SHOWN);
    if (m_window)
        m_renderer = m_sdl->CreateRenderer(m_window, -1, SDL_RENDERER_SOFTWARE);
    if (m_renderer)
        m_texture = m_sdl->CreateTexture(m_renderer, SDL_PIXELFORMAT_RGB24,
                                         SDL_TEXTUREACCESS_STREAMING, skin.width, skin.height);
    // Each step above runs only if the one before it succeeded, so this one test covers window,
    // renderer and texture.
    if (!m_texture) {
        *error = std::string("cannot open the window: ") + m_sdl->GetError();
        return false;
    }
    std::string watch_error;
    if (!watch_display(*m_sdl, m_window, &watch_error)) {
        *error = "cannot open the window: " + watch_error;
        return false;
    }
    m_title_due = Steady::now();
    refresh(true);
    return true;
}

DeviceWindow::~DeviceWindow() {
    // A connection that is lost takes nothing more; the process ends soon after.
    if (!m_sdl || display_lost())
        return;
    // The texture goes before its renderer and the renderer before its window, with Quit last. The
    // null tests let this run after a create that stopped halfway.
    if (m_texture)
        m_sdl->DestroyTexture(m_texture);
    if (m_renderer)
        m_sdl->DestroyRenderer(m_renderer);
    if (m_window)
        m_sdl->DestroyWindow(m_window);
    m_sdl->Quit();
}

void DeviceWindow::finished(const trace::TraceEntry& entry) {
    // What changes the screen comes with a message that paints, or with an event of the
    // world (a window shown, hidden, enabled or made, the screen switched off, ...).
    if (entry.kind == trace::TraceKind::Message) {
        static constexpr std::string_view kPainting[] = {"WM_PAINT", "WM_ERASEBKGND", "WM_DRAWITEM",
                                                         "WM_NCPAINT"};
        if (std::find(std::begin(kPainting), std::end(kPainting), entry.name) !=
            std::end(kPainting))
            m_changed = true;
        return;
    }
    if (entry.kind != trace::TraceKind::World)
        return;
    // This just marks the change; the drawing is done by the next refresh in wait, so a burst of
    // entries costs one repaint.
    m_changed = true;
    std::string line = std::to_string(entry.time) + " ms  ";
    append_world_event(line, entry, m_settings.values);
    m_events.push_back(std::move(line));
    if (m_events.size() > kEventsKept)
        m_events.pop_front();
}

// The wait ends early once what the window scheduled meanwhile is due before it ends.
void DeviceWindow::wait(device::TimeMs when) {
    device::Clock& clock = m_session.device().clock();
    // Each turn takes outside input, repaints what changed, tests whether the wait is over and
    // then sleeps until an SDL event or the next deadline.
    for (;;) {
        if (display_lost()) {
            lose_display();
            // No window is left to serve, so the rest of the time is slept through, unless
            // something is due before it ends.
            if (clock.next_due() >= when)
                std::this_thread::sleep_until(clock.wall_time_of(when));
            return;
        }
        take_outside_input();
        refresh(false);
        Steady::time_point now = Steady::now();
        if (now >= m_title_due)
            update_title();
        // With a wait until 5000, work due at 4800 returns at once so that the clock can run it
        // first. While paused, the wall clock reaching 5000 does not end the wait.
        if (clock.next_due() < when || (!paused() && now >= clock.wall_time_of(when)))
            return;
        Steady::time_point until = m_title_due;
        if (!paused())
            until = std::min(until, clock.wall_time_of(when));
        // The cast drops fractions, so 0.4 ms left would give a timeout of 0 and the loop would
        // spin; hence at least 1 ms.
        auto timeout = std::chrono::duration_cast<std::chrono::milliseconds>(until - now).count();
        SDL_Event event;
        if (m_sdl->WaitEventTimeout(&event, static_cast<int>(std::max<std::int64_t>(timeout, 1)))) {
            handle(event);
            // The queue is emptied before the next turn, so that several events share one refresh.
            while (m_sdl->PollEvent(&event))
                handle(event);
        }
    }
}

void DeviceWindow::handle(const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT:
        end_run(RunEnding::WindowClosed);
        break;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE)
            end_run(RunEnding::WindowClosed);
        else if (event.window.event == SDL_WINDOWEVENT_EXPOSED)
            present();
        break;
    case SDL_KEYDOWN:
        // Key repeats of the desk's keyboard are dropped, so holding a key gives a single press.
        if (!event.key.repeat)
            key(event, true);
        break;
    case SDL_KEYUP:
        key(event, false);
        break;
    case SDL_TEXTINPUT:
        // A colon opens the input line and is not itself part of the code. Up to ten characters
        // are taken, enough for "0x" and eight hex digits; others are ignored.
        if (!m_state.input && std::string_view(event.text.text) == ":") {
            m_state.input = "";
            refresh(true);
        } else if (m_state.input && m_state.input->size() < 10) {
            for (const char* c = event.text.text; *c; ++c)
                if (std::isxdigit(static_cast<unsigned char>(*c)) || *c == 'x' || *c == 'X')
                    *m_state.input += *c;
            refresh(true);
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.button == SDL_BUTTON_LEFT)
            mouse(event.button.x, event.button.y, true);
        break;
    case SDL_MOUSEBUTTONUP:
        if (event.button.button == SDL_BUTTON_LEFT)
            mouse(event.button.x, event.button.y, false);
        break;
    // The wake event ends up here with nothing to do: its arrival has already ended the sleep, and
    // the next turn of wait takes the outside input.
    default:
        break;
    }
}

// An open input line comes first, then the keypad keys, then the device's keyboard keys, and last
// the window's own F5 and F12, which act on the press.
void DeviceWindow::key(const SDL_Event& event, bool down) {
    SDL_Keycode code = event.key.keysym.sym;
    if (m_state.input && down) {
        // The input line takes the keys until a code is sent or the line is given up.
        if (code == SDLK_RETURN || code == SDLK_KP_ENTER) {
            std::string typed = *m_state.input;
            char* end = nullptr;
            unsigned long value = std::strtoul(typed.c_str(), &end, 16);
            // The whole text must be a hex number: "1F" and "0x1F" both send 31, while "1x" stops
            // at the x and sends nothing. The line closes either way.
            if (!typed.empty() && end && *end == '\0' && value <= 0xFFFFFFFFul)
                m_input.keypad_tap(static_cast<std::uint32_t>(value));
            m_state.input.reset();
        } else if (code == SDLK_ESCAPE) {
            m_state.input.reset();
        } else if (code == SDLK_BACKSPACE && !m_state.input->empty()) {
            m_state.input->pop_back();
        }
        refresh(true);
        return;
    }
    if (m_state.input)
        return;
    if (auto keypad = keypad_code_for(code)) {
        if (down)
            m_input.keypad_down(*keypad);
        else
            m_input.keypad_up();
    } else if (const NamedKey* device_key = device_key_for(code)) {
        if (down)
            m_input.key_down(*device_key, (event.key.keysym.mod & KMOD_SHIFT) != 0);
        else
            m_input.key_up(*device_key);
    } else if (down && code == SDLK_F5) {
        set_paused(!paused());
    } else if (down && code == SDLK_F12) {
        screenshot();
    }
}

void DeviceWindow::mouse(int x, int y, bool down) {
    const Skin& skin = m_settings.skin;
    // Window pixels become skin pixels, the unit of the screen's corner and the button rects: at
    // scale 2, x 301 gives 150.
    x /= m_scale;
    y /= m_scale;
    if (!down) {
        m_input.lift();
        // The button pressed is remembered, so its release reaches the same action even when the
        // pointer has moved off it meanwhile.
        if (m_state.pressed) {
            const SkinButton& button = skin.buttons[*m_state.pressed];
            if (std::holds_alternative<std::uint32_t>(button.action))
                m_input.keypad_up();
            else
                m_input.key_up(*std::get<const NamedKey*>(button.action));
            m_state.pressed.reset();
            refresh(true);
        }
        return;
    }
    const device::Rect& screen = device::WindowSystem::kScreen;
    // The screen is tested before the buttons and wins where they overlap. With its corner at (20,
    // 40), a click at (25, 50) touches (5, 10).
    if (inside({skin.screen.x, skin.screen.y, screen.width, screen.height}, x, y)) {
        m_input.touch({x - skin.screen.x, y - skin.screen.y});
        return;
    }
    for (std::size_t i = 0; i < skin.buttons.size(); ++i) {
        const SkinButton& button = skin.buttons[i];
        if (!inside(button.rect, x, y))
            continue;
        if (const auto* code = std::get_if<std::uint32_t>(&button.action))
            m_input.keypad_down(*code);
        else
            m_input.key_down(*std::get<const NamedKey*>(button.action), false);
        m_state.pressed = i;
        refresh(true);
        return;
    }
}

// The display took the window with it: the run ends as if the window had been closed.
void DeviceWindow::lose_display() {
    end_run(RunEnding::DisplayLost);
}

void DeviceWindow::screenshot() {
    std::string file;
    // Numbers whose file already exists are passed over, so earlier screenshots in the working
    // directory are kept.
    do {
        char name[40];
        std::snprintf(name, sizeof name, "trelvane-screen-%03d.png", m_next_shot++);
        file = name;
    } while (std::filesystem::exists(file));
    // The name is captured by value, so the function does not depend on this call's locals. The
    // note is made only when the screenshot succeeded.
    m_input.now([this, file] {
        if (m_session.take_screenshot(file))
            m_session.device().note("screenshot", {{"file", trace::Value::string(file)}});
    });
}

void DeviceWindow::pause_changed() {
    // Set before the refresh, which paints from m_state. The refresh is forced because a pause
    // alone does not mark the screen as changed.
    m_state.paused = paused();
    update_title();
    refresh(true);
}

// Draws the face again when the screen or what the face shows has changed, and only then.
void DeviceWindow::refresh(bool force) {
    if (!m_changed && !force)
        return;
    m_changed = false;
    device::Bitmap screen = m_session.screen();
    std::vector<std::string> events(m_events.begin(), m_events.end());
    // A paint message may leave the same pixels, so screen and events are compared before the face
    // is painted again. Other changes in m_state are not compared; callers that make them pass
    // force.
    if (!force && m_screen && *m_screen == screen && events == m_state.events)
        return;
    m_screen = std::move(screen);
    m_state.events = std::move(events);
    m_face = paint_face(m_settings.skin, *m_screen, *m_settings.font, m_state);
    present();
    update_title();
}

void DeviceWindow::present() {
    // The width is 0 until the first refresh has painted a face.
    if (m_face.width() == 0 || display_lost())
        return;
    // The row length is three bytes per pixel to match RGB24, so 300 pixels make 900 bytes.
    // RenderCopy without rects then stretches the face over the whole window, which applies the
    // scale.
    m_sdl->UpdateTexture(m_texture, nullptr, m_face.row(0), m_face.width() * 3);
    m_sdl->RenderClear(m_renderer);
    m_sdl->RenderCopy(m_renderer, m_texture, nullptr, nullptr);
    m_sdl->RenderPresent(m_renderer);
}

void DeviceWindow::update_title() {
    if (display_lost())
        return;
    device::Device& device = m_session.device();
    char time[32];
    // While paused the title shows the device's own time instead of the wall clock's. 1500 ms
    // reads "1.5 s".
    std::snprintf(time, sizeof time, "%.1f s",
                  static_cast<double>(paused() ? device.now() : device.clock().wall_now()) / 1000);
    std::string title = "trelvane-emu: " + m_settings.name + " - " + time;
    const device::Window* front = device.windows().windows().find(device.windows().active());
    title += front ? " - in front: " + device::to_utf8(front->class_name) : " - nothing in front";
    if (paused())
        title += " - paused (F5)";
    m_sdl->SetWindowTitle(m_window, title.c_str());
    m_title_due = Steady::now() + kTitleEvery;
}

void DeviceWindow::finish() {
    LiveWindow::finish();
    refresh(true);
}

// SDL takes events pushed from any thread.
void DeviceWindow::wake() {
    // RegisterEvents gives this value when no event number was free. Outside input then waits for
    // the next turn of wait.
    if (m_wake_event == static_cast<std::uint32_t>(-1))
        return;
    SDL_Event event{};
    event.type = m_wake_event;
    m_sdl->PushEvent(&event);
}

std::optional<std::string> DeviceWindow::display_lost() const {
    // The namespace is spelled out because the plain name would find this method again and recurse
    // without end.
    return emulator::display_lost();
}

std::unique_ptr<LiveWindow> open_live_window(Session& session, LiveWindow::Settings settings,
                                             std::string* error) {
    auto window = std::make_unique<DeviceWindow>(session, std::move(settings));
    if (!window->create(error))
        return nullptr;
    // The window is hooked up only after create succeeded. The clock's function holds a raw
    // pointer, so the caller must keep the window alive for as long as the clock may wait.
    session.add_sink(window.get());
    session.device().clock().set_wall_wait(
        [raw = window.get()](device::TimeMs when) { raw->wait(when); });
    return window;
}

} // namespace emulator
