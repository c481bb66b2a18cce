#pragma once
// Child processes for tests of several programs on one database: each opens the database itself after the
// fork (a connection must not cross one), and the parent waits for its status within a bound.
#include <chrono>
#include <cstdio>
#include <functional>
#include <signal.h>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace dbengine::testing {

// Runs `body` in a child process; its status is body's result (99 for an exception it did not expect).
// _exit skips the parent's handlers, leak checks and connections' goodbyes.
inline pid_t Fork(const std::function<int()>& body) {
    pid_t pid = fork();
    if (pid != 0) return pid;
    int status = 99;
    try {
        status = body();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "child: %s\n", e.what());
    }
    _exit(status);
}

// The child's status, or -1 when it did not end within the bound (it is killed then) or was killed.
inline int Join(pid_t pid, std::chrono::seconds bound = std::chrono::seconds(60)) {
    auto until = std::chrono::steady_clock::now() + bound;
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > until) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// One step of order between two processes (a pipe).
struct Signal {
    int Fd[2];
    Signal() {
        if (pipe(Fd) != 0) throw std::runtime_error("pipe");
    }
    ~Signal() {
        close(Fd[0]);
        close(Fd[1]);
    }
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;
    void Give() {
        char c = 's';
        if (write(Fd[1], &c, 1) != 1) throw std::runtime_error("signal not given");
    }
    void Wait() {
        char c = 0;
        if (read(Fd[0], &c, 1) != 1) throw std::runtime_error("signal not received");
    }
};

}  // namespace dbengine::testing
