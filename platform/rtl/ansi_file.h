#pragma once

#include <string>
#include <string_view>
#include <vector>

// Single-byte text files (supplier files): every byte is one Windows-1252 character, whatever its bytes
// would mean as UTF-8, so the positions of a fixed-width file never shift. TStrings::LoadFromFile tries
// UTF-8 first, which is right for the system's own files and wrong for these.

// The file's bytes as they are. Failure to open or read raises EFOpenError with the file name.
std::string ReadFileBytes(const std::string& file_name);

// The lines of single-byte text as UTF-8: CR LF, LF or CR ends a line, and a final line end adds no
// empty line (an empty text has no lines).
std::vector<std::string> SplitWin1252Lines(const std::string& bytes);

// SplitWin1252Lines of the file's bytes.
std::vector<std::string> LoadWin1252Lines(const std::string& file_name);

// Text that may come in either encoding: bytes that are valid UTF-8 as they are (a byte-order mark
// left out), any other bytes read as Windows-1252.
std::string Utf8OrWin1252(std::string_view bytes);
