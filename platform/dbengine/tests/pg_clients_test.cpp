// Several workstations on one server database: numbers taken under a table lock, two clerks on one row, table
// lock modes, readers beside writers, a deadlock, and a workstation that dies inside its transaction. Each
// client is a process of its own with its own connection, as workstations are.
#include <signal.h>
#include <thread>

#include "platform/dbengine/tests/child_process.h"
#include "platform/dbengine/tests/error_code.h"
#include "platform/dbengine/tests/pg_cluster.h"
#include "platform/dbengine/tests/test_config.h"

namespace {

using dbengine::Database;
using dbengine::Session;
using dbengine::Value;
using dbengine::testing::CodeOf;
using dbengine::testing::Fork;
using dbengine::testing::Join;
using dbengine::testing::Signal;

class PgClients : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(On.Cluster.empty()) << "no test cluster: run under CTest's pg fixture (ERP_PG_STATE)";
        auto db = Open(2000);
        auto s = db->ConnectOwner();
        s->Execute(
            "CREATE TABLE KORVA_MAT.NOTA_SAIDA_SEQUENCIA (CODIGO_EMPRESA NUMBER(6) NOT NULL, "
            "SEQUENCIA_NOTA NUMBER(10))");
        s->Execute(
            "CREATE TABLE KORVA_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA NUMBER(10) PRIMARY KEY, "
            "NOTA_ENTRADA NUMBER(10), USO_INTERNO CHAR(1))");
        s->Execute("CREATE TABLE KORVA_MAT.PRODUTO (ID NUMBER(10) PRIMARY KEY, NOME VARCHAR2(40))");
        s->Execute("CREATE TABLE KORVA_MAT.INTEGRACAO_LOG (ID NUMBER(10), TEXTO VARCHAR2(100))");
        s->Execute("INSERT INTO KORVA_MAT.NOTA_SAIDA_SEQUENCIA VALUES (1, 0)");
        s->Execute("INSERT INTO KORVA_MAT.PRODUTO VALUES (1, 'Costela')");
        s->Execute("INSERT INTO KORVA_MAT.PRODUTO VALUES (2, 'Picanha')");
    }

    // The database as a workstation opens it, with its lock wait.
    std::unique_ptr<Database> Open(int wait_ms) {
        auto db = Database::OpenServer(On.Conninfo(), dbengine::testing::Config());
        db->SetBusyTimeout(wait_ms);
        return db;
    }

    // A workstation of its own: a child process that opens the database and runs `body`.
    pid_t Client(int wait_ms, const std::function<int(Session&)>& body) {
        return Fork([this, wait_ms, body] {
            auto db = Open(wait_ms);
            auto s = db->ConnectOwner();
            return body(*s);
        });
    }

    std::string Nome(Session& s, int id) {
        return s.QueryValue("SELECT NOME FROM KORVA_MAT.PRODUTO WHERE ID = :ID", {{"ID", Value::Integer(id)}}).AsText();
    }

    dbengine::testing::ClusterDatabase On{"clients_" + std::to_string(getpid())};
};

// The invoice numbering's own statements: the lock block, the largest number plus one, the writing block.
int NumberInvoices(Session& s, int first, int count) {
    for (int seq = first; seq < first + count; ++seq) {
        s.StartTransaction();
        s.Execute("Begin lock table korva_mat.nota_saida_sequencia in exclusive mode; End; ");
        const Value next = s.QueryValue(
            "Select Max(sequencia_nota) + 1 proxima_nota from korva_mat.nota_saida_sequencia where codigo_empresa = "
            ":empresa ",
            {{"empresa", Value::Integer(1)}});
        s.Execute(
            " BEGIN UPDATE KORVA_MAT.NOTA_SAIDA_SEQUENCIA SET SEQUENCIA_NOTA = :nota WHERE CODIGO_EMPRESA = :empresa; "
            " UPDATE KORVA_MAT.NOTA_ENTRADA SET USO_INTERNO = 'I', NOTA_ENTRADA = :nota "
            " WHERE SEQUENCIAL_NOTA_ENTRADA = :sequencial_nota_entrada; END; ",
            {{"nota", next}, {"empresa", Value::Integer(1)}, {"sequencial_nota_entrada", Value::Integer(seq)}});
        s.Commit();
    }
    return 0;
}

TEST_F(PgClients, FourClerksNumberInvoicesWithoutDuplicateOrGap) {
    constexpr int kClerks = 4, kEach = 50;
    auto db = Open(2000);
    auto s = db->ConnectOwner();
    {
        s->StartTransaction();
        for (int seq = 1; seq <= kClerks * kEach; ++seq)
            s->Execute("INSERT INTO KORVA_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA) VALUES (:S)",
                       {{"S", Value::Integer(seq)}});
        s->Commit();
    }
    std::vector<pid_t> clerks;
    for (int k = 0; k < kClerks; ++k)
        clerks.push_back(Client(60000, [k](Session& s) { return NumberInvoices(s, k * kEach + 1, kEach); }));
    for (pid_t c : clerks) EXPECT_EQ(Join(c), 0);
    EXPECT_EQ(s->QueryValue("SELECT COUNT(DISTINCT NOTA_ENTRADA) || '|' || MIN(NOTA_ENTRADA) || '|' || "
                            "MAX(NOTA_ENTRADA) FROM KORVA_MAT.NOTA_ENTRADA WHERE USO_INTERNO = 'I'")
                  .AsText(),
              "200|1|200");
    EXPECT_EQ(s->QueryValue("SELECT SEQUENCIA_NOTA FROM KORVA_MAT.NOTA_SAIDA_SEQUENCIA").AsInteger(), 200);
}

