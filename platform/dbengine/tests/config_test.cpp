// Databases opened with the configuration of the program that opens them: the schemas, the file each
// lives in, the login tables; small schemas sharing one file; folders written before schemas shared files.
#include <filesystem>
#include <set>
#include <string>
#include <unistd.h>

#include "platform/dbengine/engine.h"
#include "platform/dbengine/tests/error_code.h"
#include "platform/dbengine/tests/test_config.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

using dbengine::Database;
using dbengine::DatabaseConfig;
using dbengine::Value;
using dbengine::testing::CodeOf;

// A shop's database, named nothing like the engine's other users.
DatabaseConfig ShopConfig() {
    return {"LOJA",
            {{"ESTOQUE", ""}, {"RH", "MIUDOS"}, {"GER", "MIUDOS"}},
            {"LOJA.CONTAS", "LOJA.PERFIS", "LOJA.CONTA_PERFIL", "LOGIN", "PERFIL", "SEGREDO", "SAL", "LIGADA"}};
}

struct TempFolder {
    std::filesystem::path Path;
    explicit TempFolder(const std::string& name)
        : Path(std::filesystem::temp_directory_path() / (name + "_" + std::to_string(getpid()))) {
        std::filesystem::remove_all(Path);
    }
    ~TempFolder() { std::filesystem::remove_all(Path); }
    std::set<std::string> DataFiles() const {  // beside the catalog
        std::set<std::string> files;
        for (const auto& e : std::filesystem::directory_iterator(Path))
            if (e.path().extension() == ".db" && e.path().stem() != "_catalog") files.insert(e.path().stem().string());
        return files;
    }
};

void CreateShopLogins(dbengine::Session& owner) {
    owner.Execute(
        "CREATE TABLE LOJA.CONTAS (LOGIN VARCHAR2(30) PRIMARY KEY, NOME VARCHAR2(60), SEGREDO VARCHAR2(128), "
        "SAL VARCHAR2(64), LIGADA NUMBER(1))");
    owner.Execute(
        "CREATE TABLE LOJA.PERFIS (PERFIL VARCHAR2(30) PRIMARY KEY, SEGREDO VARCHAR2(128), SAL VARCHAR2(64))");
    owner.Execute("CREATE TABLE LOJA.CONTA_PERFIL (LOGIN VARCHAR2(30), PERFIL VARCHAR2(30))");
}

TEST(Config, LoginsUseTheConfiguredTables) {
    auto db = Database::OpenMemory(ShopConfig());
    EXPECT_EQ(db->MainSchema(), "LOJA");
    auto owner = db->ConnectOwner();
    EXPECT_EQ(owner->User(), "LOJA");
    CreateShopLogins(*owner);
    owner->Execute("CREATE USER caixa IDENTIFIED BY Troco1");
    owner->Execute("UPDATE LOJA.CONTAS SET NOME = 'Caixa da frente' WHERE LOGIN = 'CAIXA'");
    db->CreateRole("VENDAS", "Balcao2");
    db->GrantRole("caixa", "vendas");
    auto s = db->Connect("caixa", "Troco1");
    s->SetRole("VENDAS", "Balcao2");
    EXPECT_TRUE(s->RoleEnabled("VENDAS"));
    EXPECT_EQ(CodeOf([&] { db->Connect("caixa", "troco1"); }), 1017);
    EXPECT_EQ(CodeOf([&] { db->Connect("ninguem", "Troco1"); }), 1017);

    // An existing user or role is refused and keeps its row as it was.
    EXPECT_EQ(CodeOf([&] { owner->Execute("CREATE USER caixa IDENTIFIED BY Outra3"); }), 1920);
    EXPECT_EQ(CodeOf([&] { db->CreateUser("CAIXA", "Outra3"); }), 1920);
    EXPECT_EQ(CodeOf([&] { owner->Execute("CREATE ROLE vendas IDENTIFIED BY Outra3"); }), 1921);
    EXPECT_EQ(owner->QueryValue("SELECT NOME FROM LOJA.CONTAS WHERE LOGIN = 'CAIXA'").AsText(), "Caixa da frente");
    EXPECT_EQ(CodeOf([&] { db->Connect("caixa", "Troco1"); }), 0);
    EXPECT_EQ(CodeOf([&] { db->Connect("caixa", "Outra3"); }), 1017);
    owner->Execute("UPDATE LOJA.CONTAS SET LIGADA = 0 WHERE LOGIN = 'CAIXA'");
    EXPECT_EQ(CodeOf([&] { db->Connect("caixa", "Troco1"); }), 28000);
    EXPECT_EQ(CodeOf([&] { owner->Execute("CREATE TABLE KORVA_MAT.T (ID NUMBER)"); }), 1918) << "no schema of its own";
}

