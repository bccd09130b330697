/*
 * Describes the visible windows of a process as JSON and writes that to a file. The top-level
 * windows are collected first; each then becomes an object with its own data and a list of its
 * visible direct children, both written by the same helper. The text is built by appending to one
 * string, so the order of the calls is the order in the file.
 */
#include "WindowLayout.h"

#include "WideText.h"

#include <cstdio>
#include <vector>

namespace world {

namespace {

void append_string(std::string& json, const std::string& utf8) {
    json += '"';
    for (char c : utf8) {
        auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            json += '\\';
            json += c;
        } else if (byte < 0x20) {
            // Six characters and the terminator, so eight bytes are enough.
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", byte);
            json += escape;
        } else {
            json += c;
        }
    }
    json += '"';
}

void append_rect(std::string& json, const RECT& rect) {
    json += '[' + std::to_string(rect.left) + ',' + std::to_string(rect.top) + ',' +
            std::to_string(rect.right) + ',' + std::to_string(rect.bottom) + ']';
}

std::string class_name_of(HWND window) {
    wchar_t name[256];
    int length = GetClassNameW(window, name, static_cast<int>(std::size(name)));
    return narrow(std::wstring(name, static_cast<std::size_t>(length > 0 ? length : 0)));
}

std::string text_of(HWND window) {
    int length = GetWindowTextLengthW(window);
    // One extra place for the terminator GetWindowTextW writes. The length is taken again from
    // that call, as the text may have changed since it was measured.
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    length = GetWindowTextW(window, text.data(), static_cast<int>(text.size()));
    text.resize(static_cast<std::size_t>(length > 0 ? length : 0));
    return narrow(text);
}

// A client rect starts at 0, 0, so it is moved by the screen position of that corner: 240 by 320
// at 10, 30 gives 10, 30, 250, 350.
RECT client_on_screen(HWND window) {
    RECT client{};
    GetClientRect(window, &client);
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    OffsetRect(&client, origin.x, origin.y);
    return client;
}

void append_window(std::string& json, HWND window, HWND focus) {
    RECT rect{};
    GetWindowRect(window, &rect);
    json += "{\"class\":";
    append_string(json, class_name_of(window));
    json += ",\"text\":";
    append_string(json, text_of(window));
    // The cast makes a negative id print as a large number: -1 becomes 4294967295.
    json += ",\"id\":" + std::to_string(static_cast<unsigned>(GetDlgCtrlID(window)));
    json += ",\"window\":";
    append_rect(json, rect);
    json += ",\"client\":";
    append_rect(json, client_on_screen(window));
    json += ",\"enabled\":";
    json += IsWindowEnabled(window) ? "true" : "false";
    json += ",\"focused\":";
    json += window == focus ? "true" : "false";
    json += '}';
}

struct TopLevelSearch {
    DWORD process_id;
    std::vector<HWND> found;
};

// Returns TRUE even after a match, since all the visible windows are wanted and not just the
// first.
BOOL CALLBACK collect_if_visible_of_process(HWND window, LPARAM context) {
    auto* search = reinterpret_cast<TopLevelSearch*>(context);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == search->process_id && IsWindowVisible(window))
        search->found.push_back(window);
    return TRUE;
}

// Focus belongs to a thread's input state and GetFocus sees only the caller's, so the owning
// thread is asked instead. Nullptr means no focus or a failed query, and then no window is marked
// as focused.
HWND focus_of_thread_of(HWND window) {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    DWORD thread = GetWindowThreadProcessId(window, nullptr);
    return GetGUIThreadInfo(thread, &info) ? info.hwndFocus : nullptr;
}

} // namespace

std::string window_layout_json(DWORD process_id) {
    TopLevelSearch search{process_id, {}};
    EnumWindows(collect_if_visible_of_process, reinterpret_cast<LPARAM>(&search));
    std::string json = "[";
    for (HWND top : search.found) {
        HWND focus = focus_of_thread_of(top);
        // The text starts as "[", so a longer one already holds a window and needs a comma.
        if (json.size() > 1)
            json += ',';
        json += "{\"dialog\":";
        append_window(json, top, focus);
        json += ",\"controls\":[";
        bool first = true;
        // Children in z-order from the top, which for a dialog's controls is the order they
        // were created in, as the device lists them.
        for (HWND child = GetWindow(top, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
            // Hidden children are passed over before the comma is written, so they leave no gap in
            // the list.
            if (!IsWindowVisible(child))
                continue;
            if (!first)
                json += ',';
            first = false;
            append_window(json, child, focus);
        }
        json += "]}";
    }
    return json + "]\n";
}

bool write_window_layout(DWORD process_id, const std::wstring& file, std::string* error) {
    std::string json = window_layout_json(process_id);
    // Replaces a file that is already there, and lets no one else open it while it is being
    // written.
    HANDLE out = CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    if (out == INVALID_HANDLE_VALUE) {
        *error = "cannot create the file (error " + std::to_string(GetLastError()) + ")";
        return false;
    }
    DWORD written = 0;
    // A write that stores fewer bytes than asked counts as a failure too.
    bool ok = WriteFile(out, json.data(), static_cast<DWORD>(json.size()), &written, nullptr) &&
              written == json.size();
    if (!ok)
        *error = "writing failed (error " + std::to_string(GetLastError()) + ")";
    CloseHandle(out);
    return ok;
}

// Puts the layout beside its capture: "shot.BMP" gives "shot.layout.json", while "shot.png" keeps
// its ending and gives "shot.png.layout.json". The size check keeps a name that is only ".bmp"
// from becoming empty.
std::wstring layout_file_for(const std::wstring& capture) {
    std::wstring stem = capture;
    if (stem.size() > 4 && _wcsicmp(stem.c_str() + stem.size() - 4, L".bmp") == 0)
        stem.resize(stem.size() - 4);
    return stem + L".layout.json";
}

} // namespace world
