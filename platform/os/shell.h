#pragma once

#include <functional>
#include <string>

namespace os {

// The user's temporary folder, ending with '/': $TMPDIR when it names a folder, else /tmp.
std::string TemporaryFolder();

// A folder of the temporary folder that only this user can reach, ending with '/': "korva-" + the user
// id, made with mode 0700 when missing. Files that become attachments of approvals are written there,
// since in a shared folder another user could replace them. Raises OsError naming the folder when it is
// a symbolic link, not a folder, another user's or cannot be made.
std::string PrivateTemporaryFolder();

// Asks the desktop to open the file with the program associated with its type and returns at once: the
// opener installed by SetProgramOpener receives the file's absolute path, else xdg-open is started.
// Raises OsError when the file does not exist or the opener cannot be started.
void OpenWithProgram(const std::string& path);

// Who opens a file for OpenWithProgram (always an existing file, by its absolute path).
using ProgramOpener = std::function<void(const std::string& path)>;

// Installs the opener of this layer's copy (a library's own copy receives the host's through its entry
// point; tests install one that records the path) and returns the one it replaces; an empty opener starts
// xdg-open again.
ProgramOpener SetProgramOpener(ProgramOpener opener);

}  // namespace os
