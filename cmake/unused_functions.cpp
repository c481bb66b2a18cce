// unused_functions SOURCE_DIR: lists the functions the platform layers declare that no code of the
// repository names (tests and tools included), and fails when there is one. A function counts as named
// wherever its name appears outside a declaration or definition of it: a call, a pointer taken, a handler
// assigned. Names are compared as words, so an unused function that shares its name with another that is
// used is not seen: the check can miss a function, never list a used one.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Token {
    std::string Text;
    bool Word;
    bool Directive = false;  // in a preprocessor line: a macro's body names what it expands to
};

bool WordStart(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
}
bool WordChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// Words and punctuation of a C++ file; comments, literals and #include lines are left out.
std::vector<Token> Tokens(const std::string& s) {
    std::vector<Token> out;
    size_t i = 0, n = s.size();
    bool line_start = true, directive = false;
    while (i < n) {
        char c = s[i];
        if (c == '\n') {
            line_start = true;
            directive = directive && i > 0 && s[i - 1] == '\\';
            ++i;
            continue;
        }
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
            continue;
        }
        if (line_start && c == '#') {
            size_t end = s.find('\n', i);
            std::string line = s.substr(i, end == std::string::npos ? std::string::npos : end - i);
            if (line.find("include") != std::string::npos) {
                i = end == std::string::npos ? n : end;
                continue;
            }
            directive = true;
        }
        line_start = false;
        const size_t first = out.size();
        if (c == '/' && i + 1 < n && s[i + 1] == '/') {
            i = s.find('\n', i);
            if (i == std::string::npos) i = n;
        } else if (c == '/' && i + 1 < n && s[i + 1] == '*') {
            i = s.find("*/", i + 2);
            i = i == std::string::npos ? n : i + 2;
        } else if (c == 'R' && i + 1 < n && s[i + 1] == '"') {
            size_t open = s.find('(', i + 2);
            if (open == std::string::npos) break;
            std::string close = ")" + s.substr(i + 2, open - i - 2) + "\"";
            i = s.find(close, open);
            i = i == std::string::npos ? n : i + close.size();
        } else if (c == '"' || c == '\'') {
            for (++i; i < n && s[i] != c; ++i)
                if (s[i] == '\\') ++i;
            ++i;
        } else if (WordStart(c)) {
            size_t b = i;
            while (i < n && WordChar(s[i])) ++i;
            out.push_back({s.substr(b, i - b), true});
        } else if (std::isdigit(static_cast<unsigned char>(c))) {
            while (i < n && (WordChar(s[i]) || s[i] == '.' || s[i] == '\'')) ++i;
            out.push_back({"0", false});
        } else if (c == ':' && i + 1 < n && s[i + 1] == ':') {
            out.push_back({"::", false});
            i += 2;
        } else {
            out.push_back({std::string(1, c), false});
            ++i;
        }
        for (size_t k = first; k < out.size(); ++k) out[k].Directive = directive;
    }
    return out;
}

const std::set<std::string> kNotNames = {
    "if",       "for",      "while",         "switch",   "return", "sizeof",        "alignof", "decltype",
    "noexcept", "operator", "static_assert", "alignas",  "catch",  "__attribute__", "defined", "throw",
    "new",      "delete",   "explicit",      "requires", "typeid", "co_return"};

bool Macro(const std::string& w) {
    return std::none_of(w.begin(), w.end(), [](char c) { return std::islower(static_cast<unsigned char>(c)); });
}

