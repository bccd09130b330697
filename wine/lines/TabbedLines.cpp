/*
 * Turns a tab-separated text with a versioned header into records handed one at a time to a
 * callback. The header is checked before any record is passed on. A TabbedLineError, the
 * callback's own included, ends the reading and comes back as a line number and a message; records
 * already delivered are not taken back.
 */
#include "TabbedLines.h"

namespace world {

std::vector<std::string> split_tabbed_fields(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        std::size_t tab = line.find('\t', start);
        // For the last field tab is npos, and substr cuts the oversized count to what is left. An
        // empty line therefore gives one empty field.
        fields.push_back(line.substr(start, tab - start));
        if (tab == std::string::npos)
            return fields;
        start = tab + 1;
    }
}

bool read_tabbed_lines(const std::string& text, const TabbedFormat& format,
                       const std::function<void(const std::vector<std::string>&)>& read_record,
                       TabbedTextError* error) {
    const std::string version = std::to_string(format.version);
    int number_of_line = 0;
    std::size_t start = 0;
    bool header_seen = false;
    try {
        while (start < text.size()) {
            std::size_t end = text.find('\n', start);
            if (end == std::string::npos)
                end = text.size();
            std::string content = text.substr(start, end - start);
            // A closing newline leaves start at the text's size, so it adds no empty record.
            start = end + 1;
            ++number_of_line;
            if (!content.empty() && content.back() == '\r')
                content.pop_back();
            std::vector<std::string> fields = split_tabbed_fields(content);
            if (header_seen) {
                read_record(fields);
                continue;
            }
            if (fields.size() != 2 || fields[0] != format.header)
                throw TabbedLineError{"not " + std::string(format.kind_of_text) +
                                      ": the first line must be '" + format.header + "<TAB>" +
                                      version + "'"};
            if (fields[1] != version)
                throw TabbedLineError{std::string(format.version_label) + " " + fields[1] +
                                      " is not the version read here, " + version};
            header_seen = true;
        }
        if (!header_seen)
            throw TabbedLineError{format.empty_message};
    } catch (const TabbedLineError& bad) {
        *error = {number_of_line, bad.what};
        return false;
    }
    return true;
}

} // namespace world
