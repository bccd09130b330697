// The keypad driver's side of a named event and its data word, as the world's stand-in
// keeps them on Windows (wine/world/DataEvent), behind a header that needs none of the
// toolchain's: the tests beside it see the platform's own headers.
#pragma once

#include <cstdint>
#include <memory>

namespace world {
class DataEvent;
}

namespace testing_support {

class DriverEvent {
public:
    // Creates the event, or opens it where it exists; `created()` tells whether it worked.
    DriverEvent(const char16_t* name, bool manual_reset);
    ~DriverEvent();
    DriverEvent(const DriverEvent&) = delete;
    DriverEvent& operator=(const DriverEvent&) = delete;

    bool created() const { return m_created; }
    void set_data(std::uint32_t data);
    std::uint32_t data() const;
    void set();

private:
    std::unique_ptr<world::DataEvent> m_event;
    bool m_created = false;
};

} // namespace testing_support
