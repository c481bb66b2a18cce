#pragma once

#include <string>
#include <string_view>
#include <vector>

// Single-byte text files (supplier files): every byte is one Windows-1252 character, whatever its bytes
// would mean as UTF-8, so the positions of a fixed-width file never shift. TStrings::LoadFromFile tries
// UTF-8 first, which is right for the system's own files and wrong for these.

// The file's bytes as they are. Failure to open or read raises EFOpenError with the file name.
std::string ReadFileBytes(const std::string& file_name);

// The text without the end-of-file mark older DOS programs write: a Ctrl-Z (0x1A) that ends the text, alone
// or before a last line end, goes with that line end.
std::string_view DropDosEndOfFile(std::string_view text);

// The lines of a text after DropDosEndOfFile: CR LF, LF or CR ends a line, and a final line end adds no
// empty line (an empty text has no lines), so a last line holding only the mark is no line.
std::vector<std::string> SplitLines(std::string_view text);

// SplitLines of single-byte text, each line as UTF-8.
std::vector<std::string> SplitWin1252Lines(const std::string& bytes);

// SplitWin1252Lines of the file's bytes.
std::vector<std::string> LoadWin1252Lines(const std::string& file_name);

// Text that may come in either encoding: a leading byte-order mark left out, the rest as it is when it is
// valid UTF-8, else read as Windows-1252.
std::string Utf8OrWin1252(std::string_view bytes);
