// Opening and making a database on a PostgreSQL server: what is refused, and that a refused or failed
// making leaves the server database as it was.
#include "platform/dbengine/tests/error_code.h"
#include "platform/dbengine/tests/pg_cluster.h"
#include "platform/dbengine/tests/test_config.h"

namespace {

using dbengine::Database;
using dbengine::Value;

int64_t Count(dbengine::Session& s, const std::string& sql) {
    return s.QueryValue(sql).AsInteger();
}

TEST(PgServer, TellsAServerFromAFolder) {
    for (const char* server : {"postgresql://db.plant/erp", "postgres://db/erp", "service=plant", "host=/tmp dbname=x"})
        EXPECT_TRUE(Database::IsServerConnection(server)) << server;
    for (const char* folder : {"/srv/erp", "erp", "./a=b", "C:plant"})
        EXPECT_FALSE(Database::IsServerConnection(folder)) << folder;
}

TEST(PgServer, RefusesAPasswordInTheConnectionStringAndNeverShowsIt) {
    try {
        Database::OpenServer("postgresql://erp:s3cret@localhost/plant", dbengine::testing::Config());
        FAIL() << "opened";
    } catch (const dbengine::Error& e) {
        EXPECT_EQ(e.Code(), 1034);
        EXPECT_EQ(std::string(e.what()).find("s3cret"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("password file"), std::string::npos) << e.what();
    }
}

TEST(PgServer, MakesADatabaseOnceAndKeepsWhatItHolds) {
    dbengine::testing::ClusterDatabase on("made_once");
    ASSERT_FALSE(on.Cluster.empty()) << "no test cluster: run under CTest's pg fixture (ERP_PG_STATE)";
    Database::CreateServer(on.Conninfo(), dbengine::testing::Config(), [](Database& db) {
        auto s = db.ConnectOwner();
        s->Execute("CREATE TABLE KORVA_MAT.PESO (ID NUMBER(6) PRIMARY KEY, KG NUMBER(8,3))");
        s->Execute("INSERT INTO KORVA_MAT.PESO VALUES (1, 2.5)");
        s->Commit();
    });
    try {
        Database::CreateServer(on.Conninfo(), dbengine::testing::Config(), [](Database&) { FAIL() << "built again"; });
        FAIL() << "made twice";
    } catch (const dbengine::Error& e) {
        EXPECT_EQ(e.Code(), 955);
        EXPECT_NE(std::string(e.what()).find("already holds"), std::string::npos) << e.what();
    }
    auto db = Database::OpenServer(on.Conninfo(), dbengine::testing::Config());
    auto s = db->ConnectOwner();
    EXPECT_EQ(Count(*s, "SELECT COUNT(*) FROM KORVA_MAT.PESO WHERE KG = 2.5"), 1);
}

TEST(PgServer, AFailedMakingRemovesWhatItMade) {
    dbengine::testing::ClusterDatabase on("made_failed");
    ASSERT_FALSE(on.Cluster.empty()) << "no test cluster: run under CTest's pg fixture (ERP_PG_STATE)";
    EXPECT_THROW(Database::CreateServer(on.Conninfo(), dbengine::testing::Config(),
                                        [](Database& db) {
                                            auto s = db.ConnectOwner();
                                            s->Execute("CREATE TABLE KORVA_MAT.PESO (ID NUMBER(6))");
                                            s->Execute("SELECT * FROM KORVA_MAT.NADA");
                                        }),
                 dbengine::Error);
    // Made again from nothing: the first attempt left no schema behind.
    Database::CreateServer(on.Conninfo(), dbengine::testing::Config(), [](Database& db) {
        auto s = db.ConnectOwner();
        s->Execute("CREATE TABLE KORVA_MAT.PESO (ID NUMBER(6))");
    });
}

// The same failures as the embedded engine's, with the same codes and texts.
TEST(PgServer, ConstraintFailuresAreTheEngineErrors) {
    dbengine::testing::ClusterDatabase on("errors");
    ASSERT_FALSE(on.Cluster.empty()) << "no test cluster: run under CTest's pg fixture (ERP_PG_STATE)";
    auto db = Database::OpenServer(on.Conninfo(), dbengine::testing::Config());
    auto s = db->ConnectOwner();
    s->Execute("CREATE TABLE KORVA_MAT.P (ID NUMBER(6) NOT NULL, NOME VARCHAR2(5), CONSTRAINT PK_P PRIMARY KEY (ID))");
    s->Execute("INSERT INTO KORVA_MAT.P VALUES (1, 'a')");
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"INSERT INTO KORVA_MAT.P VALUES (1, 'b')", "ORA-00001: unique constraint (KORVA_MAT.PK_P) violated"},
        {"INSERT INTO KORVA_MAT.P (NOME) VALUES ('b')",
         "ORA-01400: cannot insert NULL into (\"KORVA_MAT\".\"P\".\"ID\")"},
        {"UPDATE KORVA_MAT.P SET ID = NULL", "ORA-01407: cannot update (\"KORVA_MAT\".\"P\".\"ID\") to NULL"},
        {"SELECT * FROM KORVA_MAT.NADA", "ORA-00942: table or view does not exist"},
        {"SELECT 1 / 0 FROM DUAL", "ORA-01476: divisor is equal to zero"},
    };
    for (const auto& [sql, text] : cases) {
        try {
            s->Execute(sql);
            ADD_FAILURE() << sql << ": ran";
        } catch (const dbengine::Error& e) {
            EXPECT_EQ(std::string(e.what()), text) << sql;
        }
    }
    // The failed statements undid themselves alone: the transaction and its row go on.
    s->SetAutoCommit(false);
    s->Execute("INSERT INTO KORVA_MAT.P VALUES (2, 'c')");
    EXPECT_THROW(s->Execute("INSERT INTO KORVA_MAT.P VALUES (2, 'd')"), dbengine::Error);
    s->Commit();
    EXPECT_EQ(Count(*s, "SELECT COUNT(*) FROM KORVA_MAT.P"), 2);
}

