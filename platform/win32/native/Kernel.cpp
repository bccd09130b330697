/*
 * Carries process, event, snapshot, text and resource calls to the real API, with handles as void*
 * and text as UTF-16. Callers learn the cause of a failure from the thread's last error, so
 * several functions save it around their own extra system calls and put it back. Windows events
 * carry no data, so create_event pairs each handle with a data word in a process-wide map, where
 * set_event_data and get_event_data find it. An event must be closed through close_handle for its
 * word to be released with it.
 */
#include "Kernel.h"

#include "WideText.h"

#include <windows.h>

#include <tlhelp32.h>

#include <map>
#include <memory>

namespace win32native {

namespace {

// The result points into out, which must therefore outlive the system call that uses it. Null
// stays null, which asks for default security and no inheritance. The length comes from the native
// structure, not from the caller's field.
SECURITY_ATTRIBUTES* to_native(const SecurityAttributes* attributes, SECURITY_ATTRIBUTES& out) {
    if (!attributes)
        return nullptr;
    out.nLength = sizeof out;
    out.lpSecurityDescriptor = attributes->descriptor;
    out.bInheritHandle = attributes->inherit_handle;
    return &out;
}

// Where an event's data word is: in the shared mapping of a named event, in the process
// for an unnamed one.
class EventData {
public:
    // Takes ownership of the mapping and of the view that word points to; the destructor releases
    // both.
    explicit EventData(HANDLE mapping, std::uint32_t* word) : m_mapping(mapping), m_word(word) {}
    EventData() : m_word(&m_own) {}
    ~EventData() {
        // No mapping means the word is m_own, inside this object, and there is nothing to release.
        if (!m_mapping)
            return;
        UnmapViewOfFile(m_word);
        CloseHandle(m_mapping);
    }
    // A copy would unmap the same view twice, or keep pointing at the m_own of the object it was
    // copied from.
    EventData(const EventData&) = delete;
    EventData& operator=(const EventData&) = delete;

    std::uint32_t* word() { return m_word; }

private:
    HANDLE m_mapping = nullptr;
    std::uint32_t m_own = 0;
    std::uint32_t* m_word;
};

// Keyed by event handle. Two handles to one named event have an entry each, but their views show
// the same shared word.
std::map<HANDLE, std::unique_ptr<EventData>>& event_data() {
    static std::map<HANDLE, std::unique_ptr<EventData>> map;
    return map;
}

std::unique_ptr<EventData> open_event_data(const char16_t* name) {
    // A null or empty name gives an unnamed event, whose word starts at 0 and is reached only
    // through this process's map.
    if (!name || !*name)
        return std::make_unique<EventData>();
    std::wstring mapping_name = wide(name);
    mapping_name += L".data";
    // Backed by the paging file, not by a file on disk. The first opener of a name gets a zeroed
    // word; later openers get the existing mapping with its current value. An event "Ready" uses
    // "Ready.data", since events and mappings share one namespace and cannot have the same name.
    HANDLE mapping = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                        sizeof(std::uint32_t), mapping_name.c_str());
    if (!mapping)
        return nullptr;
    void* view = MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, sizeof(std::uint32_t));
    if (!view) {
        // CloseHandle may change the last error, so the reason the view failed is kept across it.
        DWORD error = GetLastError();
        CloseHandle(mapping);
        SetLastError(error);
        return nullptr;
    }
    return std::make_unique<EventData>(mapping, static_cast<std::uint32_t*>(view));
}

void to_record(const PROCESSENTRY32W& entry, ProcessRecord* record) {
    record->process_id = entry.th32ProcessID;
    record->parent_process_id = entry.th32ParentProcessID;
    record->threads = entry.cntThreads;
    // Both arrays hold MAX_PATH (260) units of 2 bytes, 520 bytes in all; this keeps the loop
    // below within both.
    static_assert(sizeof record->exe_file == sizeof entry.szExeFile);
    for (std::size_t i = 0; i < MAX_PATH; ++i)
        record->exe_file[i] = static_cast<char16_t>(entry.szExeFile[i]);
}

} // namespace

std::uint32_t last_error() {
    return GetLastError();
}

void set_last_error(std::uint32_t error) {
    SetLastError(error);
}

std::uint64_t tick_count() {
    return GetTickCount64();
}

