// The kernel services of the real API, in neutral types: the back end's calls reach Windows
// through these, as Windows' own headers and the platform's cannot be in one file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace win32native {

std::uint32_t last_error();
void set_last_error(std::uint32_t error);
// Milliseconds since the system booted.
std::uint64_t tick_count();

struct SecurityAttributes {
    std::uint32_t length;
    void* descriptor;
    int inherit_handle;
};

struct ProcessInformation {
    void* process;
    void* thread;
    std::uint32_t process_id;
    std::uint32_t thread_id;
};

bool create_process(const char16_t* image_name, char16_t* command_line,
                    const SecurityAttributes* process_attributes,
                    const SecurityAttributes* thread_attributes, bool inherit_handles,
                    std::uint32_t creation_flags, void* environment,
                    const char16_t* current_directory, ProcessInformation* information);
void* open_process(std::uint32_t access, bool inherit, std::uint32_t process_id);
bool terminate_process(void* process, std::uint32_t exit_code);
bool close_handle(void* handle);
// The full path of a process's image (D:\SDMMC\AerivoData\Aerivo.exe), by a handle that may query
// it or by its id; empty when it cannot be had. Neither changes the last error.
std::u16string image_path_of(void* process);
std::u16string image_path_of_id(std::uint32_t process_id);
// Whether the process the handle refers to has not ended; false when it cannot be asked.
bool is_running(void* process);
// This program's own image path.
std::u16string own_image_path();

// An event, and beside a named one the mapping "<name>.data" that holds its data word for
// every process of the desktop.
void* create_event(const SecurityAttributes* attributes, bool manual_reset, bool initial_state,
                   const char16_t* name);
bool set_event(void* event);
bool reset_event(void* event);
// Fail with ERROR_INVALID_HANDLE for a handle that is not an event this process created.
bool set_event_data(void* event, std::uint32_t data);
bool get_event_data(void* event, std::uint32_t* data);

std::uint32_t wait_for_single_object(void* handle, std::uint32_t milliseconds);
void sleep(std::uint32_t milliseconds);

// One process of a snapshot: its id, its parent, its threads and its bare executable name.
struct ProcessRecord {
    std::uint32_t process_id;
    std::uint32_t parent_process_id;
    std::uint32_t threads;
    char16_t exe_file[260];
};

// The snapshot, and how many processes it lists; INVALID_HANDLE_VALUE when it fails.
void* create_snapshot(std::uint32_t flags, std::uint32_t process_id, std::uint32_t* processes);
bool first_process(void* snapshot, ProcessRecord* record);
bool next_process(void* snapshot, ProcessRecord* record);

int wide_char_to_multi_byte(std::uint32_t code_page, std::uint32_t flags, const char16_t* text,
                            int length, char* bytes, int size, const char* default_char,
                            int* used_default_char);
std::string to_utf8(const char16_t* text, std::size_t length);
std::u16string to_utf16(const std::string& utf8);

void* find_resource(void* module, const char16_t* name, const char16_t* type);
void* load_resource(void* module, void* resource);
void* lock_resource(void* data);

} // namespace win32native
