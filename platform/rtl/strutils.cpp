#include "platform/rtl/strutils.h"

#include <algorithm>
#include <array>

namespace {

// Byte length of the character starting at s[i]; an invalid lead or a truncated sequence counts as 1.
size_t CharBytes(std::string_view s, size_t i) {
    const auto lead = static_cast<unsigned char>(s[i]);
    size_t n = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 1;
    if (n == 1) return 1;
    if (i + n > s.size()) return 1;
    for (size_t k = 1; k < n; ++k)
        if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 1;
    return n;
}

char32_t DecodeAt(std::string_view s, size_t i, size_t n) {
    const auto b = [&](size_t k) { return static_cast<unsigned char>(s[i + k]); };
    switch (n) {
        case 2:
            return ((b(0) & 0x1F) << 6) | (b(1) & 0x3F);
        case 3:
            return ((b(0) & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F);
        case 4:
            return ((b(0) & 0x07) << 18) | ((b(1) & 0x3F) << 12) | ((b(2) & 0x3F) << 6) | (b(3) & 0x3F);
        default:
            return b(0);
    }
}

// Byte offset of the 1-based character index (s.size() when past the end).
size_t ByteOffset(std::string_view s, int index) {
    size_t i = 0;
    for (int c = 1; c < index && i < s.size(); ++c) i += CharBytes(s, i);
    return std::min(i, s.size());
}

bool IsTrimmed(unsigned char c) {
    return c <= ' ';
}

char32_t MapCase(char32_t cp, bool upper) {
    if (cp < 0x80) {
        if (upper && cp >= 'a' && cp <= 'z') return cp - 32;
        if (!upper && cp >= 'A' && cp <= 'Z') return cp + 32;
        return cp;
    }
    // Latin-1 letters: lower U+00E0..U+00FE map to U+00C0..U+00DE, except the division and
    // multiplication signs.
    if (upper && cp >= 0xE0 && cp <= 0xFE && cp != 0xF7) return cp - 0x20;
    if (!upper && cp >= 0xC0 && cp <= 0xDE && cp != 0xD7) return cp + 0x20;
    if (upper && cp == 0xFF) return 0x178;
    if (!upper && cp == 0x178) return 0xFF;
    // Latin Extended-A alternates upper (even) and lower (odd) in most of its range.
    if (cp >= 0x100 && cp <= 0x137) return upper ? (cp & ~1u) : (cp | 1u);
    if ((cp >= 0x139 && cp <= 0x148) || (cp >= 0x179 && cp <= 0x17E)) {
        const bool is_upper = (cp & 1u) == 1u;
        if (upper && !is_upper) return cp - 1;
        if (!upper && is_upper) return cp + 1;
        return cp;
    }
    if (cp >= 0x14A && cp <= 0x177) return upper ? (cp & ~1u) : (cp | 1u);
    return cp;
}

std::string MapString(std::string_view s, bool upper) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        const size_t n = CharBytes(s, i);
        if (n == 1 && static_cast<unsigned char>(s[i]) >= 0x80) {
            out += s[i];  // invalid byte kept as is
        } else {
            AppendUtf8(out, MapCase(DecodeAt(s, i, n), upper));
        }
        i += n;
    }
    return out;
}

// Windows-1252 0x80..0x9F; 0 marks the five unassigned bytes.
constexpr std::array<char32_t, 32> kWin1252High = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                                   0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                                   0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                                   0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

}  // namespace

int Length(std::string_view s) {
    int count = 0;
    for (size_t i = 0; i < s.size(); i += CharBytes(s, i)) ++count;
    return count;
}

std::string Copy(std::string_view s, int index, int count) {
    if (count <= 0) return {};
    if (index < 1) index = 1;
    const size_t start = ByteOffset(s, index);
    size_t end = start;
    for (int c = 0; c < count && end < s.size(); ++c) end += CharBytes(s, end);
    return std::string(s.substr(start, end - start));
}

int PosEx(std::string_view sub, std::string_view s, int offset) {
    if (sub.empty() || offset < 1) return 0;
    const size_t start = ByteOffset(s, offset);
    if (start >= s.size()) return 0;
    const size_t at = s.find(sub, start);
    if (at == std::string_view::npos) return 0;
    return Length(s.substr(0, at)) + 1;
}

int Pos(std::string_view sub, std::string_view s) {
    return PosEx(sub, s, 1);
}

void Delete(std::string& s, int index, int count) {
    if (index < 1 || count <= 0) return;
    const size_t start = ByteOffset(s, index);
    if (start >= s.size()) return;
    size_t end = start;
    for (int c = 0; c < count && end < s.size(); ++c) end += CharBytes(s, end);
    s.erase(start, end - start);
}

void Insert(std::string_view sub, std::string& s, int index) {
    if (index < 1) index = 1;
    s.insert(ByteOffset(s, index), sub);
}

std::string CharAt(std::string_view s, int index) {
    return Copy(s, index, 1);
}

