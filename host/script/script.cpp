#include "host/script/script.h"

#include <cctype>
#include <sstream>

namespace host {

static std::string Trim(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && std::isspace((unsigned char)s[b])) ++b;
    while (e > b && std::isspace((unsigned char)s[e - 1])) --e;
    return s.substr(b, e - b);
}

static bool StartsWord(const std::string& s, const char* word) {
    size_t n = std::char_traits<char>::length(word);
    if (s.size() < n) return false;
    for (size_t i = 0; i < n; ++i)
        if (std::toupper((unsigned char)s[i]) != word[i]) return false;
    return s.size() == n || !(std::isalnum((unsigned char)s[n]) || s[n] == '_');
}

// CREATE PACKAGE, PROCEDURE, FUNCTION, TRIGGER and TYPE also end at a slash line, as on the server.
static bool StoredCode(const std::string& t) {
    if (!StartsWord(t, "CREATE")) return false;
    std::string rest = t.substr(6);
    size_t b = rest.find_first_not_of(" \t");
    rest = b == std::string::npos ? "" : rest.substr(b);
    if (StartsWord(rest, "OR")) {
        size_t r = rest.find("REPLACE");
        if (r == std::string::npos) return false;
        rest = rest.substr(r + 7);
        b = rest.find_first_not_of(" \t");
        rest = b == std::string::npos ? "" : rest.substr(b);
    }
    for (const char* w : {"PACKAGE", "PROCEDURE", "FUNCTION", "TRIGGER", "TYPE"})
        if (StartsWord(rest, w)) return true;
    return false;
}

bool ScriptReader::Feed(const std::string& raw) {
    ++FLine;
    std::string line = raw;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::string t = Trim(line);
    if (FLines.empty()) {
        if (t.empty() || t.rfind("--", 0) == 0) return false;
        FBlock = StartsWord(t, "BEGIN") || StartsWord(t, "DECLARE") || StoredCode(t);
        FStart = FLine;
    } else if (t.rfind("--", 0) == 0) {
        return false;
    }
    if (FBlock) {
        if (t == "/") {
            std::string text;
            for (auto& l : FLines) text += (text.empty() ? "" : "\n") + l;
            FReady = {text, FStart};
            FLines.clear();
            return true;
        }
        FLines.push_back(line);
        return false;
    }
    if (t == "/" && FLines.empty()) return false;
    // A "--" comment after the statement's end does not hide the ";".
    bool quoted = false;
    for (size_t i = 0; i + 1 < t.size(); ++i) {
        if (t[i] == '\'') quoted = !quoted;
        if (!quoted && t[i] == '-' && t[i + 1] == '-') {
            std::string head = Trim(t.substr(0, i));
            if (!head.empty() && head.back() == ';') {
                t = head;
                line = t;
            }
            break;
        }
    }
    if (!t.empty() && t.back() == ';') {
        std::string last = line.substr(0, line.find_last_of(';'));
        FLines.push_back(last);
        std::string text;
        for (auto& l : FLines) text += (text.empty() ? "" : "\n") + l;
        FReady = {Trim(text), FStart};
        FLines.clear();
        return true;
    }
    FLines.push_back(line);
    return false;
}

ScriptCommand ScriptReader::Take() {
    return FReady;
}

bool ScriptReader::Finish(ScriptCommand& out) {
    if (FLines.empty()) return false;
    std::string text;
    for (auto& l : FLines) text += (text.empty() ? "" : "\n") + l;
    FLines.clear();
    text = Trim(text);
    if (text.empty()) return false;
    out = {text, FStart};
    return true;
}

std::vector<ScriptCommand> SplitScript(const std::string& text) {
    std::vector<ScriptCommand> out;
    ScriptReader r;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
        if (r.Feed(line)) out.push_back(r.Take());
    ScriptCommand rest;
    if (r.Finish(rest)) out.push_back(rest);
    return out;
}

}  // namespace host