// The functions a file declares or defines outside function bodies: a word followed by "(" after a type
// or a qualifier. Bodies, initializers and the class names of constructors are skipped.
std::vector<size_t> Declarations(const std::vector<Token>& t) {
    std::vector<size_t> found;
    std::vector<std::string> classes;  // the enclosing class of each open scope ("" for a namespace)
    for (size_t i = 0; i < t.size(); ++i) {
        const std::string& w = t[i].Text;
        if (w == "{") {
            // A scope opens after "namespace N", "class N ... " or "extern "C"": the words since the last
            // ";" or "}" say which; any other brace is a body or an initializer, skipped whole.
            size_t j = i;
            std::string cls;
            bool scope = false;
            while (j > 0 && t[j - 1].Text != ";" && t[j - 1].Text != "}" && t[j - 1].Text != "{" &&
                   t[j - 1].Text != ")" && t[j - 1].Text != "=" && t[j - 1].Text != ",")
                --j;
            for (size_t k = j; k < i; ++k) {
                const std::string& a = t[k].Text;
                if (a == "namespace" || a == "extern") scope = true;
                if ((a == "class" || a == "struct" || a == "union") && k + 1 < i) {
                    scope = true;
                    cls = t[k + 1].Text == "DBENGINE_API" && k + 2 < i ? t[k + 2].Text : t[k + 1].Text;
                }
                if (a == "enum") scope = false;
            }
            if (j < i && t[j].Text == "enum") scope = false;
            if (scope) {
                classes.push_back(cls);
                continue;
            }
            int depth = 1;
            while (++i < t.size() && depth > 0) {
                if (t[i].Text == "{") ++depth;
                if (t[i].Text == "}") --depth;
            }
            --i;
            continue;
        }
        if (w == "}") {
            if (!classes.empty()) classes.pop_back();
            continue;
        }
        if (!t[i].Word || t[i].Directive || i + 1 >= t.size() || t[i + 1].Text != "(" || i == 0) continue;
        if (kNotNames.count(w) || Macro(w)) continue;
        const Token& before = t[i - 1];
        if (before.Text == "~" || before.Text == "operator") continue;
        if (!classes.empty() && w == classes.back()) continue;  // a constructor
        bool after_type = before.Word || before.Text == "*" || before.Text == "&" || before.Text == ">";
        bool qualified = before.Text == "::" && i > 1 && t[i - 2].Word;
        if (qualified && i > 1 && t[i - 2].Text == w) continue;  // X::X(
        if (qualified && i > 2 && t[i - 3].Text == "~") continue;
        if (!after_type && !qualified) continue;
        if (before.Word && (before.Text == "return" || before.Text == "else" || before.Text == "case" ||
                            before.Text == "throw" || before.Text == "new"))
            continue;
        found.push_back(i);
        // The parameter list, and a default argument's calls, belong to this declaration.
        int depth = 0;
        size_t k = i + 1;
        for (; k < t.size(); ++k) {
            if (t[k].Text == "(") ++depth;
            if (t[k].Text == ")" && --depth == 0) break;
        }
        i = k;
    }
    return found;
}

std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: unused_functions SOURCE_DIR\n";
        return 2;
    }
    const fs::path root = fs::absolute(argv[1]);
    std::map<std::string, int> named;                    // word -> occurrences in all code
    std::map<std::string, int> declared;                 // word -> declarations and definitions
    std::map<std::string, std::set<std::string>> where;  // platform function -> its header
    size_t files = 0;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        const std::string rel = fs::relative(it->path(), root).string();
        if (it->is_directory() && (rel.rfind("build", 0) == 0 || rel[0] == '.' || rel == "cmake/tests")) {
            it.disable_recursion_pending();
            continue;
        }
        const std::string ext = it->path().extension().string();
        if (!it->is_regular_file() || (ext != ".h" && ext != ".cpp" && ext != ".in")) continue;
        ++files;
        const std::vector<Token> tokens = Tokens(Read(it->path()));
        for (const Token& tok : tokens)
            if (tok.Word) ++named[tok.Text];
        const bool platform_header =
            rel.rfind("platform/", 0) == 0 && ext == ".h" && rel.find("/tests/") == std::string::npos &&
            rel.find("/bench/") == std::string::npos && rel.find("/fuzz/") == std::string::npos;
        for (size_t at : Declarations(tokens)) {
            ++declared[tokens[at].Text];
            if (platform_header) where[tokens[at].Text].insert(rel);
        }
    }
    if (files == 0) {
        std::cerr << "unused_functions: no source file under " << root.string() << "\n";
        return 2;
    }
    int unused = 0;
    for (const auto& [name, headers] : where) {
        if (named[name] > declared[name]) continue;
        for (const std::string& h : headers) std::cout << h << ": " << name << "\n";
        ++unused;
    }
    if (unused) {
        std::cout << unused << " functions of the platform layers are named by no code\n";
        return 1;
    }
    std::cout << "unused_functions: " << files << " files read, every platform function is named\n";
    return 0;
}
