// Scripts of distinct statement texts, as erp-sql runs an installation's data load: the time against the
// native shell's way (prepare, step, finalize each text) in the same run, and the memory a session holds
// against the number of distinct texts it has run.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdlib.h>
#include <string>

#include "platform/dbengine/engine.h"
#include "platform/dbengine/tests/test_config.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

std::string Insert(int i, const char* table) {
    return std::string("INSERT INTO ") + table + " (CODIGO, NOME, PRECO) VALUES (" + std::to_string(i) + ", 'Produto " +
           std::to_string(i) + "', " + std::to_string(i) + ".25)";
}

// Resident memory of the process now, in megabytes (VmRSS), or its peak (VmHWM).
double MemoryMb(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0) return std::atof(line.c_str() + std::strlen(field)) / 1024.0;
    return 0;
}

struct Folder {
    std::string Path;
    Folder() {
        char pattern[] = "/tmp/dbengine-script-XXXXXX";
        Path = mkdtemp(pattern) ? pattern : "/tmp";
    }
    ~Folder() { std::filesystem::remove_all(Path); }
};

// 20,000 inserts, each its own text, in one transaction.
void BM_DistinctInsertScript(benchmark::State& state) {
    constexpr int kStatements = 20000;
    double native_s = 0, engine_s = 0;
    for (auto _ : state) {
        Folder folder;
        sqlite3* native = nullptr;
        sqlite3_open_v2((folder.Path + "/native.db").c_str(), &native, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                        nullptr);
        sqlite3_exec(native, "PRAGMA journal_mode = MEMORY; PRAGMA synchronous = OFF", nullptr, nullptr, nullptr);
        sqlite3_exec(native,
                     "CREATE TABLE PRODUTO (CODIGO NUMBER(10) PRIMARY KEY, NOME VARCHAR2(60), PRECO NUMBER(12,2))",
                     nullptr, nullptr, nullptr);
        auto t0 = Clock::now();
        sqlite3_exec(native, "BEGIN", nullptr, nullptr, nullptr);
        for (int i = 1; i <= kStatements; ++i) {
            std::string sql = Insert(i, "PRODUTO");
            sqlite3_stmt* st = nullptr;
            sqlite3_prepare_v2(native, sql.c_str(), int(sql.size()), &st, nullptr);
            sqlite3_step(st);
            sqlite3_finalize(st);
        }
        sqlite3_exec(native, "COMMIT", nullptr, nullptr, nullptr);
        auto t1 = Clock::now();
        sqlite3_close(native);

        auto db = dbengine::Database::OpenMemory(dbengine::testing::Config());
        auto s = db->ConnectOwner();
        s->Execute(
            "CREATE TABLE KORVA_MAT.PRODUTO (CODIGO NUMBER(10) PRIMARY KEY, NOME VARCHAR2(60), PRECO NUMBER(12,2))");
        auto t2 = Clock::now();
        s->StartTransaction();
        for (int i = 1; i <= kStatements; ++i) s->Execute(Insert(i, "KORVA_MAT.PRODUTO"));
        s->Commit();
        auto t3 = Clock::now();
        if (s->QueryValue("SELECT SUM(PRECO) FROM KORVA_MAT.PRODUTO").AsNumber() !=
            kStatements * (kStatements + 1) / 2.0 + kStatements * 0.25)
            state.SkipWithError("rows differ");
        native_s += Seconds(t0, t1);
        engine_s += Seconds(t2, t3);
    }
    state.counters["ratio"] = engine_s / native_s;
}
BENCHMARK(BM_DistinctInsertScript)->Iterations(3)->Unit(benchmark::kMillisecond);

// The memory one session holds after N distinct texts: flat in N once the caches are full. Reports the
// resident growth over the run and the process's peak, against the statement count.
void BM_MemoryAgainstStatementCount(benchmark::State& state) {
    const int statements = int(state.range(0));
    double growth = 0;
    for (auto _ : state) {
        auto db = dbengine::Database::OpenMemory(dbengine::testing::Config());
        auto s = db->ConnectOwner();
        s->Execute(
            "CREATE TABLE KORVA_MAT.PRODUTO (CODIGO NUMBER(10) PRIMARY KEY, NOME VARCHAR2(60), PRECO NUMBER(12,2))");
        double before = MemoryMb("VmRSS:");
        s->StartTransaction();
        for (int i = 1; i <= statements; ++i) s->Execute(Insert(i, "KORVA_MAT.PRODUTO"));
        s->Commit();
        growth = MemoryMb("VmRSS:") - before;
        if (s->QueryValue("SELECT COUNT(*) FROM KORVA_MAT.PRODUTO").AsInteger() != statements)
            state.SkipWithError("rows missing");
    }
    state.counters["statements"] = statements;
    state.counters["rss_growth_mb"] = growth;
    state.counters["peak_rss_mb"] = MemoryMb("VmHWM:");
}
BENCHMARK(BM_MemoryAgainstStatementCount)
    ->Arg(10000)
    ->Arg(50000)
    ->Arg(200000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
