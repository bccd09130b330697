/*
 * Turns the bytes of a resource file into a list of entries whose data are views into those bytes.
 * ResourceFile::parse() runs a Parser over them, which demands an empty leading entry and then
 * reads entries until the offset reaches the end. Each entry first sets the end of its header,
 * which the checks on its later fields go by. The first failure stops the parse, and its message
 * goes to the caller in place of any entries.
 */
#include "ResourceFile.h"

namespace device {

namespace {

constexpr std::size_t SizeFieldsSize = 8;   // DataSize, HeaderSize
constexpr std::size_t FixedFieldsSize = 16; // DataVersion, MemoryFlags, LanguageId, Version,
                                            // Characteristics
constexpr std::uint16_t OrdinalMarker = 0xFFFF;

// Rounds up to a multiple of 4: 18 gives 21 / 4 * 4 = 20, and 20 stays 20.
std::size_t align_to_dword(std::size_t offset) {
    return (offset + 3) / 4 * 4;
}

// Reads the entries one after another, every read checked against the end of the file or of the
// entry's header.
class Parser {
public:
    explicit Parser(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}

    std::optional<std::vector<ResourceEntry>> parse() {
        std::size_t offset = 0;
        const auto leading = parse_entry(offset);
        if (!leading)
            return std::nullopt;
        if (!is_leading_entry(*leading))
            return fail(0, "not a 32-bit resource file: the leading empty entry is missing");

        std::vector<ResourceEntry> entries;
        // The last entry's padding may be absent: the offset then lands past the end, which ends
        // the loop as well.
        while (offset < m_bytes.size()) {
            auto entry = parse_entry(offset);
            if (!entry)
                return std::nullopt;
            entries.push_back(std::move(*entry));
        }
        return entries;
    }

    const std::string& error() const { return m_error; }

private:
    // Both ids must be the ordinal 0; an empty string has no ordinal and does not match.
    static bool is_leading_entry(const ResourceEntry& entry) {
        const ResourceId zero{0, {}};
        return entry.data.empty() && entry.type == zero && entry.name == zero;
    }

    // Parses the entry at offset and moves offset past it and its padding.
    std::optional<ResourceEntry> parse_entry(std::size_t& offset) {
        const std::size_t start = offset;
        // start is never past the end here, so the subtraction cannot wrap; an empty file fails at
        // this check.
        if (m_bytes.size() - start < SizeFieldsSize)
            return fail(start, "entry header truncated");
        const std::uint32_t data_size = u32(start);
        const std::uint32_t header_size = u32(start + 4);
        if (header_size > m_bytes.size() - start)
            return fail(start + 4, "header size " + std::to_string(header_size) +
                                       " runs past the end of the file");
        // A header size below 8 puts this end before the type, and header_holds() then refuses the
        // first read.
        m_header_end = start + header_size;

        ResourceEntry entry;
        std::size_t at = start + SizeFieldsSize;
        auto type = parse_id(at, "type");
        if (!type)
            return std::nullopt;
        auto name = parse_id(at, "name");
        if (!name)
            return std::nullopt;
        entry.type = std::move(*type);
        entry.name = std::move(*name);
        // Entries start at multiples of 4, so aligning the file offset also aligns within the
        // header. With an ordinal type and the name "AB", the ids end 8 + 4 + 6 = 18 bytes in and
        // the fixed fields begin at 20.
        at = align_to_dword(at);
        if (!header_holds(at, FixedFieldsSize))
            return fail(at, "header ends before its fixed fields");
        entry.memory_flags = u16(at + 4);
        entry.language = u16(at + 6);

        // The header size decides where the data starts, so extra bytes after the fixed fields are
        // skipped.
        const std::size_t data_start = m_header_end;
        if (data_size > m_bytes.size() - data_start)
            return fail(start, "data size " + std::to_string(data_size) +
                                   " runs past the end of the file");
        entry.data = m_bytes.subspan(data_start, data_size);
        offset = align_to_dword(data_start + data_size);
        return entry;
    }

    // An ordinal (0xFFFF, then the number) or a NUL-terminated UTF-16 string.
    std::optional<ResourceId> parse_id(std::size_t& at, const char* what) {
        // Captures `at` by reference, so the message gives the offset where reading stopped.
        const auto truncated = [&] {
            return fail(at, std::string("header ends inside the ") + what);
        };
        if (!header_holds(at, 2))
            return truncated();
        ResourceId id;
        if (u16(at) == OrdinalMarker) {
            at += 2;
            if (!header_holds(at, 2))
                return truncated();
            id.ordinal = u16(at);
            at += 2;
            return id;
        }
        for (;;) {
            if (!header_holds(at, 2))
                return truncated();
            const char16_t c = u16(at);
            at += 2;
            if (c == u'\0')
                return id;
            id.name.push_back(c);
        }
    }

    bool header_holds(std::size_t at, std::size_t size) const {
        // The first test keeps the subtraction from wrapping when `at` is already past the
        // header's end.
        return at <= m_header_end && m_header_end - at >= size;
    }

    std::uint16_t u16(std::size_t at) const {
        return static_cast<std::uint16_t>(m_bytes[at] | m_bytes[at + 1] << 8);
    }

    std::uint32_t u32(std::size_t at) const {
        // Without the cast the upper half would be shifted as a signed int, which 0x8000 and above
        // would overflow.
        return u16(at) | static_cast<std::uint32_t>(u16(at + 2)) << 16;
    }

    // Returning nullopt_t lets callers with different optional types return the result directly.
    std::nullopt_t fail(std::size_t at, const std::string& what) {
        m_error = "offset " + std::to_string(at) + ": " + what;
        return std::nullopt;
    }

    std::span<const std::uint8_t> m_bytes;
    std::size_t m_header_end{};
    std::string m_error;
};

} // namespace

std::optional<ResourceFile> ResourceFile::parse(std::span<const std::uint8_t> bytes,
                                                std::string* error) {
    Parser parser(bytes);
    auto entries = parser.parse();
    if (!entries) {
        if (error)
            *error = parser.error();
        return std::nullopt;
    }
    return ResourceFile(std::move(*entries));
}

const ResourceEntry* ResourceFile::find(std::uint16_t type, std::uint16_t id) const {
    for (const ResourceEntry& entry : m_entries) {
        // An id that is a string has an empty ordinal, which equals no number, so such entries
        // never match.
        if (entry.type.ordinal == type && entry.name.ordinal == id)
            return &entry;
    }
    return nullptr;
}

} // namespace device
