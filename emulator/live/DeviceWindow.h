// The live window drawn with SDL2.
#pragma once

#include "FacePainter.h"
#include "LiveWindow.h"

#include <chrono>
#include <deque>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;

namespace emulator {

struct SdlLibrary;

class DeviceWindow final : public LiveWindow, public trace::TraceSink {
public:
    DeviceWindow(Session& session, Settings settings);
    ~DeviceWindow() override;
    bool create(std::string* error);

    void begun(const trace::TraceEntry&) override {}
    bool hears_begun() const override { return false; }
    void finished(const trace::TraceEntry& entry) override;

    // The window shows the screen as the run left it.
    void finish() override;
    std::optional<std::string> display_lost() const override;
    void wake() override;

    // The device waits for the wall clock here, while the window takes the user's input.
    void wait(device::TimeMs when);

private:
    void handle(const SDL_Event& event);
    void key(const SDL_Event& event, bool down);
    void mouse(int x, int y, bool down);
    void lose_display();
    void screenshot();
    void pause_changed() override;
    void refresh(bool force);
    void present();
    void update_title();

    Session& m_session;
    Settings m_settings;
    LiveInput& m_input;
    const SdlLibrary* m_sdl = nullptr; // once the window is created
    std::uint32_t m_wake_event = 0;    // the event that makes a wait take outside input
    SDL_Window* m_window = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    SDL_Texture* m_texture = nullptr;
    int m_scale = 1;
    bool m_changed = true; // the trace saw what may have changed the screen
    std::optional<device::Bitmap> m_screen;
    device::Bitmap m_face;
    FaceState m_state; // with the button held down, if one is
    std::deque<std::string> m_events;
    std::chrono::steady_clock::time_point m_title_due;
    int m_next_shot = 1;
};

} // namespace emulator
