/*
 * Changes the resources of a Windows program file and checks the result by reading it back. The
 * resources are first copied into a list of entries, the list that is meant is worked out in
 * memory, and that list is written in a single update session; a second reading is then compared
 * with it. The enumeration callbacks share their state through a pointer to a Reading, passed as
 * the LONG_PTR parameter. The first failing step that is checked ends the run with false and a
 * text in `error`.
 */
#include "ProgramResources.h"

#include <windows.h>

#include <algorithm>
#include <tuple>

namespace world {

namespace {

constexpr WORD kAddedLanguage = MAKELANGID(LANG_GERMAN, SUBLANG_GERMAN);

// A resource's type or name: a number, or a string.
struct Name {
    WORD ordinal = 0;
    std::wstring text;

    static Name of(LPCWSTR name) {
        // A numeric name arrives as a pointer whose value is the number itself, so it must not be
        // read as a string. A real string is copied, because the enumeration's pointer need not
        // outlive the callback.
        return IS_INTRESOURCE(name) ? Name{LOWORD(reinterpret_cast<ULONG_PTR>(name)), {}}
                                    : Name{0, name};
    }
    // Ordinal 0 marks a string name. The pointer then leads into this object, so the Name must
    // stay alive and unchanged while a call uses it.
    LPCWSTR get() const { return ordinal ? MAKEINTRESOURCEW(ordinal) : text.c_str(); }
    bool is(WORD number) const { return ordinal == number; }
    bool operator==(const Name&) const = default;
};

struct Entry {
    Name type;
    Name name;
    WORD language = 0;
    std::vector<std::uint8_t> data;
    bool operator==(const Entry&) const = default;
};

std::string resource_name(const ResourceChange& change) {
    std::string type = change.type == 2    ? "bitmap"
                       : change.type == 14 ? "icon group"
                                           : "resource of type " + std::to_string(change.type);
    return type + " " + std::to_string(change.id);
}

std::string hex4(WORD value) {
    // "0x0407", the value of kAddedLanguage, takes six characters and the terminator: seven of the
    // eight.
    char text[8];
    wsprintfA(text, "0x%04X", value);
    return text;
}

std::string failure(const std::string& call, DWORD code) {
    return call + " failed (error " + std::to_string(code) + ")";
}

// The language is left out on purpose, so one change meets the resource in each language. String
// names have ordinal 0 and don't match changes, whose numbers start at 1.
bool of_change(const Entry& entry, const ResourceChange& change) {
    return entry.type.is(change.type) && entry.name.is(change.id);
}

// `types` and `names` are working lists for the nested enumerations; `entries` belongs to the
// caller and gathers the result.
struct Reading {
    HMODULE module;
    std::vector<Entry>* entries;
    std::vector<Name> types;
    std::vector<Name> names;
};

BOOL CALLBACK collect_type(HMODULE, LPWSTR type, LONG_PTR reading) {
    reinterpret_cast<Reading*>(reading)->types.push_back(Name::of(type));
    return TRUE;
}

BOOL CALLBACK collect_name(HMODULE, LPCWSTR, LPWSTR name, LONG_PTR reading) {
    reinterpret_cast<Reading*>(reading)->names.push_back(Name::of(name));
    return TRUE;
}

BOOL CALLBACK collect_entry(HMODULE module, LPCWSTR type, LPCWSTR name, WORD language,
                            LONG_PTR reading) {
    Entry entry{Name::of(type), Name::of(name), language, {}};
    // The data pointer leads into the loaded module, so the bytes are copied into the entry before
    // read_resources frees it.
    HRSRC found = FindResourceExW(module, type, name, language);
    const auto* data =
        found ? static_cast<const std::uint8_t*>(LockResource(LoadResource(module, found)))
              : nullptr;
    if (data)
        entry.data.assign(data, data + SizeofResource(module, found));
    reinterpret_cast<Reading*>(reading)->entries->push_back(std::move(entry));
    return TRUE;
}

// Every resource of the program file, in the order of its directory.
bool read_resources(const std::wstring& path, std::vector<Entry>* entries, std::string* error) {
    // Loaded as a data file, the program is mapped for reading without its code being run.
    HMODULE module = LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (!module) {
        *error = failure("reading the program's resources: LoadLibraryExW", GetLastError());
        return false;
    }
    Reading reading{module, entries, {}, {}};
    EnumResourceTypesW(module, collect_type, reinterpret_cast<LONG_PTR>(&reading));
    for (const Name& type : reading.types) {
        // The callbacks only append, so without this the names of the previous type would be
        // looked up again under the next one.
        reading.names.clear();
        EnumResourceNamesW(module, type.get(), collect_name, reinterpret_cast<LONG_PTR>(&reading));
        for (const Name& name : reading.names)
            EnumResourceLanguagesW(module, type.get(), name.get(), collect_entry,
                                   reinterpret_cast<LONG_PTR>(&reading));
    }
    // The entries own their bytes by now. The file must be let go here, before write_resources
    // updates it.
    FreeLibrary(module);
    return true;
}

// What the program is to hold: its resources with the changes made, each noted in `done`.
std::vector<Entry> changed(std::vector<Entry> entries, const std::vector<ResourceChange>& changes,
                           std::vector<std::string>* done) {
    for (const ResourceChange& change : changes) {
        bool found = false;
        // The loop header has no step: erase already returns the following entry, and a further
        // step would skip it. For a bitmap held in two languages, a removal erases two entries and
        // notes two lines.
        for (auto entry = entries.begin(); entry != entries.end();) {
            if (!of_change(*entry, change)) {
                ++entry;
                continue;
            }
            found = true;
            std::string what = resource_name(change) + " in language " + hex4(entry->language);
            if (change.data) {
                entry->data = *change.data;
                done->push_back(what + " replaced: " + std::to_string(entry->data.size()) +
                                " bytes");
                ++entry;
            } else {
                done->push_back(what + " taken out");
                entry = entries.erase(entry);
            }
        }
        if (found)
            continue;
        // Reached only when no language held the resource. Removing an absent one is noted but is
        // no error.
        if (change.data) {
            entries.push_back(
                {Name{change.type, {}}, Name{change.id, {}}, kAddedLanguage, *change.data});
            done->push_back(resource_name(change) + " added in language " + hex4(kAddedLanguage) +
                            ": " + std::to_string(change.data->size()) + " bytes");
        } else {
            done->push_back(resource_name(change) + " is not in the program: nothing to take out");
        }
    }
    return entries;
}

bool write_resources(const std::wstring& path, const std::vector<Entry>& entries,
                     std::string* error) {
    // TRUE drops the resources already in the file, so whatever is missing from `entries` is gone
    // afterwards. That is how a removal takes effect.
    HANDLE update = BeginUpdateResourceW(path.c_str(), TRUE);
    if (!update) {
        *error = failure("BeginUpdateResourceW", GetLastError());
        return false;
    }
    for (const Entry& entry : entries) {
        if (!UpdateResourceW(update, entry.type.get(), entry.name.get(), entry.language,
                             const_cast<std::uint8_t*>(entry.data.data()),
                             static_cast<DWORD>(entry.data.size()))) {
            *error = failure("UpdateResourceW", GetLastError());
            // TRUE discards the session, leaving the file as it was.
            EndUpdateResourceW(update, TRUE);
            return false;
        }
    }
    // The updates are only queued until this call writes them to the file, so its result decides
    // success.
    if (!EndUpdateResourceW(update, FALSE)) {
        *error = failure("EndUpdateResourceW", GetLastError());
        return false;
    }
    return true;
}

// The same resources, in any order.
bool same_resources(std::vector<Entry> a, std::vector<Entry> b) {
    // The data is not part of the sort key; the comparison of the sorted lists below still covers
    // it.
    auto key = [](const Entry& e) {
        return std::make_tuple(e.type.ordinal, e.type.text, e.name.ordinal, e.name.text,
                               e.language);
    };
    auto before = [&](const Entry& x, const Entry& y) { return key(x) < key(y); };
    std::sort(a.begin(), a.end(), before);
    std::sort(b.begin(), b.end(), before);
    return a == b;
}

} // namespace

bool apply_resource_changes(const std::wstring& path, const std::vector<ResourceChange>& changes,
                            std::vector<std::string>* done, std::string* error) {
    std::vector<Entry> original;
    if (!read_resources(path, &original, error))
        return false;
    // `done` is filled here, before the file is written, so its lines describe the program only if
    // the function returns true.
    std::vector<Entry> meant = changed(std::move(original), changes, done);
    if (!write_resources(path, meant, error))
        return false;
    std::vector<Entry> written;
    if (!read_resources(path, &written, error))
        return false;
    if (!same_resources(meant, written)) {
        *error = "after the update the program does not hold the resources meant (" +
                 std::to_string(written.size()) + " resources, " + std::to_string(meant.size()) +
                 " meant)";
        return false;
    }
    return true;
}

} // namespace world
