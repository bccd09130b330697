/*
 * Turns JSON Lines into a Trace and stops at the first problem. read_trace feeds the first line to
 * Reader::header and the others to Reader::record, then calls finish once. Reader keeps the ids
 * seen so far and the entries now open: a begin record opens an entry, its end record closes it,
 * and a complete record does both at once without ever being open to children. Problems are thrown
 * inside as Fault, without a place, and read_trace turns them into InputError with path and line.
 */
#include "TraceReader.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <limits>
#include <unordered_map>
#include <unordered_set>

namespace differential {

namespace {

constexpr int kSchemaVersion = 1;
// Deeper values than the trace's own structures are not a trace's; the limit keeps the
// recursive walks over a value within the stack.
constexpr int kMaxValueDepth = 64;
// The iterative parser keeps deeply nested input off the call stack, which matters because
// kMaxValueDepth is checked only after the parse, in convert. Badly encoded text is a parse error.
constexpr unsigned kParseFlags = rapidjson::kParseIterativeFlag |
                                 rapidjson::kParseValidateEncodingFlag |
                                 rapidjson::kParseFullPrecisionFlag;

// Thrown where the line number is not known. It does not derive from std::exception, so a handler
// for that type does not see it.
struct Fault {
    std::string what;
};

// Copies a parsed value into one that no longer depends on the document. depth is 1 for the
// outermost value and grows by one inside each array or object, so 64 levels pass and the 65th
// throws.
Value convert(const rapidjson::Value& json, int depth) {
    if (depth > kMaxValueDepth)
        throw Fault{"values nested deeper than " + std::to_string(kMaxValueDepth)};
    Value value;
    if (json.IsNull()) {
        value.type = Value::Type::Null;
    } else if (json.IsBool()) {
        value.type = Value::Type::Boolean;
        value.boolean = json.GetBool();
    } else if (json.IsInt64()) {
        value.type = Value::Type::Integer;
        value.integer = json.GetInt64();
    } else if (json.IsUint64()) {
        // Reached only by numbers above the signed range, since smaller ones were taken as
        // Integer: 9223372036854775808 is kept as the bits of -9223372036854775808. Each whole
        // number so has one type, which lets Value's == compare types first.
        value.type = Value::Type::Unsigned;
        value.integer = static_cast<std::int64_t>(json.GetUint64());
    } else if (json.IsNumber()) {
        value.type = Value::Type::Real;
        value.real = json.GetDouble();
    } else if (json.IsString()) {
        value.type = Value::Type::String;
        value.text.assign(json.GetString(), json.GetStringLength());
    } else if (json.IsArray()) {
        value.type = Value::Type::Array;
        for (const auto& item : json.GetArray())
            value.items.push_back(convert(item, depth + 1));
    } else {
        value.type = Value::Type::Object;
        for (const auto& member : json.GetObject()) {
            std::string key(member.name.GetString(), member.name.GetStringLength());
            // RapidJSON keeps duplicate keys, and a lookup by name would find just the first of
            // them. The search is linear, so the work grows with the square of the object's size.
            if (value.member(key))
                throw Fault{"the key \"" + key + "\" appears twice in one object"};
            value.members.push_back({std::move(key), convert(member.value, depth + 1)});
        }
    }
    return value;
}

// The fields one record holds: checked against what its phase allows.
class Record {
public:
    // Keeps only a reference: the parsed document must outlive the Record, as it does inside
    // Reader::record.
    explicit Record(const rapidjson::Value& object) : m_object(object) {}

    // A misspelt or misplaced field becomes an error instead of being ignored, such as end_ms in a
    // begin record.
    void allow_only(std::initializer_list<const char*> names) const {
        for (const auto& member : m_object.GetObject()) {
            std::string_view key(member.name.GetString(), member.name.GetStringLength());
            if (std::none_of(names.begin(), names.end(),
                             [&](const char* name) { return key == name; }))
                throw Fault{"unknown field \"" + std::string(key) + "\" in this record"};
        }
    }

    const rapidjson::Value* find(const char* name) const {
        auto found = m_object.FindMember(name);
        return found == m_object.MemberEnd() ? nullptr : &found->value;
    }

    const rapidjson::Value& required(const char* name) const {
        const rapidjson::Value* value = find(name);
        if (!value)
            throw Fault{std::string("the record has no \"") + name + "\""};
        return *value;
    }

    std::uint64_t number(const char* name) const {
        const rapidjson::Value& value = required(name);
        // Refuses negative numbers and also 5.0, which RapidJSON holds as a double.
        if (!value.IsUint64())
            throw Fault{std::string("\"") + name + "\" must be a whole number from 0"};
        return value.GetUint64();
    }

