// The dialect's SQL scripts on a PostgreSQL server: each in a fresh database that the test creates on the
// test cluster (its connection string in $ERP_PG_STATE/conninfo) and drops afterwards.
#include <cstdlib>
#include <set>

#include "platform/dbengine/tests/script_runner.h"
#include "platform/dbengine/tests/test_config.h"

#include <libpq-fe.h>

namespace {

// Scripts that do not pass on the server yet, each with what is missing there.
const std::map<std::string, std::string>& NotYetOnServer() {
    static const std::map<std::string, std::string> scripts = {
#include "platform/dbengine/tests/pg_not_yet.inc"
    };
    return scripts;
}

std::string ClusterConninfo() {
    const char* state = std::getenv("ERP_PG_STATE");
    if (!state) return "";
    std::ifstream in(std::string(state) + "/conninfo");
    std::string line;
    std::getline(in, line);
    return line;
}

// The cluster's maintenance connection, for creating and dropping a test's database.
void OnCluster(const std::string& conninfo, const std::string& sql) {
    PGconn* c = PQconnectdb(conninfo.c_str());
    ASSERT_EQ(PQstatus(c), CONNECTION_OK) << PQerrorMessage(c);
    PGresult* r = PQexec(c, sql.c_str());
    EXPECT_EQ(PQresultStatus(r), PGRES_COMMAND_OK) << PQerrorMessage(c);
    PQclear(r);
    PQfinish(c);
}

class PgSqlScript : public ::testing::TestWithParam<std::string> {};

TEST_P(PgSqlScript, Runs) {
    auto skip = NotYetOnServer().find(GetParam());
    if (skip != NotYetOnServer().end()) GTEST_SKIP() << "not on the server yet: " << skip->second;
    const std::string cluster = ClusterConninfo();
    ASSERT_FALSE(cluster.empty()) << "no test cluster: run under CTest's pg fixture (ERP_PG_STATE)";
    const std::string name = "script_" + GetParam();
    OnCluster(cluster, "DROP DATABASE IF EXISTS " + name);
    OnCluster(cluster, "CREATE DATABASE " + name);
    {
        auto db = dbengine::Database::OpenServer(cluster + " dbname=" + name, dbengine::testing::Config());
        dbengine::testing::RunScript(*db, GetParam());
    }
    OnCluster(cluster, "DROP DATABASE IF EXISTS " + name);
}

INSTANTIATE_TEST_SUITE_P(Dialect, PgSqlScript, ::testing::ValuesIn(dbengine::testing::ScriptFiles()),
                         [](const auto& info) { return info.param; });

}  // namespace
