#include "SharedLibrary.h"

#include <dlfcn.h>

#include <utility>

namespace emulator {

SharedLibrary::SharedLibrary(std::string soname, std::string package, std::string version)
    : m_soname(std::move(soname)), m_package(std::move(package)), m_version(std::move(version)) {}

// The library stays loaded until the process ends: what it started (threads, handlers of
// the process's own) may outlive the last call into it.
bool SharedLibrary::open(std::string* error) {
    m_handle = dlopen(m_soname.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!m_handle)
        *error = "cannot load " + m_soname + ": " + dlerror() + " (install " + m_package + ")";
    return m_handle != nullptr;
}

void* SharedLibrary::find(const char* name, std::string* error) const {
    dlerror();
    void* address = dlsym(m_handle, name);
    if (!address) {
        const char* reason = dlerror();
        *error = m_soname + " has no " + name + ": " + (reason ? reason : "the symbol is null") +
                 " (install " + m_package;
        if (!m_version.empty())
            *error += ", " + m_version + " or later";
        *error += ")";
    }
    return address;
}

} // namespace emulator
