/*
 * Keeps a process's end and its output: text gathers in a partial line until a newline or the end
 * moves it to the lines waiting to be taken.
 */
#include "Process.h"

#include "Text.h"

#include <utility>

namespace device {

// The name is read from m_program, initialised before it, because the parameter has been moved
// from by then.
Process::Process(ProcessId id, ProcessId parent, Program program)
    : KernelObject(ObjectType::Process), m_id(id), m_parent(parent), m_program(std::move(program)),
      m_exe_name(file_name_of(m_program.path)) {}

void Process::end(std::uint32_t exit_code) {
    // The first end counts: a later one leaves the exit code alone.
    if (m_state == ProcessState::Ended)
        return;
    m_state = ProcessState::Ended;
    m_exit_code = exit_code;
    if (!m_partial_line.empty()) {
        m_output_lines.push_back(std::move(m_partial_line));
        m_partial_line.clear();
    }
}

void Process::write_output(std::string_view text) {
    for (char c : text) {
        if (c == '\n') {
            m_output_lines.push_back(std::move(m_partial_line));
            m_partial_line.clear();
        } else {
            m_partial_line += c;
        }
    }
}

std::vector<std::string> Process::take_new_output_lines() {
    return std::exchange(m_output_lines, {});
}

} // namespace device
