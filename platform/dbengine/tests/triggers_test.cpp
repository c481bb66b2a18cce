// Row triggers registered in C++: what their bodies see and change, the statements they run, and that a
// statement with its triggers stands or falls as one.
#include "platform/dbengine/engine.h"
#include "platform/dbengine/tests/error_code.h"
#include "platform/dbengine/tests/test_config.h"

#include <gtest/gtest.h>

namespace {

using dbengine::Database;
using dbengine::Session;
using dbengine::Trigger;
using dbengine::TriggerRow;
using dbengine::TriggerTiming;
using dbengine::Value;
using dbengine::testing::CodeOf;

// The rows of a query, columns joined by "|", each row ended by ";".
std::string RowsOf(Session& s, const std::string& select) {
    auto q = s.Prepare(select);
    q->Open();
    std::string out;
    while (q->Next()) {
        for (int i = 0; i < q->ColumnCount(); ++i) out += (i ? "|" : "") + q->Get(i).ToString();
        out += ";";
    }
    return out;
}

// A statement with the error it ends in (0: none) and, when it runs, the rows it counts.
struct Outcome {
    const char* name;
    const char* sql;
    int code;
    int64_t rows;
};
void ExpectOutcomes(Session& s, std::initializer_list<Outcome> cases) {
    for (const Outcome& c : cases) {
        SCOPED_TRACE(c.name);
        int64_t rows = -1;
        EXPECT_EQ(CodeOf([&] { rows = s.Execute(c.sql); }), c.code);
        if (c.code == 0) {
            EXPECT_EQ(rows, c.rows);
        }
    }
}

// A part with a version its BEFORE trigger keeps, and a log its AFTER trigger writes on the same session.
class TriggersTest : public ::testing::Test {
protected:
    void SetUp() override {
        db = Database::OpenMemory(dbengine::testing::Config());
        s = db->ConnectOwner();
        for (const char* schema : {"KORVA_MAT", "KORVA_VEN"})
            s->Execute(std::string("CREATE TABLE ") + schema +
                       ".PECA (ID NUMBER(10) NOT NULL, NOME VARCHAR2(60), VERSAO NUMBER(5), CRIADO_POR VARCHAR2(30), "
                       "CRIADO_EM DATE, CONSTRAINT PK_PECA PRIMARY KEY (ID))");
        s->Execute(
            "CREATE TABLE KORVA_RH.PECA_LOG (EVENTO VARCHAR2(1), ID NUMBER(10), ANTES VARCHAR2(60), "
            "DEPOIS VARCHAR2(60), VERSAO NUMBER(5))");
        db->RegisterTrigger({"KORVA_MAT.TBI_PECA", "KORVA_MAT.PECA", TriggerTiming::Before, true, true,
                             [](Session& session, TriggerRow& row) {
                                 if (row.Inserting()) {
                                     row.SetNew("CRIADO_POR", Value::Text(session.User()));
                                     row.SetNew("criado_em", session.QueryValue("SELECT SYSDATE FROM DUAL"));
                                     row.SetNew("VERSAO", Value::Integer(1));
                                 } else {
                                     row.SetNew("VERSAO", Value::Integer(row.Old("VERSAO").AsInteger() + 1));
                                 }
                             }});
        db->RegisterTrigger({"KORVA_MAT.TAI_PECA", "KORVA_MAT.PECA", TriggerTiming::After, true, true,
                             [](Session& session, TriggerRow& row) {
                                 session.Execute("INSERT INTO KORVA_RH.PECA_LOG VALUES (:E, :ID, :ANTES, :DEPOIS, :V)",
                                                 {{"E", Value::Text(row.Inserting() ? "I" : "U")},
                                                  {"ID", row.New("ID")},
                                                  {"ANTES", row.Old("NOME")},
                                                  {"DEPOIS", row.New("NOME")},
                                                  {"V", row.New("VERSAO")}});
                             }});
    }
    std::string Rows(const std::string& select) { return RowsOf(*s, select); }
    std::unique_ptr<Database> db;
    std::unique_ptr<Session> s;
};

TEST_F(TriggersTest, BodiesSeeOldAndNewValuesRowByRowAndBeforeBodiesWriteTheRow) {
    s->Execute("INSERT INTO KORVA_MAT.PECA (ID, NOME, VERSAO, CRIADO_POR) VALUES (1, 'PICANHA', 7, 'OUTRO')");
    s->Execute(
        "INSERT INTO KORVA_MAT.PECA (ID, NOME) SELECT 2, 'ALCATRA' FROM DUAL UNION ALL SELECT 3, 'FRALDA' FROM DUAL");
    EXPECT_EQ(s->Execute("UPDATE KORVA_MAT.PECA SET NOME = NOME || ' X' WHERE ID <= 2"), 2)
        << "the statement's own count";
    s->Execute("BEGIN UPDATE KORVA_MAT.PECA SET NOME = 'FRALDA Y' WHERE ID = 3; END;");

    EXPECT_EQ(
        Rows("SELECT ID, NOME, VERSAO, CRIADO_POR, NVL2(CRIADO_EM, 'stamped', '-') FROM KORVA_MAT.PECA ORDER BY ID"),
        "1|PICANHA X|2|KORVA|stamped;2|ALCATRA X|2|KORVA|stamped;3|FRALDA Y|2|KORVA|stamped;");
    EXPECT_EQ(Rows("SELECT EVENTO, ID, ANTES, DEPOIS, VERSAO FROM KORVA_RH.PECA_LOG ORDER BY EVENTO, ID"),
              "I|1||PICANHA|1;I|2||ALCATRA|1;I|3||FRALDA|1;"
              "U|1|PICANHA|PICANHA X|2;U|2|ALCATRA|ALCATRA X|2;U|3|FRALDA|FRALDA Y|2;");

    // A table of the same name in another schema has no triggers.
    s->Execute("INSERT INTO KORVA_VEN.PECA (ID, NOME) VALUES (1, 'OUTRA')");
    EXPECT_EQ(Rows("SELECT NVL(VERSAO, 0) FROM KORVA_VEN.PECA"), "0;");
    EXPECT_EQ(s->QueryValue("SELECT COUNT(*) FROM KORVA_RH.PECA_LOG").AsInteger(), 6);
}

TEST_F(TriggersTest, AFailingBodyUndoesTheStatementAndWhatItsTriggersDid) {
    db->RegisterTrigger(
        {"KORVA_MAT.TAU_PECA_CHECK", "KORVA_MAT.PECA", TriggerTiming::After, true, true, [](Session&, TriggerRow& row) {
             if (row.New("NOME").AsText() == "RECUSADA") throw dbengine::Error(20001, "peça recusada");
         }});
    struct Case {
        const char* name;
        bool in_transaction;
    };
    for (const Case c : {Case{"each statement committing by itself", false}, Case{"inside a transaction", true}}) {
        SCOPED_TRACE(c.name);
        s->Execute("DELETE KORVA_MAT.PECA");
        s->Execute("DELETE KORVA_RH.PECA_LOG");
        if (c.in_transaction) s->StartTransaction();
        s->Execute("INSERT INTO KORVA_MAT.PECA (ID, NOME) VALUES (1, 'PICANHA')");
        try {
            s->Execute(
                "INSERT INTO KORVA_MAT.PECA (ID, NOME) SELECT 2, 'ALCATRA' FROM DUAL UNION ALL "
                "SELECT 3, 'RECUSADA' FROM DUAL");
            ADD_FAILURE() << "the trigger's error was not raised";
        } catch (const dbengine::Error& e) {
            EXPECT_EQ(e.Code(), 20001);
            EXPECT_EQ(e.Message(),
                      "peça recusada\nORA-04088: error during execution of trigger 'KORVA_MAT.TAU_PECA_CHECK'");
        }
        EXPECT_EQ(s->InTransaction(), c.in_transaction);
        if (c.in_transaction) s->Commit();
        EXPECT_EQ(Rows("SELECT ID FROM KORVA_MAT.PECA"), "1;") << "the earlier statement stays";
        EXPECT_EQ(Rows("SELECT ID FROM KORVA_RH.PECA_LOG"), "1;") << "the failed statement's log rows are gone";
    }
}

// NOT NULL and unique constraints hold for the row as the BEFORE bodies leave it: a body may fill a key the
// statement left empty, and a body that empties or repeats one is refused.
TEST(Triggers, ConstraintsAreCheckedOnTheRowTheBeforeBodiesLeave) {
    auto db = Database::OpenMemory(dbengine::testing::Config());
    auto s = db->ConnectOwner();
    s->Execute(
        "CREATE TABLE KORVA_VEN.LOTE (ID NUMBER(10) NOT NULL, NOME VARCHAR2(30) NOT NULL, SITUACAO VARCHAR2(1) "
        "DEFAULT 'A', CONSTRAINT PK_LOTE PRIMARY KEY (ID))");
    s->Execute("CREATE SEQUENCE KORVA_VEN.SQ_LOTE");
    db->RegisterTrigger({"KORVA_VEN.TBI_LOTE", "KORVA_VEN.LOTE", TriggerTiming::Before, true, false,
                         [](Session& session, TriggerRow& row) {
                             if (row.New("ID").IsNull())
                                 row.SetNew("ID", session.QueryValue("SELECT KORVA_VEN.SQ_LOTE.NEXTVAL FROM DUAL"));
                             if (row.New("NOME").IsNull()) row.SetNew("NOME", row.New("SITUACAO"));
                             if (row.New("NOME").AsText() == "VAZIO") row.SetNew("NOME", Value());
                             if (row.New("NOME").AsText() == "REPETIDO") row.SetNew("ID", Value::Integer(1));
                         }});
    ExpectOutcomes(
        *s, {
                {"the body fills the key", "INSERT INTO KORVA_VEN.LOTE (NOME) VALUES ('PRIMEIRO')", 0, 1},
                {"... of each row",
                 "INSERT INTO KORVA_VEN.LOTE (NOME) SELECT 'B' FROM DUAL UNION ALL SELECT 'C' FROM DUAL", 0, 2},
                {"the body sees the column's default", "INSERT INTO KORVA_VEN.LOTE (ID) VALUES (10)", 0, 1},
                {"a key the body empties", "INSERT INTO KORVA_VEN.LOTE (ID, NOME) VALUES (11, 'VAZIO')", 1400, 0},
                {"a key the body repeats", "INSERT INTO KORVA_VEN.LOTE (ID, NOME) VALUES (12, 'REPETIDO')", 1, 0},
                {"a repeated key the body leaves", "INSERT INTO KORVA_VEN.LOTE (ID, NOME) VALUES (10, 'X')", 1, 0},
            });
    EXPECT_EQ(RowsOf(*s, "SELECT ID, NOME, SITUACAO FROM KORVA_VEN.LOTE ORDER BY ID"),
              "1|PRIMEIRO|A;2|B|A;3|C|A;10|A|A;");
}

// An UPDATE meets the constraints with the rows as its BEFORE bodies leave them, whatever the statement's
// own SET left in them; the bodies see each row's old values and the statement's new ones.
TEST(Triggers, AnUpdateIsCheckedOnTheRowTheBeforeBodiesLeave) {
    auto db = Database::OpenMemory(dbengine::testing::Config());
    auto s = db->ConnectOwner();
    s->Execute(
        "CREATE TABLE KORVA_VEN.LOTE (ID NUMBER(10) NOT NULL, NOME VARCHAR2(30) NOT NULL, SITUACAO VARCHAR2(1), "
        "CONSTRAINT PK_LOTE PRIMARY KEY (ID))");
    s->Execute("CREATE TABLE KORVA_VEN.LOTE_LOG (ID NUMBER(10), ANTES VARCHAR2(30), DEPOIS VARCHAR2(30))");
    for (const char* row : {"1, 'A', 'X'", "2, 'B', 'X'", "3, 'C', 'Y'"})
        s->Execute(std::string("INSERT INTO KORVA_VEN.LOTE VALUES (") + row + ")");
    db->RegisterTrigger(
        {"KORVA_VEN.TBU_LOTE", "KORVA_VEN.LOTE", TriggerTiming::Before, false, true, [](Session&, TriggerRow& row) {
             if (row.New("NOME").IsNull()) row.SetNew("NOME", row.Old("NOME"));
             if (row.New("NOME").AsText() == "VAZIO") row.SetNew("NOME", Value());
             if (row.New("NOME").AsText() == "REPETIDO") row.SetNew("ID", Value::Integer(1));
             if (row.New("NOME").AsText() == "MANTER") {
                 row.SetNew("ID", row.Old("ID"));
                 row.SetNew("NOME", row.Old("NOME"));
             }
         }});
    db->RegisterTrigger({"KORVA_VEN.TAU_LOTE", "KORVA_VEN.LOTE", TriggerTiming::After, false, true,
                         [](Session& session, TriggerRow& row) {
                             session.Execute(
                                 "INSERT INTO KORVA_VEN.LOTE_LOG VALUES (:ID, :ANTES, :DEPOIS)",
                                 {{"ID", row.New("ID")}, {"ANTES", row.Old("NOME")}, {"DEPOIS", row.New("NOME")}});
                         }});
    ExpectOutcomes(
        *s,
        {
            {"the body fills a NOT NULL column the statement emptied", "UPDATE KORVA_VEN.LOTE SET NOME = NULL", 0, 3},
            {"an alias and a correlated subquery",
             "UPDATE KORVA_VEN.LOTE L SET NOME = L.NOME || (SELECT COUNT(*) FROM KORVA_VEN.LOTE O WHERE O.ID <= L.ID) "
             "WHERE L.SITUACAO = 'X' AND L.ID > 0",
             0, 2},
            {"the table's own name qualifies a column",
             "UPDATE KORVA_VEN.LOTE SET NOME = LOTE.NOME || 'Z' WHERE ID = 3", 0, 1},
            {"a key the statement repeats and the body mends",
             "UPDATE KORVA_VEN.LOTE SET ID = 1, NOME = 'MANTER' WHERE ID = 2", 0, 1},
            {"a NOT NULL column the body empties", "UPDATE KORVA_VEN.LOTE SET NOME = 'VAZIO' WHERE ID = 2", 1407, 0},
            {"a key the body repeats", "UPDATE KORVA_VEN.LOTE SET NOME = 'REPETIDO' WHERE ID = 3", 1, 0},
            {"no row", "UPDATE KORVA_VEN.LOTE SET NOME = NULL WHERE ID = 7", 0, 0},
        });
    EXPECT_EQ(RowsOf(*s, "SELECT ID, NOME FROM KORVA_VEN.LOTE ORDER BY ID"), "1|A1;2|B2;3|CZ;");
    EXPECT_EQ(RowsOf(*s, "SELECT ID, ANTES, DEPOIS FROM KORVA_VEN.LOTE_LOG ORDER BY ROWID"),
              "1|A|A;2|B|B;3|C|C;1|A|A1;2|B|B2;3|C|CZ;2|B2|B2;")
        << "each written row's AFTER body, in order; the failed statements left nothing";
}

// The staging tables are made inside the statement's unit, so a failed statement or a rolled back transaction
// takes them away again; the next statement makes them anew.
TEST(Triggers, StagingOutlivesAFailedStatementAndARollback) {
    auto db = Database::OpenMemory(dbengine::testing::Config());
    auto s = db->ConnectOwner();
    s->Execute("CREATE TABLE KORVA_VEN.PECA (ID NUMBER(10) NOT NULL, NOME VARCHAR2(60))");
    db->RegisterTrigger({"KORVA_VEN.TBIU_PECA", "KORVA_VEN.PECA", TriggerTiming::Before, true, true,
                         [](Session&, TriggerRow& row) { row.SetNew("NOME", Value::Text("VISTA")); }});
    EXPECT_EQ(CodeOf([&] { s->Execute("INSERT INTO KORVA_VEN.PECA (NOME) VALUES ('X')"); }), 1400);
    EXPECT_EQ(s->Execute("INSERT INTO KORVA_VEN.PECA (ID) VALUES (1)"), 1);
    s->StartTransaction();
    EXPECT_EQ(s->Execute("UPDATE KORVA_VEN.PECA SET NOME = 'Y'"), 1);
    s->Rollback();
    EXPECT_EQ(s->Execute("UPDATE KORVA_VEN.PECA SET ID = 2"), 1);
    EXPECT_EQ(RowsOf(*s, "SELECT ID, NOME FROM KORVA_VEN.PECA"), "2|VISTA;");
}

// A table's columns are read once, and again once DDL made the table anew.
TEST(Triggers, BodiesSeeTheColumnsOfATableMadeAgain) {
    auto db = Database::OpenMemory(dbengine::testing::Config());
    auto s = db->ConnectOwner();
    db->RegisterTrigger(
        {"KORVA_VEN.TBIU_PECA", "KORVA_VEN.PECA", TriggerTiming::Before, true, true, [](Session&, TriggerRow& row) {
             row.SetNew("NOME", Value::Text(std::to_string(row.Columns().size()) + " columns"));
         }});
    s->Execute("CREATE TABLE KORVA_VEN.PECA (ID NUMBER(10), NOME VARCHAR2(60))");
    s->Execute("INSERT INTO KORVA_VEN.PECA (ID) VALUES (1)");
    s->Execute("UPDATE KORVA_VEN.PECA SET ID = 2");
    EXPECT_EQ(s->QueryValue("SELECT NOME FROM KORVA_VEN.PECA").AsText(), "2 columns");
    s->Execute("DROP TABLE KORVA_VEN.PECA");
    s->Execute("CREATE TABLE KORVA_VEN.PECA (ID NUMBER(10), MARCA VARCHAR2(10), NOME VARCHAR2(60) NOT NULL)");
    s->Execute("INSERT INTO KORVA_VEN.PECA (ID, MARCA) VALUES (1, 'X')");
    s->Execute("UPDATE KORVA_VEN.PECA SET NOME = NULL");
    EXPECT_EQ(s->QueryValue("SELECT MARCA || ' ' || NOME FROM KORVA_VEN.PECA").AsText(), "X 3 columns");
}

TEST(Triggers, MisuseOfTheRowIsAnOracleError) {
    struct Case {
        const char* name;
        TriggerTiming timing;
        std::function<void(Session&, TriggerRow&)> body;
        int code;
    };
    const Case cases[] = {
        {"an AFTER body cannot change new values", TriggerTiming::After,
         [](Session&, TriggerRow& row) { row.SetNew("NOME", Value::Text("X")); }, 4084},
        {"a column the table lacks", TriggerTiming::Before, [](Session&, TriggerRow& row) { row.New("NOME_ERRADO"); },
         904},
        {"a trigger that changes its own table without end", TriggerTiming::After,
         [](Session& session, TriggerRow&) { session.Execute("UPDATE KORVA_VEN.PECA SET NOME = 'DE NOVO'"); }, 36},
        {"COMMIT in a trigger", TriggerTiming::After, [](Session& session, TriggerRow&) { session.Execute("COMMIT"); },
         4092},
        {"ROLLBACK in a trigger", TriggerTiming::Before, [](Session& session, TriggerRow&) { session.Rollback(); },
         4092},
        {"DDL in a trigger commits", TriggerTiming::After,
         [](Session& session, TriggerRow&) { session.Execute("CREATE SEQUENCE KORVA_VEN.SQ_DENTRO"); }, 4092},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto fresh = Database::OpenMemory(dbengine::testing::Config());
        auto session = fresh->ConnectOwner();
        session->Execute("CREATE TABLE KORVA_VEN.PECA (ID NUMBER(10), NOME VARCHAR2(60))");
        session->Execute("INSERT INTO KORVA_VEN.PECA (ID, NOME) VALUES (1, 'PICANHA')");
        fresh->RegisterTrigger({"KORVA_VEN.T_PECA", "KORVA_VEN.PECA", c.timing, false, true, c.body});
        EXPECT_EQ(CodeOf([&] { session->Execute("UPDATE KORVA_VEN.PECA SET NOME = 'ALCATRA'"); }), c.code);
        EXPECT_EQ(session->QueryValue("SELECT NOME FROM KORVA_VEN.PECA").AsText(), "PICANHA")
            << "nothing is left changed";
    }
}

}  // namespace
