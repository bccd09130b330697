#pragma once

#include "trace/TraceValue.h"

#include <cstddef>
#include <span>
#include <utility>
#include <vector>

namespace trace {

// The named values of an entry, read in order. They are the entry's own, or, for a call
// being made, the caller's: a call's arguments are made where the call is made and stay
// there while its entry is open, so that recording them copies nothing. A copy of the list
// owns its fields.
class FieldList {
public:
    FieldList() = default;
    FieldList(std::vector<Field> fields) : m_own(std::move(fields)) { show_own(); }
    FieldList(const FieldList& other) : m_own(other.begin(), other.end()) { show_own(); }
    FieldList(FieldList&& other) noexcept { *this = std::move(other); }
    FieldList& operator=(const FieldList& other) {
        if (this != &other) {
            m_own.assign(other.begin(), other.end());
            m_made_from_message = false;
            show_own();
        }
        return *this;
    }
    FieldList& operator=(FieldList&& other) noexcept {
        if (this != &other) {
            const bool owned = other.m_data == other.m_own.data();
            m_own = std::move(other.m_own);
            m_data = owned ? m_own.data() : other.m_data;
            m_size = other.m_size;
            m_made_from_message = false;
            other.m_own.clear();
            other.m_made_from_message = false;
            other.show_own();
        }
        return *this;
    }
    FieldList& operator=(std::vector<Field>&& fields) {
        m_own = std::move(fields);
        m_made_from_message = false;
        show_own();
        return *this;
    }
    ~FieldList() = default;

    const Field* begin() const { return m_data; }
    const Field* end() const { return m_data + m_size; }
    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    const Field& operator[](std::size_t i) const { return m_data[i]; }
    const Field& front() const { return m_data[0]; }
    const Field& back() const { return m_data[m_size - 1]; }
    operator std::span<const Field>() const { return {m_data, m_size}; }

    // The caller's `count` fields, which stay where they are while the entry is open.
    void show(const Field* fields, std::size_t count) {
        m_data = fields;
        m_size = count;
    }
    // The list's own fields, changed in place by `change(std::vector<Field>&)`; they keep
    // their buffers from one use of the list to the next.
    template <typename Change> void change_own(Change&& change) {
        m_made_from_message = false;
        change(m_own);
        show_own();
    }
    // The list's own fields made by `make(std::vector<Field>&)` from `message` alone, or kept
    // as they are when they were last made from the same message.
    template <typename Make> void own_made_from(const MessageBits& message, Make&& make) {
        if (!m_made_from_message || message.id != m_message.id ||
            message.window != m_message.window || message.wparam != m_message.wparam ||
            message.lparam != m_message.lparam) {
            m_made_from_message = false; // until they are all made
            m_own.clear();
            make(m_own);
            m_message = message;
            m_made_from_message = true;
        }
        show_own();
    }
    // The list's own fields as they were last changed.
    void show_own() {
        m_data = m_own.data();
        m_size = m_own.size();
    }

private:
    std::vector<Field> m_own;
    const Field* m_data = nullptr;
    std::size_t m_size = 0;
    MessageBits m_message{};
    bool m_made_from_message = false;
};

} // namespace trace
