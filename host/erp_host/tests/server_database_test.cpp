// erp-host on a plant database on a PostgreSQL server (the pg fixture's cluster): init, sync, the product
// list as a clerk opens it, and a product changed and saved there, with the embedded engine's rows.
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

// Statements run by erp-sql as the owner; its output.
std::string Sql(const std::string& args, const std::string& statements) {
    const std::string path =
        std::filesystem::temp_directory_path() / ("erp_pg_sql_" + std::to_string(getpid()) + ".sql");
    std::ofstream(path) << statements;
    host_test::Outcome r = host_test::ErpHost(kEnv + ERP_SQL_PATH + args + " " + path);
    std::filesystem::remove(path);
    return r.output;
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
    dbengine::testing::ClusterDatabase on("erp_host_server");
    ASSERT_FALSE(on.Cluster.empty()) << "no test cluster: run under CTest's pg fixture (ERP_PG_STATE)";
    const std::string db = " --db '" + on.Conninfo() + "'";
    host_test::Outcome init = host_test::ErpHost(kEnv + ERP_HOST_PATH + " init" + db);
    ASSERT_EQ(init.status, 0) << init.output;
    EXPECT_NE(init.output.find("created the schema and the demo data in the database erp_host_server"),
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

// A product changed and saved on the server and on a folder: its row triggers stamp it and keep its material,
// the change log holds a row per changed column, and the list shows it again.
TEST(ErpHostServer, AProductIsChangedAndSavedThere) {
    dbengine::testing::ClusterDatabase on("erp_host_save");
    ASSERT_FALSE(on.Cluster.empty()) << "no test cluster: run under CTest's pg fixture (ERP_PG_STATE)";
    const std::string db = " --db '" + on.Conninfo() + "'";
    ASSERT_EQ(host_test::ErpHost(kEnv + ERP_HOST_PATH + " init" + db).status, 0);
    const auto folder = std::filesystem::temp_directory_path() / ("erp_pg_server_db_" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    ASSERT_EQ(host_test::ErpHost(kEnv + ERP_HOST_PATH + " init --db " + folder.string()).status, 0);
    const std::string change =
        "select ComboBox2 Iniciado\ntype Word_Search picanha bovina resfriada\nclick btnLocalizar\n"
        "row grdMaterial 0\nclick B_Altera\ntype DBEdit8 PICANHA NOBRE\nclick B_Grava\n"
        "type Word_Search picanha nobre\nclick btnLocalizar\nshow grdMaterial\nclose\n";
    host_test::Outcome saved = Host(db + " open produtos", change),
                       saved_embedded = Host(" --db " + folder.string() + " open produtos", change);
    EXPECT_EQ(saved.status, 0) << saved.output;
    EXPECT_EQ(FirstRow(saved.output),
              "row 0: Desbloqueado | 4001 | PICANHA NOBRE | KG | CARNE IN NATURA | BOVINOS | CORTES | "
              "02013000 | 1 | CAMARA FRIA 01")
        << saved.output;
    EXPECT_EQ(FirstRow(saved.output), FirstRow(saved_embedded.output)) << saved_embedded.output;

    const std::string checks =
        "SELECT DESCRICAO || '|' || USUARIO_ALTERACAO || '|' || NVL2(DATA_ALTERACAO, 'dated', '-') FROM "
        "KORVA_VEN.PRODUTO WHERE CODIGO_PRODUTO = '4001';\n"
        "SELECT DESCRICAO || '|' || USUARIO_ALTERACAO || '|' || NVL2(DATA_ALTERACAO, 'dated', '-') FROM "
        "KORVA_MAT.MATERIAL WHERE CODIGO_MATERIAL = 4001;\n"
        "SELECT NOME_CAMPO || '|' || CHAVE_TABELA || '|' || DECODE(NOME_CAMPO, 'DATA_ALTERACAO', "
        "NVL2(VALOR_ATUAL, 'dated', '-'), VALOR_ANTERIOR || '>' || VALOR_ATUAL) || '|' || USUARIO_ALTERACAO "
        "FROM KORVA.PARAMETRO_LOG WHERE NOME_TABELA = 'KORVA_VEN.PRODUTO' AND USUARIO_ALTERACAO = 'DEMO' ORDER BY "
        "NOME_CAMPO;\n"
        "SELECT COUNT(*) FROM KORVA_MAT.INTEGRACAO_LOG;\n";
    const std::string stored = Sql(db, checks), stored_embedded = Sql(" --db " + folder.string(), checks);
    EXPECT_EQ(stored,
              "PICANHA NOBRE|DEMO|dated\nPICANHA NOBRE|DEMO|dated\n"
              "ALIQUOTA_ICMS|1|>0|DEMO\nDATA_ALTERACAO|1|dated|DEMO\n"
              "DESCRICAO|1|PICANHA BOVINA RESFRIADA>PICANHA NOBRE|DEMO\nDIAS_INCUBACAO|1|>0|DEMO\nSITUACAO|1|>0|DEMO\n"
              "USUARIO_ALTERACAO|1|KORVA>DEMO|DEMO\nUSUARIO_APROVACAO|1|>0|DEMO\n0\n");
    EXPECT_EQ(stored, stored_embedded);
    std::filesystem::remove_all(folder);
}

}  // namespace
