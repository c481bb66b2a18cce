#pragma once

#include <string>

namespace os {

// The user's temporary folder, ending with '/': $TMPDIR when it names a folder, else /tmp.
std::string TemporaryFolder();

// A folder of the temporary folder that only this user can reach, ending with '/': "korva-" + the user
// id, made with mode 0700 when missing. Files that become attachments of approvals are written there,
// since in a shared folder another user could replace them. Raises OsError naming the folder when it is
// a symbolic link, not a folder, another user's or cannot be made.
std::string PrivateTemporaryFolder();

// Asks the desktop to open the file with the program associated with its type (xdg-open) and returns
// at once. Raises OsError when the file does not exist or the opener cannot be started.
void OpenWithProgram(const std::string& path);

}  // namespace os
