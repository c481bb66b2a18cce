/*
 * Runs the host on the standard streams and returns its exit status.
 */
#include <iostream>
#include <string>
#include <vector>

#include "host/erp_host/host_app.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return host::RunHost(args, std::cin, std::cout, std::cerr);
}