// The command line must be writable, as CreateProcessW may modify it in place. On success the
// caller owns both handles in information and must close each; on failure information is left as
// it was.
bool create_process(const char16_t* image_name, char16_t* command_line,
                    const SecurityAttributes* process_attributes,
                    const SecurityAttributes* thread_attributes, bool inherit_handles,
                    std::uint32_t creation_flags, void* environment,
                    const char16_t* current_directory, ProcessInformation* information) {
    SECURITY_ATTRIBUTES process_native{};
    SECURITY_ATTRIBUTES thread_native{};
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION created{};
    if (!CreateProcessW(wide(image_name), reinterpret_cast<LPWSTR>(command_line),
                        to_native(process_attributes, process_native),
                        to_native(thread_attributes, thread_native), inherit_handles,
                        creation_flags, environment, wide(current_directory), &startup, &created))
        return false;
    information->process = created.hProcess;
    information->thread = created.hThread;
    information->process_id = created.dwProcessId;
    information->thread_id = created.dwThreadId;
    return true;
}

// Null on failure, unlike create_snapshot, which gives INVALID_HANDLE_VALUE.
void* open_process(std::uint32_t access, bool inherit, std::uint32_t process_id) {
    return OpenProcess(access, inherit, process_id);
}

bool terminate_process(void* process, std::uint32_t exit_code) {
    return TerminateProcess(process, exit_code);
}

std::u16string image_path_of(void* process) {
    DWORD error = GetLastError();
    wchar_t path[MAX_PATH * 2];
    // Goes in as the buffer's capacity in characters and comes back as the path's length without
    // its terminator. A path that does not fit makes the query fail and leaves image empty.
    DWORD size = static_cast<DWORD>(std::size(path));
    std::u16string image;
    if (process && QueryFullProcessImageNameW(process, 0, path, &size))
        image.assign(reinterpret_cast<const char16_t*>(path), size);
    SetLastError(error);
    return image;
}

std::u16string image_path_of_id(std::uint32_t process_id) {
    DWORD error = GetLastError();
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, process_id);
    std::u16string image = image_path_of(process);
    // A process that could not be opened gives null, for which image_path_of has already returned
    // an empty path.
    if (process)
        CloseHandle(process);
    SetLastError(error);
    return image;
}

bool is_running(void* process) {
    DWORD error = GetLastError();
    // A process handle is signalled once the process ends, so a wait of zero milliseconds that
    // times out means it still runs. An ended process and a failed wait both give false.
    bool running = WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
    SetLastError(error);
    return running;
}

std::u16string own_image_path() {
    wchar_t path[MAX_PATH * 2];
    DWORD length = GetModuleFileNameW(nullptr, path, static_cast<DWORD>(std::size(path)));
    return std::u16string(reinterpret_cast<const char16_t*>(path), length);
}

bool close_handle(void* handle) {
    if (!CloseHandle(handle))
        return false;
    // The system may give the same handle value to a later object, which would then find the old
    // word. Erasing also unmaps a named event's word; for a handle that is not in the map it does
    // nothing.
    event_data().erase(handle);
    return true;
}

void* create_event(const SecurityAttributes* attributes, bool manual_reset, bool initial_state,
                   const char16_t* name) {
    SECURITY_ATTRIBUTES native{};
    HANDLE event =
        CreateEventW(to_native(attributes, native), manual_reset, initial_state, wide(name));
    if (!event)
        return nullptr;
    // Opening the data word makes system calls of its own, so this is saved now and restored at
    // the end, where the caller can still tell a new event from an existing one.
    DWORD created_error = GetLastError(); // ERROR_ALREADY_EXISTS for an existing name
    std::unique_ptr<EventData> data = open_event_data(name);
    // An event without its word is not handed out: it is closed, and the caller sees the error
    // that stopped the word from being opened.
    if (!data) {
        DWORD error = GetLastError();
        CloseHandle(event);
        SetLastError(error);
        return nullptr;
    }
    event_data()[event] = std::move(data);
    SetLastError(created_error);
    return event;
}

bool set_event(void* event) {
    return SetEvent(event);
}

bool reset_event(void* event) {
    return ResetEvent(event);
}

bool set_event_data(void* event, std::uint32_t data) {
    auto found = event_data().find(event);
    if (found == event_data().end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return false;
    }
    // Other processes may use the same word through their own views, so it is written atomically.
    // The event is not signalled; that takes a separate set_event.
    InterlockedExchange(reinterpret_cast<volatile LONG*>(found->second->word()),
                        static_cast<LONG>(data));
    return true;
}

