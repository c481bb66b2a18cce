#pragma once

#include <string>

namespace os {

// The user's temporary folder, ending with '/': $TMPDIR when it names a folder, else /tmp.
std::string TemporaryFolder();

// Asks the desktop to open the file with the program associated with its type (xdg-open) and returns
// at once. Raises OsError when the file does not exist or the opener cannot be started.
void OpenWithProgram(const std::string& path);

}  // namespace os
