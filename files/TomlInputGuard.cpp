/*
 * Walks a TOML text once, before the parser sees it, and returns the first place the parser must
 * not be given. Scanner keeps a byte position, the line and column that belong to it, and a
 * Context saying what kind of text surrounds it. run checks that each character is valid UTF-8 and
 * hands it to step, which judges it by the context, changes the context at delimiters and moves
 * on. This is no syntax check: a text that passes can still be bad TOML.
 */
#include "TomlInputGuard.h"

#include "trace/Utf8.h"

#include <cctype>
#include <charconv>
#include <cstdint>

namespace files {

namespace {

// Decides what a quote, a backslash or a non-ASCII character means at the current position. Only
// Outside refuses characters of more than one byte wherever they stand.
enum class Context {
    Outside,
    Comment,
    BasicString,
    LiteralString,
    MultiLineBasic,
    MultiLineLiteral
};

bool is_line_whitespace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Takes an unsigned char because a signed one would make bytes from 0x80 up negative and so count
// them as below 0x20.
bool is_forbidden_control(unsigned char c) {
    return (c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0x7F;
}

// Expects one whole, valid UTF-8 sequence. The lead byte gives its low bits and each following
// byte six more: C3 A9 gives 3 << 6 | 0x29 = 0xE9, padded to U+00E9. A sequence of four bytes
// yields at most 21 bits, six hex digits, so the buffer suffices.
std::string code_point_name(std::string_view sequence) {
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(sequence[i]) & 0x3Fu; };
    auto lead = static_cast<unsigned char>(sequence[0]);
    std::uint32_t code = sequence.size() == 1   ? lead
                         : sequence.size() == 2 ? (lead & 0x1Fu) << 6 | byte(1)
                         : sequence.size() == 3
                             ? (lead & 0x0Fu) << 12 | byte(1) << 6 | byte(2)
                             : (lead & 0x07u) << 18 | byte(1) << 12 | byte(2) << 6 | byte(3);
    char digits[8];
    auto end = std::to_chars(digits, digits + sizeof digits, code, 16).ptr;
    std::string hex(digits, end);
    for (char& digit : hex)
        digit = static_cast<char>(std::toupper(static_cast<unsigned char>(digit)));
    return "U+" + std::string(hex.size() < 4 ? 4 - hex.size() : 0, '0') + hex;
}

class Scanner {
public:
    // A leading byte order mark is stepped over without advance, so the first character still has
    // column 1; step would otherwise refuse it as non-ASCII outside a string.
    explicit Scanner(std::string_view text) : m_text(text) {
        if (m_text.starts_with("\xEF\xBB\xBF"))
            m_at = 3;
    }

    // Ends because a step that finds no fault moves at least one byte forward. An empty text has
    // no fault.
    std::optional<TextFault> run() {
        while (m_at < m_text.size()) {
            std::size_t length = trace::utf8_sequence_length(m_text.substr(m_at));
            if (length == 0)
                return fault("the text is not valid UTF-8 here");
            if (auto found = step(length))
                return found;
        }
        return std::nullopt;
    }

private:
    std::optional<TextFault> step(std::size_t length) {
        const char c = m_text[m_at];
        switch (m_context) {
        case Context::Outside:
            if (length > 1)
                return fault("the character " + code_point_name(m_text.substr(m_at, length)) +
                             " may stand only in a string or a comment");
            if (is_forbidden_control(static_cast<unsigned char>(c)))
                return fault("the control character " + code_point_name(m_text.substr(m_at, 1)) +
                             " may not stand outside a string");
            if (c == '#')
                m_context = Context::Comment;
            else if (c == '"' || c == '\'') {
                // Three quotes must be looked for before one, or a multi-line string would be read
                // as an empty string followed by the start of another. Near the end of the text
                // substr is merely shorter and does not match.
                bool triple = m_text.substr(m_at, 3) == std::string(3, c);
                m_context = c == '"'
                                ? (triple ? Context::MultiLineBasic : Context::BasicString)
                                : (triple ? Context::MultiLineLiteral : Context::LiteralString);
                advance(triple ? 3 : 1);
                // The opening quotes are already passed; going on to the common advance below
                // would skip the first character of the string.
                return std::nullopt;
            }
            break;
        case Context::Comment:
            if (c == '\n')
                m_context = Context::Outside;
            break;
        case Context::BasicString:
        case Context::LiteralString:
            // A line break also closes a single-line string, so a missing quote does not carry the
            // string context into the lines after it.
            if (c == '\n' || (c == '"' && m_context == Context::BasicString) ||
                (c == '\'' && m_context == Context::LiteralString))
                m_context = Context::Outside;
            else if (c == '\\' && m_context == Context::BasicString && m_at + 1 < m_text.size() &&
                     m_text[m_at + 1] != '\n') {
                advance(1); // the escaped character, a quote among them, ends nothing
                return std::nullopt;
            }
            break;
        case Context::MultiLineBasic:
            if (c == '\\')
                return after_backslash();
            [[fallthrough]];
        case Context::MultiLineLiteral:
            if (c == (m_context == Context::MultiLineBasic ? '"' : '\''))
                return quotes(c);
            break;
        }
        advance(length);
        return std::nullopt;
    }

