#pragma once
// The test cluster the pg fixture starts (scripts/pg-cluster): its connection string and its maintenance
// connection, for creating and dropping a test's own database.
#include <cstdlib>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <libpq-fe.h>

namespace dbengine::testing {

inline std::string ClusterConninfo() {
    const char* state = std::getenv("ERP_PG_STATE");
    if (!state) return "";
    std::ifstream in(std::string(state) + "/conninfo");
    std::string line;
    std::getline(in, line);
    return line;
}

// The cluster's maintenance connection, for creating and dropping a test's database.
inline void OnCluster(const std::string& conninfo, const std::string& sql) {
    PGconn* c = PQconnectdb(conninfo.c_str());
    ASSERT_EQ(PQstatus(c), CONNECTION_OK) << PQerrorMessage(c);
    PGresult* r = PQexec(c, sql.c_str());
    EXPECT_EQ(PQresultStatus(r), PGRES_COMMAND_OK) << PQerrorMessage(c);
    PQclear(r);
    PQfinish(c);
}

// A fresh database of the test's own on the cluster, dropped at the end; its connection string.
struct ClusterDatabase {
    explicit ClusterDatabase(const std::string& name) : Name(name), Cluster(ClusterConninfo()) {
        if (Cluster.empty()) return;
        OnCluster(Cluster, "DROP DATABASE IF EXISTS " + Name);
        OnCluster(Cluster, "CREATE DATABASE " + Name);
    }
    ~ClusterDatabase() {
        // A client a test killed may still be ending on the server.
        if (!Cluster.empty()) OnCluster(Cluster, "DROP DATABASE IF EXISTS " + Name + " WITH (FORCE)");
    }
    std::string Conninfo() const { return Cluster + " dbname=" + Name; }
    std::string Name, Cluster;
};

}  // namespace dbengine::testing
