#pragma once

#include <cstddef>
#include <string>

// The files a user hands erp-host to read (certificate documents, --script answers).
namespace host {

// The largest such file, in bytes: the installation's setting INPUT_FILE_LIMIT (KORVA_INPUT_FILE_LIMIT in
// the environment), else 4 MB.
std::size_t InputFileLimit();

// The text of the file: a regular file of at most InputFileLimit() bytes (a device, a pipe or a folder
// would be read without end or not at all), UTF-8 without NUL, a leading byte-order mark left out. Raises
// UsageError naming the file, and the line where the text is at fault.
std::string ReadInputFile(const std::string& path);

// Refuses text that is not UTF-8 or holds a NUL, naming source and line ("FILE:LINE: ...").
void CheckInputText(const std::string& source, const std::string& text);

}  // namespace host
