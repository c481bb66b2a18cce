// The engine's C++ interface: binds, column types, logins and roles, the recorder, the clock, blocks
// with bind variables and databases kept in a folder.
#include "platform/dbengine/engine.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <new>
#include <set>
#include <stdexcept>
#include <unistd.h>

#include "platform/dbengine/tests/error_code.h"
#include "platform/dbengine/tests/test_config.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

using dbengine::ColumnKind;
using dbengine::Database;
using dbengine::Error;
using dbengine::Session;
using dbengine::Value;
using dbengine::ValueType;

using dbengine::testing::CodeOf;

struct ParamCase {
    const char* name;
    std::string sql;
    std::vector<std::string> occurrences, names;
};
const ParamCase kParamCases[] = {
    {"repeated name binds once", "SELECT :a, :b, :A FROM DUAL", {"A", "B", "A"}, {"A", "B"}},
    {"literals are skipped", "SELECT ':x', :y FROM DUAL", {"Y"}, {"Y"}},
    {"a double colon is a literal colon", "SELECT 'a' FROM DUAL WHERE 'x::y' = :c", {"C"}, {"C"}},
    {"comments still count", "SELECT 1 /* :e */ FROM DUAL -- :f\nWHERE 1 = :g", {"E", "F", "G"}, {"E", "F", "G"}},
    {"a quote inside a block comment opens no literal", "SELECT 1 FROM DUAL /* it's */ WHERE 1 = :P", {"P"}, {"P"}},
    {"a quote inside a line comment opens no literal",
     "SELECT 1 FROM DUAL -- it's\nWHERE 1 = :P AND 'a' = :Q",
     {"P", "Q"},
     {"P", "Q"}},
    {"an unterminated comment ends the text", "SELECT :A FROM DUAL /* :B it's", {"A", "B"}, {"A", "B"}},
    {"numbered parameters", "select korva.pkg_erro.mensagem_erro(:1) mensagem from dual", {"1"}, {"1"}},
};

TEST(Statement, FindsParametersAsTheClientLibraryDoes) {
    auto db = Database::OpenMemory(dbengine::testing::Config());
    auto s = db->ConnectOwner();
    db->RegisterRoutine(
        {"KORVA.PKG_ERRO.MENSAGEM_ERRO", true, {}, [](Session&, std::vector<Value>& a) { return a[0]; }});
    for (const auto& c : kParamCases) {
        SCOPED_TRACE(c.name);
        auto st = s->Prepare(c.sql);
        EXPECT_EQ(st->ParamOccurrences(), c.occurrences);
        EXPECT_EQ(st->ParamNames(), c.names);
    }
}

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        db = Database::OpenMemory(dbengine::testing::Config());
        db->SetBusyTimeout(50);
        s = db->ConnectOwner();
        s->Execute(
            "CREATE TABLE KORVA_MAT.ITEM (ID NUMBER(10) NOT NULL, PRECO NUMBER(12,2), PESO NUMBER, "
            "NOME VARCHAR2(60) NOT NULL, ATIVO CHAR(1), CADASTRO DATE, FOTO BLOB, OBS CLOB, "
            "CONSTRAINT PK_ITEM PRIMARY KEY (ID))");
    }
    std::unique_ptr<Database> db;
    std::unique_ptr<Session> s;
};

TEST_F(EngineTest, BoundValuesKeepTheirTypes) {
    double when = 45366.5;  // 2024-03-15 12:00
    auto ins = s->Prepare(
        "INSERT INTO KORVA_MAT.ITEM (ID, PRECO, PESO, NOME, ATIVO, CADASTRO, FOTO) VALUES (:ID, :PRECO, :PESO, :NOME, "
        ":ATIVO, :CAD, :FOTO)");
    ins->Bind("ID", Value::Integer(1));
    ins->Bind(2, Value::Number(10.25));
    ins->Bind("peso", Value::Number(1.0 / 3));
    ins->Bind(":NOME", Value::Text("Picanha"));
    ins->Bind("ATIVO", Value::Text(""));
    ins->Bind("CAD", Value::Date(when));
    ins->Bind("FOTO", Value::Blob({0, 1, 2, 255}));
    EXPECT_EQ(ins->Execute(), 1);
    auto q = s->Prepare("SELECT ID, PRECO, PESO, NOME, ATIVO, CADASTRO, FOTO FROM KORVA_MAT.ITEM WHERE ID = :ID");
    q->Bind("ID", Value::Text("1"));  // text compared with a number column converts
    q->Open();
    ASSERT_TRUE(q->Next());
    EXPECT_EQ(q->Get(0), Value::Integer(1));
    EXPECT_EQ(q->Get(1), Value::Number(10.25));
    EXPECT_EQ(q->Get(2).ToString(), "0.333333333333333");
    EXPECT_EQ(q->Get(3), Value::Text("Picanha"));
    EXPECT_TRUE(q->Get(4).IsNull()) << "empty text is stored as NULL";
    EXPECT_EQ(q->Get(5).Type(), ValueType::Date);
    EXPECT_DOUBLE_EQ(q->Get(5).AsDate(), when);
    EXPECT_EQ(q->Get(6).AsBlob(), (std::vector<uint8_t>{0, 1, 2, 255}));
    EXPECT_FALSE(q->Next());

    auto missing = s->Prepare("SELECT * FROM KORVA_MAT.ITEM WHERE ID = :ID");
    EXPECT_EQ(CodeOf([&] { missing->Open(); }), 1008);
    EXPECT_EQ(CodeOf([&] { missing->Bind(2, Value::Integer(1)); }), 1036);
}

