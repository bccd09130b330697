#pragma once

#include "KernelObject.h"
#include "Program.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace device {

using ProcessId = std::uint32_t;

enum class ProcessState { Running, Ended };

// A process: signalled once it has ended.
class Process final : public KernelObject {
public:
    Process(ProcessId id, ProcessId parent, Program program);

    bool is_signalled() const override { return m_state == ProcessState::Ended; }

    ProcessId id() const { return m_id; }
    ProcessId parent_id() const { return m_parent; }
    const std::u16string& image_path() const { return m_program.path; }
    const std::u16string& exe_name() const { return m_exe_name; }
    const Program& program() const { return m_program; }
    ProcessState state() const { return m_state; }
    bool is_running() const { return m_state == ProcessState::Running; }
    std::uint32_t exit_code() const { return m_exit_code; }

    void end(std::uint32_t exit_code);

    // Standard output, split into lines as the process writes it; the lines finished since
    // the last time they were taken.
    void write_output(std::string_view text);
    std::vector<std::string> take_new_output_lines();

private:
    ProcessId m_id;
    ProcessId m_parent;
    Program m_program;
    std::u16string m_exe_name;
    ProcessState m_state = ProcessState::Running;
    std::uint32_t m_exit_code = 0;
    std::string m_partial_line;
    std::vector<std::string> m_output_lines;
};

// The primary thread of a process: signalled when the process ends.
class Thread final : public KernelObject {
public:
    explicit Thread(std::shared_ptr<Process> process)
        : KernelObject(ObjectType::Thread), m_process(std::move(process)) {}
    bool is_signalled() const override { return !m_process->is_running(); }
    const Process& process() const { return *m_process; }

private:
    std::shared_ptr<Process> m_process;
};

// What a process snapshot records of one process.
struct ProcessRecord {
    ProcessId id = 0;
    ProcessId parent_id = 0;
    std::uint32_t thread_count = 1;
    std::u16string exe_name;
};

class Snapshot final : public KernelObject {
public:
    explicit Snapshot(std::vector<ProcessRecord> processes)
        : KernelObject(ObjectType::Snapshot), m_processes(std::move(processes)) {}

    const std::vector<ProcessRecord>& processes() const { return m_processes; }
    // The walk position of Process32First / Process32Next.
    std::size_t cursor = 0;

private:
    std::vector<ProcessRecord> m_processes;
};

} // namespace device
