#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace host {

// erp-host soap-call [--library prodpatch|recvpatch] --url URL [--ca-file FILE] [--timeout SECONDS] PORT
// OPERATION [NAME=VALUE | NAME=@FILE | NAME=env:VARIABLE]...: loads one library (prodpatch unless told),
// opens no database, calls the operation through the library's SoapCall export and prints the result's
// dump. A bad command line, port, operation, parameter or argument is a usage error (nothing is sent); a
// failed call or a fault raises with its message. A value taken from the environment is never shown.
int SoapCall(const std::vector<std::string>& args, std::ostream& out);

}  // namespace host
