#include "platform/net/json_array.h"

#include "platform/rtl/strutils.h"

namespace net {

namespace {

class Parser {
public:
    explicit Parser(std::string_view text) : FText(text) {}

    std::vector<TJSONObjectPairs> ArrayOfObjects() {
        SkipBlanks();
        if (Peek() != '[') Fail("an array of objects was expected");
        ++FPos;
        std::vector<TJSONObjectPairs> objects;
        SkipBlanks();
        if (Peek() == ']') {
            ++FPos;
        } else {
            do {
                SkipBlanks();
                if (Peek() != '{') Fail("an object was expected");
                objects.push_back(Object(1));
            } while (Segue(']', "',' or ']' was expected"));
        }
        SkipBlanks();
        if (FPos < FText.size()) Fail("text after the end of the array");
        return objects;
    }

private:
    char Peek() const { return FPos < FText.size() ? FText[FPos] : '\0'; }
    bool AtEnd() const { return FPos >= FText.size(); }

    [[noreturn]] void Fail(const std::string& what) const {
        int line = 1;
        size_t line_start = 0;
        const size_t end = FPos < FText.size() ? FPos : FText.size();
        for (size_t i = 0; i < end; ++i)
            if (FText[i] == '\n') {
                ++line;
                line_start = i + 1;
            }
        const int column = Length(FText.substr(line_start, end - line_start)) + 1;
        throw EJSONParseError("Invalid JSON at line " + std::to_string(line) + ", column " + std::to_string(column) +
                              ": " + (AtEnd() ? "unexpected end of text" : what));
    }

    void SkipBlanks() {
        while (!AtEnd() && (Peek() == ' ' || Peek() == '\t' || Peek() == '\n' || Peek() == '\r')) ++FPos;
    }

    // After an item of a list: true when a "," says another follows, false at the list's closing
    // character.
    bool Segue(char fecha, const char* what) {
        SkipBlanks();
        if (Peek() == ',') {
            ++FPos;
            return true;
        }
        if (Peek() != fecha) Fail(what);
        ++FPos;
        return false;
    }

    void Expect(char c, const char* what) {
        SkipBlanks();
        if (Peek() != c) Fail(what);
        ++FPos;
    }

    TJSONObjectPairs Object(int depth) {
        if (depth > kMaxJSONDepth) Fail("nesting deeper than " + std::to_string(kMaxJSONDepth) + " levels");
        ++FPos;  // '{'
        TJSONObjectPairs pairs;
        SkipBlanks();
        if (Peek() == '}') {
            ++FPos;
            return pairs;
        }
        do {
            SkipBlanks();
            if (Peek() != '"') Fail("a pair name was expected");
            TJSONPairText pair;
            pair.Name = String();
            Expect(':', "':' was expected");
            pair.Value = Value(depth, pair.Kind);
            pairs.push_back(std::move(pair));
        } while (Segue('}', "',' or '}' was expected"));
        return pairs;
    }

    // A value as text and its kind; nested objects and arrays as their text as written.
    std::string Value(int depth, TJSONValueKind& kind) {
        SkipBlanks();
        const char c = Peek();
        if (c == '"') {
            kind = TJSONValueKind::String;
            return String();
        }
        if (c == '{' || c == '[') {
            kind = c == '{' ? TJSONValueKind::Object : TJSONValueKind::Array;
            const size_t start = FPos;
            Nested(depth + 1);
            return std::string(FText.substr(start, FPos - start));
        }
        if (c == '-' || (c >= '0' && c <= '9')) {
            kind = TJSONValueKind::Number;
            return Number();
        }
        for (const char* word : {"true", "false", "null"}) {
            const std::string_view w(word);
            if (FText.substr(FPos, w.size()) == w) {
                FPos += w.size();
                kind = w == "null" ? TJSONValueKind::Null : TJSONValueKind::Boolean;
                return std::string(w);
            }
        }
        Fail("a value was expected");
    }

    // Checks an object or array without keeping it.
    void Nested(int depth) {
        if (depth > kMaxJSONDepth) Fail("nesting deeper than " + std::to_string(kMaxJSONDepth) + " levels");
        if (Peek() == '{') {
            Object(depth);
            return;
        }
        ++FPos;  // '['
        SkipBlanks();
        if (Peek() == ']') {
            ++FPos;
            return;
        }
        TJSONValueKind kind;
        do {
            Value(depth, kind);
        } while (Segue(']', "',' or ']' was expected"));
    }

    std::string Number() {
        const size_t start = FPos;
        if (Peek() == '-') ++FPos;
        if (Peek() == '0') {
            ++FPos;
        } else if (Peek() >= '1' && Peek() <= '9') {
            while (Peek() >= '0' && Peek() <= '9') ++FPos;
        } else {
            Fail("a digit was expected");
        }
        if (Peek() == '.') {
            ++FPos;
            if (!(Peek() >= '0' && Peek() <= '9')) Fail("a digit was expected");
            while (Peek() >= '0' && Peek() <= '9') ++FPos;
        }
        if (Peek() == 'e' || Peek() == 'E') {
            ++FPos;
            if (Peek() == '+' || Peek() == '-') ++FPos;
            if (!(Peek() >= '0' && Peek() <= '9')) Fail("a digit was expected");
            while (Peek() >= '0' && Peek() <= '9') ++FPos;
        }
        return std::string(FText.substr(start, FPos - start));
    }

    unsigned Hex4() {
        unsigned v = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = Peek();
            unsigned d;
            if (c >= '0' && c <= '9')
                d = c - '0';
            else if (c >= 'a' && c <= 'f')
                d = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F')
                d = c - 'A' + 10;
            else
                Fail("four hexadecimal digits were expected");
            v = v * 16 + d;
            ++FPos;
        }
        return v;
    }

    std::string String() {
        ++FPos;  // opening quote
        std::string out;
        for (;;) {
            if (AtEnd()) Fail("unterminated string");
            const unsigned char c = static_cast<unsigned char>(FText[FPos]);
            if (c == '"') {
                ++FPos;
                return out;
            }
            if (c < 0x20) Fail("a control character inside a string");
            if (c != '\\') {
                out.push_back(static_cast<char>(c));
                ++FPos;
                continue;
            }
            ++FPos;
            const char e = Peek();
            ++FPos;
            static constexpr std::string_view kEscapes = "\"\\/bfnrt", kCharacters = "\"\\/\b\f\n\r\t";
            const size_t simple = e == '\0' ? std::string_view::npos : kEscapes.find(e);
            if (simple != std::string_view::npos) {
                out.push_back(kCharacters[simple]);
                continue;
            }
            if (e != 'u') {
                --FPos;
                Fail("an unknown escape");
            }
            const size_t escape = FPos - 2;
            char32_t cp = Hex4();
            if (cp >= 0xD800 && cp <= 0xDBFF) {
                const bool segue = Peek() == '\\' && FPos + 1 < FText.size() && FText[FPos + 1] == 'u';
                char32_t low = 0;
                if (segue) {
                    FPos += 2;
                    low = Hex4();
                }
                if (low < 0xDC00 || low > 0xDFFF) {
                    FPos = escape;
                    Fail("a high surrogate without its low surrogate");
                }
                cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
            } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
                FPos = escape;
                Fail("a low surrogate without its high surrogate");
            }
            AppendUtf8(out, cp);
        }
    }

    std::string_view FText;
    size_t FPos = 0;
};

}  // namespace

std::vector<TJSONObjectPairs> ParseJSONArrayOfObjects(std::string_view utf8_text) {
    return Parser(utf8_text).ArrayOfObjects();
}

}  // namespace net