// Schemas that share a file each see their own tables only: a name one of them holds is taken for the
// others (the file has one table of a name), but never read, dropped or indexed through them.
TEST(Config, SchemasSharingAFileKeepTheirTablesApart) {
    TempFolder dir("dbengine_shared");
    {
        auto db = Database::CreateFolder(dir.Path.string(), ShopConfig());
        auto s = db->ConnectOwner();
        s->Execute("CREATE TABLE RH.FUNCIONARIO (ID NUMBER PRIMARY KEY, NOME VARCHAR2(30) NOT NULL)");
        s->Execute("CREATE INDEX RH.IX_FUNC_NOME ON RH.FUNCIONARIO (NOME)");
        s->Execute("CREATE TABLE GER.HISTORICO (ID NUMBER, TEXTO VARCHAR2(30))");
        s->Execute("CREATE TABLE ESTOQUE.ITEM (ID NUMBER)");
        s->Execute("INSERT INTO RH.FUNCIONARIO VALUES (1, 'Ana')");
        s->Execute("INSERT INTO GER.HISTORICO VALUES (1, 'criado')");
        EXPECT_EQ(dir.DataFiles(), (std::set<std::string>{"LOJA", "ESTOQUE", "MIUDOS"}));
        struct Case {
            const char* name;
            const char* sql;
            int code;
        };
        const Case cases[] = {
            {"another schema's table is not read", "SELECT COUNT(*) FROM GER.FUNCIONARIO", 942},
            {"nor dropped", "DROP TABLE GER.FUNCIONARIO", 942},
            {"nor its index", "DROP INDEX GER.IX_FUNC_NOME", 1418},
            {"its name is taken in the file", "CREATE TABLE GER.FUNCIONARIO (ID NUMBER)", 955},
            {"a missing column names the schema", "INSERT INTO RH.FUNCIONARIO (ID) VALUES (2)", 1400},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            EXPECT_EQ(CodeOf([&] { s->Execute(c.sql); }), c.code);
        }
        EXPECT_EQ(s->QueryValue("SELECT NOME FROM RH.FUNCIONARIO").AsText(), "Ana");
    }
    {
        auto db = Database::OpenFolder(dir.Path.string());  // the configuration is kept in the catalog
        auto s = db->ConnectOwner();
        EXPECT_EQ(s->QueryValue("SELECT NOME FROM RH.FUNCIONARIO").AsText(), "Ana");
        EXPECT_EQ(s->QueryValue("SELECT TEXTO FROM GER.HISTORICO").AsText(), "criado");
        s->Execute("DROP INDEX RH.IX_FUNC_NOME");
        s->Execute("DROP TABLE RH.FUNCIONARIO");
        EXPECT_EQ(CodeOf([&] { s->QueryValue("SELECT COUNT(*) FROM RH.FUNCIONARIO"); }), 942);
        s->Execute("CREATE TABLE GER.FUNCIONARIO (ID NUMBER)");
    }
    EXPECT_TRUE(Database::CheckFolder(dir.Path.string(), ShopConfig()).empty());
}

// Ten schemas in six files leave room for five tablespaces beside them, and the next one is refused.
TEST(Config, SharedFilesLeaveRoomForTablespaces) {
    DatabaseConfig config = ShopConfig();
    for (const char* small : {"A1", "A2", "A3", "A4", "A5", "A6"}) config.Schemas.push_back({small, "MIUDOS"});
    for (const char* own : {"B1", "B2", "B3"}) config.Schemas.push_back({own, ""});
    auto db = Database::OpenMemory(config);
    auto s = db->ConnectOwner();
    int n = 0;
    for (const auto& sf : config.Schemas)
        s->Execute("CREATE TABLE " + sf.Schema + ".T" + std::to_string(++n) + " (ID NUMBER)");
    s->Execute("CREATE TABLE LOJA.T0 (ID NUMBER)");
    for (int i = 1; i <= 5; ++i)
        s->Execute("CREATE TABLE LOJA.E" + std::to_string(i) + " (ID NUMBER) TABLESPACE TS" + std::to_string(i));
    EXPECT_EQ(CodeOf([&] { s->Execute("CREATE TABLE LOJA.E6 (ID NUMBER) TABLESPACE TS6"); }), 3001);
    auto other = db->ConnectOwner();
    other->Execute("INSERT INTO A6.T9 VALUES (1)");
    other->Execute("INSERT INTO LOJA.E5 VALUES (1)");
    EXPECT_EQ(
        s->QueryValue("SELECT (SELECT COUNT(*) FROM A6.T9) + (SELECT COUNT(*) FROM LOJA.E5) FROM DUAL").AsInteger(), 2);
}