TEST_F(EngineTest, ColumnsDescribeTheirOracleTypes) {
    auto q = s->Prepare(
        "SELECT i.id, i.preco, i.peso, i.nome, i.ativo, i.cadastro, i.foto, i.obs, "
        "TO_CHAR(i.id) txt, SYSDATE + 1 amanha, COUNT(*) OVER () total, i.nome \"Nome\" "
        "FROM KORVA_MAT.ITEM i");
    struct Expect {
        const char* name;
        ColumnKind kind;
        int precision, scale, length;
        bool nullable;
    };
    const Expect expected[] = {
        {"ID", ColumnKind::Number, 10, 0, 0, false},   {"PRECO", ColumnKind::Number, 12, 2, 0, true},
        {"PESO", ColumnKind::Number, 0, -1, 0, true},  {"NOME", ColumnKind::Varchar, 0, -1, 60, false},
        {"ATIVO", ColumnKind::Char, 0, -1, 1, true},   {"CADASTRO", ColumnKind::Date, 0, -1, 0, true},
        {"FOTO", ColumnKind::Blob, 0, -1, 0, true},    {"OBS", ColumnKind::Clob, 0, -1, 0, true},
        {"TXT", ColumnKind::Varchar, 0, -1, 0, true},  {"AMANHA", ColumnKind::Date, 0, -1, 0, true},
        {"TOTAL", ColumnKind::Number, 0, -1, 0, true}, {"Nome", ColumnKind::Varchar, 0, -1, 60, false},
    };
    ASSERT_EQ(q->ColumnCount(), int(std::size(expected)));
    for (int i = 0; i < q->ColumnCount(); ++i) {
        SCOPED_TRACE(expected[i].name);
        const auto& c = q->Column(i);
        EXPECT_EQ(c.Name, expected[i].name);
        EXPECT_EQ(c.Kind, expected[i].kind);
        EXPECT_EQ(c.Precision, expected[i].precision);
        EXPECT_EQ(c.Scale, expected[i].scale);
        EXPECT_EQ(c.Length, expected[i].length);
        EXPECT_EQ(c.Nullable, expected[i].nullable);
    }
}

TEST_F(EngineTest, BoundTextIsConvertedInTheSessionFormats) {
    s->Execute("ALTER SESSION SET NLS_DATE_FORMAT = 'DD/MM/YYYY'");
    s->Execute("ALTER SESSION SET NLS_NUMERIC_CHARACTERS = ',.'");
    s->Execute("INSERT INTO KORVA_MAT.ITEM (ID, NOME, PRECO, CADASTRO) VALUES (1, 'a', :P, :D)",
               {{"P", Value::Text("2,5")}, {"D", Value::Text("15/03/2024")}});
    s->Execute("UPDATE KORVA_MAT.ITEM SET CADASTRO = :D WHERE ID = 1", {{"D", Value::Text("16/03/2024 10:30:00")}});
    EXPECT_EQ(s->QueryValue("SELECT PRECO * 2 FROM KORVA_MAT.ITEM").ToString(), "5");
    EXPECT_EQ(s->QueryValue("SELECT CADASTRO FROM KORVA_MAT.ITEM").ToString(), "2024-03-16 10:30:00");
    // and where it is compared with a column
    EXPECT_EQ(
        s->QueryValue("SELECT COUNT(*) FROM KORVA_MAT.ITEM I WHERE I.CADASTRO BETWEEN :A AND :B AND PRECO = :P",
                      {{"A", Value::Text("16/03/2024")}, {"B", Value::Text("17/03/2024")}, {"P", Value::Text("2,5")}})
            .AsInteger(),
        1);
    EXPECT_EQ(s->Execute("DELETE KORVA_MAT.ITEM WHERE CADASTRO < :D", {{"D", Value::Text("16/03/2024")}}), 0);
    EXPECT_EQ(CodeOf([&] {
                  s->Execute("INSERT INTO KORVA_MAT.ITEM (ID, NOME, CADASTRO) VALUES (2, 'b', :D)",
                             {{"D", Value::Text("31/02/2024")}});
              }),
              1839);
    EXPECT_EQ(
        CodeOf([&] {
            s->Execute("INSERT INTO KORVA_MAT.ITEM (ID, NOME, PRECO) VALUES (2, 'b', :P)", {{"P", Value::Text("dez")}});
        }),
        1722);
    EXPECT_EQ(s->QueryValue("SELECT COUNT(*) FROM KORVA_MAT.ITEM").AsInteger(), 1) << "a refused value writes nothing";
    // a bound number keeps the column's decimals, rounded half away from zero
    s->Execute("UPDATE KORVA_MAT.ITEM SET PRECO = :P", {{"P", Value::Number(2.345)}});
    EXPECT_EQ(s->QueryValue("SELECT PRECO FROM KORVA_MAT.ITEM").ToString(), "2.35");
    EXPECT_EQ(s->QueryValue("SELECT COUNT(*) FROM KORVA_MAT.ITEM WHERE PRECO = :P", {{"P", Value::Number(2.345)}})
                  .AsInteger(),
              0)
        << "a compared value is not rounded";
}

