// The stored packages' cases on a PostgreSQL server (the pg fixture's cluster): the server's own routines and
// triggers, as init installs them, give what the C++ stand-ins give on the embedded engine.
#include "host/schema/schema_loader.h"
#include "host/tests/package_cases.h"
#include "platform/dbengine/tests/pg_cluster.h"

#include <gtest/gtest.h>

namespace {

TEST(ServerPackages, TheCasesGiveTheStandInsResults) {
    dbengine::testing::ClusterDatabase on("host_packages");
    ASSERT_FALSE(on.Cluster.empty()) << "no test cluster: run under CTest's pg fixture (ERP_PG_STATE)";
    dbengine::Database::CreateServer(on.Conninfo(), host::ProjectDatabaseConfig(), [](dbengine::Database& db) {
        host::LoadProjectSchema(db);
        host::InstallServerPackages(db);
    });
    auto db = host::OpenProjectDatabase(on.Conninfo());
    for (const auto& c : host_test::PackageCases()) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(host_test::RunPackageCase(*db, c), c.expected);
    }
}

// A server database made without the packages: the first routine registered is named at start-up.
TEST(ServerPackages, AMissingRoutineIsNamedAtStartUp) {
    dbengine::testing::ClusterDatabase on("host_packages_missing");
    ASSERT_FALSE(on.Cluster.empty()) << "no test cluster: run under CTest's pg fixture (ERP_PG_STATE)";
    dbengine::Database::CreateServer(on.Conninfo(), host::ProjectDatabaseConfig(), [](dbengine::Database&) {});
    try {
        host::OpenProjectDatabase(on.Conninfo());
        FAIL() << "opened without its routines";
    } catch (const dbengine::Error& e) {
        EXPECT_EQ(e.Text().rfind("ORA-04067: not executed, routine KORVA.PKG_KORVA.SET_EMPRESA does not exist on the "
                                 "database host_packages_missing",
                                 0),
                  0u)
            << e.Text();
    }
}

}  // namespace
