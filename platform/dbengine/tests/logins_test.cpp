// Logins against the user table: active users only, passwords as given, ALTER USER changing the secret only.
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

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

// Wrong passwords on a folder earn a growing pause before that user's next login, which every program
// opening the folder sees, and the right password, after its pause, clears them.
TEST(FolderLogins, WrongPasswordsEarnAPauseEveryProgramOnTheFolderKeeps) {
    const std::string folder =
        (std::filesystem::temp_directory_path() / ("dbengine_logins_" + std::to_string(getpid()))).string();
    std::filesystem::remove_all(folder);
    struct Remove {
        std::string Path;
        ~Remove() { std::filesystem::remove_all(Path); }
    } remove{folder};
    {
        auto db = Database::CreateFolder(folder, dbengine::testing::Config());
        db->ConnectOwner()->Execute(
            "CREATE TABLE KORVA.USUARIO (USUARIO VARCHAR2(30) NOT NULL PRIMARY KEY, SENHA_HASH VARCHAR2(128) NOT "
            "NULL, SENHA_SAL VARCHAR2(64) NOT NULL, ATIVO NUMBER(1) DEFAULT 1)");
        db->CreateUser("JOAO", "Secret9");
        db->CreateUser("MARIA", "Outra7");
    }
    struct Step {
        const char* name;
        bool new_program;  // the folder opened again, as by another program
        const char* user;
        const char* password;
        int code;
        int pause_ms;  // what the login waited before answering
    };
    const Step steps[] = {
        {"a first slip costs nothing", false, "joao", "errada", 1017, 0},
        {"nor a second", false, "joao", "errada", 1017, 0},
        {"nor a third", false, "JOAO", "errada", 1017, 0},
        {"after three, a second", false, "joao", "errada", 1017, 1000},
        {"then doubling", false, "joao", "errada", 1017, 2000},
        {"another user does not wait", false, "maria", "Outra7", 0, 0},
        {"an unknown name counts as well", false, "pedro", "x", 1017, 0},
        {"another program waits as long, and the right password logs in", true, "joao", "Secret9", 0, 4000},
        {"which cleared the failures", true, "joao", "errada", 1017, 0},
    };
    std::unique_ptr<Database> db;
    std::vector<int> pauses;
    for (const auto& c : steps) {
        SCOPED_TRACE(c.name);
        if (!db || c.new_program) {
            db = Database::OpenFolder(folder, dbengine::testing::Config());
            db->SetLoginPause([&](std::chrono::milliseconds ms) { pauses.push_back(int(ms.count())); });
        }
        pauses.clear();
        EXPECT_EQ(CodeOf([&] { db->Connect(c.user, c.password); }), c.code);
        EXPECT_EQ(pauses, c.pause_ms ? std::vector<int>{c.pause_ms} : std::vector<int>{});
    }
    for (int i = 0; i < 9; ++i) CodeOf([&] { db->Connect("joao", "errada"); });
    pauses.clear();
    EXPECT_EQ(CodeOf([&] { db->Connect("joao", "errada"); }), 1017);
    EXPECT_EQ(pauses, std::vector<int>{30000}) << "the pause stops growing at 30 s";
    EXPECT_EQ(std::filesystem::status(folder + "/_logins").permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

}  // namespace