// CONNECT BY on the server: the hierarchy's rows in its order with their levels, a loop refused as on the
// embedded engine and left out under NOCYCLE.
TEST(PgServer, ConnectByWalksTheHierarchy) {
    dbengine::testing::ClusterDatabase on("connect_by");
    ASSERT_FALSE(on.Cluster.empty()) << "no test cluster: run under CTest's pg fixture (ERP_PG_STATE)";
    auto db = Database::OpenServer(on.Conninfo(), dbengine::testing::Config());
    auto s = db->ConnectOwner();
    s->Execute("CREATE TABLE KORVA_MAT.ITEM (ID NUMBER(6), PAI NUMBER(6), NOME VARCHAR2(10))");
    for (const char* row : {"1, NULL, 'a'", "2, 1, 'b'", "3, 2, 'c'", "4, 1, 'd'"})
        s->Execute(std::string("INSERT INTO KORVA_MAT.ITEM VALUES (") + row + ")");
    // Each row as its level and name, in the hierarchy's order.
    auto walk = [&](const std::string& connect) {
        auto q = s->Prepare("SELECT LEVEL, NOME FROM KORVA_MAT.ITEM " + connect);
        q->Open();
        std::string walked;
        while (q->Next()) walked += q->Get(0).ToString() + q->Get(1).ToString() + ",";
        return walked;
    };
    EXPECT_EQ(walk("START WITH PAI IS NULL CONNECT BY PRIOR ID = PAI"), "1a,2b,3c,2d,");
    s->Execute("UPDATE KORVA_MAT.ITEM SET PAI = 3 WHERE ID = 1");
    try {
        walk("START WITH ID = 1 CONNECT BY PRIOR ID = PAI");
        FAIL() << "a loop was walked";
    } catch (const dbengine::Error& e) {
        EXPECT_EQ(std::string(e.what()), "ORA-01436: CONNECT BY loop in user data");
    }
    EXPECT_EQ(walk("START WITH ID = 1 CONNECT BY NOCYCLE PRIOR ID = PAI"), "1a,2b,3c,2d,");
}

// Roles are the cluster's, not one database's: a test's own names, dropped after its database.
struct ServerRoles {
    std::vector<std::string> Names;
    ~ServerRoles() {
        const std::string cluster = dbengine::testing::ClusterConninfo();
        for (const std::string& n : Names)
            if (!cluster.empty()) dbengine::testing::OnCluster(cluster, "DROP ROLE IF EXISTS \"" + n + "\"");
    }
};

