// Text functions, counted in characters: SUBSTR, INSTR, LPAD, UPPER, TRIM, REPLACE, TRANSLATE, CHR ...
#include <algorithm>
#include <cmath>

#include "platform/dbengine/sql_functions.h"

namespace dbengine::fn {

// Walks the text's characters in place: a call costs the text and its result, not a string a character.
ORA_FN(OraSubstr) {
    const std::string s = ValueText(ctx, argv[0]);
    // The byte where the character after `from` characters starts, counting from the byte `at`.
    auto skip = [&s](size_t at, int64_t from) {
        for (; from > 0 && at < s.size(); --from) at += CharBytes(static_cast<unsigned char>(s[at]));
        return std::min(at, s.size());
    };
    int64_t pos = WholeNumber(Num(ctx, argv[1]));
    if (pos == 0) pos = 1;
    if (pos < 0) {
        int64_t n = 0;
        for (size_t i = 0; i < s.size(); i = skip(i, 1)) ++n;
        pos = n + pos + 1;
    }
    if (pos < 1) return sqlite3_result_null(ctx);
    const size_t begin = skip(0, pos - 1);
    if (begin >= s.size()) return sqlite3_result_null(ctx);
    const size_t end = argc > 2 ? skip(begin, WholeNumber(Num(ctx, argv[2]))) : s.size();
    if (end <= begin) return sqlite3_result_null(ctx);
    sqlite3_result_text(ctx, s.data() + begin, int(end - begin), SQLITE_TRANSIENT);
}
ORA_FN(OraInstr) {
    auto s = Chars(ValueText(ctx, argv[0]));
    auto sub = Chars(ValueText(ctx, argv[1]));
    int64_t pos = argc > 2 ? WholeNumber(Num(ctx, argv[2])) : 1;
    int64_t occ = argc > 3 ? WholeNumber(Num(ctx, argv[3])) : 1;
    if (pos == 0 || occ <= 0) return sqlite3_result_int64(ctx, 0);
    int64_t n = int64_t(s.size()), m = int64_t(sub.size());
    auto match = [&](int64_t at) {
        for (int64_t k = 0; k < m; ++k)
            if (s[size_t(at + k)] != sub[size_t(k)]) return false;
        return true;
    };
    if (pos > 0) {
        for (int64_t i = pos - 1; i + m <= n; ++i)
            if (match(i) && --occ == 0) return sqlite3_result_int64(ctx, i + 1);
    } else {
        for (int64_t i = n + pos + 1 - m; i >= 0; --i)
            if (i + m <= n && match(i) && --occ == 0) return sqlite3_result_int64(ctx, i + 1);
    }
    sqlite3_result_int64(ctx, 0);
}
// The result is n characters, cut at Oracle's largest text: 4,000 bytes in SQL, 32,767 in a block's own
// expression. The padding is repeated whole and cut once, so a long result costs no string per character.
void Pad(sqlite3_context* ctx, int argc, sqlite3_value** argv, bool left) {
    std::string s = ValueText(ctx, argv[0]);
    int64_t n = WholeNumber(Num(ctx, argv[1]));
    if (n <= 0) return sqlite3_result_null(ctx);
    std::string pad = argc > 2 ? ValueText(ctx, argv[2]) : " ";
    if (pad.empty()) return sqlite3_result_null(ctx);
    const size_t limit = TextLimit(ctx);
    // The first `count` characters of a text, at most `bytes` long (ending on a whole character).
    auto prefix = [](const std::string& text, int64_t count, size_t bytes) {
        size_t end = 0;
        for (; count > 0 && end < text.size(); --count) {
            size_t next = end + CharBytes(static_cast<unsigned char>(text[end]));
            if (next > bytes || next > text.size()) break;
            end = next;
        }
        return end;
    };
    int64_t have = int64_t(Chars(s).size());
    if (have >= n) return ResultText(ctx, s.substr(0, prefix(s, n, limit)));
    int64_t pad_chars = int64_t(Chars(pad).size()), missing = n - have;
    std::string fill;
    size_t room = left ? limit : (s.size() < limit ? limit - s.size() : 0);
    for (int64_t whole = missing / pad_chars; whole > 0 && fill.size() < room; --whole) fill += pad;
    if (fill.size() < room) fill += pad.substr(0, prefix(pad, missing % pad_chars, pad.size()));
    fill.resize(prefix(fill, missing, room));
    std::string out = left ? fill + s : s + fill;
    ResultText(ctx, out.substr(0, prefix(out, n, limit)));
}
ORA_FN(OraLpad) {
    Pad(ctx, argc, argv, true);
}
ORA_FN(OraRpad) {
    Pad(ctx, argc, argv, false);
}
ORA_FN(OraUpper) {
    ResultText(ctx, CaseMap(ValueText(ctx, argv[0]), true));
}
ORA_FN(OraLower) {
    ResultText(ctx, CaseMap(ValueText(ctx, argv[0]), false));
}
ORA_FN(OraInitcap) {
    std::string s = CaseMap(ValueText(ctx, argv[0]), false);
    bool start = true;
    std::string out;
    for (auto& ch : Chars(s)) {
        bool alnum = ch.size() > 1 || std::isalnum((unsigned char)ch[0]);
        out += start && alnum ? CaseMap(ch, true) : ch;
        start = !alnum;
    }
    ResultText(ctx, out);
}
std::string TrimSet(const std::string& s, const std::string& set, bool left, bool right) {
    auto c = Chars(s);
    auto st = Chars(set);
    auto in = [&](const std::string& ch) {
        for (auto& x : st)
            if (x == ch) return true;
        return false;
    };
    size_t b = 0, e = c.size();
    if (left)
        while (b < e && in(c[b])) ++b;
    if (right)
        while (e > b && in(c[e - 1])) --e;
    return JoinChars(c, b, e - b);
}
ORA_FN(OraTrim) {
    ResultText(ctx, TrimSet(ValueText(ctx, argv[0]), " ", true, true));
}
ORA_FN(OraTrim2) {
    ResultText(ctx, TrimSet(ValueText(ctx, argv[0]), ValueText(ctx, argv[1]), true, true));
}
ORA_FN(OraLtrim) {
    ResultText(ctx, TrimSet(ValueText(ctx, argv[0]), argc > 1 ? ValueText(ctx, argv[1]) : " ", true, false));
}
ORA_FN(OraRtrim) {
    ResultText(ctx, TrimSet(ValueText(ctx, argv[0]), argc > 1 ? ValueText(ctx, argv[1]) : " ", false, true));
}
ORA_FN(OraLength) {
    sqlite3_result_int64(ctx, int64_t(Chars(ValueText(ctx, argv[0])).size()));
}
ORA_FN(OraLengthb) {
    sqlite3_result_int64(ctx, int64_t(ValueText(ctx, argv[0]).size()));
}
// A result longer than Oracle's largest text is ORA-01489, as the server's own concatenation gives it; the
// result is checked as it grows. A CLOB's is not bounded.
void Replace(sqlite3_context* ctx, int argc, sqlite3_value** argv, size_t limit) {
    std::string s = ValueText(ctx, argv[0]);
    std::string from = IsNull(argv[1]) ? "" : ValueText(ctx, argv[1]);
    std::string to = argc > 2 && !IsNull(argv[2]) ? ValueText(ctx, argv[2]) : "";
    if (from.empty()) return ResultText(ctx, s);
    std::string out;
    size_t i = 0;
    for (;;) {
        size_t j = s.find(from, i);
        if (j == std::string::npos) break;
        out.append(s, i, j - i).append(to);
        if (out.size() > limit) throw OraError(ora::kStringConcatenationTooLong);
        i = j + from.size();
    }
    out.append(s, i);
    if (out.size() > limit) throw OraError(ora::kStringConcatenationTooLong);
    ResultText(ctx, out);
}
ORA_FN(OraReplace) {
    Replace(ctx, argc, argv, TextLimit(ctx));
}
ORA_FN(OraReplaceLob) {
    Replace(ctx, argc, argv, SIZE_MAX);
}
ORA_FN(OraTranslate) {
    auto s = Chars(ValueText(ctx, argv[0]));
    auto from = Chars(ValueText(ctx, argv[1]));
    auto to = Chars(ValueText(ctx, argv[2]));
    std::string out;
    for (auto& ch : s) {
        size_t k = 0;
        while (k < from.size() && from[k] != ch) ++k;
        if (k == from.size())
            out += ch;
        else if (k < to.size())
            out += to[k];
    }
    ResultText(ctx, out);
}
ORA_FN(OraAscii) {
    std::string s = ValueText(ctx, argv[0]);
    auto c = Chars(s);
    if (c.empty()) return sqlite3_result_null(ctx);
    const std::string& f = c[0];
    unsigned cp = (unsigned char)f[0];
    if (f.size() == 2)
        cp = ((cp & 0x1F) << 6) | ((unsigned char)f[1] & 0x3F);
    else if (f.size() == 3)
        cp = ((cp & 0x0F) << 12) | (((unsigned char)f[1] & 0x3F) << 6) | ((unsigned char)f[2] & 0x3F);
    else if (f.size() == 4)
        cp = ((cp & 0x07) << 18) | (((unsigned char)f[1] & 0x3F) << 12) | (((unsigned char)f[2] & 0x3F) << 6) |
             ((unsigned char)f[3] & 0x3F);
    sqlite3_result_int64(ctx, cp);
}
// A character by its code point; one that is no character (beyond U+10FFFF, or half of a UTF-16 pair) is
// refused, so no text the engine writes holds an invalid UTF-8 sequence.
ORA_FN(OraChr) {
    int64_t code = WholeNumber(Num(ctx, argv[0]));
    if (code < 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        throw OraError(ora::kArgumentIsOutOfRange, {std::to_string(code)});
    auto cp = uint32_t(code);
    std::string s;
    if (cp < 0x80) {
        s += char(cp);
    } else if (cp < 0x800) {
        s += char(0xC0 | (cp >> 6));
        s += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        s += char(0xE0 | (cp >> 12));
        s += char(0x80 | ((cp >> 6) & 0x3F));
        s += char(0x80 | (cp & 0x3F));
    } else {
        s += char(0xF0 | (cp >> 18));
        s += char(0x80 | ((cp >> 12) & 0x3F));
        s += char(0x80 | ((cp >> 6) & 0x3F));
        s += char(0x80 | (cp & 0x3F));
    }
    sqlite3_result_text(ctx, s.data(), int(s.size()), SQLITE_TRANSIENT);
}

}  // namespace dbengine::fn
