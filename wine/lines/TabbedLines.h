#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace world {

// The text form shared by the world's plan and the list of resource changes: a first line
// "NAME<TAB>VERSION", then one record a line, its fields separated by TABs.
struct TabbedFormat {
    const char* header;        // the NAME of the first line
    int version;               // the VERSION read here
    const char* kind_of_text;  // "a world plan", said when the first line is not the header
    const char* version_label; // "plan version", said when the version is another
    const char* empty_message; // said when there is no first line
};

// Thrown by a record's reader for a record it cannot take; the line is added by the reader
// of the lines.
struct TabbedLineError {
    std::string what;
};

struct TabbedTextError {
    int line = 0; // from 1; 0 when the text as a whole is wrong
    std::string what;
};

// Gives each record after the header to `read_record`; false, with `error` set, at the first
// line that is wrong.
bool read_tabbed_lines(const std::string& text, const TabbedFormat& format,
                       const std::function<void(const std::vector<std::string>&)>& read_record,
                       TabbedTextError* error);

std::vector<std::string> split_tabbed_fields(const std::string& line);

} // namespace world
