/*
 * Starts child processes with posix_spawn and turns their wait statuses into ChildEnd values.
 * Start sends a child's output to files and returns at once with its id, leaving the end to be
 * collected through WaitAny. Run reads its child's output from a pipe and then waits for that one
 * child. Since WaitAny takes whichever child ends first, its caller matches the returned pid to
 * the one Start gave.
 */
#include "platform/device/child_process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

extern char** environ;

namespace platform {

namespace {

// The pointers borrow from `program` and `args`, so both must outlive the spawn call. The closing
// null ends the list: {"-v"} becomes program, "-v", null.
std::vector<char*> ArgumentVector(const std::string& program, const std::vector<std::string>& args) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    return argv;
}

ChildEnd EndOf(int pid, int status) {
    ChildEnd end;
    end.pid = pid;
    end.exited = WIFEXITED(status);
    // A status holds an exit code only after a normal exit. A killed child gets 0 here, yet
    // succeeded() stays false because `exited` is false.
    end.code = end.exited ? WEXITSTATUS(status) : 0;
    end.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return end;
}

}  // namespace

std::string ChildEnd::Describe() const {
    return exited ? "exit " + std::to_string(code) : "signal " + std::to_string(signal);
}

std::optional<int> ChildProcess::Start(const std::filesystem::path& program,
                                       const std::vector<std::string>& args,
                                       const std::filesystem::path& output,
                                       const std::filesystem::path& errors, std::string& error) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    // Kept in a named string because argv points into it until the spawn is done.
    const std::string path = program.string();
    std::vector<char*> argv = ArgumentVector(path, args);
    pid_t pid = 0;
    const int failed = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) {
        // posix_spawn returns the error number itself, so errno is not consulted.
        error = "cannot start " + path + ": " + std::strerror(failed);
        return std::nullopt;
    }
    return pid;
}

std::optional<ChildEnd> ChildProcess::WaitAny() {
    int status = 0;
    pid_t pid = 0;
    do {
        // A signal can interrupt the wait, which is then repeated; other failures, such as having
        // no children, end the loop.
        pid = waitpid(-1, &status, 0);
    } while (pid < 0 && errno == EINTR);
    if (pid < 0) return std::nullopt;
    return EndOf(pid, status);
}

ChildEnd ChildProcess::Run(const std::string& program, const std::vector<std::string>& args,
                           std::string& output) {
    int pipeEnds[2];
    ChildEnd end;
    // Preset for a failed pipe or spawn: 127 is the shell's code for a command not found, and pid
    // stays 0.
    end.code = 127;
    end.exited = true;
    if (pipe(pipeEnds) != 0) return end;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    std::vector<char*> argv = ArgumentVector(program, args);
    pid_t pid = 0;
    const int failed = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop its write end before reading, or the read would never see the end of
    // the output.
    close(pipeEnds[1]);
    if (failed == 0) {
        char buffer[4096];
        ssize_t read = 0;
        // Reading to the end comes before waitpid: a child blocked on a full pipe could not exit.
        while ((read = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0 || (read < 0 && errno == EINTR)) {
            if (read > 0) output.append(buffer, static_cast<std::size_t>(read));
        }
    }
    close(pipeEnds[0]);
    if (failed != 0) return end;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return EndOf(pid, status);
}

std::filesystem::path ChildProcess::Self() {
    std::error_code error;
    // With the error argument a failed read gives an empty path instead of throwing.
    return std::filesystem::read_symlink("/proc/self/exe", error);
}

bool ChildProcess::ErrorsGoToATerminal() {
    return isatty(STDERR_FILENO) == 1;
}

}  // namespace platform