    // Up to two quotes of a run of three to five belong to the string; the last three end it.
    std::optional<TextFault> quotes(char quote) {
        std::size_t run = 0;
        while (m_at + run < m_text.size() && m_text[m_at + run] == quote)
            ++run;
        if (run >= 3)
            m_context = Context::Outside;
        advance(run);
        return std::nullopt;
    }

    // The library asks whether the character after a backslash is whitespace, and after a
    // line-ending backslash asks the same of every character up to the first that is not.
    std::optional<TextFault> after_backslash() {
        // Past the backslash, `next` looks ahead over whitespace without moving the position, so
        // that the character to judge is known first.
        advance(1);
        std::size_t next = m_at;
        while (next < m_text.size() && is_line_whitespace(m_text[next]))
            ++next;
        bool line_ending = next > m_at;
        if (next < m_text.size() && static_cast<unsigned char>(m_text[next]) >= 0x80) {
            // Moves up to the offending character so that the fault names its place: after a
            // backslash, a line break and two spaces, that is column 3 of the next line.
            while (m_at < next)
                advance(1);
            return fault(line_ending ? "a non-ASCII character may not come first after a "
                                       "line-ending backslash"
                                     : "a backslash may not be followed by a non-ASCII character");
        }
        // Passing it here keeps an escaped quote or backslash from being read as a delimiter or a
        // new escape. After a line ending, the whitespace is left to later steps as ordinary
        // content.
        if (!line_ending && next < m_text.size())
            advance(1); // the escaped character
        return std::nullopt;
    }

    // Keeps line and column in step with the position, so the scan moves only through here once it
    // has begun. UTF-8 continuation bytes (10xxxxxx) add no column: the two bytes of U+00E9 count
    // as one. It stops at the end of the text if asked for more.
    void advance(std::size_t bytes) {
        for (std::size_t i = 0; i < bytes && m_at < m_text.size(); ++i, ++m_at) {
            auto byte = static_cast<unsigned char>(m_text[m_at]);
            if (m_text[m_at] == '\n') {
                ++m_line;
                m_column = 1;
            } else if ((byte & 0xC0) != 0x80) {
                ++m_column;
            }
        }
    }

    // Reports the current position, so it must be called before the scan moves past the character
    // at fault.
    TextFault fault(std::string what) const { return TextFault{m_line, m_column, std::move(what)}; }

    // A view, not a copy: the text must outlive the scanner.
    std::string_view m_text;
    std::size_t m_at = 0;
    int m_line = 1;
    int m_column = 1;
    Context m_context = Context::Outside;
};

} // namespace

std::optional<TextFault> find_text_toml_mishandles(std::string_view text) {
    return Scanner(text).run();
}

} // namespace files