    std::string string(const char* name) const {
        const rapidjson::Value& value = required(name);
        if (!value.IsString())
            throw Fault{std::string("\"") + name + "\" must be a string"};
        return std::string(value.GetString(), value.GetStringLength());
    }

    // A missing optional field reads as an empty object, so leaving it out and writing {} give the
    // same value. A missing needed field throws.
    Value fields(const char* name, bool needed) const {
        const rapidjson::Value* value = needed ? &required(name) : find(name);
        if (!value)
            return Value::object();
        if (!value->IsObject())
            throw Fault{std::string("\"") + name + "\" must be an object"};
        return convert(*value, 1);
    }

private:
    const rapidjson::Value& m_object;
};

// What is remembered of an entry from its begin to its end. It holds an index and not a pointer
// because the entries' vector may reallocate as it grows, and its own kind and name because a
// world entry has no Entry to read them from.
struct Open {
    std::size_t index; // into the entries, or kWorld
    int depth;
    std::string kind;
    std::string name;
};
// Marks an entry of the world: its id, nesting and end are still tracked, but nothing is stored in
// the trace. No real index reaches this value.
constexpr std::size_t kWorld = std::numeric_limits<std::size_t>::max();

class Reader {
public:
    explicit Reader(const std::string& path) { m_trace.path = path; }

    // Further fields in the header are let through, unlike in a record.
    void header(const std::string& line) {
        rapidjson::Document json;
        json.Parse<kParseFlags>(line.data(), line.size());
        const char* expected =
            "the first line must be {\"schema\":\"trelvane-trace\",\"version\":1}";
        if (json.HasParseError() || !json.IsObject() || !json.HasMember("schema") ||
            !json["schema"].IsString() ||
            std::string_view(json["schema"].GetString()) != "trelvane-trace")
            throw Fault{std::string("not a trelvane trace: ") + expected};
        if (!json.HasMember("version") || !json["version"].IsInt())
            throw Fault{std::string("the header has no version: ") + expected};
        if (json["version"].GetInt() != kSchemaVersion)
            throw Fault{"trace version " + std::to_string(json["version"].GetInt()) +
                        " is not supported (this reads version 1)"};
    }

    void record(const std::string& line) {
        // getline gives no extra line for the newline that ends the file, so only a blank line
        // within it gets here.
        if (line.empty())
            throw Fault{"empty line"};
        rapidjson::Document json;
        json.Parse<kParseFlags>(line.data(), line.size());
        if (json.HasParseError())
            throw Fault{std::string("not JSON: ") +
                        rapidjson::GetParseError_En(json.GetParseError()) + " (column " +
                        std::to_string(json.GetErrorOffset() + 1) + ")"};
        if (!json.IsObject())
            throw Fault{"a record must be a JSON object"};
        Record record(json);
        std::string phase = record.string("phase");
        if (phase == "complete") {
            record.allow_only({"phase", "id", "parent", "kind", "name", "time_ms", "args", "end_ms",
                               "result", "returned", "error", "out"});
            // The entry is already in the trace when end fills in its second half. Its id goes
            // into m_ids but not into m_open, so a later end record for it is told that the entry
            // has ended already.
            Open open = begin(record);
            if (open.index != kWorld)
                end(record, m_trace.entries[open.index]);
        } else if (phase == "begin") {
            record.allow_only({"phase", "id", "parent", "kind", "name", "time_ms", "args"});
            std::uint64_t id = record.number("id");
            // begin runs before the entry is in m_open, so an entry cannot name itself as its
            // parent. It also throws on a repeated id, so emplace always inserts.
            m_open.emplace(id, begin(record));
        } else if (phase == "end") {
            record.allow_only(
                {"phase", "id", "kind", "name", "end_ms", "result", "returned", "error", "out"});
            std::uint64_t id = record.number("id");
            auto found = m_open.find(id);
            if (found == m_open.end())
                throw Fault{"entry " + std::to_string(id) +
                            (m_ids.count(id) ? " has ended already" : " ends but never began")};
            // A record with a mixed-up id is reported here instead of writing its result into
            // another entry.
            if (record.string("kind") != found->second.kind ||
                record.string("name") != found->second.name)
                throw Fault{"the end of entry " + std::to_string(id) + " names " +
                            record.string("kind") + " " + record.string("name") + ", its begin " +
                            found->second.kind + " " + found->second.name};
            if (found->second.index != kWorld)
                end(record, m_trace.entries[found->second.index]);
            // From here on no record can name this entry as its parent or end it again.
            m_open.erase(found);
        } else {
            throw Fault{"unknown phase \"" + phase + "\" (complete, begin or end)"};
        }
    }

