// Runs a piece of a test in a forked child and hands back what it returns. Runs made one after the
// other in one process start from where the process stands (the next object ids, which seed the
// effects, and other process-wide counters), so two children of the same test start alike.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

inline std::string InAChild(const std::function<std::string()>& run) {
    int ends[2];
    if (::pipe(ends) != 0) return "no pipe";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(ends[0]);
        const std::string result = run();
        std::size_t written = 0;
        while (written < result.size()) {
            const ssize_t part = ::write(ends[1], result.data() + written, result.size() - written);
            if (part <= 0) ::_exit(1);
            written += static_cast<std::size_t>(part);
        }
        ::_exit(0);
    }
    ::close(ends[1]);
    std::string result;
    char buffer[4096];
    for (ssize_t part; (part = ::read(ends[0], buffer, sizeof buffer)) > 0;)
        result.append(buffer, static_cast<std::size_t>(part));
    ::close(ends[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? result : "the child failed";
}