TEST_F(EngineTest, CharColumnsArePaddedAndCompareWithoutBlanks) {
    s->Execute("CREATE TABLE KORVA_MAT.UF (SIGLA CHAR(4), NOME VARCHAR2(20))");
    s->Execute("INSERT INTO KORVA_MAT.UF VALUES (:S, 'Rio Grande do Sul')", {{"S", Value::Text("RS")}});
    EXPECT_EQ(s->QueryValue("SELECT SIGLA || '|' FROM KORVA_MAT.UF").AsText(), "RS  |");
    EXPECT_EQ(s->QueryValue("SELECT NOME FROM KORVA_MAT.UF WHERE SIGLA = :S", {{"S", Value::Text("RS")}}).AsText(),
              "Rio Grande do Sul");
}

TEST_F(EngineTest, NumbersBoundIntoTextColumnsAreWrittenAsTheServerWritesThem) {
    struct Case {
        const char* name;
        Value bound;
        const char* stored;
    };
    const Case cases[] = {
        {"a whole number", Value::Number(4001.0), "4001"},
        {"an integer", Value::Integer(4001), "4001"},
        {"a fraction keeps its decimals", Value::Number(4001.5), "4001.5"},
    };
    const char* statements[] = {
        "INSERT INTO KORVA_MAT.ITEM (ID, NOME) VALUES (1, :V)",
        "UPDATE KORVA_MAT.ITEM SET NOME = :V WHERE ID = 1",
        "BEGIN UPDATE KORVA_MAT.ITEM SET NOME = :V WHERE ID = 1; END;",
    };
    for (const auto& c : cases) {
        for (const char* sql : statements) {
            SCOPED_TRACE(std::string(c.name) + ": " + sql);
            if (std::string(sql).rfind("INSERT", 0) == 0)
                s->Execute("DELETE KORVA_MAT.ITEM");
            else
                s->Execute("UPDATE KORVA_MAT.ITEM SET NOME = 'x'");
            s->Execute(sql, {{"V", c.bound}});
            EXPECT_EQ(s->QueryValue("SELECT NOME FROM KORVA_MAT.ITEM WHERE ID = 1"), Value::Text(c.stored));
        }
    }
}

TEST_F(EngineTest, PreparedStatementsRunAgainWithNewBinds) {
    for (int i = 1; i <= 3; ++i)
        s->Execute("INSERT INTO KORVA_MAT.ITEM (ID, NOME) VALUES (:I, 'x')", {{"I", Value::Integer(i)}});
    auto q = s->Prepare("SELECT COUNT(*) FROM KORVA_MAT.ITEM WHERE ID >= :I AND ROWNUM <= 2");
    for (int round = 0; round < 2; ++round) {
        q->Bind("I", Value::Integer(1));
        q->Open();
        ASSERT_TRUE(q->Next());
        EXPECT_EQ(q->Get(0).AsInteger(), 2);
        q->Bind("I", Value::Integer(3));
        q->Open();
        ASSERT_TRUE(q->Next());
        EXPECT_EQ(q->Get(0).AsInteger(), 1);
    }
}

// "ROWNUM <= :P" keeps the rows the bound value allows, none for a negative or NULL one.
TEST_F(EngineTest, RownumComparedWithABoundValue) {
    for (int i = 1; i <= 3; ++i)
        s->Execute("INSERT INTO KORVA_MAT.ITEM (ID, NOME) VALUES (:I, 'x')", {{"I", Value::Integer(i)}});
    struct Case {
        const char* condition;
        Value p;
        int64_t rows;
    };
    const Case cases[] = {
        {"ROWNUM <= :P", Value::Integer(2), 2},
        {"ROWNUM <= :P", Value::Integer(-1), 0},
        {"ROWNUM <= :P", Value::Number(2.5), 2},
        {"ROWNUM <= :P", Value(), 0},
        {"ROWNUM <= :P", Value::Integer(9), 3},
        {"ROWNUM < :P", Value::Integer(3), 2},
        {"ROWNUM < :P", Value::Number(2.5), 2},
        {"ROWNUM < :P", Value::Integer(0), 0},
        {"ROWNUM < :P", Value::Integer(-5), 0},
        {"ROWNUM = :P", Value::Integer(1), 1},
        {"ROWNUM = :P", Value::Integer(2), 0},
        {"ROWNUM <= :P AND ROWNUM <= 1", Value::Integer(3), 1},
        {"ROWNUM <= 2 AND ROWNUM <= :P", Value::Integer(3), 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.condition) + " with " + c.p.ToString());
        auto q = s->Prepare(std::string("SELECT ID FROM KORVA_MAT.ITEM WHERE ") + c.condition);
        q->Bind("P", c.p);
        q->Open();
        int64_t rows = 0;
        while (q->Next()) ++rows;
        EXPECT_EQ(rows, c.rows);
    }
}

TEST_F(EngineTest, BlocksAssignBindVariables) {
    db->RegisterRoutine({"KORVA.PKG_TESTE.DOBRO", true, {}, [](Session&, std::vector<Value>& a) {
                             return Value::Number(a[0].AsNumber() * 2);
                         }});
    auto b = s->Prepare("BEGIN :R := KORVA.PKG_TESTE.DOBRO(:X); :T := 'ok'; END;");
    b->Bind("X", Value::Integer(21));
    b->Execute();
    EXPECT_EQ(b->Param("R").AsInteger(), 42);
    EXPECT_EQ(b->Param(":t").AsText(), "ok");
}

