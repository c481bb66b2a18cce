// Several programs on one folder: 4 processes, each 10,000 short write transactions on its own table and
// 10,000 reads, at once against one after another. Reports "ratio" = together / one after another (1 means
// the work of four took as long together as in turn; below 1 they overlapped). The folder lives in
// /dev/shm where it exists, so the disk's syncs do not hide the engine's locking.
#include <chrono>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "platform/dbengine/engine.h"
#include "platform/dbengine/tests/test_config.h"

#include <benchmark/benchmark.h>

namespace {

using dbengine::Database;
using dbengine::Value;

constexpr int kPrograms = 4;
constexpr int kTransactions = 10000;

std::string MakeFolder() {
    std::filesystem::path base = std::filesystem::exists("/dev/shm") ? "/dev/shm" : "/tmp";
    std::string path = (base / ("dbengine_concurrency_" + std::to_string(getpid()))).string();
    std::filesystem::remove_all(path);
    auto db = Database::CreateFolder(path, dbengine::testing::Config());
    auto s = db->ConnectOwner();
    for (int p = 0; p < kPrograms; ++p)
        s->Execute("CREATE TABLE KORVA.CONTA_" + std::to_string(p) +
                   " (ID NUMBER(10) PRIMARY KEY, SALDO NUMBER(12,2))");
    return path;
}

// One program's work; its status is 0 when every statement succeeded.
pid_t Program(const std::string& folder, int p) {
    pid_t pid = fork();
    if (pid != 0) return pid;
    int status = 1;
    try {
        auto db = Database::OpenFolder(folder, dbengine::testing::Config());
        auto s = db->ConnectOwner();
        const std::string table = "KORVA.CONTA_" + std::to_string(p);
        for (int i = 0; i < kTransactions; ++i) {
            s->StartTransaction();
            s->Execute("INSERT INTO " + table + " (ID, SALDO) VALUES (:ID, :S)",
                       {{"ID", Value::Integer(i)}, {"S", Value::Number(i * 0.5)}});
            s->Commit();
            s->QueryValue("SELECT SALDO FROM " + table + " WHERE ID = :ID", {{"ID", Value::Integer(i)}});
        }
        status = 0;
    } catch (const std::exception& e) {
        fprintf(stderr, "program %d: %s\n", p, e.what());
    }
    _exit(status);
}

bool Ended(pid_t pid) {
    int status = 0;
    return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BM_FourProgramsTogether(benchmark::State& state) {
    for (auto _ : state) {
        std::string together = MakeFolder();
        auto t0 = std::chrono::steady_clock::now();
        std::vector<pid_t> pids;
        for (int p = 0; p < kPrograms; ++p) pids.push_back(Program(together, p));
        bool ok = true;
        for (pid_t pid : pids) ok = Ended(pid) && ok;
        auto t1 = std::chrono::steady_clock::now();
        std::filesystem::remove_all(together);

        std::string in_turn = MakeFolder();
        auto t2 = std::chrono::steady_clock::now();
        for (int p = 0; p < kPrograms; ++p) ok = Ended(Program(in_turn, p)) && ok;
        auto t3 = std::chrono::steady_clock::now();
        std::filesystem::remove_all(in_turn);
        if (!ok) state.SkipWithError("a program failed");
        state.counters["together_s"] = std::chrono::duration<double>(t1 - t0).count();
        state.counters["in_turn_s"] = std::chrono::duration<double>(t3 - t2).count();
        state.counters["ratio"] = state.counters["together_s"] / state.counters["in_turn_s"];
    }
}
BENCHMARK(BM_FourProgramsTogether)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
