/*
 * Checks how the SQL text of a query turns into a list of parameters and what reaches the database
 * once they hold values. The parser is run directly over a table of texts and expected names. The
 * other tests build queries on the engine fixture, set parameters, then open or execute, and read
 * back fields, affected rows or the recorded bind values. Changing the text rebuilds the list, so
 * parameters are looked up by name again after it.
 */
#include "platform/db/params.h"

#include <cstdio>
#include <fstream>

#include "platform/rtl/sysutils.h"
#include "testkit/engine_fixture.h"

#include <gtest/gtest.h>

using testkit::EngineFixture;
using testkit::ErrorOf;

// The expected names stand in order of first appearance and in the spelling of that first use: :A
// followed by :a gives one entry, "A".
struct ParseCase {
    const char* name;
    const char* sql;
    std::vector<std::string> expected;
};
// The disabled block yields no id because its colon is doubled, not because it is a comment: names
// inside comments do count, as the :bloco case shows.
const ParseCase kParseCases[] = {
    {"names and numbers", "select * from t where a = :codigo and b = :1", {"codigo", "1"}},
    {"a doubled colon is a literal colon", "select 'x' from t where a = ::codigo and b = :b", {"b"}},
    {"literals are skipped", "select ':nao' || \":nem\" from t where a = :sim", {"sim"}},
    {"parameters inside comments count",
     "select 1 /* :bloco */ from t -- :linha\nwhere a = :a",
     {"bloco", "linha", "a"}},
    {"a quote inside a comment opens no literal", "select 1 /* it's */ from t where a = :a", {"a"}},
    {"an assignment is no parameter", "begin :x := f(:y); end;", {"x", "y"}},
    {"a name used twice is one parameter", "where a = :A or b = :a or c = :b", {"A", "b"}},
    {"a quoted name keeps its text", "where a = :\"Nome Livre\"", {"Nome Livre"}},
    {"a lone colon at the end", "select 1 from t :", {}},
    {"a disabled block defines no parameter", "/*BLOCO(R) and id = ::id BLOCO(R)*/ where x = :x", {"x"}},
};

TEST(ParamsParse, Cases) {
    for (const auto& c : kParseCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TParams::ParseSQL(c.sql), c.expected);
    }
}

TEST(Params, ByNameWithoutRegardToCaseAndUnknownNamed) {
    TParams params;
    params.CreateParam(ftInteger, "Codigo")->SetAsInteger(7);
    EXPECT_EQ(params.ParamByName("CODIGO")->AsInteger(), 7);
    EXPECT_EQ(params.FindParam("outro"), nullptr);
    EXPECT_EQ(ErrorOf([&] { params.ParamByName("outro"); }), "Parameter 'outro' not found");
}

class QueryParams : public EngineFixture {};

TEST_F(QueryParams, ChangingTheTextClosesAndRebuildsKeepingValuesOfNamesThatStay) {
    TQuery* q = NewQuery("select :a a, :b b from dual");
    q->ParamByName("a")->SetAsInteger(1);
    q->ParamByName("b")->SetAsString("x");
    q->Open();
    EXPECT_TRUE(q->Active());
    // The added line changes the text, which closes the query and parses it again; a and b keep 1
    // and "x", while c starts without a value.
    q->SQL().Add("where :c is null");  // now "a", "b" and "c"
    EXPECT_FALSE(q->Active());
    ASSERT_EQ(q->ParamCount(), 3);
    EXPECT_EQ(q->ParamByName("a")->AsInteger(), 1);
    EXPECT_EQ(q->ParamByName("b")->AsString(), "x");
    EXPECT_FALSE(q->ParamByName("c")->Bound);
    EXPECT_EQ(ErrorOf([&] { q->Open(); }), "No value for parameter 'c'");
    // Having no value and being NULL are different states. Open refuses the first; Clear gives c a
    // NULL, which makes the condition true and lets dual's one row through.
    q->ParamByName("c")->Clear();
    q->Open();
    EXPECT_EQ(q->RecordCount(), 1);
}

struct BindCase {
    const char* name;
    TFieldType type;
    Variant value;
    std::string expected;  // the engine's text of the bound value
};

