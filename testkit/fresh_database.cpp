#include "testkit/fresh_database.h"

#include <random>

#include "host/schema/schema_loader.h"

namespace testkit {

std::string RandomSecret() {
    static const char kChars[] = "abcdefghijkmnopqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    std::random_device rd;
    std::uniform_int_distribution<int> pick(0, static_cast<int>(sizeof(kChars)) - 2);
    std::string s;
    for (int i = 0; i < 24; ++i) s += kChars[pick(rd)];
    return s;
}

FreshDatabase::FreshDatabase() : FDb(host::NewProjectDatabase()), FRolePassword(RandomSecret()) {
    const std::string password = RandomSecret();
    FDb->CreateUser(kUser, password);
    FDb->CreateRole("KORVA_USER", FRolePassword);
    FDb->GrantRole(kUser, "KORVA_USER");
    FSession = FDb->Connect(kUser, password);
    FSession->SetRole("KORVA_USER", FRolePassword);
    FSession->Execute("BEGIN KORVA.SET_NLS_PARAMETERS; END;");
    FSession->Execute("BEGIN KORVA.PKG_KORVA.SET_EMPRESA(1); END;");
}

FreshDatabase::~FreshDatabase() = default;

int64_t FreshDatabase::Exec(const std::string& sql,
                            const std::vector<std::pair<std::string, dbengine::Value>>& binds) {
    return FSession->Execute(sql, binds);
}

dbengine::Value FreshDatabase::Value(const std::string& sql,
                                     const std::vector<std::pair<std::string, dbengine::Value>>& binds) {
    return FSession->QueryValue(sql, binds);
}

}  // namespace testkit