std::string Trim(std::string_view s) {
    return TrimLeft(TrimRight(s));
}

std::string TrimLeft(std::string_view s) {
    size_t i = 0;
    while (i < s.size() && IsTrimmed(static_cast<unsigned char>(s[i]))) ++i;
    return std::string(s.substr(i));
}

std::string TrimRight(std::string_view s) {
    size_t n = s.size();
    while (n > 0 && IsTrimmed(static_cast<unsigned char>(s[n - 1]))) --n;
    return std::string(s.substr(0, n));
}

std::string UpperCase(std::string_view s) {
    std::string out(s);
    for (auto& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return out;
}

std::string LowerCase(std::string_view s) {
    std::string out(s);
    for (auto& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    return out;
}

std::string AnsiUpperCase(std::string_view s) {
    return MapString(s, true);
}
std::string AnsiLowerCase(std::string_view s) {
    return MapString(s, false);
}

int CompareText(std::string_view a, std::string_view b) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        auto ca = static_cast<unsigned char>(a[i]), cb = static_cast<unsigned char>(b[i]);
        if (ca >= 'a' && ca <= 'z') ca -= 32;
        if (cb >= 'a' && cb <= 'z') cb -= 32;
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

bool SameText(std::string_view a, std::string_view b) {
    return a.size() == b.size() && CompareText(a, b) == 0;
}
bool AnsiSameText(std::string_view a, std::string_view b) {
    return AnsiUpperCase(a) == AnsiUpperCase(b);
}

std::string StringOfChar(std::string_view ch, int count) {
    std::string out;
    if (count <= 0 || ch.empty()) return out;
    const std::string_view one = ch.substr(0, CharBytes(ch, 0));
    out.reserve(one.size() * static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) out += one;
    return out;
}

std::string DupeString(std::string_view s, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += s;
    return out;
}

std::string StringReplace(std::string_view s, std::string_view old_pattern, std::string_view new_pattern,
                          unsigned flags) {
    if (old_pattern.empty()) return std::string(s);
    const bool ignore_case = (flags & rfIgnoreCase) != 0;
    const std::string hay = ignore_case ? AnsiUpperCase(s) : std::string(s);
    const std::string needle = ignore_case ? AnsiUpperCase(old_pattern) : std::string(old_pattern);
    // Case mapping can change byte lengths only outside Latin-1/Extended-A pairs of equal width, so
    // offsets found in the mapped text hold in the original.
    std::string out;
    size_t from = 0;
    while (true) {
        const size_t at = hay.find(needle, from);
        if (at == std::string::npos) break;
        out.append(s.substr(from, at - from));
        out.append(new_pattern);
        from = at + needle.size();
        if (!(flags & rfReplaceAll)) break;
    }
    out.append(s.substr(std::min(from, s.size())));
    return out;
}

std::string QuotedStr(std::string_view s) {
    std::string out = "'";
    for (char c : s) {
        out += c;
        if (c == '\'') out += '\'';
    }
    out += '\'';
    return out;
}

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::u32string ToCodePoints(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        const size_t n = CharBytes(s, i);
        out += DecodeAt(s, i, n);
        i += n;
    }
    return out;
}

std::string FromCodePoints(std::u32string_view cps) {
    std::string out;
    out.reserve(cps.size());
    for (char32_t cp : cps) AppendUtf8(out, cp);
    return out;
}

std::string Utf8ToWin1252(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        const size_t n = CharBytes(s, i);
        const char32_t cp = DecodeAt(s, i, n);
        i += n;
        if (n == 1) {  // ASCII, or an invalid byte that is taken as already single-byte
            out += static_cast<char>(cp);
        } else if (cp >= 0xA0 && cp <= 0xFF) {
            out += static_cast<char>(cp);
        } else {
            const auto it = std::find(kWin1252High.begin(), kWin1252High.end(), cp);
            out += it != kWin1252High.end() && cp != 0 ? static_cast<char>(0x80 + (it - kWin1252High.begin())) : '?';
        }
    }
    return out;
}

std::string Win1252ToUtf8(std::string_view s) {
    std::string out;
    out.reserve(s.size() + s.size() / 4);
    for (unsigned char c : s) {
        if (c >= 0x80 && c <= 0x9F) {
            const char32_t cp = kWin1252High[c - 0x80];
            AppendUtf8(out, cp != 0 ? cp : c);
        } else {
            AppendUtf8(out, c);
        }
    }
    return out;
}

bool IsValidUtf8(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        int extra;
        char32_t cp, minimo;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1, cp = c & 0x1F, minimo = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2, cp = c & 0x0F, minimo = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3, cp = c & 0x07, minimo = 0x10000;
        } else {
            return false;
        }
        if (s.size() - i <= static_cast<size_t>(extra)) return false;
        for (int k = 1; k <= extra; ++k) {
            const auto b = static_cast<unsigned char>(s[i + k]);
            if ((b & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (b & 0x3F);
        }
        if (cp < minimo || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += extra + 1;
    }
    return true;
}
