#pragma once

#include <string>
#include <string_view>

// Text routines of the runtime over UTF-8 std::string. Lengths, positions and counts are in characters
// (code points), never bytes, and positions are 1-based as the system's code counts. A byte that is not
// part of a valid UTF-8 sequence counts as one character and is kept as it is.

// Number of characters.
int Length(std::string_view s);
// count characters from the 1-based index; an index below 1 starts at 1, past the end gives "".
std::string Copy(std::string_view s, int index, int count);
// 1-based character position of sub in s, 0 when absent (also when sub is empty).
int Pos(std::string_view sub, std::string_view s);
// As Pos, searching from the 1-based character offset.
int PosEx(std::string_view sub, std::string_view s, int offset = 1);
// Removes count characters from the 1-based index.
void Delete(std::string& s, int index, int count);
// Inserts sub before the 1-based character index (past the end appends).
void Insert(std::string_view sub, std::string& s, int index);

// The character at a 1-based index as its UTF-8 bytes ("" outside the text).
std::string CharAt(std::string_view s, int index);

// Trimming removes spaces and control characters (everything up to U+0020), as the class library does.
std::string Trim(std::string_view s);
std::string TrimLeft(std::string_view s);
std::string TrimRight(std::string_view s);

// ASCII-only case mapping, as the class library's UpperCase/LowerCase.
std::string UpperCase(std::string_view s);
std::string LowerCase(std::string_view s);
// Case mapping that also maps accented Latin letters ("ação" -> "AÇÃO").
std::string AnsiUpperCase(std::string_view s);
std::string AnsiLowerCase(std::string_view s);
bool SameText(std::string_view a, std::string_view b);  // ASCII case-insensitive equality
bool AnsiSameText(std::string_view a, std::string_view b);
int CompareText(std::string_view a, std::string_view b);  // ASCII case-insensitive order: <0, 0, >0

// ch repeated count times; ch is one character given as UTF-8.
std::string StringOfChar(std::string_view ch, int count);
std::string DupeString(std::string_view s, int count);

enum TReplaceFlag : unsigned { rfReplaceAll = 1, rfIgnoreCase = 2 };
std::string StringReplace(std::string_view s, std::string_view old_pattern, std::string_view new_pattern,
                          unsigned flags);

std::string QuotedStr(std::string_view s);  // 'it''s'

// Code points and back.
std::u32string ToCodePoints(std::string_view s);
std::string FromCodePoints(std::u32string_view cps);
void AppendUtf8(std::string& out, char32_t cp);

// Windows-1252 single-byte text (supplier files, printer streams). A character that Windows-1252 cannot
// hold becomes '?'.
std::string Utf8ToWin1252(std::string_view s);
std::string Win1252ToUtf8(std::string_view s);

// Strict UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF.
bool IsValidUtf8(std::string_view s);
