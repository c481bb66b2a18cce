#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace host {

// erp-host soap-describe [--library prodpatch|recvpatch] [--module NAME]: loads one library (prodpatch
// unless told), prints its SOAP registrations through its SoapDescribe export, releases and unloads it.
// With --module only that module is registered, into fresh registries. Opens no database. args start with
// the command's name; an unknown library, module or option raises UsageError. Returns the exit status.
int SoapDescribe(const std::vector<std::string>& args, std::ostream& out);

}  // namespace host
