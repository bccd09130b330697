/*
 * Finds out before a run whether its outputs can be written, by trying it rather than by reading
 * permission bits. unwritable_output goes through the outputs and stops at the first problem.
 * Files go to cannot_write_file and the frames' folder to cannot_write_folder; both end in
 * cannot_make_files_in wherever a new file or folder would have to appear. Each helper returns
 * null for "no problem", and otherwise a reason that is put into the message.
 */
#include "OutputPlaces.h"

#include "files/ReplacingFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace emulator {

namespace {

namespace fs = std::filesystem;

// Why no file can be made in the folder, or null: it is there, it is a folder, and a file
// made there for the probe is removed at once.
std::optional<std::string> cannot_make_files_in(const fs::path& folder, const fs::path& for_file) {
    std::error_code failed;
    // A bare name such as "out.json" has an empty parent path, which means the current folder; "."
    // stands in for it in the status call and the messages.
    fs::path shown = folder.empty() ? fs::path(".") : folder;
    fs::file_status status = fs::status(shown, failed);
    // A missing folder has the type not_found and goes on to the next test. The type none means
    // that the status call itself failed, for instance for want of the right to search a parent;
    // exists() is false for it too, so without this test it would be reported as missing.
    if (status.type() == fs::file_type::none && failed)
        return "the folder " + shown.string() + " cannot be reached: " + failed.message();
    if (!fs::exists(status))
        return "the folder " + shown.string() + " does not exist";
    if (!fs::is_directory(status))
        return shown.string() + " is not a folder";
    std::string error;
    // Making a real file also finds what permission bits do not show, such as a read-only file
    // system.
    std::string probe = files::ReplacingFile::make_temporary((folder / for_file).string(), &error);
    if (probe.empty())
        return "no file can be made in " + shown.string() + ": " + error;
    ::unlink(probe.c_str());
    return std::nullopt;
}

std::optional<std::string> cannot_write_folder(const std::string& path) {
    std::error_code failed;
    fs::path folder(path);
    fs::file_status status = fs::status(folder, failed);
    if (fs::exists(status))
        return fs::is_directory(status) ? cannot_make_files_in(folder, "frame.png")
                                        : std::optional<std::string>("is not a folder");
    // It is made when the run starts, with the folders it needs: the nearest of them that is
    // there must let folders be made in it.
    fs::path there = folder.parent_path();
    // For "out/a/frames" where only "out" exists, this goes from "out/a" to "out" and probes
    // there. A relative path with none of its folders there ends up empty, which is taken as the
    // current folder.
    while (!there.empty() && !fs::exists(fs::status(there, failed)))
        there = there.parent_path();
    return cannot_make_files_in(there, "frames");
}

} // namespace

std::optional<std::string> cannot_write_file(const std::string& path, WrittenHow how) {
    // A file that is replaced needs the right to write in its folder, not in the file itself, so
    // the target is not opened; the probe is made in the folder of the place the file will take.
    if (how == WrittenHow::Replacing) {
        std::string error;
        std::string place = files::ReplacingFile::place_of(path, &error);
        if (place.empty())
            return error;
        fs::path target(place);
        return cannot_make_files_in(target.parent_path(), target.filename());
    }
    std::error_code failed;
    fs::file_status status = fs::status(path, failed);
    if (fs::is_directory(status))
        return "is a folder";
    // A file not yet there cannot be opened without creating it, so its folder is probed instead.
    if (!fs::exists(status)) {
        fs::path target(path);
        return cannot_make_files_in(target.parent_path(), target.filename());
    }
    // Opened as it will be, but neither emptied nor waited for (a pipe without a reader).
    int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return std::string(std::strerror(errno));
    ::close(fd);
    return std::nullopt;
}

std::optional<std::string> unwritable_output(const Options& options, const Scenario& scenario) {
    // Joins the parts of a message, as in "out: cannot write the trace file: is a folder"; a null
    // problem stays null.
    auto check = [](const std::string& path, const std::string& what,
                    std::optional<std::string> problem) -> std::optional<std::string> {
        if (!problem)
            return std::nullopt;
        return path + ": cannot write " + what + ": " + *problem;
    };
    std::optional<std::string> found;
    if (options.trace_path)
        found = check(*options.trace_path, "the trace file",
                      cannot_write_file(*options.trace_path, WrittenHow::InPlace));
    if (!found && options.screenshot_path)
        found = check(*options.screenshot_path, "the screenshot",
                      cannot_write_file(*options.screenshot_path, WrittenHow::Replacing));
    // Once a problem is found, the rest of the loop makes no more probes, so the first one is what
    // gets reported.
    for (const Screenshot& screenshot : scenario.screenshots) {
        if (!found)
            found = check(screenshot.file, "the scenario's screenshot",
                          cannot_write_file(screenshot.file, WrittenHow::Replacing));
    }
    if (!found && options.frames_path)
        found =
            check(*options.frames_path, "frames in it", cannot_write_folder(*options.frames_path));
    if (!found && options.window && options.record_path)
        found = check(*options.record_path, "the recording",
                      cannot_write_file(*options.record_path, WrittenHow::Replacing));
    return found;
}

} // namespace emulator