// The rows of a query on the cluster's own connection, as text.
std::string OnServer(const std::string& conninfo, const std::string& sql) {
    PGconn* c = PQconnectdb(conninfo.c_str());
    PGresult* r = PQexec(c, sql.c_str());
    std::string v = PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) == 1 ? PQgetvalue(r, 0, 0) : "";
    PQclear(r);
    PQfinish(c);
    return v;
}

// A clerk logs in as a login role of their own, which the server authenticates (the test cluster asks for the
// password in this database); alone it reaches none of the system's tables, and the system's role, enabled
// with its password, gives the system's work and no more.
TEST(PgServer, AClerkLogsInAsALoginRoleOfTheirOwn) {
    using dbengine::testing::CodeOf;
    const std::string clerk = "CAIXA_" + std::to_string(getpid()), role = "PAPEL_" + std::to_string(getpid());
    ServerRoles roles{{clerk, role}};
    dbengine::testing::ClusterDatabase on("erp_logins");
    ASSERT_FALSE(on.Cluster.empty()) << "no test cluster: run under CTest's pg fixture (ERP_PG_STATE)";
    auto db = Database::OpenServer(on.Conninfo(), dbengine::testing::Config());
    {
        auto owner = db->ConnectOwner();
        owner->Execute(
            "CREATE TABLE KORVA.USUARIO (USUARIO VARCHAR2(30) PRIMARY KEY, SENHA_HASH VARCHAR2(128), "
            "SENHA_SAL VARCHAR2(64), ATIVO NUMBER(1) DEFAULT 1)");
        owner->Execute(
            "CREATE TABLE KORVA.PAPEL (PAPEL VARCHAR2(30) PRIMARY KEY, SENHA_HASH VARCHAR2(128), "
            "SENHA_SAL VARCHAR2(64))");
        owner->Execute("CREATE TABLE KORVA.USUARIO_PAPEL (USUARIO VARCHAR2(30), PAPEL VARCHAR2(30))");
        owner->Execute("CREATE TABLE KORVA_MAT.PESO (ID NUMBER(6), KG NUMBER(8,3))");
        owner->Execute("CREATE SEQUENCE KORVA_MAT.SQ_PESO");
        owner->Execute("INSERT INTO KORVA_MAT.PESO VALUES (1, 2.5)");
    }
    db->CreateUser(clerk, "senha do caixa");
    db->CreateRole(role, "senha do papel");
    db->GrantRole(clerk, role);
    EXPECT_EQ(OnServer(on.Conninfo(), "SELECT left(rolpassword, 14) FROM pg_authid WHERE rolname = '" + clerk + "'"),
              "SCRAM-SHA-256$");

    EXPECT_EQ(CodeOf([&] { db->Connect(clerk, "senha errada"); }), 1017);
    EXPECT_EQ(CodeOf([&] { db->Connect("NINGUEM_" + std::to_string(getpid()), "senha do caixa"); }), 1017);
    auto s = db->Connect(clerk, "senha do caixa");
    EXPECT_EQ(s->QueryValue("SELECT USER FROM DUAL").AsText(), clerk);
    EXPECT_EQ(CodeOf([&] { s->QueryValue("SELECT KG FROM KORVA_MAT.PESO"); }), 1031);
    EXPECT_EQ(CodeOf([&] { s->SetRole(role, "senha errada"); }), 1979);
    EXPECT_EQ(CodeOf([&] { s->QueryValue("SELECT KG FROM KORVA_MAT.PESO"); }), 1031);
    s->SetRole(role, "senha do papel");
    EXPECT_EQ(s->QueryValue("SELECT KG FROM KORVA_MAT.PESO").AsText(), "2.5");
    EXPECT_EQ(s->Execute("INSERT INTO KORVA_MAT.PESO VALUES (KORVA_MAT.SQ_PESO.NEXTVAL, 3)"), 1);
    EXPECT_EQ(CodeOf([&] { s->Execute("CREATE TABLE KORVA_MAT.OUTRA (ID NUMBER(6))"); }), 1031);
    // The user table, which every clerk reads, holds nothing of the clerk's password; the server's own does.
    EXPECT_EQ(CodeOf([&] { s->Execute("ALTER USER " + clerk + " IDENTIFIED BY outra"); }), 1031);
    s.reset();

    db->ConnectOwner()->Execute("ALTER USER " + clerk + " IDENTIFIED BY \"nova senha\"");
    EXPECT_EQ(CodeOf([&] { db->Connect(clerk, "senha do caixa"); }), 1017);
    EXPECT_EQ(CodeOf([&] { db->Connect(clerk, "nova senha"); }), 0);
    // A workstation opens the database as the clerk's login (its password from libpq's environment), and one
    // whose engine functions are another version's is refused there with what to do.
    setenv("PGPASSWORD", "nova senha", 1);
    const std::string as_clerk = on.Conninfo() + " user=" + clerk;
    EXPECT_EQ(CodeOf([&] { Database::OpenServer(as_clerk, dbengine::testing::Config()); }), 0);
    dbengine::testing::OnCluster(on.Conninfo(), "UPDATE dbengine.catalog SET payload = 'outra' WHERE kind = 'engine'");
    try {
        Database::OpenServer(as_clerk, dbengine::testing::Config());
        ADD_FAILURE() << "opened";
    } catch (const dbengine::Error& e) {
        EXPECT_EQ(e.Code(), 1034);
        EXPECT_NE(std::string(e.what()).find("owner opens it once"), std::string::npos) << e.what();
    }
    unsetenv("PGPASSWORD");
    EXPECT_EQ(CodeOf([&] { Database::OpenServer(on.Conninfo(), dbengine::testing::Config()); }), 0);
    db->ConnectOwner()->Execute("UPDATE KORVA.USUARIO SET ATIVO = 0 WHERE USUARIO = :U", {{"U", Value::Text(clerk)}});
    EXPECT_EQ(CodeOf([&] { db->Connect(clerk, "nova senha"); }), 28000);
}

}  // namespace