// Reads the word with a compare-exchange of 0 for 0, which never changes it: a word of 7 stays 7
// and 7 is returned, a word of 0 is replaced by 0.
bool get_event_data(void* event, std::uint32_t* data) {
    auto found = event_data().find(event);
    if (found == event_data().end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return false;
    }
    *data = static_cast<std::uint32_t>(
        InterlockedCompareExchange(reinterpret_cast<volatile LONG*>(found->second->word()), 0, 0));
    return true;
}

std::uint32_t wait_for_single_object(void* handle, std::uint32_t milliseconds) {
    return WaitForSingleObject(handle, milliseconds);
}

void sleep(std::uint32_t milliseconds) {
    Sleep(milliseconds);
}

void* create_snapshot(std::uint32_t flags, std::uint32_t process_id, std::uint32_t* processes) {
    HANDLE snapshot = CreateToolhelp32Snapshot(flags, process_id);
    *processes = 0;
    // Here processes is already 0 and the last error still tells why the snapshot failed.
    if (snapshot == INVALID_HANDLE_VALUE)
        return snapshot;
    PROCESSENTRY32W entry{};
    // The system refuses an entry whose size is not set.
    entry.dwSize = sizeof entry;
    // Walks the whole list once to count it: with three processes the count reaches 3 before
    // Process32NextW fails. first_process starts again at the beginning, so the walk costs the
    // caller nothing.
    for (BOOL more = Process32FirstW(snapshot, &entry); more;
         more = Process32NextW(snapshot, &entry))
        ++*processes;
    // The walk ends by failing with ERROR_NO_MORE_FILES, which must not look like an error of the
    // snapshot.
    SetLastError(ERROR_SUCCESS);
    return snapshot;
}

bool first_process(void* snapshot, ProcessRecord* record) {
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    if (!Process32FirstW(snapshot, &entry))
        return false;
    to_record(entry, record);
    return true;
}

// Continues from the position the snapshot itself keeps, so first_process must come before it.
// False also marks the end of the list, and record is then unchanged.
bool next_process(void* snapshot, ProcessRecord* record) {
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    if (!Process32NextW(snapshot, &entry))
        return false;
    to_record(entry, record);
    return true;
}

int wide_char_to_multi_byte(std::uint32_t code_page, std::uint32_t flags, const char16_t* text,
                            int length, char* bytes, int size, const char* default_char,
                            int* used_default_char) {
    BOOL used = FALSE;
    // The system gets a flag to fill only if the caller wants one, as some code pages, UTF-8 among
    // them, reject the call when it is given.
    int result = WideCharToMultiByte(code_page, flags, wide(text), length, bytes, size,
                                     default_char, used_default_char ? &used : nullptr);
    if (used_default_char)
        *used_default_char = used;
    return result;
}

std::string to_utf8(const char16_t* text, std::size_t length) {
    // A length of 0 is an error to the system call, not an empty text.
    if (length == 0)
        return {};
    int wide_length = static_cast<int>(length);
    // The first call only measures and the second converts. The euro sign, one UTF-16 unit,
    // measures 3 bytes. With an explicit length no terminator is counted or written.
    int size =
        WideCharToMultiByte(CP_UTF8, 0, wide(text), wide_length, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide(text), wide_length, out.data(), size, nullptr, nullptr);
    return out;
}

std::u16string to_utf16(const std::string& utf8) {
    if (utf8.empty())
        return {};
    int length = static_cast<int>(utf8.size());
    // Measured in UTF-16 units, not characters: a 4-byte UTF-8 sequence becomes a surrogate pair
    // and counts as 2.
    int size = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length, nullptr, 0);
    std::u16string out(static_cast<std::size_t>(size), u'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length, reinterpret_cast<LPWSTR>(out.data()),
                        size);
    return out;
}

// Name and type may be integer ids in the place of pointers, as the system allows, so neither may
// be read as text here.
void* find_resource(void* module, const char16_t* name, const char16_t* type) {
    return FindResourceW(static_cast<HMODULE>(module), wide(name), wide(type));
}

void* load_resource(void* module, void* resource) {
    return LoadResource(static_cast<HMODULE>(module), static_cast<HRSRC>(resource));
}

void* lock_resource(void* data) {
    return LockResource(data);
}

} // namespace win32native
