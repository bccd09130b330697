#pragma once

#include <memory>
#include <vector>

namespace device {

// A procedure may, while it runs, let go of what it runs from: destroy its window, replace
// itself. What is let go of meanwhile is kept until the outermost procedure has returned,
// so that a procedure is called in place, not copied first.
class DeferredRelease {
public:
    class Running {
    public:
        explicit Running(DeferredRelease& release) : m_release(release) { ++release.m_depth; }
        ~Running() {
            if (--m_release.m_depth == 0 && !m_release.m_kept.empty())
                m_release.let_go();
        }
        Running(const Running&) = delete;
        Running& operator=(const Running&) = delete;

    private:
        DeferredRelease& m_release;
    };

    bool running() const { return m_depth > 0; }
    void keep(std::shared_ptr<void> released) { m_kept.push_back(std::move(released)); }

private:
    // Taken out first: what is let go of may run code that keeps something again.
    void let_go() {
        std::vector<std::shared_ptr<void>> kept;
        kept.swap(m_kept);
    }

    int m_depth = 0;
    std::vector<std::shared_ptr<void>> m_kept;
};

} // namespace device
