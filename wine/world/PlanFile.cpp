/*
 * Reads a plan file into memory and has parse_plan turn the text into a WorldPlan; when the file
 * cannot be opened or the text does not parse, the result is empty and `error` says why.
 */
#include "PlanFile.h"

#include "WideText.h"

#include <windows.h>

namespace world {

std::optional<WorldPlan> load_plan(const std::wstring& path, std::string* error) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        *error =
            narrow(path) + ": cannot open the plan (error " + std::to_string(GetLastError()) + ")";
        return std::nullopt;
    }
    std::string text;
    char buffer[16384];
    DWORD got = 0;
    while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0)
        text.append(buffer, got);
    CloseHandle(file);
    PlanError plan_error;
    std::optional<WorldPlan> plan = parse_plan(text, &plan_error);
    if (!plan)
        *error = narrow(path) + ":" + std::to_string(plan_error.line) + ": " + plan_error.what;
    return plan;
}

} // namespace world
