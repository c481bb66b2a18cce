#pragma once
// What both fuzz targets share: an in-memory database with a table, its row triggers, a table with a CLOB, a
// sequence and a routine to reach, and a run that accepts every Oracle error as an answer. Anything else (a crash, a
// sanitizer report, an exception of another kind, a hang) is a finding. Opening a database costs far more than a
// statement, so one serves a few hundred inputs, each in a transaction that is rolled back.
#include <memory>
#include <string>

#include "platform/dbengine/engine.h"
#include "platform/dbengine/tests/test_config.h"

namespace dbengine::fuzz {

inline std::unique_ptr<Database> NewDatabase() {
    auto db = Database::OpenMemory(dbengine::testing::Config());
    db->RegisterRoutine({"KORVA.PKG_TESTE.DOBRO", true, {ArgMode::In}, [](Session&, std::vector<Value>& a) {
                             return Value::Number(a[0].AsNumber() * 2);
                         }});
    // A BEFORE trigger that fills the key, so inserts take the path that checks constraints after it.
    db->RegisterTrigger({"KORVA_MAT.TBI_LOTE", "KORVA_MAT.LOTE", TriggerTiming::Before, true, true,
                         [](Session& session, TriggerRow& row) {
                             if (row.New("ID").IsNull())
                                 row.SetNew("ID", session.QueryValue("SELECT KORVA_MAT.SEQ_LOTE.NEXTVAL FROM DUAL"));
                         }});
    auto s = db->ConnectOwner();
    s->Execute(
        "CREATE TABLE KORVA_MAT.LOTE (ID NUMBER(10) PRIMARY KEY, NOME VARCHAR2(20), DATA DATE, QTD NUMBER(12,2), "
        "PAI NUMBER(10))");
    s->Execute("INSERT INTO KORVA_MAT.LOTE VALUES (1, 'A', DATE '2024-01-31', 2.5, NULL)");
    s->Execute("CREATE SEQUENCE KORVA_MAT.SEQ_LOTE START WITH 100");
    // A CLOB, whose concatenations are not bounded as a text's are.
    s->Execute("CREATE TABLE KORVA_MAT.TEXTO (ID NUMBER(10), C CLOB, V VARCHAR2(4000))");
    s->Execute("INSERT INTO KORVA_MAT.TEXTO VALUES (1, LPAD('c', 4000, 'c'), 'v')");
    return db;
}

inline void RunText(const std::string& text) {
    static std::unique_ptr<Database> db;
    static int uses = 0;
    if (!db || ++uses % 256 == 0) {
        db.reset();
        db = NewDatabase();
    }
    auto s = db->ConnectOwner();
    s->SetAutoCommit(false);
    try {
        auto st = s->Prepare(text);
        if (st->IsQuery()) {
            st->Open();
            for (int rows = 0; rows < 1000 && st->Next(); ++rows)
                for (int i = 0; i < st->ColumnCount(); ++i) (void)st->Get(i).ToString();
        } else {
            st->Execute();
        }
    } catch (const Error&) {
    }
    try {
        s->Rollback();
    } catch (const Error&) {
    }
}

}  // namespace dbengine::fuzz
