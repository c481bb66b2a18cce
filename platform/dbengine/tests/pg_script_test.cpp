// The dialect's SQL scripts on a PostgreSQL server: each in a fresh database that the test creates on the
// test cluster (its connection string in $ERP_PG_STATE/conninfo) and drops afterwards.
#include <cstdlib>

#include "platform/dbengine/tests/pg_cluster.h"
#include "platform/dbengine/tests/script_runner.h"
#include "platform/dbengine/tests/test_config.h"

namespace {

// Scripts that do not pass on the server yet, each with what is missing there.
const std::map<std::string, std::string>& NotYetOnServer() {
    static const std::map<std::string, std::string> scripts = {
#include "platform/dbengine/tests/pg_not_yet.inc"
    };
    return scripts;
}

class PgSqlScript : public ::testing::TestWithParam<std::string> {};

TEST_P(PgSqlScript, Runs) {
    auto skip = NotYetOnServer().find(GetParam());
    // DBENGINE_PG_ALL=1 runs them all, to see what a change mends.
    if (skip != NotYetOnServer().end() && !std::getenv("DBENGINE_PG_ALL"))
        GTEST_SKIP() << "not on the server yet: " << skip->second;
    dbengine::testing::ClusterDatabase on("script_" + GetParam());
    ASSERT_FALSE(on.Cluster.empty()) << "no test cluster: run under CTest's pg fixture (ERP_PG_STATE)";
    auto db = dbengine::Database::OpenServer(on.Conninfo(), dbengine::testing::Config());
    dbengine::testing::InstallTestRoutines(*db);
    dbengine::testing::RunScript(*db, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Dialect, PgSqlScript, ::testing::ValuesIn(dbengine::testing::ScriptFiles()),
                         [](const auto& info) { return info.param; });

}  // namespace
