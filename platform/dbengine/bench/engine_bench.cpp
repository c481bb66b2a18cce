// The engine against the same work done natively on SQLite in the same run; each benchmark reports
// "ratio" = engine time / native time and fails when a result is wrong.
#include "platform/dbengine/engine.h"
#include "platform/dbengine/tests/test_config.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <stdlib.h>
#include <chrono>
#include <filesystem>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;
using dbengine::Value;

constexpr int kRows = 10000;

double Seconds(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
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

std::unique_ptr<dbengine::Session> EngineWithRows(dbengine::Database& db, int rows) {
    auto s = db.ConnectOwner();
    s->Execute("CREATE TABLE KORVA_MAT.PRODUTO (CODIGO NUMBER(10) PRIMARY KEY, NOME VARCHAR2(60), PRECO NUMBER(12,2))");
    s->StartTransaction();
    auto ins = s->Prepare("INSERT INTO KORVA_MAT.PRODUTO (CODIGO, NOME, PRECO) VALUES (:CODIGO, :NOME, :PRECO)");
    for (int i = 1; i <= rows; ++i) {
        ins->Bind("CODIGO", Value::Integer(i));
        ins->Bind("NOME", Value::Text("Produto " + std::to_string(i)));
        ins->Bind("PRECO", Value::Number(i * 1.25));
        ins->Execute();
    }
    s->Commit();
    return s;
}

// A primary-key SELECT with a bound key: the engine prepares the Oracle text each time (translation
// and statement caches), natively one prepared statement is reused.
void BM_PrimaryKeySelect(benchmark::State& state) {
    sqlite3* native = NativeWithRows(kRows);
    auto db = dbengine::Database::OpenMemory(dbengine::testing::Config());
    auto s = EngineWithRows(*db, kRows);
    sqlite3_stmt* q = nullptr;
    sqlite3_prepare_v2(native, "SELECT CODIGO, NOME, PRECO FROM PRODUTO WHERE CODIGO = ?1", -1, &q, nullptr);
    const std::string oracle = "SELECT CODIGO, NOME, PRECO FROM KORVA_MAT.PRODUTO WHERE CODIGO = :CODIGO";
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
    sqlite3_finalize(q);
    sqlite3_close(native);
}
BENCHMARK(BM_PrimaryKeySelect)->Iterations(200000);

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
        s->StartTransaction();
        auto st = s->Prepare("INSERT INTO KORVA_MAT.PRODUTO (CODIGO, NOME, PRECO) VALUES (:CODIGO, :NOME, :PRECO)");
        for (int i = 1; i <= 100000; ++i) {
            st->Bind("CODIGO", Value::Integer(i));
            st->Bind("NOME", Value::Text("Produto " + std::to_string(i)));
            st->Bind("PRECO", Value::Number(i * 1.25));
            st->Execute();
        }
        s->Commit();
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