// Whatever a routine called from SQL throws comes back as the statement's ORA error; nothing crosses SQLite.
TEST_F(EngineTest, ExceptionsInsideSqlFunctionsBecomeOracleErrors) {
    db->RegisterRoutine({"KORVA.PKG_TESTE.FALHA", true, {}, [](Session&, std::vector<Value>& a) -> Value {
                             if (a[0].AsInteger() == 1) throw std::bad_alloc();
                             if (a[0].AsInteger() == 2) throw std::out_of_range("posição fora do texto");
                             throw Error(20001, "falha própria");
                         }});
    struct Case {
        const char* name;
        int argument, code;
        const char* text;
    };
    const Case cases[] = {
        {"out of memory", 1, 4030, "ORA-04030: out of process memory"},
        {"any other exception", 2, 600, "ORA-00600: internal error: posição fora do texto"},
        {"an Oracle error keeps its code", 3, 20001, "ORA-20001: falha própria"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* sql : {"SELECT KORVA.PKG_TESTE.FALHA(:A) FROM DUAL",
                                "SELECT SUM(KORVA.PKG_TESTE.FALHA(:A)) FROM DUAL WHERE 1 = 1"}) {
            std::string text;
            try {
                auto q = s->Prepare(sql);
                q->Bind("A", Value::Integer(c.argument));
                q->Open();
                q->Next();
            } catch (const Error& e) {
                EXPECT_EQ(e.Code(), c.code);
                text = e.what();
            }
            EXPECT_EQ(text, c.text);
        }
        EXPECT_EQ(s->QueryValue("SELECT 1 FROM DUAL").AsInteger(), 1) << "the session goes on";
    }
}

TEST_F(EngineTest, LoginAndRolesCheckHashedPasswords) {
    s->Execute(
        "CREATE TABLE KORVA.USUARIO (USUARIO VARCHAR2(30) PRIMARY KEY, SENHA_HASH VARCHAR2(128), SENHA_SAL "
        "VARCHAR2(64))");
    s->Execute(
        "CREATE TABLE KORVA.PAPEL (PAPEL VARCHAR2(30) PRIMARY KEY, SENHA_HASH VARCHAR2(128), SENHA_SAL VARCHAR2(64))");
    s->Execute("CREATE TABLE KORVA.USUARIO_PAPEL (USUARIO VARCHAR2(30), PAPEL VARCHAR2(30))");
    db->CreateUser("joao", "segredo");
    db->CreateRole("KORVA_USER", "papel-secreto");
    EXPECT_EQ(s->QueryValue("SELECT COUNT(*) FROM KORVA.USUARIO WHERE SENHA_HASH LIKE '%segredo%'").AsInteger(), 0);

    EXPECT_EQ(CodeOf([&] { db->Connect("joao", "errada"); }), 1017);
    EXPECT_EQ(CodeOf([&] { db->Connect("maria", "segredo"); }), 1017);
    auto joao = db->Connect("JOAO", "segredo");
    EXPECT_EQ(joao->User(), "JOAO");
    EXPECT_EQ(joao->QueryValue("SELECT USER FROM DUAL").AsText(), "JOAO");

    EXPECT_EQ(CodeOf([&] { joao->SetRole("KORVA_USER", "papel-secreto"); }), 1924) << "not granted yet";
    db->GrantRole("joao", "korva_user");
    joao->StatementRecorder().Start();
    EXPECT_EQ(CodeOf([&] { joao->Execute("SET ROLE KORVA_USER IDENTIFIED BY errada"); }), 1979);
    joao->Execute("SET ROLE KORVA_USER IDENTIFIED BY \"papel-secreto\"");
    EXPECT_TRUE(joao->RoleEnabled("korva_user"));
    EXPECT_EQ(CodeOf([&] { joao->Execute("SET ROLE NADA IDENTIFIED BY x"); }), 1919);
    for (const auto& r : joao->StatementRecorder().Entries())
        EXPECT_EQ(r.Text.find("papel-secreto"), std::string::npos) << "the recorder never keeps a password";
}

TEST_F(EngineTest, RecorderKeepsTextAndBinds) {
    s->StatementRecorder().Start();
    s->Execute("INSERT INTO KORVA_MAT.ITEM (ID, NOME) VALUES (:ID, :NOME)",
               {{"ID", Value::Integer(7)}, {"NOME", Value::Text("x")}});
    s->QueryValue("SELECT NOME FROM KORVA_MAT.ITEM WHERE ID = :ID", {{"ID", Value::Number(7)}});
    s->Prepare("SELECT COUNT(*) FROM KORVA_MAT.ITEM")->Execute();
    const auto& e = s->StatementRecorder().Entries();
    ASSERT_EQ(e.size(), 3u) << "each statement once";
    EXPECT_EQ(e[0].Text, "INSERT INTO KORVA_MAT.ITEM (ID, NOME) VALUES (:ID, :NOME)");
    ASSERT_EQ(e[0].Binds.size(), 2u);
    EXPECT_EQ(e[0].Binds[0].Name, "ID");
    EXPECT_EQ(e[0].Binds[0].Val.Type(), ValueType::Integer);
    EXPECT_EQ(e[1].Binds[0].Val.Type(), ValueType::Number);
}

TEST_F(EngineTest, ServerClockFollowsItsOffset) {
    double before = s->QueryValue("SELECT SYSDATE FROM DUAL").AsDate();
    s->SetClockOffset(1.0);
    double after = s->QueryValue("SELECT SYSDATE FROM DUAL").AsDate();
    EXPECT_NEAR(after - before, 1.0, 0.01);
    EXPECT_NEAR(s->ServerNow(), after, 0.01);
}