    Trace finish() {
        // Still open when the run stopped: as the writer records a call cut short.
        for (auto& [id, open] : m_open) {
            if (open.index != kWorld)
                m_trace.entries[open.index].returned = false;
        }
        // Must come after the loop above: the indices in m_open refer to the order of reading,
        // which the sort changes. Ids are unique, so no two entries compare equal.
        std::stable_sort(m_trace.entries.begin(), m_trace.entries.end(),
                         [](const Entry& a, const Entry& b) { return a.id < b.id; });
        // A member is not moved implicitly on return. The Reader has given its trace away after
        // this and is not to be used again.
        return std::move(m_trace);
    }

private:
    // Reads what begin and complete records share. The parent has to be open at this point, and
    // the depth is one more than the parent's, with world entries counted: a call directly inside
    // a world entry of depth 0 gets depth 1, although that parent is not in the trace.
    Open begin(const Record& record) {
        std::uint64_t id = record.number("id");
        if (!m_ids.insert(id).second)
            throw Fault{"entry " + std::to_string(id) + " appears twice"};
        Entry entry;
        entry.id = id;
        const rapidjson::Value& parent = record.required("parent");
        int depth = 0;
        if (!parent.IsNull()) {
            if (!parent.IsUint64())
                throw Fault{"\"parent\" must be null or an entry's id"};
            auto found = m_open.find(parent.GetUint64());
            if (found == m_open.end())
                throw Fault{"the parent " + std::to_string(parent.GetUint64()) +
                            " is not an entry open at this point"};
            entry.parent = parent.GetUint64();
            depth = found->second.depth + 1;
        }
        entry.kind = record.string("kind");
        if (entry.kind != "call" && entry.kind != "message" && entry.kind != "output" &&
            entry.kind != "world")
            throw Fault{"unknown kind \"" + entry.kind + "\" (call, message, output or world)"};
        entry.name = record.string("name");
        entry.time_ms = record.number("time_ms");
        entry.args = record.fields("args", true);
        entry.depth = depth;
        // Copies kind and name before the entry is moved into the trace below.
        Open open{kWorld, depth, entry.kind, entry.name};
        if (entry.kind != "world") {
            open.index = m_trace.entries.size();
            m_trace.entries.push_back(std::move(entry));
        }
        return open;
    }

    // Fields the record lacks leave result, returned and error as the Entry had them, while a
    // missing out becomes an empty object. An entry may end in the millisecond it began.
    static void end(const Record& record, Entry& entry) {
        entry.end_ms = record.number("end_ms");
        if (entry.end_ms < entry.time_ms)
            throw Fault{"entry " + std::to_string(entry.id) + " ends before it began"};
        if (const rapidjson::Value* result = record.find("result"))
            entry.result = convert(*result, 1);
        if (const rapidjson::Value* returned = record.find("returned")) {
            if (!returned->IsBool())
                throw Fault{"\"returned\" must be true or false"};
            entry.returned = returned->GetBool();
        }
        if (const rapidjson::Value* error = record.find("error"))
            entry.error = convert(*error, 1);
        entry.out = record.fields("out", false);
    }

    Trace m_trace;
    std::unordered_set<std::uint64_t> m_ids;
    std::unordered_map<std::uint64_t, Open> m_open;
};

} // namespace

// number counts lines from 1 and is raised before the line is handled, so a Fault is reported with
// the line that caused it.
Trace read_trace(std::istream& in, const std::string& path) {
    Reader reader(path);
    std::string line;
    std::size_t number = 0;
    try {
        while (std::getline(in, line)) {
            ++number;
            // Files with Windows line ends are read as well; getline removes only the newline.
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            if (number == 1)
                reader.header(line);
            else
                reader.record(line);
        }
    } catch (const Fault& fault) {
        throw InputError(path + ":" + std::to_string(number) + ": " + fault.what);
    } catch (const std::bad_alloc&) {
        throw InputError(path + ":" + std::to_string(number) + ": out of memory");
    }
    // getline stops alike at the end of the file and on a read failure, and this tells them apart.
    // It comes before the test for an empty file, so that a failure on the very first read is not
    // reported as one.
    if (in.bad())
        throw InputError(path + ": reading failed");
    if (number == 0)
        throw InputError(path + ": empty file, not a trelvane trace");
    return reader.finish();
}

Trace read_trace_file(const std::string& path) {
    // This overload does not throw: for a missing path it gives false, and the open below reports
    // the problem. A folder needs its own test because on POSIX systems a stream may open one and
    // fail only when reading.
    std::error_code ignored;
    if (std::filesystem::is_directory(path, ignored))
        throw InputError(path + ": is a folder, not a trace file");
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw InputError(path + ": cannot open the trace file");
    return read_trace(in, path);
}

} // namespace differential
