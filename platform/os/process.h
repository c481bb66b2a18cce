#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl/class_name.h"
#include "platform/rtl/exceptions.h"

namespace os {

// A failure of an operating-system service (a program that cannot be started, a printer that refuses a
// job, a file that cannot be written). The message says what failed and why.
class OsError : public Exception {
    VCL_CLASS_AS(OsError, EOSError)
public:
    using Exception::Exception;
};

struct ProcessResult {
    int ExitCode = -1;  // the program's exit status; 128 + signal number when a signal ended it
    std::string Output;
    std::string ErrorOutput;
};

// Runs a program found on PATH with exactly these arguments (argv[0] is the program), gives it input on
// its standard input and waits for it. No shell is involved, so no argument can turn into a command.
// Raises OsError when the program cannot be started.
ProcessResult RunProgram(const std::vector<std::string>& argv, std::string_view input = {});

// Starts a program found on PATH without waiting for it (its exit is collected in the background).
// Raises OsError when the program cannot be started.
void StartProgram(const std::vector<std::string>& argv);

}  // namespace os