TEST_F(QueryParams, DataTypeThenValueDecidesWhatTheDatabaseReceives) {
    const BindCase cases[] = {
        {"text typed for a float reads the local decimal comma", ftFloat, Variant("12,5"), "12.5"},
        {"a float bound as text follows the local format", ftString, Variant(2.5), "2,5"},
        {"a date bound as text is dd/mm/yyyy", ftString, Variant(EncodeDate(2024, 3, 9)), "09/03/2024"},
        {"a date stays a date", ftDateTime, Variant(EncodeDate(2024, 3, 9)), "2024-03-09 00:00:00"},
        {"an integer from a double rounds", ftInteger, Variant(3.0), "3"},
        {"empty text is NULL", ftString, Variant(""), ""},
    };
    TQuery* q = NewQuery("select :v v from dual");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The query is still open from the case before; closing it makes the next Open run the
        // statement again with the new value.
        q->Close();
        TParam* p = q->ParamByName("v");
        p->DataType = c.type;
        p->SetValue(c.value);
        // Entries of the case before must go, so that the single entry expected below is this
        // case's Open.
        Host->StatementRecorder().Clear();
        Host->StatementRecorder().Start();
        q->Open();
        Host->StatementRecorder().Stop();
        ASSERT_EQ(Host->StatementRecorder().Entries().size(), 1u);
        EXPECT_EQ(Host->StatementRecorder().Entries()[0].Binds.at(0).Val.ToString(), c.expected);
    }
}

TEST_F(QueryParams, AFileLoadsAsABlobParameter) {
    const std::string file = testing::TempDir() + "params_blob.bin";
    // The length of 11 is given because a string built from the literal alone would stop at the
    // zero byte, after the 8 characters of "%PDF-1.4".
    const std::string bytes("%PDF-1.4\0\xff\x01", 11);
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before LoadFromFile reads it.
    std::ofstream(file, std::ios::binary) << bytes;
    TQuery* q = NewQuery("select :arquivo a from dual");
    TParam* p = q->ParamByName("arquivo");
    p->LoadFromFile(file, ftBlob);
    EXPECT_EQ(p->DataType, ftBlob);
    q->Open();
    EXPECT_EQ(q->FieldByName("A")->AsString(), bytes) << "every byte, the zero byte included";
    q->Close();
    EXPECT_THROW(p->LoadFromFile(file + ".nao-existe", ftBlob), EFOpenError);
    EXPECT_EQ(p->AsString(), bytes) << "a file that cannot be read leaves the value";
    std::remove(file.c_str());
}

TEST_F(QueryParams, BadTextForANumberIsAClearError) {
    TQuery* q = NewQuery("select :v v from dual");
    q->ParamByName("v")->DataType = ftFloat;
    // Setting the text raises nothing here; the failure is expected from Open, when the value has
    // to become a float, and must leave the query closed.
    q->ParamByName("v")->SetValue(Variant("doze"));
    EXPECT_FALSE(ErrorOf([&] { q->Open(); }).empty());
    EXPECT_FALSE(q->Active());
}

TEST_F(QueryParams, ExecSQLReportsRowsAndBlocksReturnOutputParameters) {
    Exec("create table korva.p (id number(9,0), nome varchar2(20))");
    TQuery* q = NewQuery("insert into korva.p (id, nome) values (:id, :nome)");
    EXPECT_EQ(q->RowsAffected(), -1);  // nothing ran yet
    for (int i = 1; i <= 3; ++i) {
        q->ParamByName("id")->SetAsInteger(i);
        q->ParamByName("nome")->SetAsString("n" + std::to_string(i));
        q->ExecSQL();
        EXPECT_EQ(q->RowsAffected(), 1);
    }
    q->SQL().SetText("delete korva.p where id >= :id");
    q->ParamByName("id")->SetAsInteger(2);
    q->ExecSQL();
    // Of the ids 1 to 3 inserted above, 2 and 3 match.
    EXPECT_EQ(q->RowsAffected(), 2);

    q->SQL().SetText("begin :total := :a + 1; end;");
    q->ParamByName("a")->SetAsInteger(41);
    TParam* total = q->ParamByName("total");
    // The block assigns this parameter, so its direction and type are declared before running.
    // Clear replaces the missing value with NULL, and the block then stores 41 + 1 in it.
    total->ParamType = ptOutput;
    total->DataType = ftInteger;
    total->Clear();
    q->ExecSQL();
    EXPECT_EQ(total->AsInteger(), 42);
}
