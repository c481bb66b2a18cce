#pragma once

#include <string>

#include "host/erp_host/tests/run_command.h"

namespace host_test {

using erp_host_test::Outcome;

// Runs erp-host with the arguments (environment assignments may come first through env_and_args); the
// installation's settings come only from what the caller passes. The output is standard output and
// standard error together.
inline Outcome ErpHost(const std::string& env_and_args) {
    return erp_host_test::RunCommand("env -u KORVA_ROLE_PASSWORD -u KORVA_PASSWORD " + env_and_args + " 2>&1");
}

}  // namespace host_test
