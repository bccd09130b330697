// What the framework keeps for each window, by handle.
#pragma once

#include <windef.h>

#include <memory>
#include <unordered_map>

namespace platform {

// A window's messages come in runs: the handle found last is kept in front of the table.
// Made as the program is loaded, with its table made when the first window is kept.
template <typename T> class WindowMap {
public:
    constexpr WindowMap() = default;

    // What is kept for the window, or nothing.
    T* find(HWND hWnd) {
        if (hWnd == m_last && m_last_value) [[likely]]
            return m_last_value;
        return find_in_table(hWnd);
    }
    void set(HWND hWnd, T value) {
        if (!m_map)
            m_map = std::make_unique<std::unordered_map<HWND, T>>();
        (*m_map)[hWnd] = value;
    }
    void erase(HWND hWnd) {
        if (hWnd == m_last)
            m_last_value = nullptr;
        if (m_map)
            m_map->erase(hWnd);
    }
    void clear() {
        m_last_value = nullptr;
        if (m_map)
            m_map->clear();
    }

private:
    // Apart from find(), so that the look at the handle found last is made in place.
    [[gnu::noinline]] T* find_in_table(HWND hWnd) {
        if (!m_map)
            return nullptr;
        auto it = m_map->find(hWnd);
        if (it == m_map->end())
            return nullptr;
        m_last = hWnd;
        m_last_value = &it->second;
        return m_last_value;
    }

    std::unique_ptr<std::unordered_map<HWND, T>> m_map;
    HWND m_last = nullptr;
    T* m_last_value = nullptr;
};

} // namespace platform
