/*
 * Converts between UTF-8 and UTF-16 and takes Windows paths apart by text alone, without touching
 * the disk.
 */
#include "WideText.h"

#include <windows.h>

namespace world {

std::wstring widen(const std::string& utf8) {
    // The conversion call treats a length of zero as an error, so empty text returns early.
    if (utf8.empty())
        return {};
    // The first call only measures, the second fills. With an explicit length no terminator is
    // counted.
    int size =
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), size);
    return wide;
}

std::string narrow(const std::wstring& wide) {
    if (wide.empty())
        return {};
    int size = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr,
                                   0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), utf8.data(), size,
                        nullptr, nullptr);
    return utf8;
}

bool same_path(const std::wstring& a, const std::wstring& b) {
    return CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(),
                                static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

// Only the two characters go: "D:A.exe" becomes "A.exe".
std::wstring without_drive(const std::wstring& path) {
    if (path.size() >= 2 && path[1] == L':')
        return path.substr(2);
    return path;
}

// Accepts both kinds of slash; a path that ends in one gives an empty name.
std::wstring file_name_of(const std::wstring& path) {
    std::size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

} // namespace world