namespace {

// A bound value passed through DECODE or NVL into a column is read in the column's type, a NULL included
// (the server cannot tell the type of a NULL it only compares), on both backends alike.
TEST(PgServer, ValuesADecodeWritesTakeTheColumnsType) {
    dbengine::testing::ClusterDatabase on("decode_values");
    ASSERT_FALSE(on.Cluster.empty()) << "no test cluster: run under CTest's pg fixture (ERP_PG_STATE)";
    const struct {
        const char* name;
        dbengine::Value x;
        std::string stored;
    } cases[] = {
        {"NULL becomes the default", dbengine::Value(), "0|7"},
        {"a number stays", dbengine::Value::Integer(5), "5|5"},
        {"text is read as a number in the session's format", dbengine::Value::Text("2.5"), "2.5|2.5"},
    };
    auto server = Database::OpenServer(on.Conninfo(), dbengine::testing::Config());
    auto memory = Database::OpenMemory(dbengine::testing::Config());
    for (Database* db : {server.get(), memory.get()}) {
        auto s = db->ConnectOwner();
        s->Execute("CREATE TABLE KORVA_MAT.D (ID NUMBER(6), N NUMBER(12,2), M NUMBER(12,2))");
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (db == server.get() ? " (server)" : " (embedded)"));
            s->Execute("DELETE FROM KORVA_MAT.D");
            s->Execute("INSERT INTO KORVA_MAT.D (ID, N, M) VALUES (1, DECODE(:X, NULL, 0, :X), NVL(:X, 7))",
                       {{"X", c.x}});
            EXPECT_EQ(s->QueryValue("SELECT N || '|' || M FROM KORVA_MAT.D").AsText(), c.stored);
            s->Execute("UPDATE KORVA_MAT.D SET N = NULL, M = NULL");
            s->Execute("UPDATE KORVA_MAT.D SET N = DECODE(:X, NULL, 0, :X), M = NVL(:X, 7) WHERE ID = 1", {{"X", c.x}});
            EXPECT_EQ(s->QueryValue("SELECT N || '|' || M FROM KORVA_MAT.D").AsText(), c.stored);
        }
    }
}

}  // namespace
