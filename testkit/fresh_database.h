#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/dbengine/engine.h"

namespace testkit {

// A fresh in-memory database with the project's schema and stored packages, holding no rows, and one
// login on it made by the host's own login routine (host/login): user TESTE, the role KORVA_USER enabled,
// the session's national-language settings and company 1.
//
//   testkit::FreshDatabase fresh;
//   fresh.Exec("INSERT INTO KORVA_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (1, 'Frigorífico')");
//   TDatabase* db = ...; db->SetHandle(&fresh.Session());
class FreshDatabase {
public:
    static constexpr const char* kUser = "TESTE";

    FreshDatabase();
    // The same in a new database folder, whose writes reach the disk (benchmarks of what the disk costs).
    explicit FreshDatabase(const std::string& folder);
    ~FreshDatabase();
    FreshDatabase(const FreshDatabase&) = delete;
    FreshDatabase& operator=(const FreshDatabase&) = delete;

    dbengine::Database& Db() { return *FDb; }
    // The login's session: rows of session-private tables written here are seen by code that runs on it.
    dbengine::Session& Session() { return *FSession; }
    // The role password the database was created with (a fresh random one per fixture).
    const std::string& RolePassword() const { return FRolePassword; }

    int64_t Exec(const std::string& sql, const std::vector<std::pair<std::string, dbengine::Value>>& binds = {});
    dbengine::Value Value(const std::string& sql,
                          const std::vector<std::pair<std::string, dbengine::Value>>& binds = {});

private:
    explicit FreshDatabase(std::unique_ptr<dbengine::Database> db);
    std::unique_ptr<dbengine::Database> FDb;
    std::unique_ptr<dbengine::Session> FSession;
    std::string FRolePassword;
};

}  // namespace testkit
