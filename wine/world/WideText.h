#pragma once

#include <string>

namespace world {

std::wstring widen(const std::string& utf8);
std::string narrow(const std::wstring& wide);

// Compares without regard to case, as the device's file system does.
bool same_path(const std::wstring& a, const std::wstring& b);

// "D:\SDMMC\A.exe" -> "\SDMMC\A.exe"; a path without a drive stays as it is.
std::wstring without_drive(const std::wstring& path);

// "D:\SDMMC\A.exe" -> "A.exe"
std::wstring file_name_of(const std::wstring& path);

} // namespace world
