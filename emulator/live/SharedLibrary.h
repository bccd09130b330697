// A shared library opened while the program runs, for what only some runs use: the runs
// that do not use it neither map nor relocate it.
#pragma once

#include <string>

namespace emulator {

class SharedLibrary {
public:
    // The library the loader knows as `soname`, which the package `package` installs;
    // `version`, if not empty, says which of its versions have every function asked for.
    SharedLibrary(std::string soname, std::string package, std::string version);

    // Opens the library for the rest of the process; false, with the reason, where it cannot.
    bool open(std::string* error);

    // Points `function` at the library's function `name`; false, with the reason, where it
    // has none.
    template <typename Function>
    bool resolve(const char* name, Function*& function, std::string* error) const {
        void* address = find(name, error);
        function = reinterpret_cast<Function*>(address);
        return address != nullptr;
    }

private:
    void* find(const char* name, std::string* error) const;

    std::string m_soname;
    std::string m_package;
    std::string m_version;
    void* m_handle = nullptr;
};

} // namespace emulator
