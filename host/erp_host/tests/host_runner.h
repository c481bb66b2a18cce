#pragma once

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace host_test {

struct Outcome {
    int status = -1;
    std::string output;  // standard output and standard error together
};

// Runs erp-host with the arguments (environment assignments may come first through env_and_args); the
// installation's settings come only from what the caller passes.
inline Outcome ErpHost(const std::string& env_and_args) {
    const std::string command = "env -u KORVA_ROLE_PASSWORD -u KORVA_PASSWORD " + env_and_args + " 2>&1";
    Outcome r;
    FILE* p = popen(command.c_str(), "r");
    std::array<char, 4096> buffer{};
    while (std::size_t n = fread(buffer.data(), 1, buffer.size(), p)) r.output.append(buffer.data(), n);
    const int status = pclose(p);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

}  // namespace host_test
