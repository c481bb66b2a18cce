// Opening a 100,000-row query and reading every field of every row, and opening a one-row query by its
// key many times over, each against the same work done with the engine's own cursor in the same run. Both
// ratios must stay at or below 3.
#include <algorithm>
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

const char* const kSelectOne = "select id, nome, preco, qtd, cadastro from korva.bench where id = :id";
constexpr int kLookups = 2000;

// The baseline: the prepared statement bound, opened, its row read and closed, for each key.
double EngineLookups(dbengine::Statement& st, int from, std::int64_t& checksum) {
    auto start = std::chrono::steady_clock::now();
    int columns = st.ColumnCount();
    for (int key = from; key < from + kLookups; ++key) {
        st.Bind("ID", dbengine::Value::Integer(key));
        st.Open();
        while (st.Next())
            for (int c = 0; c < columns; ++c) checksum += st.Get(c).IsNull() ? 0 : 1;
        st.Close();
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The same through a query of the data-access layer: the parameter set, opened, every field read, closed.
double QueryLookups(TQuery& query, int from, std::int64_t& checksum) {
    auto start = std::chrono::steady_clock::now();
    TParam* id = query.ParamByName("ID");
    for (int key = from; key < from + kLookups; ++key) {
        id->SetAsInteger(key);
        query.Open();
        for (; !query.Eof(); query.Next())
            for (TField* f : query.Fields()) checksum += f->IsNull() ? 0 : (f->Value(), 1);
        query.Close();
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Rounds of lookups, the two kinds taking turns; the ratio is the median of the rounds' ratios, so a
// moment of load on the machine falls on one round and not on the figure. The lookups run in one
// transaction, so neither side pays for taking the file's lock each time and the figure is the layer's own.
void BM_OneRowQuery(benchmark::State& state) {
    Data& data = Shared();
    TComponent form(nullptr);
    auto* database = form.Own<TDatabase>("Database1");
    database->SetDatabaseName("Data_Base");
    database->SetHandle(data.Host.get());
    auto* query = form.Own<TQuery>("Q_Bench");
    query->SetDatabaseName("Data_Base");
    query->SQL().SetText(kSelectOne);
    auto engine = data.Host->Prepare(kSelectOne);
    data.Host->StartTransaction();

    std::vector<double> ratios;
    double engine_time = 0, query_time = 0;
    int from = 1;
    for (auto _ : state) {
        std::int64_t engine_sum = 0, query_sum = 0;
        double e = EngineLookups(*engine, from, engine_sum);
        double q = QueryLookups(*query, from, query_sum);
        if (engine_sum != query_sum || engine_sum == 0) {
            data.Host->Rollback();
            state.SkipWithError("the two lookups read different values");
            return;
        }
        engine_time += e;
        query_time += q;
        ratios.push_back(q / e);
        from = from + kLookups < kRows - kLookups ? from + kLookups : 1;
    }
    data.Host->Rollback();
    std::sort(ratios.begin(), ratios.end());
    double ratio = ratios[ratios.size() / 2];
    double lookups = static_cast<double>(state.iterations()) * kLookups;
    state.counters["engine_us"] = engine_time / lookups * 1e6;
    state.counters["query_us"] = query_time / lookups * 1e6;
    state.counters["ratio"] = ratio;
    if (ratio > 3.0) {
        static std::string message;
        message = "a one-row query costs " + std::to_string(ratio) + " times the engine's call, above 3";
        state.SkipWithError(message.c_str());
    }
}
BENCHMARK(BM_OneRowQuery)->Unit(benchmark::kMillisecond)->Iterations(9);

}  // namespace

BENCHMARK_MAIN();