// While one clerk's transaction has changed product 1, another's statements on it wait the lock wait and give
// up, or give up at once; everything else goes on without waiting at all.
TEST_F(PgClients, TwoClerksOnOneRowAndEverythingElseBesideThem) {
    auto db_a = Open(2000), db_b = Open(300);
    auto a = db_a->ConnectOwner(), b = db_b->ConnectOwner();
    a->StartTransaction();
    a->Execute("UPDATE KORVA_MAT.PRODUTO SET NOME = 'Costela A' WHERE ID = 1");
    struct Case {
        const char* name;
        const char* sql;
        int code;
    };
    const Case kCases[] = {
        {"a change of the row waits, then gives up", "UPDATE KORVA_MAT.PRODUTO SET NOME = 'B' WHERE ID = 1", 54},
        {"FOR UPDATE NOWAIT gives up at once", "SELECT NOME FROM KORVA_MAT.PRODUTO WHERE ID = 1 FOR UPDATE NOWAIT", 54},
        {"FOR UPDATE WAIT n gives up after n seconds",
         "SELECT NOME FROM KORVA_MAT.PRODUTO WHERE ID = 1 FOR UPDATE WAIT 1", 30006},
        {"FOR UPDATE waits the lock wait", "SELECT NOME FROM KORVA_MAT.PRODUTO WHERE ID = 1 FOR UPDATE", 54},
        {"a reader reads the row", "SELECT NOME FROM KORVA_MAT.PRODUTO WHERE ID = 1", 0},
        {"another row is changed", "UPDATE KORVA_MAT.PRODUTO SET NOME = 'Picanha B' WHERE ID = 2", 0},
        {"another row is locked", "SELECT NOME FROM KORVA_MAT.PRODUTO WHERE ID = 2 FOR UPDATE NOWAIT", 0},
        {"the log of the same schema is written", "INSERT INTO KORVA_MAT.INTEGRACAO_LOG VALUES (1, 'enviado')", 0},
    };
    b->StartTransaction();
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CodeOf([&] { b->Execute(c.sql); }), c.code);
    }
    // The refused statements took nothing of the transaction's own work with them.
    EXPECT_EQ(Nome(*b, 1), "Costela");
    EXPECT_EQ(Nome(*b, 2), "Picanha B");
    b->Commit();

    // Waiting long enough, the second clerk's change comes after the first one's and builds on it.
    Signal asking;
    pid_t second = Client(10000, [&](Session& s) {
        asking.Give();
        s.Execute("UPDATE KORVA_MAT.PRODUTO SET NOME = NOME || ' B' WHERE ID = 1");
        return 0;
    });
    asking.Wait();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    a->Commit();
    EXPECT_EQ(Join(second), 0);
    EXPECT_EQ(Nome(*a, 1), "Costela A B");
    EXPECT_EQ(a->QueryValue("SELECT COUNT(*) FROM KORVA_MAT.INTEGRACAO_LOG").AsInteger(), 1);
}

// Oracle's table lock modes, each held by one clerk's transaction and asked for by another's.
TEST_F(PgClients, TableLockModesConflictAsOraclesDo) {
    auto db_a = Open(2000), db_b = Open(200);
    auto a = db_a->ConnectOwner(), b = db_b->ConnectOwner();
    struct Case {
        const char *held, *asked;
        int code;
    };
    const Case kCases[] = {
        {"EXCLUSIVE", "EXCLUSIVE MODE NOWAIT", 54},
        {"EXCLUSIVE", "ROW SHARE MODE", 54},
        {"ROW EXCLUSIVE", "ROW EXCLUSIVE MODE NOWAIT", 0},
        {"ROW EXCLUSIVE", "SHARE MODE NOWAIT", 54},
        {"SHARE", "SHARE MODE NOWAIT", 0},
        {"SHARE", "ROW EXCLUSIVE MODE NOWAIT", 54},
        {"ROW SHARE", "SHARE UPDATE MODE NOWAIT", 0},
        {"ROW SHARE", "EXCLUSIVE MODE NOWAIT", 54},
        {"SHARE ROW EXCLUSIVE", "ROW SHARE MODE NOWAIT", 0},
        {"SHARE ROW EXCLUSIVE", "SHARE MODE NOWAIT", 54},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.held) + " held, " + c.asked + " asked");
        a->StartTransaction();
        a->Execute(std::string("LOCK TABLE KORVA_MAT.PRODUTO IN ") + c.held + " MODE");
        b->StartTransaction();
        EXPECT_EQ(CodeOf([&] { b->Execute(std::string("LOCK TABLE KORVA_MAT.PRODUTO IN ") + c.asked); }), c.code);
        // Under any table lock, reading goes on.
        EXPECT_EQ(Nome(*b, 2), "Picanha");
        b->Rollback();
        a->Rollback();
    }
    // Outside a transaction a table lock is taken and let go at once: refused while another holds it, and
    // holding nothing afterwards.
    a->StartTransaction();
    a->Execute("LOCK TABLE KORVA_MAT.PRODUTO IN EXCLUSIVE MODE");
    EXPECT_EQ(CodeOf([&] { b->Execute("LOCK TABLE KORVA_MAT.PRODUTO IN EXCLUSIVE MODE NOWAIT"); }), 54);
    a->Commit();
    EXPECT_EQ(CodeOf([&] { b->Execute("LOCK TABLE KORVA_MAT.PRODUTO IN EXCLUSIVE MODE NOWAIT"); }), 0);
    EXPECT_FALSE(b->InTransaction());
    EXPECT_EQ(CodeOf([&] { a->Execute("LOCK TABLE KORVA_MAT.PRODUTO IN EXCLUSIVE MODE NOWAIT"); }), 0);
    EXPECT_EQ(CodeOf([&] { a->Execute("LOCK TABLE KORVA_MAT.PRODUTO IN BIG MODE"); }), 1737);
}

