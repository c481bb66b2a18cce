// The engine against the same work done natively on SQLite in the same run; each benchmark reports
// "ratio" = engine time / native time and fails when a result is wrong.
#include <chrono>
#include <cmath>
#include <filesystem>
#include <stdlib.h>
#include <string>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include "platform/dbengine/engine.h"
#include "platform/dbengine/tests/test_config.h"

#include <benchmark/benchmark.h>
#include <linux/perf_event.h>
#include <sqlite3.h>

namespace {

using Clock = std::chrono::steady_clock;
using dbengine::Value;

constexpr int kRows = 10000;

double Seconds(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

// The work one side of a comparison did: wall seconds, this thread's processor seconds and, where the
// machine lets a program count them, the instructions it ran in user space (0 where it cannot: a virtual
// machine without hardware counters).
struct Work {
    double Wall = 0, Cpu = 0, Instructions = 0;
};
class WorkMeter {
public:
    WorkMeter() {
        perf_event_attr a{};
        a.type = PERF_TYPE_HARDWARE;
        a.size = sizeof a;
        a.config = PERF_COUNT_HW_INSTRUCTIONS;
        a.exclude_kernel = 1;
        a.exclude_hv = 1;
        FCounter = int(syscall(SYS_perf_event_open, &a, 0, -1, -1, 0));
    }
    ~WorkMeter() {
        if (FCounter >= 0) close(FCounter);
    }
    WorkMeter(const WorkMeter&) = delete;
    WorkMeter& operator=(const WorkMeter&) = delete;
    template <class F>
    void Add(Work& w, F&& f) const {
        const double c0 = Cpu(), i0 = Instructions();
        const auto t0 = Clock::now();
        f();
        const auto t1 = Clock::now();
        w.Instructions += Instructions() - i0;
        w.Cpu += Cpu() - c0;
        w.Wall += Seconds(t0, t1);
    }

private:
    static double Cpu() {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
    }
    double Instructions() const {
        uint64_t v = 0;
        if (FCounter < 0 || read(FCounter, &v, sizeof v) != sizeof v) return 0;
        return double(v);
    }
    int FCounter = -1;
};
// "ratio" of wall time, "cpu_ratio" of processor time and "instruction_ratio" where instructions count.
void Ratios(benchmark::State& state, const Work& engine, const Work& native) {
    state.counters["ratio"] = engine.Wall / native.Wall;
    state.counters["cpu_ratio"] = engine.Cpu / native.Cpu;
    if (native.Instructions > 0) state.counters["instruction_ratio"] = engine.Instructions / native.Instructions;
}

// The native side keeps its table in the same kind of storage as the engine's in-memory databases (a
// file in a private temporary folder, journal in memory, nothing synced), so the ratio measures the
// engine's own work.
struct NativeFolder {
    std::string Path;
    NativeFolder() {
        char pattern[] = "/tmp/dbengine-native-XXXXXX";
        Path = mkdtemp(pattern) ? pattern : "/tmp";
    }
    ~NativeFolder() { std::filesystem::remove_all(Path); }
};
sqlite3* NativeWithRows(int rows) {
    static NativeFolder folder;
    static int counter = 0;
    std::string uri = folder.Path + "/native_" + std::to_string(++counter) + ".db";
    sqlite3* db = nullptr;
    sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    sqlite3_exec(db, "PRAGMA journal_mode = MEMORY; PRAGMA synchronous = OFF", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "CREATE TABLE PRODUTO (CODIGO NUMBER(10) PRIMARY KEY, NOME VARCHAR2(60), PRECO NUMBER(12,2))",
                 nullptr, nullptr, nullptr);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* ins = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO PRODUTO VALUES (?1, ?2, ?3)", -1, &ins, nullptr);
    for (int i = 1; i <= rows; ++i) {
        std::string name = "Produto " + std::to_string(i);
        sqlite3_bind_int64(ins, 1, i);
        sqlite3_bind_text(ins, 2, name.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_double(ins, 3, i * 1.25);
        sqlite3_step(ins);
        sqlite3_reset(ins);
    }
    sqlite3_finalize(ins);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    return db;
}

// Rows 1 to n of the product table, bound through one prepared statement in one transaction.
void InsertRows(dbengine::Session& s, int rows) {
    s.StartTransaction();
    auto ins = s.Prepare("INSERT INTO KORVA_MAT.PRODUTO (CODIGO, NOME, PRECO) VALUES (:CODIGO, :NOME, :PRECO)");
    for (int i = 1; i <= rows; ++i) {
        ins->Bind("CODIGO", Value::Integer(i));
        ins->Bind("NOME", Value::Text("Produto " + std::to_string(i)));
        ins->Bind("PRECO", Value::Number(i * 1.25));
        ins->Execute();
    }
    s.Commit();
}

std::unique_ptr<dbengine::Session> EngineWithRows(dbengine::Database& db, int rows) {
    auto s = db.ConnectOwner();
    s->Execute("CREATE TABLE KORVA_MAT.PRODUTO (CODIGO NUMBER(10) PRIMARY KEY, NOME VARCHAR2(60), PRECO NUMBER(12,2))");
    InsertRows(*s, rows);
    return s;
}

// A primary-key SELECT with a bound key: the engine prepares the Oracle text each time (translation
// and statement caches), natively one prepared statement is reused.
struct KeyLookup {
    sqlite3* Native = NativeWithRows(kRows);
    std::unique_ptr<dbengine::Database> Db = dbengine::Database::OpenMemory(dbengine::testing::Config());
    std::unique_ptr<dbengine::Session> S = EngineWithRows(*Db, kRows);
    sqlite3_stmt* Q = nullptr;
    const std::string Oracle = "SELECT CODIGO, NOME, PRECO FROM KORVA_MAT.PRODUTO WHERE CODIGO = :CODIGO";
    KeyLookup() {
        sqlite3_prepare_v2(Native, "SELECT CODIGO, NOME, PRECO FROM PRODUTO WHERE CODIGO = ?1", -1, &Q, nullptr);
    }
    ~KeyLookup() {
        sqlite3_finalize(Q);
        sqlite3_close(Native);
    }
    KeyLookup(const KeyLookup&) = delete;
    KeyLookup& operator=(const KeyLookup&) = delete;
};

void BM_PrimaryKeySelect(benchmark::State& state) {
    KeyLookup k;
    sqlite3_stmt* q = k.Q;
    auto& s = k.S;
    const std::string& oracle = k.Oracle;
    double native_s = 0, engine_s = 0;
    int64_t key = 1;
    for (auto _ : state) {
        key = key % kRows + 1;
        auto t0 = Clock::now();
        sqlite3_bind_int64(q, 1, key);
        if (sqlite3_step(q) != SQLITE_ROW) state.SkipWithError("native row missing");
        std::string name(reinterpret_cast<const char*>(sqlite3_column_text(q, 1)));
        double price = sqlite3_column_double(q, 2);
        int64_t code = sqlite3_column_int64(q, 0);
        sqlite3_reset(q);
        auto t1 = Clock::now();
        auto st = s->Prepare(oracle);
        st->Bind("CODIGO", Value::Integer(key));
        st->Open();
        if (!st->Next()) state.SkipWithError("engine row missing");
        Value c = st->Get(0), n = st->Get(1), p = st->Get(2);
        auto t2 = Clock::now();
        if (c.AsInteger() != code || n.AsText() != name || p.AsNumber() != price) state.SkipWithError("results differ");
        native_s += Seconds(t0, t1);
        engine_s += Seconds(t1, t2);
    }
    state.counters["ratio"] = engine_s / native_s;
}
BENCHMARK(BM_PrimaryKeySelect)->Iterations(200000);

// The same primary-key SELECT inside an open transaction on both sides, in batches of 1,000 keys, so
// taking and dropping SQLite's file lock for each statement does not hide the engine's own work; also in
// processor time and instructions.
void BM_PrimaryKeySelectInTransaction(benchmark::State& state) {
    constexpr int kBatch = 1000;
    KeyLookup k;
    sqlite3* native = k.Native;
    sqlite3_stmt* q = k.Q;
    auto& s = k.S;
    const std::string& oracle = k.Oracle;
    sqlite3_exec(native, "BEGIN", nullptr, nullptr, nullptr);
    s->StartTransaction();
    WorkMeter meter;
    Work native_w, engine_w;
    int64_t first = 1;
    double native_sum = 0, engine_sum = 0;
    for (auto _ : state) {
        meter.Add(native_w, [&] {
            for (int64_t key = first; key < first + kBatch; ++key) {
                sqlite3_bind_int64(q, 1, key);
                if (sqlite3_step(q) != SQLITE_ROW) state.SkipWithError("native row missing");
                native_sum += sqlite3_column_double(q, 2) + double(sqlite3_column_bytes(q, 1));
                sqlite3_reset(q);
            }
        });
        meter.Add(engine_w, [&] {
            for (int64_t key = first; key < first + kBatch; ++key) {
                auto st = s->Prepare(oracle);
                st->Bind("CODIGO", Value::Integer(key));
                st->Open();
                if (!st->Next()) state.SkipWithError("engine row missing");
                engine_sum += st->Get(2).AsNumber() + double(st->Get(1).AsText().size());
            }
        });
        first = first % (kRows - kBatch) + 1;
    }
    if (native_sum != engine_sum) state.SkipWithError("results differ");
    s->Commit();
    sqlite3_exec(native, "COMMIT", nullptr, nullptr, nullptr);
    Ratios(state, engine_w, native_w);
}
BENCHMARK(BM_PrimaryKeySelectInTransaction)->Iterations(200)->Unit(benchmark::kMillisecond);

// A three-table join grouped with SUM over NUMBER(p,s) columns: the engine's own SUM and product (each
// result rounded to 15 digits) against SQLite's. Goal: at most 1.5 times native.
void BM_GroupBySum(benchmark::State& state) {
    constexpr int kGroups = 20, kProducts = 2000, kItems = 50000;
    static NativeFolder folder;
    sqlite3* native = nullptr;
    sqlite3_open_v2((folder.Path + "/group_by.db").c_str(), &native, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                    nullptr);
    sqlite3_exec(native, "PRAGMA journal_mode = MEMORY; PRAGMA synchronous = OFF", nullptr, nullptr, nullptr);
    auto db = dbengine::Database::OpenMemory(dbengine::testing::Config());
    auto s = db->ConnectOwner();
    const char* tables[] = {"GRUPO (ID NUMBER(4) PRIMARY KEY, NOME VARCHAR2(30), META NUMBER(12,2))",
                            "ARTIGO (CODIGO NUMBER(10) PRIMARY KEY, GRUPO NUMBER(4), PRECO NUMBER(12,2))",
                            "ITEM (ID NUMBER(10) PRIMARY KEY, ARTIGO NUMBER(10), QUANTIDADE NUMBER(12,3))"};
    for (const char* t : tables) {
        sqlite3_exec(native, (std::string("CREATE TABLE ") + t).c_str(), nullptr, nullptr, nullptr);
        s->Execute(std::string("CREATE TABLE KORVA_MAT.") + t);
    }
    sqlite3_exec(native, "BEGIN", nullptr, nullptr, nullptr);
    s->StartTransaction();
    auto fill = [&](const std::string& table, int rows, auto&& row) {
        sqlite3_stmt* ins = nullptr;
        sqlite3_prepare_v2(native, ("INSERT INTO " + table + " VALUES (?1, ?2, ?3)").c_str(), -1, &ins, nullptr);
        auto st = s->Prepare("INSERT INTO KORVA_MAT." + table + " VALUES (:A, :B, :C)");
        for (int i = 1; i <= rows; ++i) {
            auto [b, c] = row(i);
            sqlite3_bind_int64(ins, 1, i);
            b.IsNull() ? sqlite3_bind_text(ins, 2, ("Grupo " + std::to_string(i)).c_str(), -1, SQLITE_TRANSIENT)
                       : sqlite3_bind_int64(ins, 2, b.AsInteger());
            c.IsNull() ? sqlite3_bind_null(ins, 3) : sqlite3_bind_double(ins, 3, c.AsNumber());
            sqlite3_step(ins);
            sqlite3_reset(ins);
            st->Bind("A", Value::Integer(i));
            st->Bind("B", b.IsNull() ? Value::Text("Grupo " + std::to_string(i)) : b);
            st->Bind("C", c);
            st->Execute();
        }
        sqlite3_finalize(ins);
    };
    fill("GRUPO", kGroups, [](int) { return std::pair{Value(), Value()}; });
    fill("ARTIGO", kProducts, [](int i) {
        return std::pair{Value::Integer(i % kGroups + 1), Value::Number((i % 997) * 0.25 + 0.99)};
    });
    fill("ITEM", kItems, [](int i) {
        return std::pair{Value::Integer(i % kProducts + 1), Value::Number((i % 1013) * 0.125 + 0.001)};
    });
    sqlite3_exec(native, "COMMIT", nullptr, nullptr, nullptr);
    s->Commit();
    const std::string select =
        "SELECT G.NOME, SUM(I.QUANTIDADE * A.PRECO) TOTAL, COUNT(*) ITENS FROM %ITEM I, %ARTIGO A, %GRUPO G "
        "WHERE A.CODIGO = I.ARTIGO AND G.ID = A.GRUPO GROUP BY G.NOME ORDER BY G.NOME";
    auto qualified = [&](const std::string& schema) {
        std::string t = select;
        for (size_t p = t.find('%'); p != std::string::npos; p = t.find('%')) t.replace(p, 1, schema);
        return t;
    };
    sqlite3_stmt* q = nullptr;
    sqlite3_prepare_v2(native, qualified("").c_str(), -1, &q, nullptr);
    const std::string oracle = qualified("KORVA_MAT.");
    WorkMeter meter;
    Work native_w, engine_w;
    for (auto _ : state) {
        std::vector<double> native_totals, engine_totals;
        meter.Add(native_w, [&] {
            while (sqlite3_step(q) == SQLITE_ROW) native_totals.push_back(sqlite3_column_double(q, 1));
            sqlite3_reset(q);
        });
        meter.Add(engine_w, [&] {
            auto st = s->Prepare(oracle);
            st->Open();
            while (st->Next()) engine_totals.push_back(st->Get(1).AsNumber());
        });
        if (native_totals.size() != size_t(kGroups) || engine_totals.size() != native_totals.size())
            state.SkipWithError("groups missing");
        for (size_t g = 0; g < engine_totals.size() && g < native_totals.size(); ++g)
            if (std::fabs(engine_totals[g] - native_totals[g]) > 1e-6 * std::fabs(native_totals[g]))
                state.SkipWithError("totals differ");
    }
    Ratios(state, engine_w, native_w);
    sqlite3_finalize(q);
    sqlite3_close(native);
}
BENCHMARK(BM_GroupBySum)->Iterations(20)->Unit(benchmark::kMillisecond);

// NEXTVAL as the host asks for it (SELECT ... NEXTVAL FROM DUAL) on a database in a folder: a sequence with
// CACHE 100 (one durable catalog write every 100 numbers) and the same in memory against a native INSERT of a
// row inside an open transaction; a NOCACHE one (one durable catalog write a number) against a native
// single-row transaction committed to the disk.
void BM_NextVal(benchmark::State& state) {
    constexpr int kCached = 5000, kDurable = 50;
    static NativeFolder folder;
    const std::string dir = folder.Path + "/nextval";
    std::filesystem::remove_all(dir);
    auto db = dbengine::Database::CreateFolder(dir, dbengine::testing::Config());
    auto s = db->ConnectOwner();
    s->Execute("CREATE SEQUENCE KORVA.SQ_COM_CACHE START WITH 1 INCREMENT BY 1 CACHE 100");
    s->Execute("CREATE SEQUENCE KORVA.SQ_SEM_CACHE START WITH 1 INCREMENT BY 1 NOCACHE");
    sqlite3* native = nullptr;
    sqlite3_open_v2((folder.Path + "/nextval_native.db").c_str(), &native, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                    nullptr);
    sqlite3_exec(native, "CREATE TABLE NUMERO (ID INTEGER PRIMARY KEY, VALOR INTEGER)", nullptr, nullptr, nullptr);
    sqlite3_stmt* ins = nullptr;
    sqlite3_prepare_v2(native, "INSERT INTO NUMERO (VALOR) VALUES (?1)", -1, &ins, nullptr);
    auto insert = [&](int64_t v) {
        sqlite3_bind_int64(ins, 1, v);
        if (sqlite3_step(ins) != SQLITE_DONE) state.SkipWithError("native insert failed");
        sqlite3_reset(ins);
    };
    // The same cached sequence in memory, where reserving numbers waits for no disk: the engine's own work.
    auto memory = dbengine::Database::OpenMemory(dbengine::testing::Config());
    auto m = memory->ConnectOwner();
    m->Execute("CREATE SEQUENCE KORVA.SQ_COM_CACHE START WITH 1 INCREMENT BY 1 CACHE 100");
    auto next = [&](const char* sequence, dbengine::Session* on = nullptr) {
        auto st =
            (on ? on : s.get())->Prepare(std::string("SELECT KORVA.") + sequence + ".NEXTVAL SEQUENCIAL FROM DUAL");
        st->Open();
        st->Next();
        return st->Get(0).AsInteger();
    };
    WorkMeter meter;
    Work native_in_tx, cached, in_memory, native_commit, durable;
    int64_t expected_cached = 1, expected_memory = 1, expected_durable = 1;
    for (auto _ : state) {
        sqlite3_exec(native, "BEGIN", nullptr, nullptr, nullptr);
        meter.Add(native_in_tx, [&] {
            for (int i = 0; i < kCached; ++i) insert(i);
        });
        sqlite3_exec(native, "COMMIT", nullptr, nullptr, nullptr);
        meter.Add(cached, [&] {
            for (int i = 0; i < kCached; ++i)
                if (next("SQ_COM_CACHE") != expected_cached++) state.SkipWithError("cached numbers out of order");
        });
        meter.Add(in_memory, [&] {
            for (int i = 0; i < kCached; ++i)
                if (next("SQ_COM_CACHE", m.get()) != expected_memory++) state.SkipWithError("numbers out of order");
        });
        meter.Add(native_commit, [&] {
            for (int i = 0; i < kDurable; ++i) {
                sqlite3_exec(native, "BEGIN", nullptr, nullptr, nullptr);
                insert(i);
                sqlite3_exec(native, "COMMIT", nullptr, nullptr, nullptr);
            }
        });
        meter.Add(durable, [&] {
            for (int i = 0; i < kDurable; ++i)
                if (next("SQ_SEM_CACHE") != expected_durable++) state.SkipWithError("numbers out of order");
        });
    }
    const double n = double(state.iterations());
    state.counters["cached_us"] = cached.Wall * 1e6 / (n * kCached);
    state.counters["native_insert_us"] = native_in_tx.Wall * 1e6 / (n * kCached);
    state.counters["ratio"] = cached.Wall / native_in_tx.Wall;
    state.counters["cpu_ratio"] = cached.Cpu / native_in_tx.Cpu;
    state.counters["memory_cached_us"] = in_memory.Wall * 1e6 / (n * kCached);
    state.counters["memory_ratio"] = in_memory.Wall / native_in_tx.Wall;
    state.counters["nocache_ms"] = durable.Wall * 1e3 / (n * kDurable);
    state.counters["native_commit_ms"] = native_commit.Wall * 1e3 / (n * kDurable);
    state.counters["nocache_ratio"] = durable.Wall / native_commit.Wall;
    sqlite3_finalize(ins);
    sqlite3_close(native);
}
BENCHMARK(BM_NextVal)->Iterations(5)->Unit(benchmark::kMillisecond);

// A PL/SQL block whose loop inserts 10,000 rows against the same inserts bound from C++ through one
// prepared statement, each in a transaction. Goal: at most 2 times.
void BM_PlsqlInsertLoop(benchmark::State& state) {
    constexpr int kInserts = 10000;
    auto db = dbengine::Database::OpenMemory(dbengine::testing::Config());
    auto s = EngineWithRows(*db, 0);
    const std::string block = "BEGIN FOR I IN 1 .. " + std::to_string(kInserts) +
                              " LOOP INSERT INTO KORVA_MAT.PRODUTO (CODIGO, NOME, PRECO) VALUES (I, 'Produto ' || I, "
                              "I * 1.25); END LOOP; END;";
    WorkMeter meter;
    Work bound, loop;
    auto check = [&] {
        if (s->QueryValue("SELECT SUM(PRECO) FROM KORVA_MAT.PRODUTO WHERE NOME LIKE 'Produto %'").AsNumber() !=
            1.25 * kInserts * (kInserts + 1) / 2)
            state.SkipWithError("rows differ");
        s->Execute("DELETE FROM KORVA_MAT.PRODUTO");
    };
    for (auto _ : state) {
        meter.Add(bound, [&] { InsertRows(*s, kInserts); });
        check();
        meter.Add(loop, [&] {
            s->StartTransaction();
            s->Execute(block);
            s->Commit();
        });
        check();
    }
    state.counters["block_ms"] = loop.Wall * 1e3 / double(state.iterations());
    state.counters["bound_ms"] = bound.Wall * 1e3 / double(state.iterations());
    Ratios(state, loop, bound);
}
BENCHMARK(BM_PlsqlInsertLoop)->Iterations(5)->Unit(benchmark::kMillisecond);

// Inserts and updates of a table whose name holds that of a table with row triggers, against the same
// statements on a database without triggers. Goal: at most 1.1 times.
void BM_DmlNextToTriggers(benchmark::State& state) {
    constexpr int kRowsWritten = 5000;
    auto make = [](bool triggers) {
        auto db = dbengine::Database::OpenMemory(dbengine::testing::Config());
        auto s = db->ConnectOwner();
        s->Execute("CREATE TABLE KORVA_VEN.PRODUTO (SEQUENCIAL NUMBER(10) PRIMARY KEY, DESCRICAO VARCHAR2(60))");
        s->Execute(
            "CREATE TABLE KORVA_VEN.PRODUTO_EAN (ID NUMBER(10) PRIMARY KEY, SEQUENCIAL_PRODUTO NUMBER(10), "
            "CODIGO_BARRA VARCHAR2(20), PESO NUMBER(12,3))");
        if (triggers) {
            auto none = [](dbengine::Session&, dbengine::TriggerRow&) {};
            db->RegisterTrigger(
                {"KORVA_VEN.TG_PRODUTO_BI", "KORVA_VEN.PRODUTO", dbengine::TriggerTiming::Before, true, true, none});
            db->RegisterTrigger(
                {"KORVA_VEN.TG_PRODUTO_AI", "KORVA_VEN.PRODUTO", dbengine::TriggerTiming::After, true, true, none});
        }
        return std::pair{std::move(db), std::move(s)};
    };
    auto [with_db, with_s] = make(true);
    auto [without_db, without_s] = make(false);
    auto work = [&](dbengine::Session& s) {
        s.StartTransaction();
        auto ins = s.Prepare(
            "INSERT INTO KORVA_VEN.PRODUTO_EAN (ID, SEQUENCIAL_PRODUTO, CODIGO_BARRA, PESO) VALUES (:ID, :S, :B, :P)");
        auto upd = s.Prepare("UPDATE KORVA_VEN.PRODUTO_EAN SET PESO = PESO + :P WHERE ID = :ID");
        for (int i = 1; i <= kRowsWritten; ++i) {
            ins->Bind("ID", Value::Integer(i));
            ins->Bind("S", Value::Integer(i % 100));
            ins->Bind("B", Value::Text("789" + std::to_string(1000000000 + i)));
            ins->Bind("P", Value::Number(i * 0.001));
            ins->Execute();
            upd->Bind("ID", Value::Integer(i));
            upd->Bind("P", Value::Number(1.5));
            if (upd->Execute() != 1) return false;
        }
        s.Commit();
        s.Execute("DELETE FROM KORVA_VEN.PRODUTO_EAN");
        return true;
    };
    WorkMeter meter;
    Work with, without;
    bool ok = true;
    for (auto _ : state) {
        meter.Add(without, [&] { ok = work(*without_s) && ok; });
        meter.Add(with, [&] { ok = work(*with_s) && ok; });
    }
    if (!ok) state.SkipWithError("an update missed its row");
    Ratios(state, with, without);
}
BENCHMARK(BM_DmlNextToTriggers)->Iterations(10)->Unit(benchmark::kMillisecond);

// Inserts and updates of a table with a BEFORE row trigger that derives one column from another, against
// native SQLite doing the same with its own trigger (an AFTER trigger writing the derived column into the row,
// since SQLite's triggers cannot change NEW). Goal: at most 2 times.
void BM_DmlWithBeforeTrigger(benchmark::State& state) {
    constexpr int kRowsWritten = 5000;
    auto db = dbengine::Database::OpenMemory(dbengine::testing::Config());
    auto s = db->ConnectOwner();
    s->Execute(
        "CREATE TABLE KORVA_VEN.PESAGEM (ID NUMBER(10) PRIMARY KEY, LOTE NUMBER(10) NOT NULL, PESO NUMBER(12,3), "
        "PESO_LIQUIDO NUMBER(12,3) NOT NULL)");
    db->RegisterTrigger({"KORVA_VEN.TG_PESAGEM_BIU", "KORVA_VEN.PESAGEM", dbengine::TriggerTiming::Before, true, true,
                         [](dbengine::Session&, dbengine::TriggerRow& row) {
                             row.SetNew("PESO_LIQUIDO", Value::Number(row.New("PESO").AsNumber() - 0.5));
                         }});
    sqlite3* native = NativeWithRows(0);
    sqlite3_exec(native,
                 "CREATE TABLE PESAGEM (ID INTEGER PRIMARY KEY, LOTE INTEGER NOT NULL, PESO REAL, PESO_LIQUIDO REAL);"
                 "CREATE TRIGGER TG_PESAGEM_AI AFTER INSERT ON PESAGEM BEGIN "
                 "UPDATE PESAGEM SET PESO_LIQUIDO = NEW.PESO - 0.5 WHERE rowid = NEW.rowid; END;"
                 "CREATE TRIGGER TG_PESAGEM_AU AFTER UPDATE OF PESO ON PESAGEM BEGIN "
                 "UPDATE PESAGEM SET PESO_LIQUIDO = NEW.PESO - 0.5 WHERE rowid = NEW.rowid; END;",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* ins = nullptr;
    sqlite3_stmt* upd = nullptr;
    sqlite3_prepare_v2(native, "INSERT INTO PESAGEM (ID, LOTE, PESO, PESO_LIQUIDO) VALUES (?1, ?2, ?3, 0)", -1, &ins,
                       nullptr);
    sqlite3_prepare_v2(native, "UPDATE PESAGEM SET PESO = PESO + ?1 WHERE ID = ?2", -1, &upd, nullptr);
    auto native_work = [&] {
        sqlite3_exec(native, "BEGIN", nullptr, nullptr, nullptr);
        bool ok = true;
        for (int i = 1; i <= kRowsWritten; ++i) {
            sqlite3_bind_int64(ins, 1, i);
            sqlite3_bind_int64(ins, 2, i % 100);
            sqlite3_bind_double(ins, 3, i * 0.001);
            ok = sqlite3_step(ins) == SQLITE_DONE && ok;
            sqlite3_reset(ins);
            sqlite3_bind_double(upd, 1, 1.5);
            sqlite3_bind_int64(upd, 2, i);
            ok = sqlite3_step(upd) == SQLITE_DONE && sqlite3_changes(native) == 1 && ok;
            sqlite3_reset(upd);
        }
        sqlite3_exec(native, "COMMIT", nullptr, nullptr, nullptr);
        return ok;
    };
    auto engine_work = [&] {
        s->StartTransaction();
        auto e_ins =
            s->Prepare("INSERT INTO KORVA_VEN.PESAGEM (ID, LOTE, PESO, PESO_LIQUIDO) VALUES (:ID, :LOTE, :PESO, 0)");
        auto e_upd = s->Prepare("UPDATE KORVA_VEN.PESAGEM SET PESO = PESO + :P WHERE ID = :ID");
        bool ok = true;
        for (int i = 1; i <= kRowsWritten; ++i) {
            e_ins->Bind("ID", Value::Integer(i));
            e_ins->Bind("LOTE", Value::Integer(i % 100));
            e_ins->Bind("PESO", Value::Number(i * 0.001));
            e_ins->Execute();
            e_upd->Bind("P", Value::Number(1.5));
            e_upd->Bind("ID", Value::Integer(i));
            ok = e_upd->Execute() == 1 && ok;
        }
        s->Commit();
        return ok;
    };
    auto sums = [&](double& native_sum, double& engine_sum) {
        sqlite3_stmt* q = nullptr;
        sqlite3_prepare_v2(native, "SELECT SUM(PESO_LIQUIDO) FROM PESAGEM", -1, &q, nullptr);
        sqlite3_step(q);
        native_sum = sqlite3_column_double(q, 0);
        sqlite3_finalize(q);
        engine_sum = s->QueryValue("SELECT SUM(PESO_LIQUIDO) FROM KORVA_VEN.PESAGEM").AsNumber();
        sqlite3_exec(native, "DELETE FROM PESAGEM", nullptr, nullptr, nullptr);
        s->Execute("DELETE FROM KORVA_VEN.PESAGEM");
    };
    WorkMeter meter;
    Work native_w, engine_w;
    bool ok = true;
    for (auto _ : state) {
        meter.Add(native_w, [&] { ok = native_work() && ok; });
        meter.Add(engine_w, [&] { ok = engine_work() && ok; });
        double native_sum = 0, engine_sum = 0;
        sums(native_sum, engine_sum);
        if (std::fabs(native_sum - engine_sum) > 1e-6 || engine_sum == 0) ok = false;
    }
    if (!ok) state.SkipWithError("the derived column differs or a row was missed");
    sqlite3_finalize(ins);
    sqlite3_finalize(upd);
    sqlite3_close(native);
    Ratios(state, engine_w, native_w);
}
BENCHMARK(BM_DmlWithBeforeTrigger)->Iterations(10)->Unit(benchmark::kMillisecond);

// 100,000 inserts with bound parameters in one transaction.
void BM_Insert100k(benchmark::State& state) {
    double native_s = 0, engine_s = 0;
    for (auto _ : state) {
        sqlite3* native = NativeWithRows(0);
        auto t0 = Clock::now();
        sqlite3_exec(native, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* ins = nullptr;
        sqlite3_prepare_v2(native, "INSERT INTO PRODUTO (CODIGO, NOME, PRECO) VALUES (?1, ?2, ?3)", -1, &ins, nullptr);
        for (int i = 1; i <= 100000; ++i) {
            std::string name = "Produto " + std::to_string(i);
            sqlite3_bind_int64(ins, 1, i);
            sqlite3_bind_text(ins, 2, name.c_str(), int(name.size()), SQLITE_TRANSIENT);
            sqlite3_bind_double(ins, 3, i * 1.25);
            sqlite3_step(ins);
            sqlite3_reset(ins);
        }
        sqlite3_finalize(ins);
        sqlite3_exec(native, "COMMIT", nullptr, nullptr, nullptr);
        auto t1 = Clock::now();
        sqlite3_close(native);

        auto db = dbengine::Database::OpenMemory(dbengine::testing::Config());
        auto s = EngineWithRows(*db, 0);
        auto t2 = Clock::now();
        InsertRows(*s, 100000);
        auto t3 = Clock::now();
        if (s->QueryValue("SELECT COUNT(*) FROM KORVA_MAT.PRODUTO").AsInteger() != 100000)
            state.SkipWithError("rows missing");
        native_s += Seconds(t0, t1);
        engine_s += Seconds(t2, t3);
    }
    state.counters["ratio"] = engine_s / native_s;
}
BENCHMARK(BM_Insert100k)->Iterations(3)->Unit(benchmark::kMillisecond);

// Translation of a text seen before is a cache lookup: compared with parsing a short statement
// natively (sqlite3_prepare), which any re-parse would cost at least.
void BM_CachedTranslation(benchmark::State& state) {
    auto db = dbengine::Database::OpenMemory(dbengine::testing::Config());
    auto s = EngineWithRows(*db, 1);
    sqlite3* native = NativeWithRows(1);
    const std::string oracle =
        "SELECT P.CODIGO, NVL(P.NOME, 'x') NOME, TO_CHAR(P.PRECO, '999G990D00') PRECO, DECODE(P.CODIGO, 1, 'um', "
        "'outro') D "
        "FROM KORVA_MAT.PRODUTO P WHERE P.CODIGO = :CODIGO AND ROWNUM <= 1 ORDER BY P.NOME";
    const char* sqlite_text = "SELECT CODIGO, NOME, PRECO FROM PRODUTO WHERE CODIGO = ?1";
    double native_s = 0, engine_s = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        sqlite3_stmt* q = nullptr;
        sqlite3_prepare_v2(native, sqlite_text, -1, &q, nullptr);
        sqlite3_finalize(q);
        auto t1 = Clock::now();
        auto st = s->Prepare(oracle);
        auto t2 = Clock::now();
        if (st->ParamNames().size() != 1) state.SkipWithError("wrong parameters");
        native_s += Seconds(t0, t1);
        engine_s += Seconds(t1, t2);
    }
    state.counters["ratio"] = engine_s / native_s;
    sqlite3_close(native);
}
BENCHMARK(BM_CachedTranslation)->Iterations(100000);

// A wrong password for a user that exists against one for a name that does not: the same work either way,
// so timing tells no names. "ratio" = unknown user's time / existing user's time, about 1.
void BM_WrongPasswordCost(benchmark::State& state) {
    constexpr int kTries = 40;
    auto db = dbengine::Database::OpenMemory(dbengine::testing::Config());
    db->ConnectOwner()->Execute(
        "CREATE TABLE KORVA.USUARIO (USUARIO VARCHAR2(30) PRIMARY KEY, SENHA_HASH VARCHAR2(128), "
        "SENHA_SAL VARCHAR2(64), ATIVO NUMBER(1))");
    db->CreateUser("OPERADOR", "Senha-certa1");
    auto refused = [&](const char* user) {
        auto t0 = Clock::now();
        for (int i = 0; i < kTries; ++i) {
            try {
                db->Connect(user, "senha-errada");
                return -1.0;
            } catch (const dbengine::Error& e) {
                if (e.Code() != 1017) return -1.0;
            }
        }
        return Seconds(t0, Clock::now());
    };
    double existing_s = 0, unknown_s = 0;
    for (auto _ : state) {
        // Interleaved, so a change in the machine's load weighs on both alike.
        double a = refused("OPERADOR"), b = refused("NINGUEM"), c = refused("NINGUEM"), d = refused("OPERADOR");
        if (a < 0 || b < 0 || c < 0 || d < 0) state.SkipWithError("a wrong password was not refused with ORA-01017");
        existing_s += a + d;
        unknown_s += b + c;
    }
    state.counters["existing_ms"] = existing_s * 1000 / (2.0 * kTries * double(state.iterations()));
    state.counters["unknown_ms"] = unknown_s * 1000 / (2.0 * kTries * double(state.iterations()));
    state.counters["ratio"] = unknown_s / existing_s;
}
BENCHMARK(BM_WrongPasswordCost)->Iterations(3)->Unit(benchmark::kMillisecond);

// A block nested far deeper than the compiler allows is refused in time linear in its length: "ratio" =
// the time for 8,000 levels / 8 times the time for 1,000 levels, about 1.
void BM_DeepIfRefused(benchmark::State& state) {
    auto db = dbengine::Database::OpenMemory(dbengine::testing::Config());
    auto s = db->ConnectOwner();
    auto refuse = [&](int levels) {
        std::string text = "BEGIN ";
        for (int i = 0; i < levels; ++i) text += "IF 1 = 1 THEN ";
        text += "NULL; ";
        for (int i = 0; i < levels; ++i) text += "END IF; ";
        text += "END;";
        auto t0 = Clock::now();
        try {
            s->Execute(text);
            return -1.0;
        } catch (const dbengine::Error& e) {
            if (e.Code() != 6550) return -1.0;
        }
        return Seconds(t0, Clock::now());
    };
    double short_s = 0, long_s = 0;
    for (auto _ : state) {
        double a = refuse(1000), b = refuse(8000), c = refuse(1000);
        if (a < 0 || b < 0 || c < 0) state.SkipWithError("a block nested too deeply was not refused with ORA-06550");
        short_s += (a + c) / 2;
        long_s += b;
    }
    state.counters["ratio"] = long_s / (8 * short_s);
}
BENCHMARK(BM_DeepIfRefused)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
