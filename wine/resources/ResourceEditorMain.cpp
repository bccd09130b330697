// ResourceEditor.exe CHANGES PROGRAM: applies a scenario's resource changes (written by
// trelvane-wine-plan --resources) to a copy of the Windows program, before it runs.
#include "ProgramResources.h"
#include "ResourceChanges.h"

#include <windows.h>

#include <cstdio>
#include <string>

namespace {

// Code 2 comes from the checks ahead of apply_resource_changes, so with it the program has not
// been touched; code 1 comes from a failed apply.
constexpr int kExitChanged = 0;
constexpr int kExitUpdateFailed = 1;
constexpr int kExitBadInput = 2;

// Converts to UTF-8 in two passes: the first call, given no buffer, returns the byte count, and
// the second fills a string of that size. The explicit length keeps the terminator out of the
// count, and an empty string stays empty.
std::string narrow(const std::wstring& wide) {
    int size = WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), static_cast<int>(wide.size()), nullptr,
                                   0, nullptr, nullptr);
    std::string text(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), static_cast<int>(wide.size()), text.data(), size,
                        nullptr, nullptr);
    return text;
}

bool read_file(const std::wstring& path, std::string* text, std::string* error) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        *error = "cannot open the file (error " + std::to_string(GetLastError()) + ")";
        return false;
    }
    char buffer[65536];
    DWORD got = 0;
    BOOL read = FALSE;
    // At the end of the file ReadFile succeeds with 0 bytes and on an error it returns FALSE, so
    // `read` tells the two apart after the loop.
    while ((read = ReadFile(file, buffer, sizeof buffer, &got, nullptr)) && got > 0)
        text->append(buffer, got);
    // Taken before CloseHandle, which may overwrite the thread's last error.
    DWORD code = GetLastError();
    CloseHandle(file);
    if (!read) {
        *error = "cannot read the file (error " + std::to_string(code) + ")";
        return false;
    }
    return true;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: ResourceEditor.exe CHANGES PROGRAM\n");
        return kExitBadInput;
    }
    std::wstring changes_path = argv[1];
    std::wstring program = argv[2];
    std::string text, error;
    if (!read_file(changes_path, &text, &error)) {
        std::fprintf(stderr, "ResourceEditor: %s: %s\n", narrow(changes_path).c_str(),
                     error.c_str());
        return kExitBadInput;
    }
    world::ResourceChangesError bad;
    auto changes = world::parse_resource_changes(text, &bad);
    if (!changes) {
        std::fprintf(stderr, "ResourceEditor: %s:%d: %s\n", narrow(changes_path).c_str(), bad.line,
                     bad.what.c_str());
        return kExitBadInput;
    }
    std::vector<std::string> done;
    if (!world::apply_resource_changes(program, *changes, &done, &error)) {
        std::fprintf(stderr, "ResourceEditor: %s: %s\n", narrow(program).c_str(), error.c_str());
        return kExitUpdateFailed;
    }
    // Printed only once the whole apply has succeeded; after a failure the lines gathered in
    // `done` are dropped.
    for (const std::string& line : done)
        std::printf("ResourceEditor: %s\n", line.c_str());
    return kExitChanged;
}
