// The system's database configuration: every schema of the system, the webhook's tablespace and room for
// more tablespaces in one database.
#include <filesystem>
#include <string>
#include <unistd.h>

#include "host/schema/schema_loader.h"

#include <gtest/gtest.h>

namespace {

TEST(ProjectDatabase, HoldsEverySchemaAndRoomForMoreTablespaces) {
    auto db = host::NewProjectDatabase();
    auto s = db->ConnectOwner();
    const auto& config = host::ProjectDatabaseConfig();
    EXPECT_EQ(config.Schemas.size(), 10u);
    // Schemas that share a file share its table names too, so each test table is named after its schema.
    for (const auto& sf : config.Schemas) s->Execute("CREATE TABLE " + sf.Schema + ".T_" + sf.Schema + " (ID NUMBER)");
    s->Execute("CREATE TABLE KORVA.T_KORVA (ID NUMBER)");
    for (const char* space : {"KORVA_EXTRA1", "KORVA_EXTRA2"})
        s->Execute(std::string("CREATE TABLE KORVA_MAT.") + space + " (ID NUMBER) TABLESPACE " + space);
    for (const auto& sf : config.Schemas) s->Execute("INSERT INTO " + sf.Schema + ".T_" + sf.Schema + " VALUES (1)");
    s->Execute("INSERT INTO KORVA_MAT.INTEGRACAO_LOG (ID_INTEGRACAO_LOG, ID_INTEGRACAO_RECURSO) VALUES (1, 1)");
    s->Execute("INSERT INTO KORVA_MAT.KORVA_EXTRA2 VALUES (1)");
    auto other = db->ConnectOwner();
    EXPECT_EQ(other->QueryValue("SELECT COUNT(*) FROM KORVA_RH.T_KORVA_RH").AsInteger(), 1);
    EXPECT_EQ(other->QueryValue("SELECT COUNT(*) FROM KORVA_MAT.KORVA_EXTRA2").AsInteger(), 1);
}

}  // namespace

namespace {

// The invoice's tables require only the keys their statements name: rows written with just those load, and
// the entry category is one row per its sequential, by which both the invoice and the receipt order join it.
TEST(ProjectDatabase, InvoiceRowsNeedOnlyTheirNamedKeys) {
    auto db = host::NewProjectDatabase();
    auto s = db->ConnectOwner();
    const char* const rows[] = {
        "INSERT INTO KORVA_MAT.CATEGORIA_NOTA_ENTRADA (SEQUENCIAL_CATEGORIA_ENTRADA, POSSUI_RECEPCAO_FISICA) "
        "VALUES (7, 1)",
        "INSERT INTO KORVA_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, SEQUENCIAL_CATEGORIA_ENTRADA) VALUES (1, 7)",
        "INSERT INTO KORVA_MAT.ITEM_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, VALOR_TOTAL) VALUES (1, 10)",
        "INSERT INTO KORVA_MAT.ITEM_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, VALOR_TOTAL) VALUES (1, 20)",
        "INSERT INTO KORVA_FIN.TITULO_PAGAR (SEQUENCIAL_NOTA_ENTRADA, VALOR) VALUES (1, 30)",
    };
    for (const char* sql : rows) {
        SCOPED_TRACE(sql);
        EXPECT_NO_THROW(s->Execute(sql));
    }
    EXPECT_EQ(s->QueryValue("SELECT SUM(VALOR_TOTAL) FROM KORVA_MAT.ITEM_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = 1")
                  .AsInteger(),
              30);
    EXPECT_THROW(s->Execute("INSERT INTO KORVA_MAT.CATEGORIA_NOTA_ENTRADA (SEQUENCIAL_CATEGORIA_ENTRADA) VALUES (7)"),
                 dbengine::Error);
}

}  // namespace

namespace {

// The cooperative's schema has a file of its own, so its rural properties stand beside the ranch schema's
// table of the same name; a folder made while it shared KORVA_AUX keeps it there and still opens.
TEST(ProjectDatabase, TheCooperativesSchemaHasAFileOfItsOwn) {
    const auto& config = host::ProjectDatabaseConfig();
    for (const auto& sf : config.Schemas) {
        if (sf.Schema == "KORVA_COOP") {
            EXPECT_EQ(sf.File, "");
        }
    }
    auto db = host::NewProjectDatabase();
    auto s = db->ConnectOwner();
    s->Execute("INSERT INTO KORVA_PEC.PROPRIEDADE_RURAL (ID_PROPRIEDADE_RURAL, DESCRICAO) VALUES (1, 'Fazenda')");
    s->Execute("INSERT INTO KORVA_COOP.PROPRIEDADE_RURAL (ID_PROPRIEDADE_RURAL, ENDERECO) VALUES (1, 'Estrada')");
    EXPECT_EQ(s->QueryValue("SELECT DESCRICAO FROM KORVA_PEC.PROPRIEDADE_RURAL").ToString(), "Fazenda");
    EXPECT_EQ(s->QueryValue("SELECT ENDERECO FROM KORVA_COOP.PROPRIEDADE_RURAL").ToString(), "Estrada");

    const std::string folder =
        (std::filesystem::temp_directory_path() / ("erp_schema_coop_" + std::to_string(getpid()))).string();
    std::filesystem::remove_all(folder);
    dbengine::DatabaseConfig before = config;
    for (auto& sf : before.Schemas)
        if (sf.Schema == "KORVA_COOP") sf.File = "KORVA_AUX";
    {
        auto old = dbengine::Database::CreateFolder(folder, before);
        old->ConnectOwner()->Execute("CREATE TABLE KORVA_PEC.T_ANTES (ID NUMBER)");
    }
    {
        auto reopened = dbengine::Database::OpenFolder(folder, config);
        auto r = reopened->ConnectOwner();
        r->Execute("INSERT INTO KORVA_PEC.T_ANTES VALUES (1)");
        r->Execute("CREATE TABLE KORVA_COOP.T_DEPOIS (ID NUMBER)");
        EXPECT_EQ(r->QueryValue("SELECT COUNT(*) FROM KORVA_PEC.T_ANTES").AsInteger(), 1);
    }
    EXPECT_FALSE(std::filesystem::exists(folder + "/KORVA_COOP.db")) << "the catalog keeps the schema's file";
    std::filesystem::remove_all(folder);
}

}  // namespace
