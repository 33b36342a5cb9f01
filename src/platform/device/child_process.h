// Child processes for the batch tools (the balance lab): start a program with its own arguments,
// never through a shell, its output and errors going to files; wait for any of them to end; run a
// short command to its end and keep what it printed. POSIX; one thread.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct ChildEnd {
    int pid = 0;
    // Ended by exit(code), or else by the signal.
    bool exited = false;
    int code = 0;
    int signal = 0;

    bool succeeded() const { return exited && code == 0; }
    // "exit 0", "exit 3", "signal 9".
    std::string Describe() const;
};

class ChildProcess {
public:
    // Starts `program` with `args`; its standard output and errors are written to the two files
    // (truncated). Returns the process id, or nothing with `error` set.
    static std::optional<int> Start(const std::filesystem::path& program,
                                    const std::vector<std::string>& args, const std::filesystem::path& output,
                                    const std::filesystem::path& errors, std::string& error);
    // Blocks until one child of this process ends; nothing when none is left.
    static std::optional<ChildEnd> WaitAny();
    // Runs `program` to its end (the search path is used for a bare name) and returns how it ended;
    // what it printed on its standard output goes to `output`.
    static ChildEnd Run(const std::string& program, const std::vector<std::string>& args,
                        std::string& output);
    // This executable's own path.
    static std::filesystem::path Self();
    static bool ErrorsGoToATerminal();
};

}  // namespace platform