TEST_F(EngineTest, ErrorsCarryOracleCodeAndText) {
    try {
        s->Execute("INSERT INTO KORVA_MAT.ITEM (ID) VALUES (1)");
        FAIL() << "expected ORA-01400";
    } catch (const std::exception& e) {
        const auto* ora = dynamic_cast<const Error*>(&e);
        ASSERT_NE(ora, nullptr);
        EXPECT_EQ(ora->Code(), 1400);
        EXPECT_EQ(std::string(e.what()), "ORA-01400: cannot insert NULL into (\"KORVA_MAT\".\"ITEM\".\"NOME\")");
        EXPECT_EQ(ora->Message(), "cannot insert NULL into (\"KORVA_MAT\".\"ITEM\".\"NOME\")");
    }
    EXPECT_EQ(CodeOf([&] { s->Prepare("SELECT 'open FROM DUAL"); }), 1756);
}

TEST(FolderDatabase, KeepsDataAndSequencesAcrossOpenings) {
    auto dir = std::filesystem::temp_directory_path() / ("dbengine_test_" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    {
        auto db = Database::CreateFolder(dir.string(), dbengine::testing::Config());
        auto s = db->ConnectOwner();
        s->Execute("CREATE TABLE KORVA_VEN.CLIENTE (ID NUMBER PRIMARY KEY, NOME VARCHAR2(30))");
        s->Execute("CREATE SEQUENCE KORVA_VEN.SQ_CLIENTE");
        s->Execute("CREATE SEQUENCE KORVA_VEN.SQ_CAIXA CACHE 5");
        EXPECT_EQ(s->QueryValue("SELECT KORVA_VEN.SQ_CAIXA.NEXTVAL FROM DUAL").AsInteger(), 1);
        EXPECT_EQ(s->QueryValue("SELECT KORVA_VEN.SQ_CAIXA.NEXTVAL FROM DUAL").AsInteger(), 2);
        s->Execute("CREATE GLOBAL TEMPORARY TABLE KORVA.LISTA (CHAVE NUMBER)");
        s->Execute("INSERT INTO KORVA_VEN.CLIENTE VALUES (KORVA_VEN.SQ_CLIENTE.NEXTVAL, 'Ana')");
        s->StartTransaction();
        s->Execute("INSERT INTO KORVA_VEN.CLIENTE VALUES (KORVA_VEN.SQ_CLIENTE.NEXTVAL, 'Perdido')");
        s->Rollback();
    }
    {
        auto db = Database::OpenFolder(dir.string());
        auto s = db->ConnectOwner();
        EXPECT_EQ(s->QueryValue("SELECT NOME FROM KORVA_VEN.CLIENTE").AsText(), "Ana");
        EXPECT_EQ(s->QueryValue("SELECT KORVA_VEN.SQ_CLIENTE.NEXTVAL FROM DUAL").AsInteger(), 3);
        // the numbers a cached sequence reserved and had not handed out are skipped, never repeated
        EXPECT_EQ(s->QueryValue("SELECT KORVA_VEN.SQ_CAIXA.NEXTVAL FROM DUAL").AsInteger(), 6);
        // a second program on the same folder never receives a number already handed out
        auto second_program = Database::OpenFolder(dir.string());
        EXPECT_EQ(
            second_program->ConnectOwner()->QueryValue("SELECT KORVA_VEN.SQ_CLIENTE.NEXTVAL FROM DUAL").AsInteger(), 4);
        EXPECT_EQ(s->QueryValue("SELECT KORVA_VEN.SQ_CLIENTE.NEXTVAL FROM DUAL").AsInteger(), 5);
        EXPECT_EQ(s->QueryValue("SELECT COUNT(*) FROM KORVA.LISTA").AsInteger(), 0);
        // A second connection writes another schema while the first keeps its transaction open.
        s->StartTransaction();
        s->Execute("INSERT INTO KORVA_VEN.CLIENTE VALUES (10, 'Aberto')");
        auto other = db->ConnectOwner();
        other->Execute("CREATE TABLE KORVA_MAT.LOG (TEXTO VARCHAR2(30))");
        other->Execute("INSERT INTO KORVA_MAT.LOG VALUES ('gravado')");
        s->Rollback();
        EXPECT_EQ(s->QueryValue("SELECT TEXTO FROM KORVA_MAT.LOG").AsText(), "gravado");
    }
    std::filesystem::remove_all(dir);
}

// A copy holds the rows, logins, placed tables, temporary tables, sequences (a cached one's reserved numbers
// included), routines and triggers as they stand, and goes its own way from there; an uncommitted row stays
// behind. Its folder goes when it closes.
TEST(MemoryCopy, StartsWhereTheDatabaseStandsAndGoesItsOwnWay) {
    // The in-memory databases' folders are counted in a temporary folder of this test's own, where no other
    // process makes or removes one meanwhile.
    const auto tmp = std::filesystem::temp_directory_path() / ("dbengine_copy_" + std::to_string(getpid()));
    std::filesystem::create_directories(tmp);
    const std::string tmpdir_before = getenv("TMPDIR") ? getenv("TMPDIR") : "";
    setenv("TMPDIR", tmp.c_str(), 1);
    struct Restore {
        std::filesystem::path Folder;
        std::string Before;
        ~Restore() {
            if (Before.empty())
                unsetenv("TMPDIR");
            else
                setenv("TMPDIR", Before.c_str(), 1);
            std::filesystem::remove_all(Folder);
        }
    } restore{tmp, tmpdir_before};
    auto db = Database::OpenMemory(dbengine::testing::Config());
    db->RegisterRoutine({"KORVA.DOBRO", true, {}, [](Session&, std::vector<Value>& a) {
                             return Value::Integer(a[0].AsInteger() * 2);
                         }});
    db->RegisterTrigger(
        {"KORVA_VEN.TBI_CLIENTE", "KORVA_VEN.CLIENTE", dbengine::TriggerTiming::Before, true, false,
         [](Session&, dbengine::TriggerRow& row) { row.SetNew("NOME", Value::Text(row.New("NOME").AsText() + "!")); }});
    auto s = db->ConnectOwner();
    s->Execute(
        "CREATE TABLE KORVA.USUARIO (USUARIO VARCHAR2(30) PRIMARY KEY, SENHA_HASH VARCHAR2(128), "
        "SENHA_SAL VARCHAR2(64))");
    db->CreateUser("caixa", "Troco1");
    s->Execute("CREATE TABLE KORVA_VEN.CLIENTE (ID NUMBER PRIMARY KEY, NOME VARCHAR2(30))");
    s->Execute("CREATE TABLE KORVA.LOG (TEXTO VARCHAR2(30)) TABLESPACE KORVA_LOG");
    s->Execute("CREATE TABLE KORVA_RH.CARGO (ID NUMBER)");
    s->Execute("CREATE GLOBAL TEMPORARY TABLE KORVA.LISTA (CHAVE NUMBER)");
    s->Execute("CREATE SEQUENCE KORVA_VEN.SQ_CAIXA CACHE 5");
    EXPECT_EQ(s->QueryValue("SELECT KORVA_VEN.SQ_CAIXA.NEXTVAL FROM DUAL").AsInteger(), 1);
    s->Execute("INSERT INTO KORVA_VEN.CLIENTE VALUES (1, 'Ana')");
    s->Execute("INSERT INTO KORVA.LOG VALUES ('gravado')");
    s->StartTransaction();
    s->Execute("INSERT INTO KORVA_VEN.CLIENTE VALUES (2, 'Aberto')");

    auto copy = db->CopyToMemory();
    s->Rollback();
    auto c = copy->Connect("caixa", "Troco1");
    auto owner = copy->ConnectOwner();
    EXPECT_EQ(owner->QueryValue("SELECT LISTAGG(NOME, ',') WITHIN GROUP (ORDER BY ID) FROM KORVA_VEN.CLIENTE").AsText(),
              "Ana!");
    EXPECT_EQ(owner->QueryValue("SELECT TEXTO FROM KORVA.LOG").AsText(), "gravado");
    EXPECT_EQ(owner->QueryValue("SELECT COUNT(*) FROM KORVA_RH.CARGO").AsInteger(), 0);
    EXPECT_EQ(owner->QueryValue("SELECT COUNT(*) FROM KORVA.LISTA").AsInteger(), 0);
    EXPECT_EQ(owner->QueryValue("SELECT KORVA.DOBRO(21) FROM DUAL").AsInteger(), 42);
    EXPECT_EQ(owner->QueryValue("SELECT KORVA_VEN.SQ_CAIXA.NEXTVAL FROM DUAL").AsInteger(), 2);
    EXPECT_EQ(s->QueryValue("SELECT KORVA_VEN.SQ_CAIXA.NEXTVAL FROM DUAL").AsInteger(), 2);
    for (int i = 3; i <= 7; ++i)
        EXPECT_EQ(owner->QueryValue("SELECT KORVA_VEN.SQ_CAIXA.NEXTVAL FROM DUAL").AsInteger(), i);

    owner->Execute("INSERT INTO KORVA_VEN.CLIENTE VALUES (3, 'Bia')");
    owner->Execute("CREATE TABLE KORVA_MAT.NOVA (ID NUMBER)");
    EXPECT_EQ(owner->QueryValue("SELECT NOME FROM KORVA_VEN.CLIENTE WHERE ID = 3").AsText(), "Bia!");
    EXPECT_EQ(s->QueryValue("SELECT COUNT(*) FROM KORVA_VEN.CLIENTE").AsInteger(), 1);
    EXPECT_EQ(CodeOf([&] { s->QueryValue("SELECT COUNT(*) FROM KORVA_MAT.NOVA"); }), 942);

    const auto folders = [&] {
        std::set<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(tmp))
            if (e.path().filename().string().rfind("dbengine-", 0) == 0) names.insert(e.path().string());
        return names;
    };
    const auto before = folders();
    c.reset();
    owner.reset();
    copy.reset();
    EXPECT_EQ(before.size(), 2u);  // the database's and the copy's
    EXPECT_EQ(folders().size(), 1u);
    EXPECT_EQ(s->QueryValue("SELECT NOME FROM KORVA_VEN.CLIENTE").AsText(), "Ana!");
}

