// Logins against the user table: active users only, passwords as given, ALTER USER changing the secret only.
#include <functional>

#include "platform/dbengine/engine.h"
#include "platform/dbengine/tests/error_code.h"
#include "platform/dbengine/tests/test_config.h"

#include <gtest/gtest.h>

namespace {

using dbengine::Database;
using dbengine::Error;
using dbengine::Value;

using dbengine::testing::CodeOf;

class Logins : public ::testing::Test {
protected:
    void SetUp() override {
        db = Database::OpenMemory(dbengine::testing::Config());
        owner = db->ConnectOwner();
        owner->Execute(
            "CREATE TABLE KORVA.USUARIO (USUARIO VARCHAR2(30) NOT NULL PRIMARY KEY, NOME VARCHAR2(100), "
            "SENHA_HASH VARCHAR2(128) NOT NULL, SENHA_SAL VARCHAR2(64) NOT NULL, ATIVO NUMBER(1) DEFAULT 1)");
    }
    int Login(const std::string& user, const std::string& password) {
        return CodeOf([&] { db->Connect(user, password); });
    }
    std::unique_ptr<Database> db;
    std::unique_ptr<dbengine::Session> owner;
};

TEST_F(Logins, PasswordsKeepTheirCaseAndMustBeGiven) {
    owner->Execute("CREATE USER joao IDENTIFIED BY Secret9");
    owner->Execute("CREATE USER maria IDENTIFIED BY \"Duas Palavras\"");
    struct Case {
        const char* name;
        const char* user;
        const char* password;
        int code;
    };
    const Case cases[] = {
        {"unquoted keeps its case", "joao", "Secret9", 0},
        {"the upper-cased text is another password", "joao", "SECRET9", 1017},
        {"quoted is the text inside", "MARIA", "Duas Palavras", 0},
        {"unknown user", "pedro", "Secret9", 1017},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Login(c.user, c.password), c.code);
    }
    EXPECT_EQ(CodeOf([&] { owner->Execute("CREATE USER ana IDENTIFIED BY"); }), 988);
    EXPECT_EQ(CodeOf([&] { owner->Execute("CREATE USER ana IDENTIFIED BY \"\""); }), 1741);
    EXPECT_EQ(CodeOf([&] { owner->Execute("CREATE USER ana IDENTIFIED BY um dois"); }), 933);
    EXPECT_EQ(CodeOf([&] { owner->Execute("ALTER USER joao IDENTIFIED BY"); }), 988);
    EXPECT_EQ(owner->QueryValue("SELECT COUNT(*) FROM KORVA.USUARIO WHERE USUARIO = 'ANA'").AsInteger(), 0);
}

TEST_F(Logins, InactiveUsersDoNotLogIn) {
    owner->Execute("CREATE USER joao IDENTIFIED BY Secret9");
    owner->Execute("UPDATE KORVA.USUARIO SET ATIVO = 0 WHERE USUARIO = 'JOAO'");
    EXPECT_EQ(Login("joao", "Secret9"), 28000);
    EXPECT_EQ(Login("joao", "errada"), 1017) << "a wrong password says nothing of the account";
    owner->Execute("UPDATE KORVA.USUARIO SET ATIVO = 1 WHERE USUARIO = 'JOAO'");
    EXPECT_EQ(Login("joao", "Secret9"), 0);
}

TEST_F(Logins, AlterUserChangesTheSecretOnly) {
    owner->Execute("CREATE USER joao IDENTIFIED BY Secret9");
    owner->Execute("UPDATE KORVA.USUARIO SET NOME = 'João da Silva', ATIVO = 0 WHERE USUARIO = 'JOAO'");
    owner->Execute("ALTER USER joao IDENTIFIED BY Novo7");
    EXPECT_EQ(owner->QueryValue("SELECT NOME || '/' || ATIVO FROM KORVA.USUARIO WHERE USUARIO = 'JOAO'").AsText(),
              "João da Silva/0");
    owner->Execute("UPDATE KORVA.USUARIO SET ATIVO = 1");
    EXPECT_EQ(Login("joao", "Secret9"), 1017);
    EXPECT_EQ(Login("joao", "Novo7"), 0);
    EXPECT_EQ(CodeOf([&] { owner->Execute("ALTER USER pedro IDENTIFIED BY Novo7"); }), 1918);
    EXPECT_EQ(owner->QueryValue("SELECT COUNT(*) FROM KORVA.USUARIO").AsInteger(), 1) << "no user is created";
}

TEST_F(Logins, AnErrorReadingTheUserRowIsReportedAsItself) {
    owner->Execute("DROP TABLE KORVA.USUARIO");
    EXPECT_EQ(Login("joao", "Secret9"), 942);
}

}  // namespace
