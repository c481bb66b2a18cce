/*
 * Starts programs through posix_spawnp with an exact argument vector and an environment stripped
 * of the secret variables. RunProgram connects the child's three standard streams to itself,
 * serves them from one poll loop until they close, and then collects the exit status. StartProgram
 * leaves the standard streams inherited and passes the wait to a detached thread. Both build their
 * arguments with the same helpers and turn a failed spawn into an OsError.
 */
#include "platform/os/process.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "platform/os/installation.h"

extern char** environ;

namespace os {

namespace {

// The result points into the caller's strings, so argv must stay alive and unchanged until the
// spawn returns. The check for an empty vector also protects the callers, which read argv[0] when
// they report errors.
std::vector<char*> ArgvOf(const std::vector<std::string>& argv) {
    if (argv.empty() || argv[0].empty()) throw OsError("Nenhum programa informado para executar.");
    std::vector<char*> out;
    out.reserve(argv.size() + 1);
    for (const auto& a : argv) out.push_back(const_cast<char*>(a.c_str()));
    out.push_back(nullptr);
    return out;
}

// This process's environment without the installation's secrets (the pointers are environ's own).
std::vector<char*> ChildEnvironment() {
    std::vector<char*> out;
    for (char** e = environ; e && *e; ++e) {
        const std::string_view entry(*e);
        bool secret = false;
        // The '=' must follow the name directly: "KORVA_PASSWORD=x" is dropped, while
        // "KORVA_PASSWORD_HINT=x" has '_' in that place and stays.
        for (const std::string_view name : kSecretVariables)
            secret = secret ||
                     (entry.size() > name.size() && entry.substr(0, name.size()) == name && entry[name.size()] == '=');
        if (!secret) out.push_back(*e);
    }
    out.push_back(nullptr);
    return out;
}

[[noreturn]] void SpawnFailed(const std::string& program, int err) {
    throw OsError("Não foi possível executar o programa \"" + program + "\": " + std::strerror(err));
}

// Owns one descriptor, with -1 meaning closed, so an early Close and the later destructor do not
// close it twice. Pass it by reference: a copy would close the same number again.
struct Fd {
    int fd = -1;
    ~Fd() { Close(); }
    void Close() {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
};

// The program gets standard input, output and error only: database files and sockets of this process
// stay out of its reach.
void CloseInheritedFiles(posix_spawn_file_actions_t* actions) {
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
    posix_spawn_file_actions_addclosefrom_np(actions, 3);
#else
    (void)actions;
#endif
}

// A program that ends with exit(3) gives 3; one ended by signal 9 gives 137.
int ExitCodeOf(int status) {
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return -1;
}

}  // namespace

ProcessResult RunProgram(const std::vector<std::string>& argv, std::string_view input) {
    auto args = ArgvOf(argv);
    // The child's standard input is a socket, so writing to a child that stopped reading gives EPIPE
    // (MSG_NOSIGNAL) instead of a SIGPIPE that would end the whole process.
    int in_pair[2], out_pipe[2], err_pipe[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, in_pair) != 0) SpawnFailed(argv[0], errno);
    // Each pair gets its owners as soon as it exists, so a failure in a later step closes the
    // earlier ones when it throws.
    Fd in_parent{in_pair[0]}, in_child{in_pair[1]};
    if (::pipe2(out_pipe, O_CLOEXEC) != 0) SpawnFailed(argv[0], errno);
    Fd out_parent{out_pipe[0]}, out_child{out_pipe[1]};
    if (::pipe2(err_pipe, O_CLOEXEC) != 0) SpawnFailed(argv[0], errno);
    Fd err_parent{err_pipe[0]}, err_child{err_pipe[1]};

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The copies made by dup2 lose the close-on-exec flag, so 0, 1 and 2 survive in the child
    // while the originals close.
    posix_spawn_file_actions_adddup2(&actions, in_child.fd, 0);
    posix_spawn_file_actions_adddup2(&actions, out_child.fd, 1);
    posix_spawn_file_actions_adddup2(&actions, err_child.fd, 2);
    // File actions run in the order they were added. This one must follow the dup2 calls, whose
    // source descriptors it would otherwise close.
    CloseInheritedFiles(&actions);
    pid_t pid = 0;
    int rc = ::posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), ChildEnvironment().data());
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawnp returns the error number itself, so errno is not consulted here.
    if (rc != 0) SpawnFailed(argv[0], rc);
    // While this process held the child's write ends, the output pipes would never report end of
    // file and the loop below would not finish.
    in_child.Close();
    out_child.Close();
    err_child.Close();
    ::shutdown(in_parent.fd, SHUT_RD);

    ProcessResult result;
    size_t written = 0;
    // With no input, closing at once gives the child end of file instead of leaving it waiting.
    if (input.empty()) in_parent.Close();
    // The streams are served together because sending all input first could block forever against
    // a child that is itself blocked on a full output pipe.
    while (in_parent.fd >= 0 || out_parent.fd >= 0 || err_parent.fd >= 0) {
        pollfd fds[3];
        nfds_t n = 0;
        // Positions in fds shift as streams close, so each is noted per round; -1 means not
        // polled.
        int in_idx = -1, out_idx = -1, err_idx = -1;
        if (in_parent.fd >= 0) {
            in_idx = n;
            fds[n++] = {in_parent.fd, POLLOUT, 0};
        }
        if (out_parent.fd >= 0) {
            out_idx = n;
            fds[n++] = {out_parent.fd, POLLIN, 0};
        }
        if (err_parent.fd >= 0) {
            err_idx = n;
            fds[n++] = {err_parent.fd, POLLIN, 0};
        }
        if (::poll(fds, n, -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        if (in_idx >= 0 && fds[in_idx].revents) {
            ssize_t w =
                ::send(in_parent.fd, input.data() + written, input.size() - written, MSG_NOSIGNAL | MSG_DONTWAIT);
            if (w > 0) written += static_cast<size_t>(w);
            // Closing after the last byte is the child's end of file. EAGAIN and EINTR keep the
            // socket open for another try.
            if ((w < 0 && errno != EAGAIN && errno != EINTR) || written == input.size()) in_parent.Close();
        }
        auto drain = [](Fd& fd, short revents, std::string& into) {
            if (!revents) return;
            char buf[4096];
            // One read per round keeps a busy stream from holding up the others. After a hang-up,
            // leftover data is still read, since only a result of 0 or a real error closes the
            // stream.
            ssize_t r = ::read(fd.fd, buf, sizeof buf);
            if (r > 0)
                into.append(buf, static_cast<size_t>(r));
            else if (r == 0 || (errno != EINTR && errno != EAGAIN))
                fd.Close();
        };
        if (out_idx >= 0) drain(out_parent, fds[out_idx].revents, result.Output);
        if (err_idx >= 0) drain(err_parent, fds[err_idx].revents, result.ErrorOutput);
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    result.ExitCode = ExitCodeOf(status);
    return result;
}

void StartProgram(const std::vector<std::string>& argv) {
    auto args = ArgvOf(argv);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    CloseInheritedFiles(&actions);
    pid_t pid = 0;
    int rc = ::posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), ChildEnvironment().data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) SpawnFailed(argv[0], rc);
    // The caller goes on at once, as with the desktop's "open"; a helper thread collects the exit so
    // that no finished child is left behind.
    std::thread([pid] {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
}

}  // namespace os
