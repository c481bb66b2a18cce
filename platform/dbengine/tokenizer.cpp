// Oracle lexical structure: names, quoted names, literals, binds and operators; comments dropped.
#include "platform/dbengine/internal.h"

#include <cctype>

namespace dbengine {

static bool IdentStart(unsigned char c) {
    return std::isalpha(c) || c == '_' || c >= 0x80;
}
static bool IdentChar(unsigned char c) {
    return std::isalnum(c) || c == '_' || c == '$' || c == '#' || c >= 0x80;
}

std::vector<Token> Tokenize(const std::string& s) {
    std::vector<Token> out;
    out.reserve(s.size() / 4 + 2);
    size_t i = 0, n = s.size();
    while (i < n) {
        unsigned char c = (unsigned char)s[i];
        if (std::isspace(c)) {
            ++i;
            continue;
        }
        if (c == '-' && i + 1 < n && s[i + 1] == '-') {
            while (i < n && s[i] != '\n') ++i;
            continue;
        }
        if (c == '/' && i + 1 < n && s[i + 1] == '*') {
            size_t e = s.find("*/", i + 2);
            i = e == std::string::npos ? n : e + 2;
            continue;
        }
        Token t;
        t.Pos = i;
        if ((c == 'q' || c == 'Q') && i + 2 < n && s[i + 1] == '\'') {
            // q'[...]': the text runs to the closing delimiter followed by a quote.
            char open = s[i + 2];
            char close = open == '[' ? ']' : open == '(' ? ')' : open == '{' ? '}' : open == '<' ? '>' : open;
            size_t e = i + 3;
            while (e + 1 < n && !(s[e] == close && s[e + 1] == '\'')) ++e;
            if (e + 1 >= n) throw OraError(ora::kQuotedStringNotTerminated);
            t.Kind = Tok::String;
            t.Text = s.substr(i + 3, e - i - 3);
            i = e + 2;
            t.EndPos = i;
            out.push_back(std::move(t));
            continue;
        }
        if (c == '\'') {
            t.Kind = Tok::String;
            ++i;
            for (;;) {
                if (i >= n) throw OraError(ora::kQuotedStringNotTerminated);
                if (s[i] == '\'') {
                    if (i + 1 < n && s[i + 1] == '\'') {
                        t.Text += '\'';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                t.Text += s[i++];
            }
        } else if (c == '"') {
            t.Kind = Tok::Quoted;
            size_t e = s.find('"', i + 1);
            if (e == std::string::npos) throw OraError(ora::kMissingDoubleQuote);
            t.Text = s.substr(i + 1, e - i - 1);
            if (t.Text.empty()) throw OraError(ora::kIllegalZeroLengthIdentifier);
            i = e + 1;
        } else if (IdentStart(c)) {
            t.Kind = Tok::Ident;
            size_t b = i;
            while (i < n && IdentChar((unsigned char)s[i])) ++i;
            t.Raw = s.substr(b, i - b);
            t.Text = UpperAscii(t.Raw);
        } else if (std::isdigit(c) || (c == '.' && i + 1 < n && std::isdigit((unsigned char)s[i + 1]))) {
            t.Kind = Tok::Number;
            size_t b = i;
            while (i < n && std::isdigit((unsigned char)s[i])) ++i;
            if (i < n && s[i] == '.' && !(i + 1 < n && s[i + 1] == '.')) {
                ++i;
                while (i < n && std::isdigit((unsigned char)s[i])) ++i;
            }
            if (i < n && (s[i] == 'e' || s[i] == 'E') && i + 1 < n &&
                (std::isdigit((unsigned char)s[i + 1]) ||
                 ((s[i + 1] == '+' || s[i + 1] == '-') && i + 2 < n && std::isdigit((unsigned char)s[i + 2])))) {
                i += 2;
                while (i < n && std::isdigit((unsigned char)s[i])) ++i;
            }
            t.Text = s.substr(b, i - b);
        } else if (c == ':' && i + 1 < n && (IdentChar((unsigned char)s[i + 1]))) {
            t.Kind = Tok::Param;
            size_t b = ++i;
            while (i < n && IdentChar((unsigned char)s[i])) ++i;
            t.Raw = s.substr(b, i - b);
            t.Text = UpperAscii(t.Raw);
        } else if (c == ':' && i + 1 < n && s[i + 1] == '"') {
            t.Kind = Tok::Param;
            size_t e = s.find('"', i + 2);
            if (e == std::string::npos) throw OraError(ora::kMissingDoubleQuote);
            t.Text = s.substr(i + 2, e - i - 2);
            i = e + 1;
        } else {
            t.Kind = Tok::Op;
            static const char* const kTwo[] = {"||", "<>", "!=", "^=", "<=", ">=", ":=", "=>", "..", "**"};
            bool two = false;
            if (i + 1 < n)
                for (const char* op : kTwo)
                    if (s[i] == op[0] && s[i + 1] == op[1]) {
                        t.Text = op;
                        i += 2;
                        two = true;
                        break;
                    }
            if (!two) t.Text = std::string(1, s[i++]);
        }
        t.EndPos = i;
        out.push_back(std::move(t));
    }
    Token end;
    end.Kind = Tok::End;
    end.Pos = end.EndPos = n;
    out.push_back(end);
    return out;
}

// A parameter at s[i] (just after the colon); returns the position after it.
static size_t ScanOneParam(const std::string& s, size_t i, size_t n, std::vector<std::string>& out) {
    if (i < n && (s[i] == ':' || s[i] == '=')) return i + 1;  // "::" is a literal colon, ":=" an assignment
    if (i < n && IdentChar((unsigned char)s[i])) {
        size_t b = i;
        while (i < n && IdentChar((unsigned char)s[i])) ++i;
        out.push_back(UpperAscii(s.substr(b, i - b)));
        return i;
    }
    if (i < n && s[i] == '"') {
        size_t e = s.find('"', i + 1);
        if (e == std::string::npos || e >= n) return n;
        out.push_back(s.substr(i + 1, e - i - 1));
        return e + 1;
    }
    return i;
}

std::vector<std::string> ScanParams(const std::string& s) {
    std::vector<std::string> out;
    size_t i = 0, n = s.size();
    while (i < n) {
        char c = s[i];
        if ((c == '-' && i + 1 < n && s[i + 1] == '-') || (c == '/' && i + 1 < n && s[i + 1] == '*')) {
            // A comment ends before any quote in it can open a literal; its parameters still count.
            size_t e = c == '-' ? s.find('\n', i + 2) : s.find("*/", i + 2);
            size_t stop = e == std::string::npos ? n : e;
            for (size_t k = i + 2; k < stop;) k = s[k] == ':' ? ScanOneParam(s, k + 1, stop, out) : k + 1;
            i = e == std::string::npos ? n : stop + (c == '-' ? 1 : 2);
        } else if (c == '\'') {
            size_t e = i + 1;
            while (e < n && s[e] != '\'') ++e;
            i = e + 1;
        } else if (c == '"') {
            size_t e = s.find('"', i + 1);
            i = e == std::string::npos ? n : e + 1;
        } else if (c == ':') {
            i = ScanOneParam(s, i + 1, n, out);
        } else {
            ++i;
        }
    }
    return out;
}

}  // namespace dbengine
