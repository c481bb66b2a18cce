#include "testkit/fresh_database.h"

#include "host/login/login.h"
#include "host/schema/schema_loader.h"

namespace testkit {

namespace {
std::unique_ptr<dbengine::Database> NewFolderDatabase(const std::string& folder) {
    auto db = dbengine::Database::CreateFolder(folder, host::ProjectDatabaseConfig());
    host::RegisterProjectPackages(*db);
    host::LoadProjectSchema(*db);
    return db;
}
}  // namespace

FreshDatabase::FreshDatabase() : FreshDatabase(host::NewProjectDatabase()) {}

FreshDatabase::FreshDatabase(const std::string& folder) : FreshDatabase(NewFolderDatabase(folder)) {}

FreshDatabase::FreshDatabase(std::unique_ptr<dbengine::Database> db)
    : FDb(std::move(db)), FRolePassword(host::RandomSecret()) {
    const std::string password = host::RandomSecret();
    FDb->CreateUser(kUser, password);
    FDb->CreateRole(host::kApplicationRole, FRolePassword);
    FDb->GrantRole(kUser, host::kApplicationRole);
    FSession = host::Login(*FDb, kUser, password, FRolePassword);
}

FreshDatabase::~FreshDatabase() = default;

int64_t FreshDatabase::Exec(const std::string& sql, const std::vector<std::pair<std::string, dbengine::Value>>& binds) {
    return FSession->Execute(sql, binds);
}

dbengine::Value FreshDatabase::Value(const std::string& sql,
                                     const std::vector<std::pair<std::string, dbengine::Value>>& binds) {
    return FSession->QueryValue(sql, binds);
}

}  // namespace testkit
