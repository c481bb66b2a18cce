// The system's database configuration: every schema of the system, the webhook's tablespace and room for
// more tablespaces in one database.
#include <string>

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