// Reading DUAL touches no file: it answers while another program holds the main file exclusively, where a
// table of that file waits for it.
TEST(FolderDatabase, DualAnswersWhileAnotherProgramHoldsTheMainFile) {
    auto dir = std::filesystem::temp_directory_path() / ("dbengine_dual_" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    {
        auto db = Database::CreateFolder(dir.string(), dbengine::testing::Config());
        db->SetBusyTimeout(0);
        auto s = db->ConnectOwner();
        s->Execute("CREATE TABLE KORVA.NOTA (ID NUMBER)");
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open((dir / "KORVA.db").c_str(), &other), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
        EXPECT_EQ(s->QueryValue("SELECT DUMMY FROM DUAL").AsText(), "X");
        EXPECT_EQ(s->QueryValue("SELECT D.DUMMY || 'Y' FROM DUAL D WHERE 1 = 1").AsText(), "XY");
        EXPECT_EQ(s->QueryValue("SELECT COUNT(*) FROM DUAL, DUAL B").AsInteger(), 1);
        EXPECT_EQ(s->QueryValue("SELECT MAX(LEVEL) FROM DUAL CONNECT BY LEVEL <= 3").AsInteger(), 3);
        s->StartTransaction();
        EXPECT_EQ(s->QueryValue("SELECT 1 + 1 FROM DUAL").AsInteger(), 2);
        s->Commit();
        EXPECT_EQ(CodeOf([&] { s->QueryValue("SELECT COUNT(*) FROM KORVA.NOTA"); }), 54);
        sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(other);
        EXPECT_EQ(s->QueryValue("SELECT COUNT(*) FROM KORVA.NOTA").AsInteger(), 0);
    }
    std::filesystem::remove_all(dir);
}

// A table placed in a tablespace lives in a file of its own: a second session writes it and commits while
// the first session's open transaction has written the table's schema, as row locks allow on the server.
// In memory, a second session locks as it does on a folder database.
TEST(Storage, SecondSessionWritesATablespaceBesideAnOpenTransaction) {
    auto dir = std::filesystem::temp_directory_path() / ("dbengine_ts_" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    struct Case {
        const char* name;
        std::function<std::unique_ptr<Database>()> open;
    };
    const Case cases[] = {
        {"folder", [&] { return Database::CreateFolder(dir.string(), dbengine::testing::Config()); }},
        {"memory", [] { return Database::OpenMemory(dbengine::testing::Config()); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto db = c.open();
        db->SetBusyTimeout(50);
        auto owner = db->ConnectOwner();
        owner->Execute("CREATE TABLE KORVA_MAT.FAMILIA (ID NUMBER(10) PRIMARY KEY, NOME VARCHAR2(30))");
        owner->Execute(
            "CREATE TABLE KORVA_MAT.LOG (ID NUMBER(10) NOT NULL, TEXTO VARCHAR2(30), "
            "CONSTRAINT PK_LOG PRIMARY KEY (ID)) TABLESPACE KORVA_LOG");
        owner->Execute("CREATE INDEX KORVA_MAT.IX_LOG_TEXTO ON KORVA_MAT.LOG (TEXTO)");
        owner->Execute("INSERT INTO KORVA_MAT.LOG (ID, TEXTO) VALUES (1, 'antes')");

        auto host = db->ConnectOwner();
        host->StartTransaction();
        host->Execute("INSERT INTO KORVA_MAT.FAMILIA VALUES (1, 'desfeita')");
        host->Execute("INSERT INTO KORVA_MAT.LOG VALUES (2, 'desfeita')");
        host->Rollback();  // one transaction over both files: undone entirely
        EXPECT_EQ(host->QueryValue("SELECT COUNT(*) FROM KORVA_MAT.FAMILIA").AsInteger(), 0);
        EXPECT_EQ(host->QueryValue("SELECT COUNT(*) FROM KORVA_MAT.LOG").AsInteger(), 1);

        host->StartTransaction();
        host->Execute("INSERT INTO KORVA_MAT.FAMILIA VALUES (1, 'aberta')");
        auto webhook = db->ConnectOwner();  // connects and attaches while the save is open
        EXPECT_EQ(webhook->QueryValue("SELECT COUNT(*) FROM KORVA_MAT.FAMILIA").AsInteger(), 0) << "reads beside it";
        webhook->StartTransaction();
        webhook->Execute("INSERT INTO KORVA_MAT.LOG (ID, TEXTO) VALUES (:ID, 'enviado')", {{"ID", Value::Text("3")}});
        webhook->Execute("UPDATE KORVA_MAT.LOG SET TEXTO = 'depois' WHERE KORVA_MAT.LOG.ID = 1");
        webhook->Commit();
        EXPECT_EQ(CodeOf([&] { webhook->Execute("INSERT INTO KORVA_MAT.FAMILIA VALUES (2, 'x')"); }), 54)
            << "the schema's own file still has one writer";
        EXPECT_EQ(CodeOf([&] { webhook->Execute("INSERT INTO KORVA_MAT.LOG VALUES (3, 'x')"); }), 1);
        host->Rollback();
        EXPECT_EQ(
            owner->QueryValue("SELECT COUNT(*) || '/' || MIN(TEXTO) || '/' || MAX(TEXTO) FROM KORVA_MAT.LOG").AsText(),
            "2/depois/enviado");
        EXPECT_EQ(CodeOf([&] { owner->Execute("CREATE TABLE KORVA_MAT.LOG (ID NUMBER)"); }), 955);
        EXPECT_EQ(CodeOf([&] { owner->Execute("CREATE TABLE KORVA_MAT.X (ID NUMBER) TABLESPACE KORVA_VEN"); }), 959);
    }
    {
        auto db = Database::OpenFolder(dir.string());  // the placement is kept with the database
        auto s = db->ConnectOwner();
        EXPECT_EQ(s->QueryValue("SELECT COUNT(*) FROM KORVA_MAT.LOG").AsInteger(), 2);
        s->Execute("DROP INDEX KORVA_MAT.IX_LOG_TEXTO");
        s->Execute("DROP TABLE KORVA_MAT.LOG");
        EXPECT_EQ(CodeOf([&] { s->QueryValue("SELECT COUNT(*) FROM KORVA_MAT.LOG"); }), 942);
    }
    std::filesystem::remove_all(dir);
}

TEST(Lifetimes, StatementsAndSessionsMayOutliveWhatTheyCameFrom) {
    std::unique_ptr<dbengine::Statement> st;
    std::unique_ptr<Session> orphan;
    {
        auto db = Database::OpenMemory(dbengine::testing::Config());
        auto s = db->ConnectOwner();
        st = s->Prepare("SELECT 1 FROM DUAL");
        orphan = db->ConnectOwner();
    }
    EXPECT_EQ(CodeOf([&] { orphan->Prepare("SELECT 1 FROM DUAL"); }), 3114);
    st.reset();
    orphan.reset();
}

TEST(ValueText, IsTheShellsFormat) {
    EXPECT_EQ(Value::Number(0.5).ToString(), "0.5");
    EXPECT_EQ(Value::Number(-1234.5000).ToString(), "-1234.5");
    EXPECT_EQ(Value::Number(1e20).ToString(), "100000000000000000000");
    EXPECT_EQ(Value::Number(0.1 + 0.2).ToString(), "0.3");
    EXPECT_EQ(Value::Number(1e-7).ToString(), "0.0000001");
    EXPECT_EQ(Value::Date(45366.75).ToString(), "2024-03-15 18:00:00");
    EXPECT_EQ(Value::Date(0).ToString(), "1899-12-30 00:00:00");
    EXPECT_TRUE(Value::Text("").IsNull());
}

// Every computed number is rounded to 15 significant digits: the result must be the double that reading
// the value printed with "%.15g" gives, bit for bit, for edge values and a spread of arbitrary ones.
TEST(Numbers, ComputedValuesRoundToFifteenDigits) {
    auto db = Database::OpenMemory(dbengine::testing::Config());
    auto s = db->ConnectOwner();
    auto expected = [](double v) {
        if (!std::isfinite(v) || v == 0) return v;
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.15g", v);
        return std::strtod(buf, nullptr);
    };
    auto st = s->Prepare("SELECT :X * 1 FROM DUAL");
    auto rounded = [&](double v) {
        st->Bind("X", Value::Number(v));
        st->Open();
        EXPECT_TRUE(st->Next());
        Value r = st->Get(0);
        st->Close();
        return r.AsNumber();
    };
    std::vector<double> values = {0.5,
                                  2.5,
                                  -2.5,
                                  1.0000000000000005,
                                  1.0000000000000015,
                                  0.1 + 0.2,
                                  1.005,
                                  2.675,
                                  123456789012345.5,
                                  999999999999999.5,
                                  1e15 - 0.5,
                                  1e15 + 0.25,
                                  99999999999999.95,
                                  1e22,
                                  1.5e300,
                                  1.7976931348623157e308,
                                  -1.7976931348623157e308,
                                  2.2250738585072014e-308,
                                  4.9406564584124654e-324,
                                  1e-310,
                                  -1e-310,
                                  1.0 / 3,
                                  -2.0 / 3,
                                  0.000123456789012345678,
                                  8.5e-1,
                                  -0.0};
    uint64_t bits = 0x9E3779B97F4A7C15ull;
    for (int i = 0; i < 2000; ++i) {
        bits ^= bits << 13;
        bits ^= bits >> 7;
        bits ^= bits << 17;
        double v;
        std::memcpy(&v, &bits, sizeof v);
        if (std::isfinite(v)) values.push_back(v);
        values.push_back(double(bits % 100000000) / 100.0);
    }
    for (double v : values) {
        SCOPED_TRACE(v);
        if (v == std::trunc(v) && std::fabs(v) < 9e18) continue;  // whole numbers travel as exact integers
        const double want = expected(v);
        if (!(std::fabs(want) < 1e126)) {  // beyond Oracle's numbers
            EXPECT_THROW(s->QueryValue("SELECT :X * 1 FROM DUAL", {{"X", Value::Number(v)}}), Error);
            continue;
        }
        const double got = rounded(v);
        if (want == 0)
            EXPECT_EQ(got, 0);
        else
            EXPECT_EQ(std::memcmp(&want, &got, sizeof got), 0) << got << " != " << want;
    }
    EXPECT_EQ(s->QueryValue("SELECT 0.1 + 0.2 FROM DUAL").ToString(), "0.3");
}

}  // namespace

namespace {

// Texts that differ only in their numbers share one prepared statement; each keeps its own values and
// its columns are still named by its own text.
TEST(Statement, NumberLiteralsKeepTheirValuesAndColumnNames) {
    auto db = dbengine::Database::OpenMemory(dbengine::testing::Config());
    auto s = db->ConnectOwner();
    for (const auto& [a, b] : {std::pair<std::string, std::string>{"1", "2.50"}, {"3", "4.75"}}) {
        auto st = s->Prepare("SELECT " + a + ", " + b + " FROM DUAL");
        st->Open();
        ASSERT_TRUE(st->Next());
        EXPECT_EQ(st->Column(0).Name, a);
        EXPECT_EQ(st->Column(1).Name, b);
        EXPECT_EQ(st->Get(0).ToString(), a);
        EXPECT_EQ(st->Get(1).AsNumber(), std::stod(b));
    }
}

}  // namespace
