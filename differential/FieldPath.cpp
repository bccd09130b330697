/*
 * Parses dotted paths and uses them to read, blank or remove one value inside an entry. A path is
 * checked once, when it is parsed, and the other functions rely on that: the first part picks a
 * root in the entry, and each further part is one step down from there. A null pointer on the way
 * means that the entry has nothing at that path, which is an ordinary result and not an error.
 */
#include "FieldPath.h"

#include <charconv>

namespace differential {

namespace {

const char* const kRoots[] = {"args", "out", "result", "error", "returned"};

// The whole part must be digits that fit the type: "12" gives 12, while "-1", "1x" and a number
// too large give nothing.
std::optional<std::size_t> position(const std::string& part) {
    std::size_t index = 0;
    auto [end, failure] = std::from_chars(part.data(), part.data() + part.size(), index);
    if (failure != std::errc() || end != part.data() + part.size())
        return std::nullopt;
    return index;
}

// The pointer leads into the given value, so a change made through it changes the entry. A value
// that is neither a structure nor a list has nowhere to go and gives nullptr.
Value* step(Value& value, const std::string& part) {
    if (value.type == Value::Type::Object)
        return value.member(part);
    if (value.type == Value::Type::Array) {
        auto index = position(part);
        return index && *index < value.items.size() ? &value.items[*index] : nullptr;
    }
    return nullptr;
}

// The root's value in the entry; nullptr for "returned", which is no value of its own.
Value* root_value(Entry& entry, const std::string& root) {
    if (root == "args")
        return &entry.args;
    if (root == "out")
        return &entry.out;
    if (root == "result")
        return entry.result ? &*entry.result : nullptr;
    if (root == "error")
        return entry.error ? &*entry.error : nullptr;
    return nullptr;
}

} // namespace

std::optional<FieldPath> parse_field_path(const std::string& text, std::string& problem) {
    FieldPath path;
    path.text = text;
    std::size_t start = 0;
    while (true) {
        std::size_t dot = text.find('.', start);
        std::string part = text.substr(start, dot == std::string::npos ? dot : dot - start);
        // Catches an empty text as well as "args..x" and a dot at either end.
        if (part.empty()) {
            problem = "the path \"" + text + "\" has an empty part";
            return std::nullopt;
        }
        path.parts.push_back(std::move(part));
        if (dot == std::string::npos)
            break;
        start = dot + 1;
    }
    const std::string& root = path.parts.front();
    bool known = false;
    for (const char* name : kRoots)
        known = known || root == name;
    if (!known) {
        problem = "the path \"" + text + "\" must begin with args, out, result, error or returned";
        return std::nullopt;
    }
    // remove_field counts on this: a path to either of these has one part, so its walk into a
    // container starts only from args, out or result.
    if ((root == "returned" || root == "error") && path.parts.size() > 1) {
        problem = "the path \"" + text + "\" goes into " + root + ", which has no fields";
        return std::nullopt;
    }
    return path;
}

std::optional<Value> field_value(const Entry& entry, const FieldPath& path) {
    const std::string& root = path.parts.front();
    if (root == "returned") {
        Value value;
        value.type = Value::Type::Boolean;
        value.boolean = entry.returned;
        return value;
    }
    // The cast lets root_value serve both reading and changing; nothing is written here, and the
    // caller gets a copy.
    Value* value = root_value(const_cast<Entry&>(entry), root);
    for (std::size_t i = 1; value && i < path.parts.size(); ++i)
        value = step(*value, path.parts[i]);
    if (!value)
        return std::nullopt;
    return *value;
}

bool blank_matches(Entry& entry, const FieldPath& path, const std::regex& pattern) {
    const std::string& root = path.parts.front();
    if (root == "returned")
        return false;
    Value* value = root_value(entry, root);
    for (std::size_t i = 1; value && i < path.parts.size(); ++i)
        value = step(*value, path.parts[i]);
    if (!value || value->type != Value::Type::String)
        return false;
    // Each match is replaced, not just the first: with the pattern [0-9]+ the text "tmp12-7"
    // becomes "tmp…-…".
    std::string blanked = std::regex_replace(value->text, pattern, "\xE2\x80\xA6");
    if (blanked == value->text)
        return false;
    value->text = std::move(blanked);
    return true;
}

bool remove_field(Entry& entry, const FieldPath& path) {
    const std::string& root = path.parts.front();
    if (path.parts.size() == 1) {
        if (root == "returned") {
            // This flag cannot be absent, so it is set to true in both traces alike; only an entry
            // that had not returned counts as changed.
            bool was = !entry.returned;
            entry.returned = true;
            return was;
        }
        if (root == "args" || root == "out") {
            Value& fields = root == "args" ? entry.args : entry.out;
            bool had = !fields.members.empty();
            fields.members.clear();
            return had;
        }
        std::optional<Value>& field = root == "result" ? entry.result : entry.error;
        bool had = field.has_value();
        field.reset();
        return had;
    }
    Value* container = root_value(entry, root);
    // Stops one part early, at the container of the last part: for args.lppe.th32ProcessID it
    // takes the one step into lppe.
    for (std::size_t i = 1; container && i + 1 < path.parts.size(); ++i)
        container = step(*container, path.parts[i]);
    if (!container)
        return false;
    const std::string& last = path.parts.back();
    if (container->type == Value::Type::Object) {
        auto& members = container->members;
        for (auto it = members.begin(); it != members.end(); ++it) {
            if (it->name == last) {
                members.erase(it);
                return true;
            }
        }
        return false;
    }
    // Only a list gets past this point: with position 1, the items 5, 6, 7 become 5, the
    // placeholder, 7.
    Value* item = step(*container, last);
    if (!item)
        return false;
    *item = Value::label("(not compared)");
    return true;
}

} // namespace differential
