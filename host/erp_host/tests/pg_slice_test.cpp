// erp-host on a plant database on a PostgreSQL server (the pg fixture's cluster): init, sync and the product
// list as a clerk opens it, with the embedded engine's rows.
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "host/erp_host/tests/host_runner.h"
#include "platform/dbengine/tests/pg_cluster.h"

namespace {

const std::string kEnv = "KORVA_PASSWORD=demo KORVA_ROLE_PASSWORD=role ";

host_test::Outcome Host(const std::string& args, const std::string& script = "") {
    const std::string path = std::filesystem::temp_directory_path() / ("erp_pg_" + std::to_string(getpid()) + ".txt");
    std::ofstream(path) << script;
    host_test::Outcome r = host_test::ErpHost(kEnv + ERP_HOST_PATH + " --presenter console" +
                                              (script.empty() ? "" : " --script " + path) + args);
    std::filesystem::remove(path);
    return r;
}

// The list's first row up to its creation stamp (the stamps are each database's own).
std::string FirstRow(const std::string& output) {
    size_t at = output.find("row 0: ");
    if (at == std::string::npos) return "";
    std::string line = output.substr(at, output.find('\n', at) - at);
    size_t cut = 0;
    for (int bars = 0; bars < 10 && cut != std::string::npos; ++bars) cut = line.find(" | ", cut + 1);
    return line.substr(0, cut);
}

TEST(ErpHostServer, InitSyncAndTheProductListRunOnTheServer) {
    dbengine::testing::ClusterDatabase on("erp_host_slice");
    ASSERT_FALSE(on.Cluster.empty()) << "no test cluster: run under CTest's pg fixture (ERP_PG_STATE)";
    const std::string db = " --db '" + on.Conninfo() + "'";
    host_test::Outcome init = host_test::ErpHost(kEnv + ERP_HOST_PATH + " init" + db);
    ASSERT_EQ(init.status, 0) << init.output;
    EXPECT_NE(init.output.find("created the schema and the demo data in the database erp_host_slice"),
              std::string::npos)
        << init.output;
    host_test::Outcome again = host_test::ErpHost(kEnv + ERP_HOST_PATH + " init" + db);
    EXPECT_NE(again.status, 0);
    EXPECT_NE(again.output.find("already holds schema KORVA"), std::string::npos) << again.output;

    host_test::Outcome sync = Host(db + " sync");
    EXPECT_EQ(sync.status, 0) << sync.output;
    EXPECT_NE(sync.output.find("rows left: 0\nhost connection: open\n"), std::string::npos) << sync.output;

    const std::string list =
        "select ComboBox2 Iniciado\ntype Word_Search picanha bovina resfriada\nclick btnLocalizar\nshow grdMaterial\n"
        "close\n";
    host_test::Outcome server = Host(db + " open produtos", list), embedded = Host(" open produtos", list);
    EXPECT_EQ(server.status, 0) << server.output;
    EXPECT_EQ(FirstRow(server.output),
              "row 0: Desbloqueado | 4001 | PICANHA BOVINA RESFRIADA | KG | CARNE IN NATURA | BOVINOS | CORTES | "
              "02013000 | 1 | CAMARA FRIA 01")
        << server.output;
    EXPECT_EQ(FirstRow(server.output), FirstRow(embedded.output)) << embedded.output;
}

}  // namespace
