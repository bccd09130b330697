// World.exe PLAN SUPERVISOR: the world around the supervisor on Win32, as a plan tells it.
#include "Conductor.h"
#include "PlanFile.h"
#include "WideText.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>

namespace {

// Covers a wrong argument count, an unloadable plan and an unusable drive root; otherwise the exit
// code is what conductor.run() returns.
constexpr int kExitBadInput = 2;

// Trailing backslashes are stripped, so a drive root such as "C:\" comes back as "C:".
std::wstring current_directory() {
    wchar_t path[MAX_PATH * 2];
    DWORD length = GetCurrentDirectoryW(static_cast<DWORD>(std::size(path)), path);
    std::wstring directory(path, length);
    while (!directory.empty() && directory.back() == L'\\')
        directory.pop_back();
    return directory;
}

// An unset or empty TRELVANE_WORLD_OUT falls back to the current directory.
std::wstring out_directory() {
    const wchar_t* out = _wgetenv(L"TRELVANE_WORLD_OUT");
    if (out && *out) {
        std::wstring directory = out;
        while (!directory.empty() && directory.back() == L'\\')
            directory.pop_back();
        return directory;
    }
    return current_directory();
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "Usage: World.exe PLAN SUPERVISOR\n"
                             "Acts out PLAN (written by trelvane-wine-plan) around the supervisor "
                             "at the Windows path SUPERVISOR, e.g. D:\\Windows\\Trelvane.exe.\n");
        return kExitBadInput;
    }
    std::string error;
    // Loaded before the directory change below, so a relative PLAN path resolves against the
    // directory World was started in.
    std::optional<world::WorldPlan> plan = world::load_plan(argv[1], &error);
    if (!plan) {
        std::fprintf(stderr, "World: %s\n", error.c_str());
        return kExitBadInput;
    }
    // Must run before SetCurrentDirectoryW, or the fallback would yield the drive root instead of
    // the starting directory.
    std::wstring out_dir = out_directory();
    // The device's root is the root of the supervisor's drive: root-relative device paths
    // resolve there for World, the supervisor and the stand-ins.
    std::wstring supervisor = argv[2];
    // "D:\Windows\Trelvane.exe" gives "D:"; a path with no drive letter takes the first two
    // characters of the current directory.
    std::wstring drive = supervisor.size() >= 2 && supervisor[1] == L':'
                             ? supervisor.substr(0, 2)
                             : current_directory().substr(0, 2);
    // The added backslash matters: "D:" alone names the current directory on that drive, not its
    // root.
    if (!SetCurrentDirectoryW((drive + L"\\").c_str())) {
        std::fprintf(stderr, "World: cannot make %s\\ the current directory\n",
                     world::narrow(drive).c_str());
        return kExitBadInput;
    }
    world::Conductor conductor(*plan, supervisor, drive, out_dir);
    return conductor.run();
}
