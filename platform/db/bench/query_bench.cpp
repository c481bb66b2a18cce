// Opening a 100,000-row query and reading every field of every row, against the same walk done with the
// engine's own cursor in the same run. The ratio must stay at or below 3.
#include <chrono>
#include <memory>
#include <string>

#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/dbengine/engine.h"
#include "testkit/host.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kRows = 100000;
const char* const kSelect = "select id, nome, preco, qtd, cadastro from korva.bench order by id";

struct Data {
    std::unique_ptr<dbengine::Database> Engine = dbengine::Database::OpenMemory(host::ProjectDatabaseConfig());
    std::unique_ptr<dbengine::Session> Host = Engine->ConnectOwner();
    Data() {
        Host->Execute(
            "create table korva.bench (id number(9,0) primary key, nome varchar2(30), "
            "preco number(12,2), qtd number(4,0), cadastro date)");
        Host->StartTransaction();
        auto insert = Host->Prepare("insert into korva.bench values (:id, :nome, :preco, :qtd, :cadastro)");
        for (int i = 1; i <= kRows; ++i) {
            insert->Bind("ID", dbengine::Value::Integer(i));
            insert->Bind("NOME", dbengine::Value::Text("Produto de teste " + std::to_string(i)));
            insert->Bind("PRECO", dbengine::Value::Number(i * 0.25));
            insert->Bind("QTD", i % 7 ? dbengine::Value::Integer(i % 1000) : dbengine::Value());
            insert->Bind("CADASTRO", dbengine::Value::Date(45000.0 + i % 365));
            insert->Execute();
        }
        Host->Commit();
    }
};

Data& Shared() {
    static Data data;
    return data;
}

// The baseline: the engine's cursor, every column of every row.
double EngineWalk(dbengine::Session& session, std::int64_t& checksum) {
    auto start = std::chrono::steady_clock::now();
    auto st = session.Prepare(kSelect);
    st->Open();
    int columns = st->ColumnCount();
    while (st->Next())
        for (int c = 0; c < columns; ++c) {
            dbengine::Value v = st->Get(c);
            checksum += v.IsNull() ? 0 : 1;
        }
    st->Close();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The same walk through a query of the data-access layer, the fields bound once before the loop.
double QueryWalk(TQuery& query, std::int64_t& checksum) {
    auto start = std::chrono::steady_clock::now();
    query.Open();
    std::vector<TField*> fields;
    for (TField* f : query.Fields()) fields.push_back(f);
    for (query.First(); !query.Eof(); query.Next())
        for (TField* f : fields) checksum += f->IsNull() ? 0 : (f->Value(), 1);
    query.Close();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_OpenAndReadEveryField(benchmark::State& state) {
    Data& data = Shared();
    TComponent form(nullptr);
    auto* database = form.Own<TDatabase>("Database1");
    database->SetDatabaseName("Data_Base");
    database->SetHandle(data.Host.get());
    auto* query = form.Own<TQuery>("Q_Bench");
    query->SetDatabaseName("Data_Base");
    query->SQL().SetText(kSelect);

    double engine_time = 0, query_time = 0;
    for (auto _ : state) {
        std::int64_t engine_sum = 0, query_sum = 0;
        engine_time += EngineWalk(*data.Host, engine_sum);
        query_time += QueryWalk(*query, query_sum);
        if (engine_sum != query_sum || engine_sum == 0) {
            state.SkipWithError("the two walks read different values");
            return;
        }
    }
    double ratio = query_time / engine_time;
    state.counters["engine_s"] = engine_time / static_cast<double>(state.iterations());
    state.counters["query_s"] = query_time / static_cast<double>(state.iterations());
    state.counters["ratio"] = ratio;
    if (ratio > 3.0) {
        static std::string message;
        message = "the query walk costs " + std::to_string(ratio) + " times the engine's cursor, above 3";
        state.SkipWithError(message.c_str());
    }
}
BENCHMARK(BM_OpenAndReadEveryField)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
