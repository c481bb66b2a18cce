#pragma once

#include <optional>
#include <string>

// The installation's settings, read where both the host and the libraries it loads find them: the folder
// of the running program (the host's executable, since a library runs inside its process) and the
// settings file in it.
namespace os {

// The settings file of the installation, in the program folder.
inline constexpr const char* kInstallationFile = "korva.conf";

// The environment variables that carry the installation's secrets (the user's and the role's passwords): a
// program this one starts is never given them.
inline constexpr const char* kSecretVariables[] = {"KORVA_PASSWORD", "KORVA_ROLE_PASSWORD"};

// The folder of the running program, ending with '/' ("./" when it cannot be told).
std::string ProgramFolder();

// A setting of the installation: the environment variable `variable` when it is set and not empty, else
// the line `key=value` of the settings file (blanks around both trimmed, a line end "\r" dropped). Empty
// when neither gives a value. Raises OsError when the settings file is read and is not a regular file, or
// when users other than its owner may read or change it.
std::optional<std::string> InstallationSetting(const std::string& key, const std::string& variable);

}  // namespace os