// Deletes what the catalog keeps of the configuration, as in a folder written before it kept any.
void ForgetConfiguration(const std::filesystem::path& dir) {
    sqlite3* h = nullptr;
    ASSERT_EQ(sqlite3_open((dir / "_catalog.db").string().c_str(), &h), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(h, "DELETE FROM ORA_CATALOG WHERE KIND IN ('config', 'schema')", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(h);
}

// A folder whose schemas each had a file of their own opens with a configuration that puts some of them
// into a shared file: a schema with a file keeps it, the others go where the configuration says.
TEST(Config, FoldersOfOldKeepTheirSchemasFiles) {
    TempFolder dir("dbengine_old");
    DatabaseConfig old_config = ShopConfig();
    old_config.Schemas = {{"ESTOQUE", ""}, {"RH", ""}, {"GER", ""}};
    {
        auto db = Database::CreateFolder(dir.Path.string(), old_config);
        db->ConnectOwner()->Execute("CREATE TABLE RH.FUNCIONARIO (NOME VARCHAR2(30))");
        db->ConnectOwner()->Execute("INSERT INTO RH.FUNCIONARIO VALUES ('Ana')");
    }
    ForgetConfiguration(dir.Path);
    EXPECT_EQ(CodeOf([&] { Database::OpenFolder(dir.Path.string()); }), 1034) << "nothing says which schemas it holds";
    EXPECT_TRUE(Database::CheckFolder(dir.Path.string(), ShopConfig()).empty());
    {
        auto db = Database::OpenFolder(dir.Path.string(), ShopConfig());
        auto s = db->ConnectOwner();
        EXPECT_EQ(s->QueryValue("SELECT NOME FROM RH.FUNCIONARIO").AsText(), "Ana");
        s->Execute("CREATE TABLE GER.HISTORICO (TEXTO VARCHAR2(30))");
        s->Execute("CREATE TABLE RH.CARGO (NOME VARCHAR2(30))");
    }
    EXPECT_EQ(dir.DataFiles(), (std::set<std::string>{"LOJA", "RH", "MIUDOS"}));
    auto db = Database::OpenFolder(dir.Path.string());
    auto s = db->ConnectOwner();
    EXPECT_EQ(s->QueryValue("SELECT COUNT(*) FROM RH.FUNCIONARIO").AsInteger(), 1);
    EXPECT_EQ(s->QueryValue("SELECT COUNT(*) FROM RH.CARGO").AsInteger() +
                  s->QueryValue("SELECT COUNT(*) FROM GER.HISTORICO").AsInteger(),
              0);
}

TEST(Config, ConfigurationsTheEngineCannotKeepAreRefused) {
    struct Case {
        const char* name;
        std::function<void(DatabaseConfig&)> change;
    };
    const Case cases[] = {
        {"a file named as another schema", [](DatabaseConfig& c) { c.Schemas[1].File = "ESTOQUE"; }},
        {"a file named as the main schema", [](DatabaseConfig& c) { c.Schemas[1].File = "LOJA"; }},
        {"a schema name that is not plain", [](DatabaseConfig& c) { c.Schemas[0].Schema = "EST\"OQUE"; }},
        {"a file name that is not plain", [](DatabaseConfig& c) { c.Schemas[1].File = "../MIUDOS"; }},
        {"a login table outside its schemas", [](DatabaseConfig& c) { c.Logins.Users = "OUTRA.CONTAS"; }},
        {"a login column that is not plain", [](DatabaseConfig& c) { c.Logins.HashColumn = "SEGREDO, SAL"; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DatabaseConfig config = ShopConfig();
        c.change(config);
        EXPECT_EQ(CodeOf([&] { Database::OpenMemory(config); }), 1034);
    }
    TempFolder dir("dbengine_main");
    Database::CreateFolder(dir.Path.string(), ShopConfig());
    DatabaseConfig other = ShopConfig();
    other.MainSchema = "ESTOQUE";
    other.Schemas[0].Schema = "LOJA";
    EXPECT_EQ(CodeOf([&] { Database::OpenFolder(dir.Path.string(), other); }), 1034)
        << "the main file keeps its schema";
}

}  // namespace
