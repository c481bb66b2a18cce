// The host's login, as erp-host and the tests' fresh database prepare their connection.
#include "host/login/login.h"

#include <set>

#include "host/schema/schema_loader.h"

#include <gtest/gtest.h>

namespace {

TEST(Login, PreparesTheSessionAsTheLibrariesExpectIt) {
    auto db = host::NewProjectDatabase();
    const std::string password = host::RandomSecret(), role_password = host::RandomSecret();
    db->CreateUser("OPERADOR", password);
    db->CreateRole(host::kApplicationRole, role_password);
    db->GrantRole("OPERADOR", host::kApplicationRole);

    // The 3 is the company, and the next check reads it back through GET_EMPRESA.
    auto s = host::Login(*db, "OPERADOR", password, role_password, 3);
    EXPECT_EQ(s->QueryValue("SELECT KORVA.PKG_KORVA.GET_EMPRESA FROM DUAL").AsInteger(), 3);
    // No mask is given to TO_DATE, so the session's own date format decides: day first gives 5
    // February, month first would give 2024-05-02.
    EXPECT_EQ(s->QueryValue("SELECT TO_CHAR(TO_DATE('05/02/2024'), 'YYYY-MM-DD') FROM DUAL").AsText(), "2024-02-05");
    EXPECT_EQ(s->QueryValue("SELECT USER FROM DUAL").AsText(), "OPERADOR");

    // One password is wrong at a time, so the user's and the role's are each shown to be checked.
    EXPECT_THROW(host::Login(*db, "OPERADOR", password + "x", role_password), dbengine::Error);
    EXPECT_THROW(host::Login(*db, "OPERADOR", password, role_password + "x"), dbengine::Error);
}

TEST(Login, SecretsAreFreshAndOfReadableCharacters) {
    std::set<std::string> seen;
    for (int i = 0; i < 20; ++i) {
        const std::string s = host::RandomSecret();
        EXPECT_EQ(s.size(), 24u);
        EXPECT_EQ(s.find_first_of("lIO01 "), std::string::npos) << s;
        seen.insert(s);
    }
    // The set drops duplicates, so a repeated secret would leave fewer than 20.
    EXPECT_EQ(seen.size(), 20u);
}

}  // namespace
