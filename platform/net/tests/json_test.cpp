#include "platform/net/json.h"

#include <gtest/gtest.h>

namespace {

TEST(TJSONObject, WritesMembersInOrderWithCharactersKept) {
    TJSONObject dados;
    dados.AddPair("nome", "Ação \"extra\"").AddPair("peso", 1.5).AddPair("codigo", 42).AddPairNull("ean");
    TJSONObject envelope;
    envelope.AddPair("documento", "Produtos").AddPair("dados", dados).AddPair("operacao", "update");
    EXPECT_EQ(envelope.ToString(),
              R"({"documento":"Produtos","dados":{"nome":"Ação \"extra\"","peso":1.5,"codigo":42,"ean":null},)"
              R"("operacao":"update"})");

    envelope.AddPair("documento", "Outros");  // replaced in its place
    EXPECT_EQ(envelope.Count(), 3);
    EXPECT_EQ(envelope.ToString().rfind(R"({"documento":"Outros",)", 0), 0u);
}

TEST(TJSONObject, ToleratesTextThatIsNotUtf8) {
    TJSONObject o;
    o.AddPair("message", std::string("falha \xE9"));
    EXPECT_EQ(o.ToString(), "{\"message\":\"falha \xEF\xBF\xBD\"}");
}

struct ParseCase {
    const char* name;
    std::string text;
    bool is_object;
};
const ParseCase kParseCases[] = {
    {"an object", R"({"status":"OK","message":"x"})", true},
    {"an array is not an object", R"([{"status":"OK"}])", false},
    {"a bare string", R"("status message")", false},
    {"malformed", R"({"status":"OK",)", false},
    {"empty text", "", false},
};

TEST(TJSONObject, ParseAcceptsOnlyObjects) {
    for (const auto& c : kParseCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TJSONObject::ParseJSONValue(c.text) != nullptr, c.is_object);
    }
}

TEST(TJSONObject, ValueGivesStringsUnquotedAndOtherValuesAsJson) {
    const auto o = TJSONObject::ParseJSONValue(R"({"status":"OK","code":12,"flag":true,"nested":{"a":null}})");
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->Value("status"), "OK");
    EXPECT_EQ(o->Value("code"), "12");
    EXPECT_EQ(o->Value("flag"), "true");
    EXPECT_EQ(o->Value("nested"), R"({"a":null})");
    EXPECT_EQ(o->Value("message"), std::nullopt);
    EXPECT_TRUE(o->Has("code"));
    EXPECT_FALSE(o->Has("Code"));
}

}  // namespace
