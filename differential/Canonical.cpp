/*
 * Replaces handles and process ids in a trace by labels numbered in order of first appearance, so
 * that raw values no longer matter, and builds text keys from entries. rename_identifiers() works
 * in place with one Renamer for the whole trace, which gives an object the same label from entry
 * to entry. Keys from canonical_key() include the arguments and results, so they are free of raw
 * values only if taken after the renaming.
 */
#include "Canonical.h"

#include <map>
#include <string_view>
#include <utility>

namespace differential {

namespace {

// All these fields share one numbering, dwThreadId included, so equal values get the same pid#
// label in any of them.
bool is_process_id_field(std::string_view name) {
    return name == "th32ProcessID" || name == "th32ParentProcessID" || name == "dwProcessId" ||
           name == "dwThreadId" || name == "IDProcess" || name == "pid";
}

class Renamer {
public:
    explicit Renamer(const std::set<std::string>& unnumbered) : m_unnumbered(unnumbered) {}

    // The handle's value may be given out again for another object.
    void forget(const Value& value) {
        if (!is_handle(value))
            return;
        // The count for the kind is kept, so a reused value gets a new number: if 64 was number 1
        // of its kind, it becomes number 2 when it next appears.
        m_handles.erase({value.member("kind")->text, value.member("handle")->integer});
    }

    void rename(Value& value) {
        if (is_handle(value)) {
            std::string kind = value.member("kind")->text;
            std::int64_t handle = value.member("handle")->integer;
            // Null takes no number and leaves the counts alone.
            if (handle == 0) {
                value = Value::label("NULL " + kind);
                return;
            }
            if (m_unnumbered.count(kind)) {
                value = Value::label(kind + "#");
                return;
            }
            // Kind and value together form the key, so the same number under two kinds stands for
            // two objects. The 0 is a placeholder, replaced by the next count when the pair is
            // new.
            auto [it, added] = m_handles.try_emplace({kind, handle}, 0);
            if (added)
                it->second = ++m_counts[kind];
            value = Value::label(kind + "#" + std::to_string(it->second));
            return;
        }
        for (auto& [key, member] : value.members) {
            if (is_process_id_field(key) && member.is_integer())
                rename_process_id(member);
            else
                rename(member);
        }
        for (Value& item : value.items)
            rename(item);
    }

private:
    void rename_process_id(Value& value) {
        // Zero stays a plain integer.
        if (value.integer == 0)
            return;
        // The size is read before the insertion, so the first id gets 1. Unlike handles, ids are
        // not forgotten.
        auto [it, added] = m_ids.try_emplace(value.integer, m_ids.size() + 1);
        value = Value::label("pid#" + std::to_string(it->second));
    }

    const std::set<std::string>& m_unnumbered;
    std::map<std::pair<std::string, std::int64_t>, std::size_t> m_handles;
    std::map<std::string, std::size_t> m_counts;
    std::map<std::int64_t, std::size_t> m_ids;
};

// The handle a call closes, destroys or releases.
const Value* ends_handle(const Entry& entry) {
    static const std::map<std::string_view, const char*> kEnders = {
        {"CloseHandle", "hObject"}, {"DeleteObject", "hObject"}, {"DeleteDC", "hdc"},
        {"ReleaseDC", "hDC"},       {"DestroyWindow", "hWnd"},   {"DestroyIcon", "hIcon"}};
    auto found = kEnders.find(entry.name);
    if (entry.kind != "call" || found == kEnders.end())
        return nullptr;
    // Null as well when the entry lacks that argument.
    return entry.args.member(found->second);
}

void append_text(std::string& key, const std::string& text) {
    // The length in front keeps neighbouring texts apart: "ab", "c" gives 2:ab1:c, while "a", "bc"
    // gives 1:a2:bc.
    key += std::to_string(text.size());
    key += ':';
    key += text;
}

} // namespace

void rename_identifiers(Trace& trace, const std::set<std::string>& unnumbered) {
    Renamer renamer(unnumbered);
    for (Entry& entry : trace.entries) {
        const Value* closed = ends_handle(entry);
        // Copied before the renaming, which overwrites the argument with a label that forget()
        // could not use.
        Value closed_handle = closed ? *closed : Value();
        renamer.rename(entry.args);
        if (entry.result)
            renamer.rename(*entry.result);
        renamer.rename(entry.out);
        if (entry.error)
            renamer.rename(*entry.error);
        // Forgotten last, so the closing entry itself still shows the object's old label
        // throughout.
        if (closed)
            renamer.forget(closed_handle);
    }
}

std::string shape_key(const Entry& entry) {
    std::string key;
    append_text(key, entry.kind);
    key += std::to_string(entry.depth);
    // Separates the depth from the length that follows: a call to DeleteDC at depth 2 gives
    // 4:call2;8:DeleteDC.
    key += ';';
    append_text(key, entry.name);
    return key;
}

std::string canonical_key(const Entry& entry) {
    std::string key = shape_key(entry);
    append_canonical(key, entry.args);
    if (entry.result) {
        // The letters r and e mark the optional parts, so an entry without a result differs from
        // one without an error.
        key += 'r';
        append_canonical(key, *entry.result);
    }
    key += entry.returned ? 'R' : 'X';
    append_canonical(key, entry.out);
    if (entry.error) {
        key += 'e';
        append_canonical(key, *entry.error);
    }
    return key;
}

} // namespace differential
