#pragma once

#include <iosfwd>
#include <stdexcept>
#include <string>
#include <vector>

namespace host {

// A command line the host does not accept: it answers with the reason and its usage, exit status 2.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// erp-host: logs in, leaves the connection parameters in KORVA.KORVA_SESSION, loads both libraries, hands
// them its connection, runs the command, releases and unloads them, and checks that its connection still
// answers. Arguments without the program name; in answers the dialogs when no --script is given, out gets
// what the libraries show and the command's lines, err the errors. Returns the exit status.
int RunHost(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err);

// The usage text.
std::string HostUsage();

}  // namespace host
