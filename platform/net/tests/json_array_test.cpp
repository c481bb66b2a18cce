#include "platform/net/json_array.h"

#include <gtest/gtest.h>

namespace {

using net::ParseJSONArrayOfObjects;
using net::TJSONObjectPairs;

TEST(ParseJSONArrayOfObjects, PairsInFileOrderWithValuesAsText) {
    const auto objects = ParseJSONArrayOfObjects(
        "[{\"b\": \"x\\u00e7\\\"\", \"a\": 12.50, \"a\": -1E+3},\n"
        " {\"t\": true, \"f\": false, \"n\": null, \"o\": {\"k\": [1, 2]}, \"e\": \"\", \"s\": \"\\ud83d\\ude00\"},\n"
        " {}]");
    ASSERT_EQ(objects.size(), 3u);
    const TJSONObjectPairs first = objects[0];
    ASSERT_EQ(first.size(), 3u);
    EXPECT_EQ(first[0].Name, "b");
    EXPECT_EQ(first[0].Value, "xç\"");
    EXPECT_EQ(first[1].Name, "a");
    EXPECT_EQ(first[1].Value, "12.50") << "a number exactly as written";
    EXPECT_EQ(first[2].Value, "-1E+3") << "a repeated name is a pair of its own";
    std::vector<std::string> second;
    for (const auto& p : objects[1]) second.push_back(p.Value);
    EXPECT_EQ(second, (std::vector<std::string>{"true", "false", "null", "{\"k\": [1, 2]}", "", "😀"}));
    using K = net::TJSONValueKind;
    std::vector<K> kinds;
    for (const auto& p : objects[1]) kinds.push_back(p.Kind);
    EXPECT_EQ(kinds, (std::vector<K>{K::Boolean, K::Boolean, K::Null, K::Object, K::String, K::String}));
    EXPECT_EQ(first[0].Kind, K::String);
    EXPECT_EQ(first[1].Kind, K::Number);
    EXPECT_EQ(ParseJSONArrayOfObjects("[{\"a\": [null]}]")[0][0].Kind, K::Array);
    EXPECT_TRUE(objects[2].empty());
    EXPECT_TRUE(ParseJSONArrayOfObjects(" [ ] ").empty());
}

TEST(ParseJSONArrayOfObjects, ErrorsNameLineAndColumn) {
    const std::string deep = "[{\"a\":" + std::string(70, '[') + std::string(70, ']') + "}]";
    const struct {
        const char* name;
        std::string text;
        std::string message;
    } cases[] = {
        {"empty text", "", "Invalid JSON at line 1, column 1: unexpected end of text"},
        {"an object alone", "{\"a\": 1}", "Invalid JSON at line 1, column 1: an array of objects was expected"},
        {"an element that is no object", "[{}, 3]", "Invalid JSON at line 1, column 6: an object was expected"},
        {"missing comma, column in characters", "[{\"ç\": 1\n \"b\": 2}]",
         "Invalid JSON at line 2, column 2: ',' or '}' was expected"},
        {"unterminated string", "[{\"a\": \"x", "Invalid JSON at line 1, column 10: unexpected end of text"},
        {"control character in a string", "[{\"a\": \"x\ty\"}]",
         "Invalid JSON at line 1, column 10: a control character inside a string"},
        {"leading zero", "[{\"a\": 01}]", "Invalid JSON at line 1, column 9: ',' or '}' was expected"},
        {"bare dot", "[{\"a\": 1.}]", "Invalid JSON at line 1, column 10: a digit was expected"},
        {"lone low surrogate", "[{\"a\": \"\\udc00\"}]",
         "Invalid JSON at line 1, column 9: a low surrogate without its high surrogate"},
        {"high surrogate alone", "[{\"a\": \"\\ud83dx\"}]",
         "Invalid JSON at line 1, column 9: a high surrogate without its low surrogate"},
        {"unknown escape", "[{\"a\": \"\\q\"}]", "Invalid JSON at line 1, column 10: an unknown escape"},
        {"text after the array", "[] x", "Invalid JSON at line 1, column 4: text after the end of the array"},
        {"trailing comma", "[{\"a\": 1},]", "Invalid JSON at line 1, column 11: an object was expected"},
        {"nesting bounded", deep, "Invalid JSON at line 1, column 70: nesting deeper than 64 levels"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            ParseJSONArrayOfObjects(c.text);
            ADD_FAILURE() << "no error";
        } catch (const EJSONParseError& e) {
            EXPECT_EQ(e.Message, c.message);
        }
    }
}

}  // namespace