// Two clerks each holding the row the other asks for: one of them gets ORA-00060 (its statement undone, its
// transaction kept until it ends it), and the other then goes on.
TEST_F(PgClients, ADeadlockIsOra00060ForOneOfTheTwo) {
    Signal first_held, second_held;
    auto update = [](Session& s, int id) {
        return CodeOf([&] {
            s.Execute("UPDATE KORVA_MAT.PRODUTO SET NOME = NOME || '+' WHERE ID = :ID", {{"ID", Value::Integer(id)}});
        });
    };
    pid_t other = Client(10000, [&](Session& s) {
        s.StartTransaction();
        if (update(s, 1) != 0) return 1;
        first_held.Give();
        second_held.Wait();
        const int code = update(s, 2);
        code == 0 ? s.Commit() : s.Rollback();
        return code;
    });
    auto db = Open(10000);
    auto s = db->ConnectOwner();
    s->StartTransaction();
    first_held.Wait();
    ASSERT_EQ(update(*s, 2), 0);
    second_held.Give();
    const int mine = update(*s, 1);
    mine == 0 ? s->Commit() : s->Rollback();
    const int theirs = Join(other);
    EXPECT_TRUE((mine == 60 && theirs == 0) || (mine == 0 && theirs == 60)) << mine << " " << theirs;
}

// A workstation killed inside its transaction loses that transaction, its locks with it, and nothing else.
TEST_F(PgClients, AClientKilledMidTransactionLosesItAndNothingElse) {
    Signal inside;
    pid_t doomed = Client(2000, [&](Session& s) {
        s.Execute("INSERT INTO KORVA_MAT.INTEGRACAO_LOG VALUES (1, 'antes')");
        s.StartTransaction();
        s.Execute("INSERT INTO KORVA_MAT.INTEGRACAO_LOG VALUES (2, 'durante')");
        s.Execute("UPDATE KORVA_MAT.PRODUTO SET NOME = 'morto' WHERE ID = 1");
        inside.Give();
        pause();
        return 1;
    });
    inside.Wait();
    kill(doomed, SIGKILL);
    EXPECT_EQ(Join(doomed), -1);
    auto db = Open(10000);
    auto s = db->ConnectOwner();
    EXPECT_EQ(CodeOf([&] { s->Execute("UPDATE KORVA_MAT.PRODUTO SET NOME = 'vivo' WHERE ID = 1"); }), 0);
    EXPECT_EQ(Nome(*s, 1), "vivo");
    EXPECT_EQ(s->QueryValue("SELECT COUNT(*) || '|' || MIN(TEXTO) FROM KORVA_MAT.INTEGRACAO_LOG").AsText(), "1|antes");
}

// The server ending a workstation's connection (it went away, or an administrator ended it) inside a
// transaction: the workstation's statements and its COMMIT fail with the error, and nothing of the transaction
// is kept.
TEST_F(PgClients, AConnectionTheServerEndsLosesItsTransaction) {
    auto db = Open(2000);
    auto s = db->ConnectOwner();
    s->StartTransaction();
    s->Execute("UPDATE KORVA_MAT.PRODUTO SET NOME = 'perdido' WHERE ID = 1");
    dbengine::testing::OnCluster(On.Conninfo(),
                                 "DO $$BEGIN PERFORM pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = "
                                 "current_database() AND pid <> pg_backend_pid(); END$$");
    EXPECT_EQ(CodeOf([&] { Nome(*s, 1); }), 3114);
    EXPECT_NE(CodeOf([&] { s->Commit(); }), 0);
    auto db_after = Open(2000);
    auto after = db_after->ConnectOwner();
    EXPECT_EQ(Nome(*after, 1), "Costela");
}

}  // namespace
