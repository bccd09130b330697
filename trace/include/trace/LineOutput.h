#pragma once

#include <string_view>

namespace trace {

// Where a writer's text goes: a file, standard output.
class LineOutput {
public:
    virtual void write(std::string_view text) = 0;

protected:
    ~LineOutput() = default;
};

} // namespace trace
