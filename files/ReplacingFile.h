// A file written beside its place under a temporary name and renamed into place only once
// all of it is written: a failure (a full disk, a file size limit) leaves no cut file, and a
// reader never sees half of one.
#pragma once

#include <cstdio>
#include <string>

namespace files {

class ReplacingFile {
public:
    // Opens the temporary file; check `file`, and `error` for why it could not be opened.
    explicit ReplacingFile(const std::string& path);
    // Removes the temporary file unless it was put in place.
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    // Where to write; null when the temporary file could not be made.
    std::FILE* file() const { return m_file; }
    // Flushes and closes the temporary file and renames it to the path; false, with the
    // system's reason in `error`, when any of it failed, and then nothing is at the path.
    bool commit();
    const std::string& error() const { return m_error; }

    // Where a file written for `path` goes: the file a symbolic link there leads to, so that
    // the link is kept; "" with the reason in `error` where no file can take its place (a
    // folder, a device).
    static std::string place_of(const std::string& path, std::string* error);
    // Makes an empty file in the folder of `place` under a name no other file has, for a
    // file that will become `place`; also a probe of whether files can be made there. "" with
    // the system's reason in `error` when none can.
    static std::string make_temporary(const std::string& place, std::string* error);

private:
    std::string m_place;
    std::string m_temporary;
    std::FILE* m_file = nullptr;
    std::string m_error;
};

} // namespace files
