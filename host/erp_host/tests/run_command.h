#pragma once
// A shell command run as a test runs a program: its exit status and its standard output.

#include <array>
#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace erp_host_test {

struct Outcome {
    int status = -1;
    std::string output;  // standard output (and whatever the command sends there)
};

inline Outcome RunCommand(const std::string& command) {
    Outcome r;
    FILE* p = popen(command.c_str(), "r");
    std::array<char, 4096> buffer{};
    while (std::size_t n = fread(buffer.data(), 1, buffer.size(), p)) r.output.append(buffer.data(), n);
    const int status = pclose(p);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

}  // namespace erp_host_test
