// Windows, messages and dialogs of the real API, in neutral types.
#pragma once

#include <cstdint>

namespace win32native {

// A window procedure and a dialog procedure, as the platform's headers declare them: a
// window is a pointer, the parameters are pointer-sized, and a dialog procedure answers
// with a 32-bit BOOL.
using WindowProcedure = std::intptr_t (*)(void* window, std::uint32_t message,
                                          std::uintptr_t wparam, std::intptr_t lparam);
using DialogProcedure = std::int32_t (*)(void* window, std::uint32_t message, std::uintptr_t wparam,
                                         std::intptr_t lparam);
using TimerProcedure = void (*)(void* window, std::uint32_t message, std::uintptr_t id,
                                std::uint32_t time);

struct Message {
    void* window;
    std::uint32_t id;
    std::uintptr_t wparam;
    std::intptr_t lparam;
    std::uint32_t time;
    std::int32_t x;
    std::int32_t y;
};

void* find_window(const char16_t* class_name, const char16_t* window_name);
bool show_window(void* window, int command);
bool set_window_pos(void* window, void* insert_after, int x, int y, int cx, int cy,
                    std::uint32_t flags);
bool set_foreground_window(void* window);
bool enable_window(void* window, bool enable);
bool is_window_enabled(void* window);
bool set_window_text(void* window, const char16_t* text);
int get_window_text_length(void* window);
int get_window_text(void* window, char16_t* text, int size);
bool destroy_window(void* window);
void* get_parent(void* window);
// Left, top, right and bottom.
bool get_window_rect(void* window, std::int32_t edges[4]);
bool get_client_rect(void* window, std::int32_t edges[4]);
std::intptr_t set_window_long_ptr(void* window, int index, std::intptr_t value);

std::intptr_t send_message(void* window, std::uint32_t message, std::uintptr_t wparam,
                           std::intptr_t lparam);
void post_quit_message(int exit_code);
// 1 for a message, 0 for the quit message, -1 on failure.
int get_message(Message* message, void* window, std::uint32_t filter_min, std::uint32_t filter_max);
bool translate_message(const Message& message);
std::intptr_t dispatch_message(const Message& message);
std::intptr_t default_window_procedure(void* window, std::uint32_t message, std::uintptr_t wparam,
                                       std::intptr_t lparam);
std::intptr_t call_window_procedure(WindowProcedure procedure, void* window, std::uint32_t message,
                                    std::uintptr_t wparam, std::intptr_t lparam);
std::uintptr_t set_timer(void* window, std::uintptr_t id, std::uint32_t elapse,
                         TimerProcedure procedure);
bool kill_timer(void* window, std::uintptr_t id);
void keybd_event(std::uint8_t vk, std::uint8_t scan, std::uint32_t flags, std::uint32_t extra);

void* create_dialog_indirect_param(void* instance, const void* dialog_template, void* parent,
                                   DialogProcedure procedure, std::intptr_t init_param);
bool is_dialog_message(void* dialog, const Message& message);
bool end_dialog(void* dialog, std::intptr_t result);
void* get_dlg_item(void* dialog, int id);

void* load_icon(void* instance, const char16_t* name);

} // namespace win32native
